/*
 * Writes the text report and two plot files of a factor-model fit and updates the loadings grid on
 * the way. Construction picks the model variables from the roles and derives the standard
 * deviation of the fit; write() then runs the stages in a fixed order. The fitted parameters must
 * be placed first, because that step fills the numeric loadings and the count of free ones on
 * which the tables, transformations and loadings plot depend. The fit is only read, while the grid
 * in the caller's state changes.
 */
#include "nonlinear/quillon/core/FactorResults.h"

#include "nonlinear/optimiser/core/FitPlotFile.h"
#include "nonlinear/quillon/core/numerics/FactorRotations.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <cmath>
#include <limits>

namespace tabulo::nonlinear {

namespace {

const QString kStars(77, QLatin1Char('*'));
const QString kNewLine = QStringLiteral("NewLine   #");

QString e5(double x) {
    return FloatToStrF(x, FloatFormat::Exponent, 5, 2);
}
// E5 with a blank in place of the minus sign.
QString signedE5(double x) {
    return (x > -1e-30 ? QStringLiteral(" ") : QString()) + e5(x);
}
QString integer(long long v, int width) {
    return padLeftTo(QString::number(v), width);
}
// Text that does not parse becomes NaN, not zero, and carries through the arithmetic that uses it.
double number(const QString& cell) {
    return parseNumber(cell).value_or(std::numeric_limits<double>::quiet_NaN());
}
// The value a loading keeps as a 10-character cell of the loadings grid.
double asCell(double x) {
    return number(FormatNumber10(x));
}

// The loadings of the model variables (rows) on the factors (columns), with
// the loadings fixed at "-".
struct Loadings {
    // A fixed position holds 0 here; the flag in fixed, not the zero, makes tables and plots leave
    // it blank.
    Eigen::MatrixXd values;
    Eigen::Array<bool, Eigen::Dynamic, Eigen::Dynamic> fixed;
};

struct ModelVariable {
    int column = 0; // data column
    QString name;
};

class FactorReport {
public:
    // Keeps references to the three arguments, so they must outlive the object, and fit.cases must
    // point to the fitted cases.
    FactorReport(FactorModelState& state, const FitOutcome& fit, const FactorResultPaths& paths)
        : m_state(state), m_fit(fit), m_paths(paths), m_k(state.loadings.colCount() - 1),
          m_dataColumns(state.data.colCount() - 1) {
        // Goes from left to right, so m_variables stays in ascending column order, on which
        // plotColumn relies. Columns with a role other than x or y stay out of the model.
        for (int c = 1; c <= m_dataColumns; ++c) {
            const QString role = state.roles.cell(1, c);
            if (role == QLatin1String("x") || role == QLatin1String("X") || role == QLatin1String("y") ||
                role == QLatin1String("Y"))
                m_variables.push_back({c, state.data.cell(c, 0)});
        }
        m_m = static_cast<int>(m_variables.size());
        // With 10 fitted elements and 8 parameters 2 degrees of freedom remain, and s = 0.5 gives
        // a standard deviation of sqrt(0.5 / 2) = 0.5. The result is finite only with more
        // elements than parameters.
        m_df = fit.cases->rad - fit.parameters;
        m_stDev = std::sqrt(fit.s / m_df);
        m_stamp = reportDateText(paths.now.date()) + QLatin1Char(' ') + reportTimeText(paths.now.time());
    }

    WrittenResults write() {
        QStringList report = header();
        placeFittedLoadings(report);
        QStringList loadingsPlot;
        residuals(report);
        loadingsReport(report, loadingsPlot);
        report << kStars << kStars;
        WrittenResults written;
        writeResultFile(m_paths.resultsFolder, kFactorReportFile, report, written);
        writeResultFile(m_paths.resultsFolder, kFactorLoadingsPlotFile, loadingsPlot, written);
        writeResultFile(m_paths.resultsFolder, kFactorFitPlotFile, fitPlot(), written);
        return written;
    }

private:
    QStringList header() const {
        QStringList out;
        out << QStringLiteral("Date: ") + reportDateText(m_paths.now.date()) + QStringLiteral(" Time: ") +
                   reportTimeText(m_paths.now.time())
            << QString() << kStars << QStringLiteral("                      PROGRAM MODELLING OF FACTORS")
            << kStars << QString();
        const TextReadResult model = readTextLines(m_paths.modelTextPath);
        for (const QString& line : model.lines)
            out << cutToWidth(line, 80);
        out << QString() << kStars << QString() << QStringLiteral("Source file:") + m_paths.dataName
            << QString();
        return out;
    }

