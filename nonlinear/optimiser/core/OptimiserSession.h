#pragma once
// The run layer of the optimiser dialog: what the dialog shows (the lists of
// new and best parameters and their changes, the StDev fields, the
// instruction) and what it keeps (the parameters P, the last evaluation, the
// result shown last), with the steps of the dialog on them. The factor-
// modelling and the non-linear-mapping windows open the same dialog; their
// differences are the fields of OptimiserVariant.
//
// Every step that evaluates the model runs where the model lives (the
// dialog's worker thread); the steps report their messages as values.

#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/optimiser/core/ModelBackend.h"
#include "nonlinear/optimiser/core/ParameterCount.h"
#include "nonlinear/optimiser/core/WrittenResults.h"
#include "nonlinear/optimiser/core/numerics/OptimisationMethods.h"
#include "shared/core/TextTable.h"

#include <Eigen/Core>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tabulo::nonlinear {

inline const QString kLibraryNotLoadedText =
    QStringLiteral("Library Funkce.so with function SFunkce was not loaded");
inline const QString kBadIndexText = QStringLiteral("Error: Bad index of parameter in regression function");
inline const QString kNoParametersText = QStringLiteral("No parameters in regression function");
inline const QString kTooFewRowsText = QStringLiteral("NoRow<NoParam+2");
inline const QString kEvaluationFailedText =
    QStringLiteral("Error in evaluation of the optimized function: ");
inline const QString kMissingStoredText = QStringLiteral("Missing data of storaged parameters");
inline const QString kNotAdmissibleText =
    QStringLiteral("Error indicated by return code (NK in created Delphi code)");
inline const QString kMissingValueText = QStringLiteral("Missing value for optimized parameters");
inline const QString kHessNotAdmissibleText = QStringLiteral("Error in calculation of Hess matrix");
inline const QString kInversionFailedText = QStringLiteral("Error in calculation of inversion matrix");
inline const QString kNothingAdmissibleText =
    QStringLiteral("No parameters with a finite sum of squares were found from this start");
// Levenberg-Marquardt: no finite value on either side of parameter `number`.
QString noFiniteDifferenceText(int number);

inline constexpr int kOptimiserHelpContext = 8500;

// The differences between the two dialogs (factor modelling first, non-linear
// mapping second where they differ).
struct OptimiserVariant {
    // Help context 8500 on the dialog itself, or on its controls only.
    bool dialogHelpContext = true;
    ParameterScan scan = ParameterScan::CommentAware;
    // No parameters: close silently, or after "No parameters in regression function".
    bool reportNoParameters = false;
    // Fewer cases than parameters + 2: "NoRow<NoParam+2" and the dialog closes.
    bool requireTwoMoreCasesThanParameters = false;
    // Defaults of ParamMet of the three methods (Edit1, Edit3, Edit5).
    QString monteCarloScale = QStringLiteral("1");
    QString simplexScale = QStringLiteral("0.001");
    QString lambda = QStringLiteral("0.01");
    // The start values written to "ZalPar.par" when the dialog opens: the
    // opener's (used 1-based), or half the first n observed values.
    std::vector<double> startValues;
    bool startFromHalfObserved = false;
    // A click in the New list shows its number and value for editing.
    bool listClickEdits = true;
    // A double click in the value field sets every parameter to 0.1.
    bool doubleClickSetsParameters = false;
    // "InitialParam" with values that are not admissible: empty the lists and
    // say so, or keep them and enable the methods.
    bool clearListsWhenLoadedNotAdmissible = true;
    // Monte Carlo: c is multiplied by this after a trial that is not admissible.
    double monteCarloInadmissibleFactor = 0.9;
    // Levenberg-Marquardt, normal matrix still singular after the damping:
    // the warning "For k factor(s) is Hess matrix singular" and the dialog
    // closes, or "Error in calculation of inversion matrix" and it stays.
    bool singularClosesDialog = true;
    int factors = 0; // k of that warning
    // Closing: the normal matrix at the result must be admissible before the
    // results are written ("Error in calculation of Hess matrix").
    bool normalMatrixGateAtClose = false;
};

// The fit handed to the opener's result writers when the dialog closes.
struct FitOutcome {
    Eigen::VectorXd p; // the result shown last (Pbest)
    double s = 0.0;
    bool nk = true;
    Eigen::VectorXd f; // the model values of the cases at p
    const CaseData* cases = nullptr;
    int parameters = 0; // n
};

struct OptimiserInput {
    QString progDir;
    QString resultsDir;
    QString formCaption; // the caption until the dialog opens
    QString caption;     // set when the dialog opens
    TextTable modelData;
    TextTable modelRoles;
    std::vector<int> explanatoryColumns;
    int caseArrayLength = 0;
    OptimiserVariant variant;
    // Writes the opener's results: the files written, and why one could not be.
    std::function<WrittenResults(const FitOutcome&)> writeResults;
    // Called when the dialog opens (the mapping window disables some of its
    // buttons then).
    std::function<void()> opened;

    // "<data root>/Data/<results folder>/ZalPar.par".
    QString storedParametersPath() const;
    // "<data root>/Data/Compile/RegFce.txt".
    QString modelTextPath() const;
};

