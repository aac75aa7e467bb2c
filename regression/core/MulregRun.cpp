#include "regression/core/MulregRun.h"

#include "regression/core/RegressionInput.h"
#include "regression/core/RegressionPlotFile.h"
#include "regression/core/ReportForms.h"
#include "regression/core/TextOut.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"

#include <QFile>

#include <cmath>

namespace tabulo::regression {

namespace {

QString title(RegressionMode mode) {
    switch (mode) {
    case RegressionMode::Weighted:
        return QStringLiteral("                           PROGRAM OMEGA-MULREG");
    case RegressionMode::SelfConsistent:
        return QStringLiteral("                   PROGRAM SELF-CONSISTENT OMEGA-MULREG");
    default:
        return QStringLiteral("                              PROGRAM MULREG");
    }
}

QString withDf(const QString& label, double value, long long df) {
    return label + ReportE(value) + QStringLiteral("    df  ") + intIn(df, 5);
}

class MulregReport {
public:
    MulregReport(const TextTable& xymat, const PickedColumns& cols, const MulregRunRequest& request,
                 const MulregResult& r, TextOut& out)
        : m_xymat(xymat), m_cols(cols), m_request(request), m_r(r), m_out(out) {}

    void write() {
        head();
        for (const MulregPass& pass : m_r.passes)
            writePass(pass);
        if (m_r.stoppedAtFirstRegression) return;
        if (m_r.err == 0) {
            finalTable();
            statistics();
            if (m_request.residuals) residualTable();
        }
        m_out << kStars;
    }

private:
    QString columnName(int candidate) const { return m_xymat.cell(m_cols.xColumns[candidate], 0); }
    int columnNumber(int candidate) const { return m_cols.xColumns[candidate]; }

    void head() {
        m_out << reportHead(title(m_request.mode));
        m_out << QStringLiteral("Source file:") + m_request.sourceFile << QString();
        for (int j = 1; j < m_xymat.colCount(); ++j) {
            if (j == m_cols.yColumn)
                m_out << QStringLiteral("Dependent variable     ") + m_xymat.cell(j, 0) << QString();
            else if (j == m_cols.wColumn && m_request.mode == RegressionMode::Weighted)
                m_out << QStringLiteral("Weight variable        ") + m_xymat.cell(j, 0) << QString();
        }
    }

    void writePass(const MulregPass& pass) {
        if (pass.collinearityWritten) {
            m_out << QStringLiteral("Correlation coefficient between x[i] and others independent variables")
                  << QString();
            for (size_t k = 0; k < pass.collinearity.size(); ++k)
                m_out << blanks(7) + columnName(pass.collinearityCandidates[k]) +
                             StrWD(pass.collinearity[k], 5, 3);
            m_out << QString();
        }
        if (!pass.hasTable) return;
        const CoefficientTable& t = pass.table;
        m_out << kStars << QString()
              << QStringLiteral("Regression coefficients and their statistical characteristics ") << QString()
              << QStringLiteral("    a  Name                    Value       StDev     t-Test  Part.r")
              << QString();
        std::vector<CoefficientRow> rows;
        for (size_t k = 0; k < t.candidates.size(); ++k)
            rows.push_back({columnNumber(t.candidates[k]), columnName(t.candidates[k]), t.b[Eigen::Index(k)],
                            t.sdB[Eigen::Index(k)]});
        m_out << coefficientLines(t.b0, t.sdB0, rows, t.df, false);
        m_out << QString() << tQuantileLine(t.df, t.q) << QString();
    }

    void finalTable() {
        const kelvra::RegressionResult& f = m_r.fit;
        const double q = m_r.stats.q;
        m_out << QString()
              << QStringLiteral("    a  Name                    Value  95% Interval of Reliability")
              << QString();
        m_out << QStringLiteral("    0  Intercept            ") + signedE(f.b0, false) +
                     QStringLiteral("  ") + signedE(f.b0 - q * f.sdB0, false) + blanks(3) +
                     signedE(f.b0 + q * f.sdB0, false);
        for (size_t k = 0; k < m_r.finalCandidates.size(); ++k) {
            const double b = f.b[Eigen::Index(k)], sd = f.sdB[Eigen::Index(k)];
            const int c = m_r.finalCandidates[k];
            m_out << intIn(columnNumber(c), 5) + QStringLiteral("  ") + name20(columnName(c)) +
                         QLatin1Char(' ') + signedE(b, true) + QStringLiteral("  ") +
                         signedE(b - q * sd, true) + blanks(3) + signedE(b + q * sd, true);
        }
        m_out << QString() << QString();
    }