    // The fitted loadings take the places of the free loadings in the grid,
    // then the fit statistics follow.
    void placeFittedLoadings(QStringList& out) {
        TextTable& grid = m_state.loadings;
        m_loadings.values = Eigen::MatrixXd::Zero(m_m, m_k);
        m_loadings.fixed.setConstant(m_m, m_k, true);
        int b = 0;
        // Parameters are used up row by row and, within a row, factor by factor, so the model must
        // number its loadings in this order. If variable 1 is free on factor 1 and variable 2 on
        // factors 1 and 2, they receive p(0), p(1) and p(2), and b ends at 3.
        for (int i = 1; i <= m_m; ++i)
            for (int f = 1; f <= m_k; ++f) {
                // A cell is free when its text without blanks is a number; the number is only a
                // marker and gets overwritten. Other cells, and those left once the parameters run
                // out, keep the fixed flag.
                if (!parseNumber(RemoveBlanks(grid.cell(f, i))) || b >= m_fit.p.size()) {
                    grid.setCell(f, i, QStringLiteral("-"));
                    continue;
                }
                const QString cell = FormatNumber10(m_fit.p(b++));
                grid.setCell(f, i, cell);
                // Read back from the text, so the tables and plots work from the number the grid
                // shows and not from the full-precision parameter.
                m_loadings.values(i - 1, f - 1) = number(cell);
                m_loadings.fixed(i - 1, f - 1) = false;
            }
        // Parameters from this index on belong to the model variables, one each, and serve for u2
        // in loadingsReport.
        m_free = b;

        const FitStatistics statistics = fitStatistics(m_fit);
        out << statistics.lines << QStringLiteral(" Regression rabat =  ") + StrWD(statistics.rabat, 10, 3)
            << QString();
    }

    void residuals(QStringList& out) const {
        out << kStars << QString();
        switch (m_state.type) {
        case BasicMatrixType::Covariance:
            out << QStringLiteral(" Predicted values in covariance matrix a residuals");
            break;
        case BasicMatrixType::Correlation:
            out << QStringLiteral(" Predicted values in correlation matrix a residuals");
            break;
        case BasicMatrixType::PartialCorrelation:
            out << QStringLiteral(" Predicted values in partial correlation matrix a residuals");
            break;
        default:
            break;
        }
        out << QString() << QStringLiteral("    k     l         MatExp(k,l)   MatPred(k,l)    Delta(k,l)")
            << QString();
        const CaseData& cases = *m_fit.cases;
        for (int r = 0; r < cases.rad; ++r) {
            const double y = cases.y(r), f = m_fit.f(r), d = y - f;
            // xIndex leads from a fitted case back to its row in modelData, where column 0 holds
            // the name. The trailing s marks a residual larger than the standard deviation: with
            // 0.5, a delta of -0.6 is marked and one of 0.5 is not.
            out << padRightTo(m_state.modelData.cell(0, cases.xIndex[static_cast<std::size_t>(r)]), 20) +
                       signedE5(y) + QStringLiteral("   ") + signedE5(f) + QStringLiteral("    ") +
                       signedE5(d) + (std::abs(d) > m_stDev ? QStringLiteral("s") : QString());
        }
        out << QString();
    }

    QStringList loadingsTable(const Loadings& l) const {
        // A heading such as f1 with its 10 blanks is as wide as the 12-character cells below it;
        // the last one goes without trailing blanks.
        QString head = QStringLiteral("   j       ");
        for (int f = 1; f < m_k; ++f)
            head += QStringLiteral("f") + QString::number(f) + QString(10, QLatin1Char(' '));
        QStringList out{head + QStringLiteral("f") + QString::number(m_k)};
        for (int i = 0; i < m_m; ++i) {
            QString line = integer(m_variables[static_cast<std::size_t>(i)].column, 4) + QLatin1Char(' ');
            // A fixed loading still takes up 12 blanks, so the loadings after it stay in their own
            // columns.
            for (int f = 0; f < m_k; ++f)
                line +=
                    l.fixed(i, f) ? QString(12, QLatin1Char(' ')) : padLeftTo(ReportE(l.values(i, f)), 12);
            out << line;
        }
        return out;
    }

    // A column of "ModFac.plt": its name, then a value line per data column.
    void plotColumn(QStringList& plot, const QString& name, const Loadings& l, int f) const {
        plot << name;
        // v moves through m_variables in step with the data columns. With model variables in
        // columns 2 and 4 of 4, the lines are blank, value, blank, value; columns outside the
        // model need their line because the file header announces m_dataColumns.
        std::size_t v = 0;
        for (int c = 1; c <= m_dataColumns; ++c) {
            if (v < m_variables.size() && m_variables[v].column == c) {
                const int i = static_cast<int>(v++);
                plot << (l.fixed(i, f) ? kBlankPlotValue : plotEntry(FormatNumber10(l.values(i, f))));
            } else {
                plot << kBlankPlotValue;
            }
        }
    }

