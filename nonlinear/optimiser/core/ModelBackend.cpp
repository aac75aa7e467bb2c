/*
 * Lets the fitting methods, which use 0-based vectors, run a model whose arrays leave index 0
 * unused. CaseModel shifts the parameters, calls a ModelBackend and checks the answer in take();
 * the hosted backend passes the calls on to the model library and copies out the reason of a
 * failure. A batch may bring fewer values than points, because its rule ended it or because a
 * point failed, so a caller needs both the result and the number of values.
 */
#include "nonlinear/optimiser/core/ModelBackend.h"

#include "shared/core/Paths.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionFailure.h"

#include <algorithm>

namespace tabulo::nonlinear {

namespace {

// A reason is written only on failure and only when the caller gave a pointer, so after a success
// the caller's old text is still there.
class HostedModelBackend : public ModelBackend {
public:
    HostedModelBackend(const QString& progDir, const userfn::UserFunctionSettings& settings)
        : m_library(userfn::compileFolder(progDir) + userfn::libraryFileName(QStringLiteral("Funkce"))),
          m_function(settings) {}

    bool load(QString* reason) override {
        const userfn::LoadResult r = m_function.load(m_library);
        if (!r.loaded() && reason) *reason = userfn::loadFailureReason(r);
        // A failed load also clears the caution left by an earlier one.
        m_notice = r.loaded() ? r.caution : QString();
        return r.loaded();
    }
    QString loadNotice() const override { return m_notice; }
    bool setData(const userfn::ModelData& data, QString* reason) override {
        const userfn::CallResult r = m_function.setData(data);
        if (!r.ok && reason) *reason = r.reason;
        return r.ok;
    }
    bool evaluate(const std::vector<double>& p, userfn::ModelValue& value, bool wantF,
                  QString* reason) override {
        const userfn::CallResult r = m_function.evaluate(p.data(), p.size(), value, wantF);
        if (!r.ok && reason) *reason = r.reason;
        return r.ok;
    }
    bool evaluateBatch(const double* points, std::size_t count, std::size_t pLength, const BatchRule& rule,
                       bool wantF, int, std::vector<userfn::ModelValue>& values, QString* reason) override {
        const userfn::CallResult r = m_function.evaluateBatch(points, count, pLength, rule, wantF, values);
        if (!r.ok && reason) *reason = r.reason;
        return r.ok;
    }

private:
    QString m_library;
    QString m_notice;
    userfn::ModelFunction m_function;
};

} // namespace

std::unique_ptr<ModelBackend> hostedModelBackend(const QString& progDir,
                                                 const userfn::UserFunctionSettings& settings) {
    return std::make_unique<HostedModelBackend>(progDir, settings);
}

std::unique_ptr<ModelBackend> hostedModelBackend(const QString& progDir) {
    return hostedModelBackend(progDir, userfn::UserFunctionSettings::load());
}

bool ModelBackend::evaluateBatch(const double* points, std::size_t count, std::size_t pLength,
                                 const BatchRule& rule, bool wantF, int cases,
                                 std::vector<userfn::ModelValue>& values, QString* reason) {
    BatchEnding ending(rule);
    values.resize(count);
    std::vector<double> p;
    for (std::size_t i = 0; i < count; ++i) {
        // Point i fills entries i * pLength up to the next point's start: with pLength 5, point 2
        // is entries 10 to 14.
        p.assign(points + i * pLength, points + (i + 1) * pLength);
        userfn::ModelValue& value = values[i];
        if (!evaluate(p, value, wantF, reason)) {
            // Drops the slot of the failed point: a failure at i = 3 leaves values 0 to 2.
            values.resize(i);
            return false;
        }
        // The answer that ends the batch is kept, and the result is still true: an end at i = 3
        // leaves four values.
        if (userfn::answerEndsBatch(ending, i, value.s, value.nk, wantF, value.f.data(), value.f.size(),
                                    static_cast<std::size_t>(std::max(cases, 0)))) {
            values.resize(i + 1);
            break;
        }
    }
    return true;
}

// The observed values are copied, so the cases may go away afterwards; the backend is held by
// reference and must outlive this object.
CaseModel::CaseModel(ModelBackend& backend, const CaseData& cases, int parameters)
    : m_backend(backend), m_y(cases.y), m_rad(cases.rad), m_p(static_cast<std::size_t>(parameters) + 2, 0.0) {
}

// s and nk are taken over even when f proves too short. Without wantF, out.f is left alone and may
// still hold the values of an earlier point.
bool CaseModel::take(const userfn::ModelValue& value, Evaluation& out, bool wantF) {
    out.s = value.s;
    out.nk = value.nk;
    if (wantF) {
        // The model may have resized its f; it must still hold every case.
        if (value.f.size() < static_cast<std::size_t>(m_rad) + 1) {
            m_failure = QStringLiteral("the model returned fewer values than there are cases");
            return false;
        }
        out.f = Eigen::Map<const Eigen::VectorXd>(value.f.data() + 1, m_rad);
    }
    return true;
}

bool CaseModel::evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) {
    // m_p is not resized here, so p must match the parameter count given to the constructor.
    for (Eigen::Index i = 0; i < p.size(); ++i)
        m_p[static_cast<std::size_t>(i) + 1] = p(i);
    if (!m_backend.evaluate(m_p, m_value, wantF, &m_failure)) return false;
    return take(m_value, out, wantF);
}

bool CaseModel::evaluateBatch(const Eigen::Ref<const Eigen::MatrixXd>& points, bool wantF,
                              const BatchRule& rule, std::vector<Evaluation>& out) {
    // Each point as the model's parameter array: p[0] unused, as evaluate() sends it.
    const std::size_t pLength = m_p.size();
    const auto count = static_cast<std::size_t>(points.cols());
    m_points.assign(count * pLength, 0.0);
    // Each column of points is one parameter vector. With 3 parameters pLength is 5, so the first
    // parameter of point 1 lands at index 6; the unused places keep their zeros.
    for (std::size_t i = 0; i < count; ++i)
        for (Eigen::Index k = 0; k < points.rows(); ++k)
            m_points[i * pLength + static_cast<std::size_t>(k) + 1] = points(k, static_cast<Eigen::Index>(i));
    const bool evaluated =
        m_backend.evaluateBatch(m_points.data(), count, pLength, rule, wantF, m_rad, m_values, &m_failure);
    // Values that came before a backend failure are still handed over. A short f cuts the list at
    // its own point and makes the result false even when the backend reported success.
    out.resize(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (!take(m_values[i], out[i], wantF)) {
            out.resize(i);
            return false;
        }
    return evaluated;
}

} // namespace tabulo::nonlinear
