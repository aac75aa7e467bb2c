#pragma once
// One complete latent-variable run behind the "Run" button: the checks, the
// bound on the number of latent variables, the outside cores, the
// regressions of every block column on the latent variables, the report
// "TempResult.txt", the plot files and the result matrices. The run reads
// the source cells into numbers once and computes on them; it opens no
// window: what went wrong comes back in the outcome, for the window to show.
// A run object lives for one run, so nothing of an earlier run can leak into
// the next.

#include "latent/core/LatentCores.h"
#include "latent/core/LatentRegressions.h"
#include "latent/core/LatentReport.h"
#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"
#include "shared/core/TextTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace tabulo::latent {

enum LatentMode {
    ModePca = 1,
    ModeFa = 2,
    ModeCda = 3,
    ModeCca = 4,
    ModePls = 5,
    ModeOmegaPca = 6,
    ModeTp = 7
};

// Error texts of the latent window, codes 1..10.
QString latentErrorText(int code);

// A message for the window to show: an error box, or a warning box.
struct LatentMessage {
    QString text;
    bool warning = false;
};
// The message of error `code` (a warning for 10).
LatentMessage latentError(int code);

// What the window's controls hold when "Run" is pressed.
struct LatentRunOptions {
    int mode = ModePca;
    int chosenNlv = 1;              // the checked radio button 1..5
    bool useX = true;               // "Drive Vector X"
    bool useY = false;              // "Drive Vector Y"
    bool standardize = true;        // "Standardization "
    bool tTest = false;             // "t-Test in Regressions"
    bool standardizedOutput = true; // "Standardized" output regressions
    QString iterationsText;         // Number of Iterations / Width
    QString dampingText;            // Dumping Factor / Exponent
    QString resultsPath;            // results folder, ends with "/"
    QString sourcePath;
    QString driveVectorPath;
    QDateTime clock; // the date and time that the files show (the window's clock when Run was pressed)
};

// What the run shows on the window while it works. A run may work on a
// thread of its own: the window's implementation hands the calls over.
class LatentRunFeedback {
public:
    virtual ~LatentRunFeedback() = default;
    virtual void setProgress(int /*value*/) {}
    virtual void setVariance(int /*value*/) {}
    // The bound on the number of latent variables; the radio group settles
    // on the largest button not above it (none when it is below 1).
    virtual void showBound(int /*maxNlv*/) {}
    virtual void setInstruction(const QString& /*text*/) {}
    // A sign of life of a long computation; factor analysis gives one very
    // often (up to millions in a run).
    virtual void signOfLife() {}
};

// Seconds a run spent in each phase (for the benchmarks).
struct LatentRunTimes {
    double checks = 0;      // the source read into numbers, the entry and standardisation checks
    double cores = 0;       // the outside cores
    double regressions = 0; // the regressions on the latent variables and the residual covariances
    double files = 0;       // formatting and writing the report, plot files and result matrices
    double refinement = 0;  // CDA: the refinement passes (counted in the regressions too)
};

struct LatentRunOutcome {
    bool started = false;      // entries accepted and the result files rewritten
    bool finished = false;     // the end-of-run steps ran
    bool resultsReady = false; // the validity test was written: the result buttons may be used
    bool dataResults = false;  // "Data Results" may be used
    int nlv = 0;               // latent variables of the run
    int maxNlv = 0;            // bound left for the window
    int variance = 0;          // the variance gauge at the end
    bool pointSet = false;     // the worst-fitted cell was looked for
    int pointRow = 0;
    int pointCol = 0;
    // Data columns that the standardisation check took out of the analysis:
    // their roles are cleared, for this run and the next.
    std::vector<int> droppedColumns;
    std::vector<LatentMessage> messages; // in the order they arose
    LatentRunTimes times;
    int factorPasses = 0;     // FA: passes of the communality iteration, all k
    int refinementPasses = 0; // CDA: refinement passes, all k
};