    void loadingsReport(QStringList& out, QStringList& plot) {
        out << kStars
            << QStringLiteral("                       Number of Latent Variables ") + integer(m_k, 2)
            << kStars << QString() << QString()
            << QStringLiteral("   j     Names of Columns      N                R(r)      h2      u2")
            << QString();
        long long sumN = 0;
        double sumH = 0.0, sumDiagonal = 0.0;
        for (int i = 0; i < m_m; ++i) {
            const ModelVariable& var = m_variables[static_cast<std::size_t>(i)];
            long long n = 0;
            // Row 0 holds the column names, so counting starts at 1, and a cell of blanks counts
            // as empty.
            for (int r = 1; r < m_state.data.rowCount(); ++r)
                if (!RemoveBlanks(m_state.data.cell(var.column, r)).isEmpty()) ++n;
            // Sum of the squared free loadings, the part of the diagonal element b that the
            // factors explain. Loadings 0.6 and 0.5 with b = 1 give h = 0.61, printed as h2 =
            // 0.6100 and R(r) = 0.7810.
            double h = 0.0;
            for (int f = 0; f < m_k; ++f)
                if (!m_loadings.fixed(i, f)) h += m_loadings.values(i, f) * m_loadings.values(i, f);
            // The variables of the basic grid start at index 1 and must stand in the same order as
            // m_variables.
            const double b = number(m_state.basic.cell(i + 1, i + 1));
            // Limited before it enters sumH, so h = 1.2 with b = 1 counts as 1 both in its row and
            // in the totals.
            if (h / b > 1) h = b;
            const double w = h / b;
            // The parameter is squared before the division, so 0.6 with b = 1 gives u2 = 0.36. If
            // the fit holds no such parameter, u2 is 0.
            const Eigen::Index specific = m_free + i;
            const double u = specific < m_fit.p.size() ? m_fit.p(specific) * m_fit.p(specific) / b : 0.0;
            out << integer(var.column, 4) + QLatin1Char(' ') + var.name + QStringLiteral("  ") +
                       integer(n, 5) + QString(15, QLatin1Char(' ')) + StrWD(std::sqrt(w), 6, 4) +
                       QStringLiteral("   ") + StrWD(w, 6, 4) + QStringLiteral("  ") + StrWD(u, 6, 4);
            sumN += n;
            sumH += h;
            sumDiagonal += b;
        }
        out << QString() << QString() << QStringLiteral("Loadings Matrix f") << QString()
            << loadingsTable(m_loadings);

        // A rotation mixes the factors and would put values where loadings are fixed, so it needs
        // all of them free, and at least two factors.
        const bool rotations = m_k > 1 && m_state.allLoadingsFree;
        // Goes into the file header and must equal the number of plotColumn calls below: 2 factors
        // with rotations make 2 fitted, 2 transformed and 2 rotated columns, 6 in all.
        const int plotColumns = m_k == 1 ? 1 : rotations ? 3 * m_k : m_k;
        plot << m_paths.dataName + QLatin1Char(' ') + m_stamp + QStringLiteral("&$#")
             << QString::number(plotColumns) << QString::number(m_dataColumns);
        const QString prefix = QStringLiteral("f") + QString::number(m_k);
        for (int f = 0; f < m_k; ++f)
            plotColumn(plot, prefix + QString::number(f + 1), m_loadings, f);
        if (rotations) {
            const MarkerTransformation marker = MarkerVariableTransformation(m_loadings.values);
            // Starts as a copy, so if the transformation fails the plot still gets its m_k
            // columns, holding the fitted values under names that end in Notrans.
            Loadings transformed = m_loadings;
            if (marker.ok) {
                transformed.values = marker.loadings;
                out << QString() << QStringLiteral("Loadings Matrix f after Transformation (Nonorthogonal)")
                    << QString() << loadingsTable(transformed);
            }
            const QString suffix = marker.ok ? QStringLiteral("Trans") : QStringLiteral("Notrans");
            for (int f = 0; f < m_k; ++f)
                plotColumn(plot, prefix + QString::number(f + 1) + suffix, transformed, f);

            Loadings rotated = m_loadings;
            // Reduced to cell precision before use, so the table, the grid and the plot agree on
            // the rotated numbers.
            rotated.values = VarimaxRotation(m_loadings.values).loadings.unaryExpr(&asCell);
            for (int i = 0; i < m_m; ++i)
                for (int f = 0; f < m_k; ++f)
                    m_state.loadings.setCell(f + 1, i + 1, FormatNumber10(rotated.values(i, f)));
            out << QString() << QStringLiteral("Loadings Matrix f after Rotation") << QString()
                << loadingsTable(rotated);
            for (int f = 0; f < m_k; ++f)
                plotColumn(plot, prefix + QString::number(f + 1) + QStringLiteral("Rot"), rotated, f);
        }
        for (int c = 1; c <= m_dataColumns; ++c)
            plot << padRightTo(m_state.data.cell(c, 0), 20) + QLatin1Char('#');
        axisCross(plot, plotColumns);

        // Interpreted variability is the explained share of the diagonal sum: h of 0.61 and 0.49
        // with both diagonals 1 give 1.10 * 100 / 2 = 55.000 %, and 0.90 is left as the residual
        // sum.
        out << QString() << QString()
            << QStringLiteral("Sum of source point = ") + integer(sumN, 9) +
                   QStringLiteral("   Sum of columns source matrix = ") + integer(m_m, 6)
            << QStringLiteral("Iteration =                   0") +
                   QStringLiteral("   Interpreted variability, % = ") +
                   StrWD(sumH * 100.0 / sumDiagonal, 8, 3)
            << QStringLiteral("Total sum of square = ") + ReportE(sumDiagonal) +
                   QStringLiteral("   Residual sum of square =    ") + ReportE(sumDiagonal - sumH)
            << QString();
    }