// The factor-modelling dialog: k factors (the loadings grid's column count
// - 1), M model variables (its row count - 1), the generator's start values.
OptimiserInput factorModelOptimiser(const QString& progDir, const QString& resultsDir,
                                    const QString& dataName, const TextTable& modelData,
                                    const TextTable& modelRoles, const std::vector<int>& explanatoryColumns,
                                    int loadingsColCount, int loadingsRowCount,
                                    const std::vector<double>& startValues);

// The non-linear-mapping dialog on the mapping window's model data and source-matrix path.
OptimiserInput mappingOptimiser(const QString& progDir, const QString& resultsDir, const QString& sourcePath,
                                const TextTable& modelData, const TextTable& modelRoles,
                                const std::vector<int>& explanatoryColumns);

enum class MessageKind { Error, Warning };
struct SessionMessage {
    QString text;
    MessageKind kind = MessageKind::Error;
};

struct SessionOutcome {
    std::vector<SessionMessage> messages;
    bool close = false; // the dialog closes
    void error(const QString& text) { messages.push_back({text, MessageKind::Error}); }
};

enum class OptimiserMethod { MonteCarlo, Simplex, LevenbergMarquardt };

// The method fields of the dialog: ParamMet and Iterations of each method.
struct MethodFields {
    QString scale[3];
    QString iterations[3];
};

class OptimiserSession {
public:
    OptimiserSession(OptimiserInput input, std::unique_ptr<ModelBackend> backend);
    ~OptimiserSession();

    const OptimiserInput& input() const { return m_input; }

    // Opening: loads the model, counts the parameters, reads the cases, empties
    // the lists and writes the start values to "ZalPar.par".
    SessionOutcome open();
    // The defaults of the method fields (after open).
    MethodFields defaultFields() const;
    // Ends the model (the helper program); the session is not used afterwards.
    void releaseModel();

    // Enter in the value field: the value goes into the selected item of the
    // New list and the selection moves on; a complete list is evaluated.
    SessionOutcome enterValue(const QString& text);
    // A double click in the value field (where the variant allows it).
    SessionOutcome setEveryParameter();
    // "InitialParam": the parameters of "ZalPar.par".
    SessionOutcome initialParameters();
    void select(int item) { m_selected = item; }

    // The first step of every method: the best parameters so far become P.
    SessionOutcome storeBestParameters();
    // The method's c (or lambda) and N from its fields; an error text when one
    // is not a number.
    struct MethodSettings {
        double scale = 0.0;
        int iterations = 0;
        QString error;
    };
    static MethodSettings methodSettings(const QString& scale, const QString& iterations);
    // Runs the method from P (on the model's thread).
    MethodResult runMethod(OptimiserMethod method, const MethodSettings& settings,
                           const MethodControl& control);
    // Shows its result, or says why there is none.
    SessionOutcome finishMethod(const MethodResult& result);

    // Closing, after a shown admissible result: the model at the result (on
    // the model's thread), then the opener's results and "ZalPar.par" (on the
    // opener's thread). `fit` stays empty when nothing is to be written.
    SessionOutcome evaluateResult(std::optional<FitOutcome>& fit);
    SessionOutcome writeResults(const FitOutcome& fit);
    // The result files the opener's writers wrote in this session.
    const WrittenResults& writtenResults() const { return m_written; }

    // What the dialog shows.
    int parameterCount() const { return m_n; }
    const QStringList& newItems() const { return m_new; }
    const QStringList& bestItems() const { return m_best; }
    const QStringList& percentItems() const { return m_percent; }
    int selected() const { return m_selected; }
    const QString& numberText() const { return m_number; } // No. (Edit7)
    const QString& newStDev() const { return m_newStDev; }
    const QString& bestStDev() const { return m_bestStDev; }
    const QString& percentStDev() const { return m_percentStDev; }
    const QString& instruction() const { return m_instruction; }
    bool methodsEnabled() const { return m_methodsEnabled; }
    bool fitShown() const { return m_fitShown; }

    // What it keeps.
    const Eigen::VectorXd& parameters() const { return m_p; }
    const CaseData& cases() const { return m_cases; }
    bool lastAdmissible() const { return m_nk; }
    const Eigen::VectorXd& resultParameters() const { return m_resultP; }

private:
    // One evaluation at `p` into S and NK; false (with the message) when the model failed.
    bool evaluate(const Eigen::VectorXd& p, SessionOutcome& out, Evaluation* e = nullptr, bool wantF = false);
    QString stDevText(double s) const;
    // A complete start vector was evaluated: its StDev (when admissible) in
    // both fields, and the methods can run.
    void offerMethods(const QString& instruction);
    void writeParameters(const Eigen::VectorXd& p, SessionOutcome& out) const;
    void showIterationResult(const MethodResult& result);

    OptimiserInput m_input;
    std::unique_ptr<ModelBackend> m_backend;
    std::unique_ptr<CaseModel> m_model;
    CaseData m_cases;
    int m_n = 0;

    Eigen::VectorXd m_p; // P
    double m_s = 0.0;    // S of the last evaluation
    bool m_nk = true;    // NK of the last evaluation
    // The result shown last: only a shown result sets it.
    Eigen::VectorXd m_resultP;
    bool m_resultNk = false;
    bool m_fitShown = false;
    WrittenResults m_written;

    QStringList m_new, m_best, m_percent;
    int m_selected = 0;
    QString m_number;
    QString m_newStDev, m_bestStDev, m_percentStDev;
    QString m_instruction;
    bool m_methodsEnabled = false;
};

} // namespace tabulo::nonlinear