    void statistics() {
        const MulregStatistics& s = m_r.stats;
        const bool diag = m_request.diagnostics;
        m_out << QString();
        m_out << withDf(QStringLiteral("    Total sum of squares               "), s.tss, s.n - 1);
        m_out << withDf(QStringLiteral("    Explained sum of squares           "), s.tss - s.rss,
                        s.n - s.df - 1);
        m_out << QStringLiteral("    Explained variability,%           ") +
                     StrWD((s.tss - s.rss) * 100 / s.tss, 7, 2);
        m_out << withDf(QStringLiteral("    Residual sum of squares            "), s.rss, s.df);
        if (diag) {
            m_out << withDf(QStringLiteral("      Error of model                   "),
                            s.rss - s.pureError.ssPe, s.df - s.pureError.dfPe);
            m_out << withDf(QStringLiteral("      Error of experiment              "), s.pureError.ssPe,
                            s.pureError.dfPe);
        }
        if (s.p >= 2)
            m_out << QStringLiteral("    Criterion of multicolinearity      ") +
                         StrWD(s.multicollinearity, 4, 2);
        if (diag)
            m_out << (s.wald > 0 ? QStringLiteral("    Wald's test of autocorrelation     ")
                                 : QStringLiteral("    Wald's test of autocorrelation    ")) +
                         ReportE(s.wald);
        m_out << QString();
        m_out << QStringLiteral("    Residual standard deviation        ") + ReportE(s.residualSd);
        m_out << QStringLiteral("    Multiple correlation coefficient  ") + StrWD(std::sqrt(s.r2), 7, 4);
        m_out << QStringLiteral("    Acaic's information criterion     ") + signedE(s.aic, false);
        if (s.mepValid)
            m_out << QStringLiteral("    MEP                               ") + QLatin1Char(' ') +
                         ReportE(s.mep);
        m_out << QString() << QStringLiteral("    Test of independence of linear regression model   ");
        m_out << QStringLiteral("    F(") + QString::number(s.p) + QLatin1Char(',') + QString::number(s.df) +
                     QStringLiteral(")=") + ReportE(s.f) + QStringLiteral("      F(alpha=0.05)=") +
                     ReportE(s.fCritical) +
                     (s.fCritical >= s.f ? QStringLiteral("  Model is not valid")
                                         : QStringLiteral("  Model is valid"));
        m_out << QString();
        if (s.lackOfFitTested) {
            m_out << QStringLiteral("    Test of statistical significance of regression model ");
            m_out << QStringLiteral("    F(") + QString::number(s.dfLof) + QLatin1Char(',') +
                         QString::number(s.pureError.dfPe) + QStringLiteral(")=") + ReportE(s.fLof) +
                         QStringLiteral("      F(alpha=0.05)=") + ReportE(s.fLofCritical) +
                         (s.fLofCritical < s.fLof ? QStringLiteral("  Model is not valid")
                                                  : QStringLiteral("  Model is valid"));
            m_out << QString();
        }
        normality(s.normality);
        m_out << kStars;
    }

    void normality(const NormalityTest& t) {
        if (t.outcome == NormalityTest::TooFewResiduals) return;
        m_out << QStringLiteral("    Chi2-test of normality residuals");
        if (t.outcome == NormalityTest::NotPossible)
            m_out << QStringLiteral("    Test of normality is not possible");
        else
            m_out << QStringLiteral("    chi2(") + intIn(t.degreesOfFreedom, 3) + QStringLiteral(")=") +
                         StrW(t.chi2, 12) + QStringLiteral(" chi2(alpha=0.05)=") + StrWD(t.critical, 10, 3) +
                         (t.rejected() ? QStringLiteral(" Hypotesis is false")
                                       : QStringLiteral(" Hypotesis is true"));
        m_out << QString();
    }