class LatentRun {
public:
    // `xymat` and `xyrid` are the window's data and role grids; `maxNlv` is
    // the window's current bound.
    LatentRun(LatentCores& cores, const LatentRunOptions& options, const TextTable& xymat,
              const TextTable& xyrid, int maxNlv, LatentRunFeedback* feedback = nullptr);

    LatentRunOutcome execute();

private:
    bool checkEntries();
    void deleteOldResultMatrices();
    // The encodings of the report, the plot files and the result matrices,
    // from the user's texts each of them carries.
    void chooseEncodings();
    void standardisationCheck();
    void nipalsBranch();
    void factorBranch();
    void twoBlockBranch();
    void tpBranch();
    void tpTransposedPass(const Eigen::MatrixXd& loadings);
    void endOfRun();
    void commitFiles();

    // The regression of every column of `pass` on the first k latent
    // variables, with its result matrices and the worst-fitted cell.
    LatentFit regress(const ReportPass& pass, const LatentScores& scores, int k, bool standardisedOutput,
                      QChar tableLetter, bool final);
    // The regressions of k as the report shows them: unstandardised, then
    // standardised when the output asks for it (the last one counts).
    LatentFit regressAt(const ReportPass& pass, const LatentScores& scores, int k, QChar tableLetter);
    void writeResultMatrices(const ReportPass& pass, int k, QChar tableLetter, const RegressionPass& r);
    // The loadings table of k with the validity book-keeping, the fit summary
    // (when `withSummary`) and the score table.
    // `iterations` and `deviations` (objects x k): of the CDA refinement.
    void reportLatentVariable(const ReportPass& pass, const LatentFit& fit, const LatentScores& scores,
                              bool standardisedOutput, QChar tableLetter, QChar scoreLetter, bool withSummary,
                              int iterations = 0, const Eigen::MatrixXd* deviations = nullptr);
    // The loading columns of "LatLoad.plt" (the rotated tables of factor
    // analysis add their own).
    int loadingColumns() const;
    void validityTest(const ReportPass& pass, const LatentScores& scores, bool withTrailers);

    ReportPass passOf(const LatentSource& source, BlockLetters block, bool transposed, bool first) const;
    // The block columns' values (objects x columns), and which data columns they are.
    Eigen::MatrixXd block(const BlockLetters& letters, std::vector<int>* columns = nullptr);
    // The same without a copy when the block is every data column (else in `copy`).
    const Eigen::MatrixXd& blockValues(const BlockLetters& letters, Eigen::MatrixXd& copy);
    CoreResult compute(const CoreRequest& request);
    void error(int code);
    void message(const QString& text);
    void progress(int value);
    void variance(int value);
    void showBound(int maxNlv);

    LatentCores& m_cores;
    LatentRunOptions m_o;
    const TextTable& m_xymat;
    const TextTable& m_xyrid;
    LatentRunFeedback* m_feedback;
    LatentRunOutcome m_out;
    LatentSource m_source;
    LatentReport m_report;

    int m_nlv = 1;
    int m_maxNlv = 0;
    BlockLetters m_letters; // the run's block, from "Drive Vector X" and "Drive Vector Y"
    int m_plotColumns = 0;
    double m_width = 0, m_exponent = 0;
    int m_maxIterations = 1; // CDA
    double m_damping = 0;    // CDA

    std::vector<ColumnStatistics> m_statistics; // by data column
    LatentScores m_scores;                      // the scores the end of the run names the objects by
    ValidityTable m_validity;
    std::array<double, 6> m_variability{};
    QStringList m_fileErrors; // files that could not be written
    LineBuffer m_resultFile;  // the text of the result matrix being written
    FileEncoding m_reportEncoding = FileEncoding::Cp1250;
    FileEncoding m_plotEncoding = FileEncoding::Cp1250;
    FileEncoding m_resultEncoding = FileEncoding::Cp1250;
    // The result matrices written so far, committed when the run ends.
    std::vector<std::unique_ptr<AtomicFileWriter>> m_resultFiles;
    RegressionPass m_regression; // the last regression (its memory serves the next)
};

} // namespace tabulo::latent
