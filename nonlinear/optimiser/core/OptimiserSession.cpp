/*
 * Carries one fit from the opening of the dialog to its results. Two builders fill the input for
 * the two kinds of window, and open() loads the model, counts its parameters and reads the cases.
 * A start is then typed, set or loaded, after which a run goes through storeBestParameters(),
 * runMethod() and finishMethod(). A shown result goes on to evaluateResult() and, if that yields a
 * fit, to writeResults(). The steps share P, the last S and NK and the list texts, and report
 * failures as messages in their outcome.
 */
#include "nonlinear/optimiser/core/OptimiserSession.h"

#include "nonlinear/optimiser/core/StoredParameters.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionFailure.h"

#include <cmath>

namespace tabulo::nonlinear {

namespace {

// An empty text counts as no value, so items and StDev fields not filled yet are handled like
// texts that do not parse.
std::optional<double> numberIn(const QString& text) {
    return text.isEmpty() ? std::nullopt : parseNumber(text);
}

bool allFilled(const QStringList& items) {
    for (const QString& item : items)
        if (item.isEmpty()) return false;
    return true;
}

} // namespace

QString noFiniteDifferenceText(int number) {
    return kHessNotAdmissibleText +
           QStringLiteral(": the function has no finite value on either side of P[") +
           QString::number(number) + QStringLiteral("]");
}

QString OptimiserInput::storedParametersPath() const {
    return asFolder(joinPath(progDir, QStringLiteral("Data"), resultsDir)) + kStoredParametersFile;
}

QString OptimiserInput::modelTextPath() const {
    return userfn::compileFolder(progDir) + QStringLiteral("RegFce.txt");
}

OptimiserInput factorModelOptimiser(const QString& progDir, const QString& resultsDir,
                                    const QString& dataName, const TextTable& modelData,
                                    const TextTable& modelRoles, const std::vector<int>& explanatoryColumns,
                                    int loadingsColCount, int loadingsRowCount,
                                    const std::vector<double>& startValues) {
    OptimiserInput in;
    in.progDir = progDir;
    in.resultsDir = resultsDir;
    in.formCaption = QStringLiteral("Modelling of Factors - Optimization");
    in.caption = QStringLiteral("NonLinear Regression - Optimization, File: ") + dataName;
    in.modelData = modelData;
    in.modelRoles = modelRoles;
    in.explanatoryColumns = explanatoryColumns;
    const int variables = loadingsRowCount - 1;
    // With 5 loadings rows there are 4 variables, and the length is 5 * 5 + 1 = 26.
    in.caseArrayLength = (variables + 1) * (variables + 1) + 1;
    OptimiserVariant& v = in.variant;
    v.factors = loadingsColCount - 1;
    // The default shrinks tenfold with each further factor: 3 loadings columns give 2 factors and
    // 100 / 10^3 = 0.1.
    v.monteCarloScale = FloatToStr(100.0 / std::pow(10.0, v.factors + 1));
    v.startValues = startValues;
    return in;
}

OptimiserInput mappingOptimiser(const QString& progDir, const QString& resultsDir, const QString& sourcePath,
                                const TextTable& modelData, const TextTable& modelRoles,
                                const std::vector<int>& explanatoryColumns) {
    OptimiserInput in;
    in.progDir = progDir;
    in.resultsDir = resultsDir;
    in.formCaption = QStringLiteral("Non Linear Mapping - Optimization");
    in.caption = QStringLiteral("Non Linear Mapping - Optimization, File: ") + sourcePath;
    in.modelData = modelData;
    in.modelRoles = modelRoles;
    in.explanatoryColumns = explanatoryColumns;
    in.caseArrayLength = modelData.rowCount() + 2;
    OptimiserVariant& v = in.variant;
    v.dialogHelpContext = false;
    v.scan = ParameterScan::EveryReference;
    v.reportNoParameters = true;
    v.requireTwoMoreCasesThanParameters = true;
    v.monteCarloScale = QStringLiteral("2.00");
    v.simplexScale = QStringLiteral("0.10");
    v.lambda = QStringLiteral("0.01");
    v.startFromHalfObserved = true;
    v.listClickEdits = false;
    v.doubleClickSetsParameters = true;
    v.clearListsWhenLoadedNotAdmissible = false;
    v.monteCarloInadmissibleFactor = 0.1;
    v.singularClosesDialog = false;
    v.normalMatrixGateAtClose = true;
    return in;
}

OptimiserSession::OptimiserSession(OptimiserInput input, std::unique_ptr<ModelBackend> backend)
    : m_input(std::move(input)), m_backend(std::move(backend)) {}

OptimiserSession::~OptimiserSession() = default;

// The case model was built on the backend, so it goes first. After this evaluateResult() finds no
// model and returns without a fit.
void OptimiserSession::releaseModel() {
    m_model.reset();
    m_backend.reset();
}

// Every early return sets close, so a session that stays open has a backend, at least one
// parameter, cases and a case model. The order matters: the parameter count is needed for the
// check of the cases, and the backend gets its data before the case model is created on it.
SessionOutcome OptimiserSession::open() {
    SessionOutcome out;
    const OptimiserVariant& v = m_input.variant;
    QString reason;
    if (!m_backend || !m_backend->load(&reason)) {
        out.error(userfn::withReasons(kLibraryNotLoadedText, {reason}));
        out.close = true;
        return out;
    }
    if (const QString caution = m_backend->loadNotice(); !caution.isEmpty())
        out.messages.push_back({caution, MessageKind::Warning});

    const TextReadResult source = readTextLines(m_input.modelTextPath());
    if (!source.ok) {
        out.error(source.error);
        out.close = true;
        return out;
    }
    const ParameterCount count = CountFunctionParameters(source.lines, v.scan);
    if (count.badIndex) {
        out.error(kBadIndexText);
        out.close = true;
        return out;
    }
    if (count.count <= 0) {
        if (v.reportNoParameters) out.error(kNoParametersText);
        out.close = true;
        return out;
    }
    m_n = count.count;

    m_cases = readCaseData(m_input.modelData, m_input.modelRoles, m_input.explanatoryColumns,
                           m_input.caseArrayLength);
    if (!m_cases.ok()) {
        out.error(m_cases.error);
        out.close = true;
        return out;
    }
    // The mapping starts from half the first n observed values, which need n + 2 cases.
    if (v.requireTwoMoreCasesThanParameters && m_cases.rad < m_n + 2) {
        out.error(kTooFewRowsText);
        out.close = true;
        return out;
    }
    if (!m_backend->setData(toModelData(m_cases), &reason)) {
        out.error(kEvaluationFailedText + reason);
        out.close = true;
        return out;
    }
    m_model = std::make_unique<CaseModel>(*m_backend, m_cases, m_n);

    m_p = Eigen::VectorXd::Zero(m_n);
    m_new = m_best = m_percent = QStringList(m_n, QString());
    m_selected = 0;
    m_number = QStringLiteral("1");

    // The start goes only to the file: P stays zero and the lists stay empty until values are
    // entered or initialParameters() reads the file back. A write error is reported but does not
    // close the dialog.
    Eigen::VectorXd start(m_n);
    for (int i = 1; i <= m_n; ++i) {
        // startValues[0] is not used: a vector of size 3 serves P[1] and P[2], and P[3] starts at
        // 0.
        const auto index = static_cast<std::size_t>(i);
        if (v.startFromHalfObserved)
            start(i - 1) = m_cases.y(i - 1) / 2.0;
        else // a hand-edited model may name more parameters than the opener has values
            start(i - 1) = index < v.startValues.size() ? v.startValues[index] : 0.0;
    }
    writeParameters(start, out);

    m_methodsEnabled = false;
    m_instruction = QStringLiteral(" Set estimation of parameters ");
    m_fitShown = false;
    return out;
}

MethodFields OptimiserSession::defaultFields() const {
    const OptimiserVariant& v = m_input.variant;
    MethodFields f;
    f.scale[0] = v.monteCarloScale;
    f.scale[1] = v.simplexScale;
    f.scale[2] = v.lambda;
    f.iterations[0] = QStringLiteral("1000");
    f.iterations[1] = QStringLiteral("1000");
    f.iterations[2] = QStringLiteral("10");
    return f;
}

// True means that the model ran, not that p is admissible; that is told by m_nk. On failure m_s
// and m_nk keep the values of the evaluation before and do not belong to p.
bool OptimiserSession::evaluate(const Eigen::VectorXd& p, SessionOutcome& out, Evaluation* e, bool wantF) {
    Evaluation local;
    Evaluation& at = e ? *e : local;
    if (!m_model->evaluate(p, at, wantF)) {
        out.error(kEvaluationFailedText + m_model->failure());
        return false;
    }
    m_s = at.s;
    m_nk = at.nk;
    return true;
}

// The sum of squares is divided by cases minus parameters: s = 32 with 10 cases and 2 parameters
// gives sqrt(32 / 8) = 2.
QString OptimiserSession::stDevText(double s) const {
    return optimiserValueText(std::sqrt(s / (m_cases.rad - m_n)));
}

void OptimiserSession::writeParameters(const Eigen::VectorXd& p, SessionOutcome& out) const {
    QString error;
    if (!writeStoredParameters(m_input.storedParametersPath(), p, &error)) out.error(error);
}

// Both fields get the same text, so a storeBestParameters() that follows finds the new StDev no
// larger than the best and takes the new list. For a start that is not admissible the fields keep
// their former texts, but the methods are enabled all the same.
void OptimiserSession::offerMethods(const QString& instruction) {
    if (m_nk) {
        m_newStDev = stDevText(m_s);
        m_bestStDev = m_newStDev;
    }
    m_methodsEnabled = true;
    m_instruction = instruction;
}

// The text is stored as typed and parsed only once no item is empty, so a wrong number is not
// reported before the list is full. From then on each further entry evaluates the whole list
// again.
SessionOutcome OptimiserSession::enterValue(const QString& text) {
    SessionOutcome out;
    if (m_selected < 0 || m_selected >= m_n) return out;
    m_new[m_selected] = text;
    // On the last item the selection stays: with n = 3, entries at index 0, 1 and 2 move it to 1,
    // 2 and 2.
    m_selected = std::min(m_selected + 1, m_n - 1);
    m_number = QString::number(m_selected + 1);
    if (!allFilled(m_new)) return out;

    // Parsed into a local vector, so a text that is not a number leaves P and the best list as
    // they were.
    Eigen::VectorXd p(m_n);
    for (int i = 0; i < m_n; ++i) {
        const std::optional<double> v = parseNumber(m_new[i]);
        if (!v) {
            out.error(conversionErrorText(m_new[i]));
            return out;
        }
        p(i) = *v;
    }
    m_p = p;
    m_best = m_new;
    m_number.clear();
    if (evaluate(m_p, out)) offerMethods(QStringLiteral(" Select method and set its parameters "));
    return out;
}

SessionOutcome OptimiserSession::setEveryParameter() {
    SessionOutcome out;
    m_p = Eigen::VectorXd::Constant(m_n, 0.1);
    m_new = m_best = QStringList(m_n, QStringLiteral("0.1"));
    m_number = QString::number(m_n);
    // Unlike in enterValue(), the methods are offered only when the point is admissible.
    if (evaluate(m_p, out) && m_nk) offerMethods(QStringLiteral(" Select method and set its parameters "));
    return out;
}

SessionOutcome OptimiserSession::initialParameters() {
    SessionOutcome out;
    const std::optional<Eigen::VectorXd> stored = readStoredParameters(m_input.storedParametersPath(), m_n);
    if (!stored) {
        out.error(kMissingStoredText);
        return out;
    }
    // P takes the numbers of the file and the lists their display texts; storeBestParameters()
    // later reads P back from the best list.
    m_p = *stored;
    for (int i = 0; i < m_n; ++i)
        m_new[i] = m_best[i] = optimiserValueText(m_p(i));
    m_selected = m_n - 1;
    m_number.clear();
    if (!evaluate(m_p, out)) return out;
    if (!m_nk) {
        // The clearing variant empties the lists, while P keeps the loaded values. The other
        // variant keeps the lists and enables the methods without setting the StDev fields.
        if (m_input.variant.clearListsWhenLoadedNotAdmissible) {
            m_new = m_best = QStringList(m_n, QString());
            out.error(kNotAdmissibleText);
        } else {
            m_methodsEnabled = true;
        }
        return out;
    }
    offerMethods(QStringLiteral(" Select method and set parameters "));
    return out;
}

// Compares the StDev texts as shown: new 1.5 against best 2.0 makes the new list the best, and so
// does a tie. With new 2.5 the best list stays and P returns to it, so the next method starts from
// the best point and not from the last result.
SessionOutcome OptimiserSession::storeBestParameters() {
    SessionOutcome out;
    const std::optional<double> newStDev = numberIn(m_newStDev), bestStDev = numberIn(m_bestStDev);
    if (newStDev && bestStDev && *newStDev <= *bestStDev) {
        m_bestStDev = m_newStDev;
        m_best = m_new;
    }
    for (int i = 0; i < m_n; ++i)
        if (const std::optional<double> v = numberIn(m_best[i])) m_p(i) = *v;
    if (!m_newStDev.isEmpty() && !m_bestStDev.isEmpty() && allFilled(m_best))
        writeParameters(m_p, out);
    else
        out.error(kMissingValueText);
    return out;
}

// The first text that does not parse sets error and ends the reading with scale and iterations
// still 0, so error must be tested before they are used.
OptimiserSession::MethodSettings OptimiserSession::methodSettings(const QString& scale,
                                                                  const QString& iterations) {
    MethodSettings s;
    const std::optional<double> c = parseNumber(scale);
    if (!c) {
        s.error = conversionErrorText(scale);
        return s;
    }
    const std::optional<int> n = parseInteger(iterations);
    if (!n) {
        s.error = integerConversionErrorText(iterations);
        return s;
    }
    s.scale = *c;
    s.iterations = *n;
    return s;
}

// The result is only returned here; finishMethod() takes it into the session's fields and lists.
MethodResult OptimiserSession::runMethod(OptimiserMethod method, const MethodSettings& settings,
                                         const MethodControl& control) {
    switch (method) {
    case OptimiserMethod::MonteCarlo:
        return MonteCarloSearch(*m_model, m_p, settings.scale, settings.iterations,
                                m_input.variant.monteCarloInadmissibleFactor, control);
    case OptimiserMethod::Simplex:
        return SimplexSearch(*m_model, m_p, settings.scale, settings.iterations, control);
    case OptimiserMethod::LevenbergMarquardt:
        break;
    }
    return LevenbergMarquardt(*m_model, m_p, settings.scale, settings.iterations, control);
}

void OptimiserSession::showIterationResult(const MethodResult& r) {
    m_p = r.p;
    m_s = r.s;
    m_nk = r.nk;
    // Kept apart from P, which later entries and storeBestParameters() change, because closing
    // needs the result shown last.
    m_resultP = r.p;
    m_resultNk = r.nk;
    for (int i = 0; i < m_n; ++i) {
        m_new[i] = optimiserValueText(m_p(i));
        // The best list is not changed here, so the change is measured against the best values so
        // far: best 2.0 and new 1.5 give (2.0 - 1.5) * 100 / 2.0 = 25.
        const std::optional<double> best = numberIn(m_best[i]);
        m_percent[i] = best ? optimiserPercentText((*best - m_p(i)) * 100.0 / *best) : QString();
    }
    m_newStDev = stDevText(m_s);
    const std::optional<double> newStDev = numberIn(m_newStDev), bestStDev = numberIn(m_bestStDev);
    // The sign runs the other way than for the parameters: a StDev that falls from 2.0 to 1.5
    // shows -25.
    m_percentStDev = newStDev && bestStDev
                         ? optimiserPercentText((*newStDev - *bestStDev) * 100.0 / *bestStDev)
                         : QString();
    m_fitShown = true;
}

// Only MethodEnd::Result changes the shown values; the other ends add a message, and a singular
// matrix can also close the dialog.
SessionOutcome OptimiserSession::finishMethod(const MethodResult& r) {
    SessionOutcome out;
    const OptimiserVariant& v = m_input.variant;
    switch (r.end) {
    case MethodEnd::Result:
        showIterationResult(r);
        break;
    case MethodEnd::EvaluationFailed:
        out.error(kEvaluationFailedText + m_model->failure());
        break;
    case MethodEnd::HessNotAdmissible:
        out.error(kHessNotAdmissibleText);
        break;
    case MethodEnd::NoFiniteDifference:
        out.error(noFiniteDifferenceText(r.parameter));
        break;
    case MethodEnd::NothingAdmissible:
        // The start stays: P, the lists and the result shown last.
        out.error(kNothingAdmissibleText);
        break;
    case MethodEnd::HessSingular:
        if (v.singularClosesDialog) {
            out.messages.push_back(
                {QStringLiteral("For ") + QString::number(v.factors) +
                     (v.factors == 1 ? QStringLiteral(" factor") : QStringLiteral(" factors")) +
                     QStringLiteral(" is Hess matrix singular"),
                 MessageKind::Warning});
            out.close = true;
        } else {
            out.error(kInversionFailedText);
        }
        break;
    }
    return out;
}

// An empty fit after the call means that nothing is to be written, with or without a message. It
// is assigned last, so a failure on the way never leaves a half-filled one.
SessionOutcome OptimiserSession::evaluateResult(std::optional<FitOutcome>& fit) {
    SessionOutcome out;
    fit.reset();
    if (!m_fitShown || !m_resultNk || !m_model) return out;
    if (m_input.variant.normalMatrixGateAtClose) {
        // Only the admissibility counts: nothing uses the inverse, and the
        // matrix of a map is singular (turning the map keeps every distance).
        const NormalMatrix normal = ComputeNormalMatrix(*m_model, m_resultP);
        if (!normal.evaluated) {
            out.error(kEvaluationFailedText + m_model->failure());
            return out;
        }
        if (!normal.admissible) {
            out.error(kHessNotAdmissibleText);
            return out;
        }
    }
    Evaluation at;
    if (!evaluate(m_resultP, out, &at, true)) return out;
    FitOutcome f;
    f.p = m_resultP;
    f.s = at.s;
    f.nk = at.nk;
    f.f = at.f;
    // Points into this session, so the fit must not be used after the session is gone.
    f.cases = &m_cases;
    f.parameters = m_n;
    fit = std::move(f);
    return out;
}

// The opener's writer may be unset, and an error it reports does not keep an admissible fit's
// parameters from being stored.
SessionOutcome OptimiserSession::writeResults(const FitOutcome& fit) {
    SessionOutcome out;
    if (m_input.writeResults) {
        m_written = m_input.writeResults(fit);
        if (!m_written.error.isEmpty()) out.error(m_written.error);
    }
    if (fit.nk) writeParameters(fit.p, out);
    return out;
}

} // namespace tabulo::nonlinear
