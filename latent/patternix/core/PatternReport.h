#pragma once
// The report "TempResult.txt" and the plot files "LatLoad.plt",
// "LatScore.plt" and "LatResid.plt" of a pattern-model run. The writers only
// format what the run found; the files are written when the run ends.

#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"
#include "latent/core/LineBuffer.h"
#include "latent/patternix/core/PatternRegressions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::patternix {

inline const QString kResidualPlot = QStringLiteral("LatResid.plt");

// What stays the same over the writers of a run.
struct PatternReportSettings {
    QString sourcePath, driveVectorPath;
    QString widthText, exponentText; // as typed
    bool standardize = false;        // "Standardiazation "
    bool weighted = false;
    bool tTest = false;
    bool standardisedOutput = false; // "Standardized"
    bool missingPattern = false;
    QDateTime clock;
};

// The table, roles and model a run reports on.
struct PatternReportData {
    const TextTable* table = nullptr;
    const latent::LatentSource* source = nullptr;
    const PatternTables* tables = nullptr;
    latent::BlockLetters letters;
    std::vector<int> analysed; // data columns, ascending
};

class PatternReport {
public:
    PatternReport(PatternReportSettings settings, PatternReportData data);

    void header();
    void stars(int lines = 1);
    // The loadings table of k, with its columns of "LatLoad.plt".
    void loadingsTable(int k, const std::vector<PatternColumn>& stats);
    // The fit summary of k; returns the interpreted variability in per cent.
    double fitSummary(const PassTotals& totals, double rsc, double previousInterpreted);
    // The score table of k, with its columns of "LatScore.plt".
    void scoreTable(int k);
    // "LatResid.plt" and the top ten residuals of the report.
    void residualAnalysis();
    // The name lists that close "LatScore.plt" and "LatLoad.plt".
    void nameLists();

    // Writes the four files into `folder`; the messages of those that could
    // not be written.
    QStringList writeFiles(const QString& folder) const;
    // A run without a model: the report and the two plot files are emptied,
    // an older residual plot is removed.
    static QStringList writeEmptyFiles(const QString& folder);

private:
    QString title() const;
    int patternCount() const { return m_data.tables->k; }
    int triangle() const { return patternCount() * (patternCount() + 1) / 2; }
    bool fullTables(int k) const { return m_settings.tTest || k == patternCount(); }
    QString columnName(int c) const { return m_data.table->cell(c, 0); }
    QString objectName(int i) const { return m_data.table->cell(0, i); }
    int objects() const { return m_data.source->objects(); }
    int columns() const { return m_data.source->columns(); }

    PatternReportSettings m_settings;
    PatternReportData m_data;
    latent::LineBuffer m_report, m_load, m_score, m_resid;
    bool m_loadHeader = false, m_scoreHeader = false;
};

} // namespace tabulo::patternix
