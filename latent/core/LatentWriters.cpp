// The report "TempResult.txt" and the plot files of a latent-variable run,
// section by section.

#include "latent/core/LatentRun.h"

#include "outside/quantix/Quantix.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace tabulo::latent {

namespace {

const QString kStars(77, QLatin1Char('*'));

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

QString num(int v) {
    return QString::number(v);
}

// A value line of a plot file.
QString valueLine(const QString& text) {
    return PadLeft10(text) + QLatin1Char('#');
}

std::optional<double> cellNumber(const TextTable& t, int col, int row) {
    return parseNumber(RemoveBlanks(t.cell(col, row)));
}

// A stored number re-formatted in the report E-form; "" stays "".
QString storedE(const QString& text) {
    const auto v = parseNumber(RemoveBlanks(text));
    return v ? ReportE(*v) : QString();
}

} // namespace

QString LatentRun::plotTitle(bool originMarker) const {
    const QDateTime now = ui().now();
    return (originMarker ? QStringLiteral("&$#") : QString()) + QLatin1Char(' ') +
           QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

LatentRun::PlotBuffer& LatentRun::loadPlot(int pass) {
    if (m_o.mode == ModeTp) return m_plots[pass == 1 ? kLoadTPlot : kLoadPPlot];
    return m_plots[kLoadPlot];
}

LatentRun::PlotBuffer& LatentRun::scorePlot(int pass) {
    if (m_o.mode == ModeTp) return m_plots[pass == 1 ? kScoreTPlot : kScorePPlot];
    return m_plots[kScorePlot];
}

void LatentRun::writeBanner(const QString& banner, bool withStars) {
    if (withStars) m_report << kStars;
    m_report << QString() << banner << QString();
}

void LatentRun::writeReportHeader(const QString& title, bool standardised) {
    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Please wait! "));
    m_report << reportHead(blanks(25) + title);
    m_report << QStringLiteral("Source matrix:") + m_o.sourcePath
             << QStringLiteral("Drive vector :") + m_o.driveVectorPath << QString();
    if (standardised)
        m_report << QString() << QStringLiteral("Information: Data in source matrix has been standardized");
    if (m_o.mode == ModeCda) m_report << QStringLiteral("Information: Dumping factor  ") + m_o.dampingText;
    m_report << QString();
}

void LatentRun::writeCanonicalCorrelations() {
    m_report << kStars << QString()
             << QStringLiteral("                     Canonical Correlation Coefficients") << QString();
    QString head = QStringLiteral("    ");
    QString values = QStringLiteral("  ");
    double product = 1;
    for (int k = 1; k <= m_nlv; ++k) {
        head += QStringLiteral("r") + num(k) + blanks(7);
        const double r2 = cellNumber(m_scoreTable, k, 0).value_or(std::nan(""));
        const double r = std::sqrt(r2);
        product *= 1 - r * r;
        values += FloatToStrF(r, FloatFormat::Fixed, 4, 4) + QStringLiteral("   ");
    }
    head += QStringLiteral(" R");
    values += StrWD(std::sqrt(1 - product), 6, 4);
    m_report << head << values << QString();
}

void LatentRun::writeTpVariability() {
    m_report << kStars << QString()
             << QStringLiteral("Interpreted variability by TP decomposition of Source matrix X") << QString()
             << QStringLiteral("P    Variability, % ");
    for (int k = 1; k <= m_nlv; ++k)
        m_report << num(k) + blanks(8) +
                        FloatToStrF(m_variability[static_cast<size_t>(k)] * 100, FloatFormat::Fixed, 10, 2);
    m_report << QString();
}

void LatentRun::tpDecompositionPlots() {
    const int n = objects();
    const int cols = dataColumns();
    PlotBuffer& load = m_plots[kLoadPlot];
    load.lines << plotTitle(false) << padLeftTo(num(m_plotColumns), 10) << padLeftTo(num(cols), 10);
    PlotBuffer& scores = m_plots[kScorePlot];
    scores.lines << plotTitle(false) << padLeftTo(num(m_plotColumns), 10) << padLeftTo(num(n), 10);
    load.headerWritten = scores.headerWritten = true;
    for (int k = 1; k <= m_nlv; ++k)
        for (int j = 1; j <= k; ++j) {
            load.lines << QStringLiteral("p") + num(k) + num(j);
            for (int c = 1; c <= cols; ++c)
                load.lines << valueLine(inBlock(c, m_letter1, m_letter2) ? storedE(m_columnStats.cell(c, j))
                                                                         : QString());
            scores.lines << QStringLiteral("t") + num(k) + num(j);
            for (int i = 1; i <= n; ++i)
                scores.lines << valueLine(usable(i) ? storedE(m_scoreTable.cell(j, i)) : QString());
        }
    columnNameTrailer(load);
    objectNameTrailer(scores, true);
}

void LatentRun::writeLoadingsTable(int pass, int k, const QString& l1, int plotColumns,
                                   bool standardisedOutput, const QString& suffix, QChar tableLetter,
                                   const QString& l2) {
    const int cols = dataColumns();
    m_report << kStars
             << QStringLiteral("                       Number of Latent Variables ") + padLeftTo(num(k), 2)
             << kStars << QString();
    QString label = blanks(3);
    if (l1 == QLatin1String("x") && l2 == QLatin1String("y"))
        label = QStringLiteral("X,Y");
    else if (l1 == QLatin1String("x"))
        label = QStringLiteral("X  ");
    else if (l2 == QLatin1String("y"))
        label = QStringLiteral("Y  ");
    m_report << (standardisedOutput ? QStringLiteral("Regression with Standardized Source Matrix ")
                                    : QStringLiteral("Regression with Nonstandardized Source Matrix ")) +
                    label
             << QString();
    m_report << (tableLetter == QLatin1Char('f')
                     ? QStringLiteral("   j     Names of Columns      N                R(r)      h2")
                     : QStringLiteral(
                           "   j     Names of Columns      N       s        R(r)      h2       MS"))
             << QString();
    int m = 0;
    for (int c = 1; c <= cols; ++c) {
        if (!inBlock(c, l1, l2)) continue;
        ++m;
        const QString& n8 = m_columnStats.cell(c, 8);
        QString line = padLeftTo(num(c), 4) + QLatin1Char(' ') + m_xymat.cell(c, 0) + QStringLiteral("  ") +
                       padLeftTo(n8, 5) + QStringLiteral("   ");
        if (!m_columnStats.cell(c, 0).isEmpty()) {
            line += m_columnStats.cell(c, 9) + QStringLiteral("   ") + m_columnStats.cell(c, 10) +
                    QStringLiteral("   ") + m_columnStats.cell(c, 11) + QStringLiteral("   ") +
                    m_columnStats.cell(c, 12);
        } else {
            const int count = parseInteger(n8).value_or(0);
            line += k + 1 < count ? QStringLiteral("Regression Model is not Valid")
                                  : QStringLiteral("Inadequate Number of Data in Column");
        }
        m_report << line;
    }
    if (m > 0) {
        m_ni[static_cast<size_t>(k)] = m_totalDf - usableCount() * k;
        m_rsc[static_cast<size_t>(k)] = m_rss;
    }
    m_report << QString() << QString() << QStringLiteral("Loadings Matrix ") + tableLetter << QString();

    // The loading columns of the plot file, and the biplot arrows.
    PlotBuffer& plot = loadPlot(pass);
    if (m_loadHeaderPending) {
        m_loadHeaderPending = false;
        const bool mainFile = m_o.mode != ModeTp;
        QString line2 = padLeftTo(num(plotColumns), 10);
        if (mainFile && m_o.standardize)
            line2 += padRightTo(QStringLiteral("-1"), 20) + padRightTo(QStringLiteral("1"), 20) +
                     padRightTo(QStringLiteral("-1"), 20) + padRightTo(QStringLiteral("1"), 20);
        plot.lines << plotTitle(mainFile) << line2 << padLeftTo(num(cols), 10);
        plot.headerWritten = true;
    }
    for (int j = 1; j <= k; ++j) {
        plot.lines << QString(tableLetter) + suffix + num(k) + num(j);
        ++m_biplotCounter;
        for (int c = 1; c <= cols; ++c) {
            const bool block = inBlock(c, l1, l2);
            const QString value = block ? storedE(m_columnStats.cell(c, j)) : QString();
            plot.lines << valueLine(value);
            QString arrow = blanks(10);
            if (block)
                if (const auto v = cellNumber(m_columnStats, c, j))
                    arrow = PadLeft10(ReportE(m_biplotScale * *v));
            m_biplot.setCell(m_biplotCounter, c, arrow);
        }
    }

    QString head =
        QStringLiteral("   j       ") +
        (standardisedOutput ? blanks(13) : QString(tableLetter) + QStringLiteral("0") + blanks(11));
    for (int j = 1; j <= k; ++j)
        head += QString(tableLetter) + num(j) + blanks(10);
    m_report << head << QString();
    for (int c = 1; c <= cols; ++c) {
        if (!inBlock(c, l1, l2)) continue;
        QString line = padLeftTo(num(c), 4) + QLatin1Char(' ');
        const bool valid = !m_columnStats.cell(c, 0).isEmpty();
        for (int j = 0; j <= k; ++j) {
            QString v;
            if (valid && !(j == 0 && standardisedOutput)) v = storedE(m_columnStats.cell(c, j));
            line += padLeftTo(v, 12);
        }
        m_report << line;
    }
    m_report << QString();
}

void LatentRun::writeFitSummary(int k, int iterations) {
    const double rsc = m_rsc[static_cast<size_t>(k)];
    // Without any sum of squares nothing was interpreted.
    const double interpreted = m_tss > 0 ? (m_tss - rsc) * 100 / m_tss : 0;
    variance(roundHalfEven(interpreted));
    m_report << QString()
             << QStringLiteral("Sum of source point = ") + ReportE(m_sourcePoints) +
                    QStringLiteral("   Sum of columns source matrix = ") + padLeftTo(num(m_m), 5)
             << QStringLiteral("Iteration =          ") + padLeftTo(num(iterations), 10) +
                    QStringLiteral("   Interpreted variability, % = ") + StrWD(interpreted, 7, 3)
             << QStringLiteral("Total sum of square = ") + ReportE(m_tss) +
                    QStringLiteral("   Residual sum of square =   ") + ReportE(rsc)
             << QString();
}

void LatentRun::writeScoreTable(int pass, int k, const QString& l1, bool withDeviations, int plotColumns,
                                QChar scoreLetter, const QString& l2) {
    const int n = objects();
    const int cols = dataColumns();
    const QString l(scoreLetter);
    m_report << QString() << QString() << QStringLiteral("Score Matrix") << QString();
    for (int j = 1; j <= k; ++j) {
        m_report << QString() << QStringLiteral("Latent Variable ") + num(j) << QString()
                 << QStringLiteral("    k     Object            n(") + l + QStringLiteral(") n(") + l +
                        QStringLiteral(")%      ") + l + QStringLiteral("       ") + l +
                        QStringLiteral("(0-1)  ") + QStringLiteral("s(") + l + QStringLiteral(")    H(kk)")
                 << QString();
        double lo = 0, hi = 0;
        bool first = true;
        for (int r = 1; r <= n; ++r) {
            if (!usable(r)) continue;
            const double t = score(r, j);
            if (first || t < lo) lo = t;
            if (first || t > hi) hi = t;
            first = false;
        }
        const double range = hi - lo;
        for (int r = 1; r <= n; ++r) {
            if (!usable(r)) continue;
            const double t = score(r, j);
            const QString& countText = m_scoreTable.cell(0, r);
            const double count = parseNumber(countText).value_or(0);
            double s = 0;
            if (withDeviations)
                if (const auto v = cellNumber(m_scoreVarTable, j, r)) s = std::sqrt(*v);
            // An object set of one value has no range: every object sits at 0.
            const double unit = range > 0 ? std::abs(t - lo) / range : 0;
            m_report << padLeftTo(num(r), 5) + QLatin1Char(' ') + m_xymat.cell(0, r) +
                            padLeftTo(countText, 5) + QLatin1Char(' ') +
                            StrWD(m_m > 0 ? count * 100 / m_m : 0, 6, 1) + QLatin1Char(' ') +
                            (t >= 0 ? QStringLiteral(" ") : QString()) + ReportE(t) + QLatin1Char(' ') +
                            StrWD(unit, 7, 3) + QLatin1Char(' ') + StrWD(s, 7, 3) + QStringLiteral("   ") +
                            m_leverage.cell(0, r);
        }
    }
    m_report << QString();

    // Score columns of the plot files; the first call writes the headers and
    // the block's own data columns.
    PlotBuffer& plot = scorePlot(pass);
    PlotBuffer* biplot = m_o.mode != ModeTp ? &m_plots[kBiplotPlot] : nullptr;
    if (m_scoreHeaderPending) {
        m_scoreHeaderPending = false;
        const int blockCols = blockColumnCount(l1, l2);
        plot.lines << plotTitle(false) << padLeftTo(num(plotColumns + blockCols), 10)
                   << padLeftTo(num(n), 10);
        plot.headerWritten = true;
        for (int c = 1; c <= cols; ++c) {
            if (!inBlock(c, l1, l2)) continue;
            plot.lines << m_xymat.cell(c, 0);
            for (int i = 1; i <= n; ++i)
                plot.lines << valueLine(m_xymat.cell(c, i).trimmed());
        }
        if (biplot) {
            biplot->lines << plotTitle(false) << padLeftTo(num(plotColumns), 10) << padLeftTo(num(n), 10);
            biplot->headerWritten = true;
        }
    }
    for (int j = 1; j <= k; ++j) {
        QStringList column{l + num(k) + num(j)};
        for (int i = 1; i <= n; ++i)
            column << valueLine(usable(i) ? ReportE(score(i, j)) : QString());
        plot.lines << column;
        if (biplot) biplot->lines << column;
    }
}

void LatentRun::writeValidityTest(int nlv, bool withTrailers) {
    if (withTrailers && m_o.mode != ModeTp) {
        columnNameTrailer(m_plots[kLoadPlot]);
        objectNameTrailer(m_plots[kScorePlot], false);
    }
    m_report << QString() << kStars << QStringLiteral("                Test of Validity of Latent Variables")
             << kStars << QString()
             << QStringLiteral("  P    RSC(P)    ni(P-1)-ni(P)   ni(P)       F        F(0.95)     MEP(P)")
             << QString();
    auto mepText = [this](int p, const QString& lead) -> QString {
        if (m_mepInvalid[static_cast<size_t>(p)]) return lead + QStringLiteral("     n.a.");
        const double mep = m_mep[static_cast<size_t>(p)];
        return mep > 0 ? lead + ReportE(mep) : QString();
    };
    {
        QString line = padLeftTo(num(1), 3) + QStringLiteral("  ") + ReportE(m_rsc[1]) + blanks(48);
        const QString mep = mepText(1, QStringLiteral("  "));
        m_report << line + (mep.isEmpty() ? blanks(12) : mep);
    }
    for (int p = 2; p <= nlv; ++p) {
        const int d = m_ni[static_cast<size_t>(p - 1)];
        const int e = m_ni[static_cast<size_t>(p)];
        const double rscP = m_rsc[static_cast<size_t>(p)];
        QString line = padLeftTo(num(p), 3) + QStringLiteral("  ") + ReportE(rscP) + QStringLiteral("     ") +
                       padLeftTo(num(d - e), 5) + QStringLiteral("      ") + padLeftTo(num(e), 7) +
                       QLatin1Char(' ');
        const double f = (m_rsc[static_cast<size_t>(p - 1)] - rscP) / rscP * e / (d - e);
        // No residual or no degrees of freedom: the F value is beyond any table.
        if (rscP <= 1e-10 || d - e == 0 || !std::isfinite(f))
            line += QStringLiteral("    >999  ");
        else
            line += StrWD(f, 10, 3);
        if (d - e < 2 || e < 2)
            line += blanks(12);
        else
            line += StrWD(quantix::QzFCDFInv(0.95, d - e, e), 12, 3);
        line += mepText(p, QStringLiteral("    "));
        m_report << line;
    }
    m_report << kStars;
    m_out.resultsReady = true;
    if (m_feedback) m_feedback->setInstruction(QStringLiteral(" Select file of source matrix "));
}

void LatentRun::columnNameTrailer(PlotBuffer& plot) const {
    if (!plot.headerWritten) return; // a trailer without columns would corrupt the file
    for (int c = 1; c <= dataColumns(); ++c)
        plot.lines << padRightTo(m_xymat.cell(c, 0), 20) + QLatin1Char('#');
}

void LatentRun::objectNameTrailer(PlotBuffer& plot, bool blankUnusable) const {
    if (!plot.headerWritten) return;
    for (int i = 1; i <= objects(); ++i)
        plot.lines << padRightTo(blankUnusable && !usable(i) ? QString() : m_xymat.cell(0, i), 20) +
                          QLatin1Char('#');
}

void LatentRun::writeEndSections() {
    const int cols = dataColumns();
    const int a = m_plotColumns;
    PlotBuffer& scores = m_plots[kScorePlot];
    objectNameTrailer(scores, true);

    PlotBuffer& load = m_plots[kLoadPlot];
    if (load.headerWritten) {
        QStringList& out = load.lines;
        out << QStringLiteral("LINE");
        const QString newLine = QStringLiteral("NewLine   #");
        for (int i = 1; i <= a; ++i)
            for (int j = i; j <= a; ++j) {
                const QString si = num(i), sj = num(j);
                const QString blocks[4][9] = {
                    {"X", si, sj, "4", "0", "0", "", "-1000", "1000"},
                    {"Y", si, sj, "4", "-1000", "1000", "", "0", "0"},
                    {"X", sj, si, "4", "0", "0", "", "-1000", "1000"},
                    {"Y", sj, si, "4", "-1000", "1000", "", "0", "0"},
                };
                for (const auto& block : blocks) {
                    out << valueLine(QStringLiteral("9"));
                    for (int e = 0; e < 9; ++e)
                        out << (e == 6 ? newLine : valueLine(block[e]));
                }
            }
        if (m_o.standardize) {
            out << valueLine(QStringLiteral("727")) << valueLine(QStringLiteral("X"))
                << valueLine(QStringLiteral("all")) << valueLine(QStringLiteral("all"))
                << valueLine(QStringLiteral("1")) << valueLine(QStringLiteral("1"))
                << valueLine(QStringLiteral("1"));
            for (int i = 0; i <= 720; ++i)
                out << valueLine(ReportE(std::cos(i * std::numbers::pi / 360)));
            out << valueLine(QStringLiteral("727")) << valueLine(QStringLiteral("Y"))
                << valueLine(QStringLiteral("all")) << valueLine(QStringLiteral("all"))
                << valueLine(QStringLiteral("1")) << valueLine(QStringLiteral("0"))
                << valueLine(QStringLiteral("0"));
            for (int i = 0; i <= 720; ++i)
                out << valueLine(ReportE(std::sin(i * std::numbers::pi / 360)));
        }
    }

    PlotBuffer& biplot = m_plots[kBiplotPlot];
    if (biplot.headerWritten) {
        objectNameTrailer(biplot, false);
        QStringList& out = biplot.lines;
        out << QStringLiteral("LINE");
        auto arrow = [&](const QString& axis, int from, int to, const QString& value, const QString& label) {
            out << valueLine(QStringLiteral("7")) << valueLine(axis) << valueLine(num(from))
                << valueLine(num(to)) << valueLine(QStringLiteral("4")) << valueLine(QStringLiteral("0"))
                << valueLine(value) << label;
        };
        for (int i = 1; i <= a; ++i)
            for (int j = i; j <= a; ++j) {
                for (int c = 1; c <= cols; ++c) {
                    if (!inBlock(c, m_letter1, m_letter2)) continue;
                    const QString label = (QStringLiteral("TEXT#") + m_xymat.cell(c, 0)).left(25);
                    arrow(QStringLiteral("X"), i, j, m_biplot.cell(i, c), label);
                    arrow(QStringLiteral("Y"), i, j, m_biplot.cell(j, c), label);
                }
                for (int c = 1; c <= cols; ++c) {
                    if (!inBlock(c, m_letter1, m_letter2)) continue;
                    const QString label = (QStringLiteral("TEXT#") + m_xymat.cell(c, 0)).left(25);
                    arrow(QStringLiteral("X"), j, i, m_biplot.cell(j, c), label);
                    arrow(QStringLiteral("Y"), j, i, m_biplot.cell(i, c), label);
                }
            }
    }
}

} // namespace tabulo::latent
