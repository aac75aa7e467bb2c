#pragma once
// The model procedure SFunkce behind the optimiser, and its view as the model
// callback of the fitting methods. The real backend is the compiled model
// library "Funkce.so" run by the helper program; tests put C++ models in its
// place. A backend is used from one thread only (the optimiser's worker).

#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/optimiser/core/numerics/OptimisationModel.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QString>
#include <memory>
#include <vector>

namespace tabulo::nonlinear {

class ModelBackend {
public:
    virtual ~ModelBackend() = default;
    // Loads the model; false with the reason, a sentence for the user, when
    // it cannot be loaded, lacks SFunkce or its start-up code failed.
    virtual bool load(QString* reason) = 0;
    // After a load that worked: a warning told once (reading is not
    // restricted on this system); or "".
    virtual QString loadNotice() const { return {}; }
    // The cases of the fit, sent once.
    virtual bool setData(const userfn::ModelData& data, QString* reason) = 0;
    // SFunkce at p (p[0] unused, p[1..n]) with NK true on entry; false with the
    // reason when the model could not be run (a crash, the time limit).
    virtual bool evaluate(const std::vector<double>& p, userfn::ModelValue& value, bool wantF,
                          QString* reason) = 0;
    // SFunkce at `count` parameter arrays of `pLength` each (laid out one
    // after the other, as evaluate() takes them), in order, as evaluate() one
    // after the other would, up to where `rule` ends the batch
    // (shared/numerics/ModelBatch.h) or after an f (with `wantF`) without a
    // value for each of the `cases` cases. `values` gets one value per array
    // evaluated; false with the reason when an array could not be run,
    // `values` then holding those before it. This one calls evaluate(); the
    // helper's backend sends the batch in one round trip.
    virtual bool evaluateBatch(const double* points, std::size_t count, std::size_t pLength,
                               const BatchRule& rule, bool wantF, int cases,
                               std::vector<userfn::ModelValue>& values, QString* reason);
};

// "Funkce.so" of the compile folder of `progDir`, run by the helper program.
std::unique_ptr<ModelBackend> hostedModelBackend(const QString& progDir);
std::unique_ptr<ModelBackend> hostedModelBackend(const QString& progDir,
                                                 const userfn::UserFunctionSettings& settings);

// The backend at the methods' parameter vectors (0-based, n entries).
class CaseModel : public OptimisationModel {
public:
    CaseModel(ModelBackend& backend, const CaseData& cases, int parameters);
    const Eigen::VectorXd& observed() const override { return m_y; }
    bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) override;
    bool evaluateBatch(const Eigen::Ref<const Eigen::MatrixXd>& points, bool wantF, const BatchRule& rule,
                       std::vector<Evaluation>& out) override;
    // Why the last evaluation that failed failed.
    const QString& failure() const { return m_failure; }

private:
    ModelBackend& m_backend;
    Eigen::VectorXd m_y;
    int m_rad = 0;
    std::vector<double> m_p; // n + 2 entries, as the model's parameter array is allocated
    // Takes the backend's value as an evaluation; false (with the reason)
    // when it is none.
    bool take(const userfn::ModelValue& value, Evaluation& out, bool wantF);

    userfn::ModelValue m_value;
    std::vector<userfn::ModelValue> m_values;
    std::vector<double> m_points; // a batch's parameter arrays
    QString m_failure;
};

} // namespace tabulo::nonlinear
