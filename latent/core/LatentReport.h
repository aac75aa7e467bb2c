#pragma once
// The report "TempResult.txt" and the plot files of a latent-variable run,
// section by section. The writers only format what the run found (the
// structs of LatentResults.h); the files are written when the run commits.

#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"
#include "latent/core/LineBuffer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>

namespace tabulo::latent {

// Names of the files of a run.
inline const QString kReportFile = QStringLiteral("TempResult.txt");
inline const QString kScorePlot = QStringLiteral("LatScore.plt");
inline const QString kLoadPlot = QStringLiteral("LatLoad.plt");
inline const QString kBiplotPlot = QStringLiteral("LatBiplot.plt");
inline const QString kLoadTPlot = QStringLiteral("LatLoad_T_regression.plt");
inline const QString kScoreTPlot = QStringLiteral("LatScore_T_regression.plt");
inline const QString kLoadPPlot = QStringLiteral("LatLoad_P_regression.plt");
inline const QString kScorePPlot = QStringLiteral("LatScore_P_regression.plt");

// Report lines that the pattern-model report shares with this one.
// The banner of a number of latent variables: stars, the number, stars, a blank.
QStringList latentVariableBanner(int k);
// The block label behind "Regression with ... Source Matrix ".
QString blockLabel(const BlockLetters& block);
// The three lines of a fit summary (without the blanks around them).
QStringList fitSummaryLines(int sourcePoints, int blockColumns, int iterations, double interpreted,
                            double tss, double rsc);

// What the report says about the run as a whole.
struct ReportSettings {
    bool tp = false;          // the TP decomposition writes its own plot files
    bool standardize = false; // the source was standardised
    QString sourcePath;
    QString driveVectorPath;
    QDateTime clock;  // the date and time the report and the plot titles show
    bool cda = false; // the header names the damping entry
    QString damping;  // the "Dumping Factor" entry as typed
};

// One pass of the run: the table whose names and cells the writers print,
// its roles and block, and the number of block columns m.
struct ReportPass {
    SourceTexts texts;
    const LatentSource* source = nullptr;
    BlockLetters block;
    int blockColumns = 0;
    bool first = true; // pass 1 of the TP run (its plot files), or any pass of the other modes
    bool inBlock(int c) const { return block.contains(source->role(c)); }
};

class LatentReport {
public:
    explicit LatentReport(ReportSettings settings);

    // The report and the plot files a run rewrites in `folder`, emptied;
    // their texts go to the files as they grow, in the encodings chosen for
    // the report and for the plot files (FileEncodingChoice.h), and
    // writeFiles() replaces the old files with them.
    void startFiles(const QString& folder, FileEncoding reportEncoding = FileEncoding::Cp1250,
                    FileEncoding plotEncoding = FileEncoding::Cp1250);

    void header(const QString& title);
    void banner(const QString& banner, bool withStars);
    // Lines of "Information: " after the header, then a blank line.
    void information(const QStringList& lines);
    void stars();
    void canonicalCorrelations(const Eigen::VectorXd& squaredCorrelations);
    void tpVariability(const std::array<double, 6>& variability, int nlv);
    // "LatLoad.plt" and "LatScore.plt" of the decomposition: loadings
    // (columns x nlv) and scores.
    void tpDecompositionPlots(const ReportPass& pass, const Eigen::MatrixXd& loadings,
                              const LatentScores& scores, int nlv, int plotColumns);
    // The loading and score plot files of the next pass get their headers anew.
    void restartPlotHeaders();
    // Table letter "f" (factor analysis) prints R(r) and h2 only; `suffix`
    // goes into the plot column names (fRot32).
    void loadingsTable(const ReportPass& pass, const LatentFit& fit, int plotColumns, bool standardisedOutput,
                       QChar tableLetter, const QString& suffix = QString());
    // Returns the interpreted variability in per cent.
    double fitSummary(const ReportPass& pass, const LatentFit& fit, double rsc, int iterations);
    // `deviations` (CDA: objects x k, NaN for none) gives the column s(t).
    void scoreTable(const ReportPass& pass, const LatentFit& fit, const LatentScores& scores, int plotColumns,
                    QChar scoreLetter, const Eigen::MatrixXd* deviations = nullptr);
    void validityTest(const ReportPass& pass, const LatentScores& scores, const ValidityTable& validity,
                      int nlv, bool withTrailers);
    void columnNameTrailer(const QString& plot, const ReportPass& pass);
    void objectNameTrailer(const QString& plot, const ReportPass& pass, const LatentScores& scores,
                           bool blankUnusable);
    // The trailers and line sections of the three main plot files.
    void endSections(const ReportPass& pass, const LatentScores& scores, int plotColumns);

    // A result matrix (reconstruction, residuals, covariances) as a matrix
    // file of every data column, appended to `out`: `column(c)` gives the
    // `rows` values of data column c one after the other (NaN blank), or
    // nullptr for a column left blank; rows are named by the objects, or by
    // the data columns when `namesAreColumns`. A column whose role is
    // `namedRole` is named by its name, any other by its role.
    void resultMatrix(LineBuffer& out, const ReportPass& pass, int rows, bool namesAreColumns,
                      const QString& namedRole, const std::function<const double*(int c)>& column) const;

    // Writes the rest of the report and the plot files; the messages of
    // the files that could not be written.
    QStringList writeFiles();

private:
    struct PlotBuffer {
        LineBuffer lines;
        bool headerWritten = false;
    };
    PlotBuffer& loadPlot(const ReportPass& pass);
    PlotBuffer& scorePlot(const ReportPass& pass);
    QString plotTitle(bool originMarker) const;
    void columnNameTrailer(PlotBuffer& plot, const ReportPass& pass) const;
    void objectNameTrailer(PlotBuffer& plot, const ReportPass& pass, const LatentScores& scores,
                           bool blankUnusable) const;

    ReportSettings m_settings;
    LineBuffer m_report;
    std::map<QString, PlotBuffer> m_plots;
    bool m_loadHeaderPending = true;
    bool m_scoreHeaderPending = true;
    // The biplot arrows: column = loading column of "LatLoad.plt", row = data column.
    std::vector<std::vector<std::string>> m_biplot; // value lines (ten characters and "#")
};

} // namespace tabulo::latent