    void residualTable() {
        const MulregStatistics& s = m_r.stats;
        const MulregObjects& o = m_r.objects;
        const double twoPn = 2.0 * s.p / s.n, fourPn = 4.0 * s.p / s.n;
        m_out << QString() << QString()
              << QStringLiteral("   Predicted values of independent variable a residuals") << QString()
              << QStringLiteral("   k   Yexp(k)    Ypred(k)     e(k)       eJK(k)   H(kk)    DF(k)")
              << QString();
        for (Eigen::Index i = 0; i < m_cols.y.size(); ++i) {
            if (!o.complete[size_t(i)]) continue;
            const double e = o.e[i], h = o.h[i], jk = o.eJK[i];
            QString line = intIn(i + 1, 4) + QLatin1Char(' ') + signedE(m_cols.y[i], true) +
                           QLatin1Char(' ') + signedE(o.yhat[i], true) + QLatin1Char(' ') + signedE(e, true) +
                           (std::abs(e) > s.residualSd ? QLatin1Char('s') : QLatin1Char(' '));
            if (std::isnan(jk))
                line += blanks(12);
            else
                line += (jk >= 0 ? QStringLiteral("  ") : QStringLiteral(" ")) + ReportE(jk) +
                        (std::abs(jk) > s.q ? QLatin1Char('v') : QLatin1Char(' '));
            line += StrWD(h, 6, 3) + (h > twoPn ? QLatin1Char('e') : QLatin1Char(' '));
            if (!std::isnan(o.dfk[i]))
                line += QLatin1Char(' ') + ReportE(o.dffits[i]) +
                        (o.dfk[i] > fourPn ? QLatin1Char('*') : QLatin1Char(' '));
            m_out << line;
        }
        m_out << QString() << kStars;
    }

    const TextTable& m_xymat;
    const PickedColumns& m_cols;
    const MulregRunRequest& m_request;
    const MulregResult& m_r;
    TextOut& m_out;
};

} // namespace

MulregRunOutcome runMulreg(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                           const MulregRunRequest& request) {
    MulregRunOutcome out;
    QString error;
    const std::optional<PickedColumns> cols = readPickedColumns(xymat, roles, &error);
    if (!cols) {
        out.messages.push_back(runMessage(error));
        return out;
    }
    if (const std::optional<QString> problem = resultsFolderProblem(request.resultsPath)) {
        out.messages.push_back(runMessage(*problem));
        return out;
    }
    const QString plotPath = request.resultsPath + kPlotFile;
    if (QFile::exists(plotPath) && !QFile::remove(plotPath)) {
        out.messages.push_back(runMessage(QStringLiteral("Cannot write to ") + request.resultsPath));
        return out;
    }

    MulregInput in;
    in.y = cols->y;
    in.w = cols->w;
    in.x = cols->x;
    const std::vector<int>& xColumns = cols->xColumns;
    in.sameCellText = [&xymat, &xColumns](int row, int otherRow, int candidate) {
        const int column = xColumns[size_t(candidate)];
        return xymat.cell(column, row + 1) == xymat.cell(column, otherRow + 1);
    };
    MulregSettings settings;
    settings.mode = request.mode;
    settings.tTest = request.tTest;
    settings.diagnostics = request.diagnostics;
    const MulregResult r = analyseMulreg(in, settings);

    out.objects = static_cast<int>(cols->y.size());
    out.regressors = static_cast<int>(cols->xColumns.size());
    out.passes = static_cast<int>(r.passes.size());
    out.fits = r.fits;
    out.err = r.err;
    out.finalRegressors = static_cast<int>(r.finalCandidates.size());
    out.stoppedAtFirstRegression = r.stoppedAtFirstRegression;
    for (int code : r.errorsShown)
        out.messages.push_back(regressionError(code));
    if (r.err == 0 && r.stats.normality.outcome == NormalityTest::TooFewResiduals)
        out.messages.push_back(runMessage(QStringLiteral("Error: N<4")));

    // The report and the plot name the columns and objects and the source;
    // the picked cells they show are numbers.
    FileEncodingChoice texts;
    texts.addNames(xymat);
    texts.add(request.sourceFile);
    TextOut report(request.resultsPath + kReportFile, texts.encoding());
    MulregReport(xymat, *cols, request, r, report).write();
    if (!report.commit()) {
        out.messages.push_back(runMessage(QStringLiteral("Cannot write to ") + request.resultsPath));
        return out;
    }
    out.started = true;
    if (r.stoppedAtFirstRegression) return out;
    TextOut plot(plotPath, texts.encoding());
    writeRegressionPlotFile(xymat, *cols, request, r, plot);
    if (!plot.commit()) {
        out.messages.push_back(runMessage(QStringLiteral("Cannot write to ") + request.resultsPath));
        return out;
    }
    out.plotWritten = true;
    return out;
}

} // namespace tabulo::regression
