#pragma once
// One complete latent-variable run behind the "Run" button: the checks, the
// bound on the number of latent variables, the outside cores, the
// regressions of every block column on the latent variables, the report
// "TempResult.txt", the plot files and the result matrices. A run object
// lives for one run, so nothing of an earlier run (accumulators, header
// flags, counters) can leak into the next.

#include "latent/core/LatentCores.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>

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
// Shows error `code` (a warning box for 10, an error box otherwise).
void showLatentError(int code);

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
};

// What the run shows on the window while it works.
class LatentRunFeedback {
public:
    virtual ~LatentRunFeedback() = default;
    virtual void setProgress(int /*value*/) {}
    virtual void setVariance(int /*value*/) {}
    // The bound on the number of latent variables; the radio group settles
    // on the largest button not above it.
    virtual void showBound(int /*maxNlv*/) {}
    virtual void setInstruction(const QString& /*text*/) {}
};

struct LatentRunOutcome {
    bool started = false;      // entries accepted and the result files rewritten
    bool finished = false;     // the end-of-run steps ran
    bool resultsReady = false; // the validity test was written: the result buttons may be used
    bool dataResults = false;  // "Data Results" may be used
    int nlv = 0;               // latent variables of the run
    int maxNlv = 0;            // bound left for the window
    int variance = 0;          // the variance gauge at the end
    bool pointSet = false;     // the worst-fitted cell was found
    int pointRow = 0;
    int pointCol = 0;
};

// Names of the files of a run.
inline const QString kReportFile = QStringLiteral("TempResult.txt");
inline const QString kScorePlot = QStringLiteral("LatScore.plt");
inline const QString kLoadPlot = QStringLiteral("LatLoad.plt");
inline const QString kBiplotPlot = QStringLiteral("LatBiplot.plt");
inline const QString kLoadTPlot = QStringLiteral("LatLoad_T_regression.plt");
inline const QString kScoreTPlot = QStringLiteral("LatScore_T_regression.plt");
inline const QString kLoadPPlot = QStringLiteral("LatLoad_P_regression.plt");
inline const QString kScorePPlot = QStringLiteral("LatScore_P_regression.plt");

class LatentRun {
public:
    // `xymat` and `xyrid` are the window's data and role grids: the run
    // clears the roles of columns that cannot be standardised, as the user
    // sees in the next run. `maxNlv` is the window's current bound.
    LatentRun(LatentCores& cores, const LatentRunOptions& options, TextTable& xymat, TextTable& xyrid,
              int maxNlv, LatentRunFeedback* feedback = nullptr);

    LatentRunOutcome execute();

private:
    struct PlotBuffer {
        QString name;
        QStringList lines;
        bool headerWritten = false;
    };

    // Driver.
    bool checkEntries();
    void rewriteFiles();
    void deleteOldResultMatrices();
    void standardisationCheck();
    void nipalsBranch();
    void twoBlockBranch();
    void tpBranch();
    void tpDecompositionPlots();
    void tpTransposedPass();
    void endOfRun();
    void commitFiles();
    void showBound(int maxNlv);
    void progress(int value);
    void variance(int value);

    // Regressions on the latent variables.
    bool regressOnLatent(int pass, int k, const QString& l1, bool standardisedOutput, QChar tableLetter,
                         const QString& l2);
    void writeResultMatrices(int k, QChar tableLetter, const QString& l1, const QString& l2,
                             const TextTable& reco, const TextTable& resid);
    bool writeResultMatrix(const QString& fileName, const TextTable& table, int rows, bool namesAreColumns,
                           bool xFile, const QString& l1, const QString& l2);

    // Writers.
    void writeReportHeader(const QString& title, bool standardised);
    void writeLoadingsTable(int pass, int k, const QString& l1, int plotColumns, bool standardisedOutput,
                            const QString& suffix, QChar tableLetter, const QString& l2);
    void writeScoreTable(int pass, int k, const QString& l1, bool withDeviations, int plotColumns,
                         QChar scoreLetter, const QString& l2);
    void writeFitSummary(int k, int iterations);
    void writeValidityTest(int nlv, bool withTrailers);
    void writeCanonicalCorrelations();
    void writeTpVariability();
    void writeBanner(const QString& banner, bool withStars);
    void writeEndSections();
    void columnNameTrailer(PlotBuffer& plot) const;
    void objectNameTrailer(PlotBuffer& plot, bool blankUnusable) const;
    PlotBuffer& loadPlot(int pass);
    PlotBuffer& scorePlot(int pass);
    QString plotTitle(bool originMarker) const;

    // Data access.
    int objects() const { return m_xymat.rowCount() - 1; }
    int dataColumns() const { return m_xymat.colCount() - 1; }
    const QString& role(int column) const { return m_xyrid.cell(1, column); }
    bool inBlock(int column, const QString& l1, const QString& l2) const;
    int blockColumnCount(const QString& l1, const QString& l2) const;
    bool usable(int row) const { return !m_scoreTable.cell(0, row).trimmed().isEmpty(); }
    int usableCount() const;
    double score(int row, int j) const;

    LatentCores& m_cores;
    LatentRunOptions m_o;
    TextTable& m_xymat;
    TextTable& m_xyrid;
    LatentRunFeedback* m_feedback;
    LatentRunOutcome m_out;

    int m_nlv = 1;
    int m_maxNlv = 0;
    QString m_letter1 = QStringLiteral("@");
    QString m_letter2 = QStringLiteral("@");
    int m_m = 0; // block columns of the current pass
    int m_plotColumns = 0;
    double m_width = 0, m_exponent = 0;

    TextTable m_scoreTable, m_yScoreTable, m_scoreVarTable, m_columnStats, m_scoreGrid, m_scoreY, m_pGrid,
        m_biplot, m_leverage;
    std::array<double, 6> m_variability{};

    // Accumulators of the last regression call and per k.
    double m_tss = 0, m_rss = 0;
    int m_totalDf = 0, m_sourcePoints = 0;
    std::array<double, 7> m_rsc{}, m_mep{};
    std::array<int, 7> m_ni{};
    std::array<bool, 7> m_mepInvalid{};
    double m_biplotScale = 1;
    double m_maxResidual = 0;
    bool m_residualPointSet = false;
    int m_biplotCounter = 0;
    bool m_loadHeaderPending = false;
    bool m_scoreHeaderPending = false;
    int m_scoreHeaderBlockColumns = 0;

    QStringList m_report;
    std::map<QString, PlotBuffer> m_plots;
    QStringList m_errors; // files that could not be written
};

} // namespace tabulo::latent