    // Both axes through the origin in every plot of two columns.
    static void axisCross(QStringList& plot, int columns) {
        plot << QStringLiteral("LINE");
        // One block describes one line in the plot of columns x and y by two pairs of numbers,
        // with the new-line mark between them.
        const auto block = [&plot](const char* role, int x, int y, const char* a, const char* b,
                                   const char* c, const char* d) {
            plot << plotEntry(QStringLiteral("9")) << plotEntry(QString::fromLatin1(role))
                 << plotEntry(QString::number(x)) << plotEntry(QString::number(y))
                 << plotEntry(QStringLiteral("4")) << plotEntry(QString::fromLatin1(a))
                 << plotEntry(QString::fromLatin1(b)) << kNewLine << plotEntry(QString::fromLatin1(c))
                 << plotEntry(QString::fromLatin1(d));
        };
        // Takes each pair with a <= b once and writes it in both orders, so 2 columns give 3 pairs
        // and 12 blocks.
        for (int a = 1; a <= columns; ++a)
            for (int b = a; b <= columns; ++b) {
                block("X", a, b, "0", "0", "-1000", "1000");
                block("Y", a, b, "-1000", "1000", "0", "0");
                block("X", b, a, "0", "0", "-1000", "1000");
                block("Y", b, a, "-1000", "1000", "0", "0");
            }
    }

    QStringList fitPlot() const {
        FitPlotText text;
        text.title = m_paths.dataName + QLatin1Char(' ') + m_stamp;
        text.observedName = QStringLiteral("MatExp(k,l)         ");
        text.predictedName = QStringLiteral("MatPred(k,l)        ");
        text.residualName = QStringLiteral("Delta(k,l)          0.0");
        // Rows without a value get a blank entry instead of being skipped, which keeps the
        // observed values and the row names in step.
        for (int w = 1; w < m_state.modelData.rowCount(); ++w) {
            const QString cell = RemoveBlanks(m_state.modelData.cell(1, w));
            text.observed << (cell.isEmpty() ? kBlankPlotValue : plotEntry(ReportE(number(cell))));
            text.rowNames << padRightTo(m_state.modelData.cell(0, w), 20) + QLatin1Char('#');
        }
        return fitPlotLines(text, m_fit, m_stDev);
    }

    FactorModelState& m_state;
    const FitOutcome& m_fit;
    const FactorResultPaths& m_paths;
    const int m_k;
    const int m_dataColumns;
    std::vector<ModelVariable> m_variables;
    int m_m = 0;
    int m_df = 0;
    double m_stDev = 0.0;
    QString m_stamp;
    Loadings m_loadings;
    int m_free = 0; // B
};

} // namespace

WrittenResults writeFactorResults(FactorModelState& state, const FitOutcome& fit,
                                  const FactorResultPaths& paths) {
    // The report object lives only for this expression, so the references it holds stay valid
    // throughout.
    return FactorReport(state, fit, paths).write();
}

} // namespace tabulo::nonlinear
