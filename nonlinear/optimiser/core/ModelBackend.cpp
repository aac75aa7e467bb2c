#include "nonlinear/optimiser/core/ModelBackend.h"

#include "shared/core/Paths.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionFailure.h"

namespace tabulo::nonlinear {

namespace {

class HostedModelBackend : public ModelBackend {
public:
    HostedModelBackend(const QString& progDir, const userfn::UserFunctionSettings& settings)
        : m_library(userfn::compileFolder(progDir) + userfn::libraryFileName(QStringLiteral("Funkce"))),
          m_function(settings) {}

    bool load(QString* reason) override {
        const userfn::LoadResult r = m_function.load(m_library);
        if (!r.loaded() && reason) *reason = userfn::loadFailureReason(r);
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

CaseModel::CaseModel(ModelBackend& backend, const CaseData& cases, int parameters)
    : m_backend(backend), m_y(cases.y), m_rad(cases.rad), m_p(static_cast<std::size_t>(parameters) + 2, 0.0) {
}

bool CaseModel::evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) {
    for (Eigen::Index i = 0; i < p.size(); ++i)
        m_p[static_cast<std::size_t>(i) + 1] = p(i);
    if (!m_backend.evaluate(m_p, m_value, wantF, &m_failure)) return false;
    out.s = m_value.s;
    out.nk = m_value.nk;
    if (wantF) {
        // The model may have resized its f; it must still hold every case.
        if (m_value.f.size() < static_cast<std::size_t>(m_rad) + 1) {
            m_failure = QStringLiteral("the model returned fewer values than there are cases");
            return false;
        }
        out.f = Eigen::Map<const Eigen::VectorXd>(m_value.f.data() + 1, m_rad);
    }
    return true;
}

} // namespace tabulo::nonlinear
