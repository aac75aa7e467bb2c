/*
 * Writes the results of a regression as one stream: a head with the column and object counts, the
 * columns one after another, the object names and, when residuals are wanted and the fit ended
 * without error, the computed columns and a LINE section. The LINE blocks refer to columns by
 * their number in this stream, so the order of writing and numbers such as p + 3 belong together.
 * The constructor already writes the head, so a writer serves one output and write() runs once on
 * it.
 */
#include "regression/core/RegressionPlotFile.h"

#include "regression/core/ReportForms.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <array>
#include <cmath>

namespace tabulo::regression {

namespace {

const QString kNewLine = QStringLiteral("NewLine   #");

QString num(int v) {
    return QString::number(v);
}

class PlotWriter {
public:
    PlotWriter(const TextTable& xymat, const PickedColumns& cols, const MulregRunRequest& request,
               const MulregResult& r, TextOut& out)
        : m_xymat(xymat), m_cols(cols), m_r(r), m_objects(static_cast<int>(cols.y.size())),
          m_p(static_cast<int>(r.finalCandidates.size())), m_residuals(r.err == 0 && request.residuals),
          m_out(out) {
        // The p regressors and Yexp(k) make p + 1 columns, and the seven computed ones bring that
        // to p + 8. A column added to computedColumns() must be counted here.
        const int columns = m_residuals ? m_p + 8 : m_p + 1;
        m_out << request.sourceFile + QLatin1Char(' ') + runDateTime();
        m_out << padLeftTo(num(columns), 10) << padLeftTo(num(m_objects), 10);
    }

    void write() {
        // A candidate is an index from 0 into xColumns, which gives the data column: with X
        // columns 2 and 5, candidate 1 is data column 5.
        for (int c : m_r.finalCandidates)
            cellColumn(m_cols.xColumns[size_t(c)], m_xymat.cell(m_cols.xColumns[size_t(c)], 0));
        cellColumn(m_cols.yColumn, QStringLiteral("Yexp(k)"));
        if (m_residuals) computedColumns();
        for (int i = 1; i <= m_objects; ++i)
            m_out << padRightTo(m_xymat.cell(0, i), 20) + QLatin1Char('#');
        if (m_residuals) lineSection();
    }

private:
    bool fitted(int i) const { return m_r.objects.complete[size_t(i)]; }

    void cellColumn(int column, const QString& name) {
        m_out << name;
        for (int i = 1; i <= m_objects; ++i)
            m_out.value(m_xymat.cell(column, i));
    }

    // A computed column: values of the fitted objects, blank elsewhere.
    template <typename Value> void computedColumn(const QString& name, Value value) {
        // Objects left out of the fit still take up an entry, so every column keeps m_objects of
        // them and a position means the same object throughout.
        m_out << name;
        for (int i = 0; i < m_objects; ++i)
            if (fitted(i))
                value(i);
            else
                m_out.value(QStringView());
    }

    void computedColumns() {
        const MulregObjects& o = m_r.objects;
        const MulregStatistics& s = m_r.stats;
        // From here the columns are numbered p + 2 onwards, in the order of these calls. The names
        // are padded to 20 characters, and in most of them a number follows, here the mean of Y.
        computedColumn(QStringLiteral("Ypred(k)            ") + StrW(m_r.fit.meanY, 15),
                       [&](int i) { m_out.valueE(o.yhat[i]); });
        computedColumn(QStringLiteral("e(k)                0.0"), [&](int i) { m_out.valueE(o.e[i]); });
        computedColumn(QStringLiteral("Abs(eJk(k))         ") + StrW(s.q, 15), [&](int i) {
            // Without a jackknife residual the object still gets a number, 0, unlike an object
            // outside the fit.
            if (std::isnan(o.eJK[i]))
                m_out.value(u"0");
            else
                m_out.valueE(std::abs(o.eJK[i]));
        });
        computedColumn(QStringLiteral("H(kk)               ") + StrW(2.0 * s.p / s.n, 15),
                       [&](int i) { m_out.valueE(o.h[i]); });
        computedColumn(QStringLiteral("Abs(e(k))           "),
                       [&](int i) { m_out.valueE(std::abs(o.e[i])); });
        computedColumn(QStringLiteral("u(k)                "), [&](int i) { m_out.valueE(o.u[i]); });
        computedColumn(QStringLiteral("k                   0.0"),
                       [&](int i) { m_out.value(StrWD(i + 1, 0, 2)); });
    }

    // The count line and the four leading entries of a block.
    void blockHead(int count, const QString& axis, int xColumn, int yColumn, const char* colour) {
        // `count` covers the four entries after it and all the block's data, with a NewLine mark
        // taking one entry too. Two values give 4 + 2 = 6; two segments give 4 + 2 + 1 + 2 = 9. It
        // must change with whatever the block writes.
        for (const QString& entry :
             {num(count), axis, num(xColumn), num(yColumn), QString::fromLatin1(colour)})
            m_out.value(entry);
    }

    void lineSection() {
        const MulregObjects& o = m_r.objects;
        const MulregStatistics& s = m_r.stats;
        const int p = m_p;
        const int c = s.n;
        const QString x = QStringLiteral("X"), y = QStringLiteral("Y");
        m_out << QStringLiteral("LINE");
        // Measured against predicted: the diagonal.
        for (const QString& axis : {x, y}) {
            blockHead(6, axis, p + 2, p + 1, "2");
            m_out.valueE(o.yhatMin);
            m_out.valueE(o.yhatMax);
        }
        // Residuals against predicted: the zero line and a segment per object.
        blockHead(3 * c + 6, x, p + 2, p + 3, "1");
        m_out.valueE(o.yhatMin);
        m_out.valueE(o.yhatMax);
        // Each fitted object adds a mark and two values, hence 3 * c in the count: 10 objects give
        // 36. This relies on s.n being the number of complete objects.
        for (int i = 0; i < m_objects; ++i)
            if (fitted(i)) {
                m_out << kNewLine;
                m_out.valueE(o.yhat[i]);
                m_out.valueE(o.yhat[i]);
            }
        blockHead(3 * c + 6, y, p + 2, p + 3, "1");
        m_out.value(u"0");
        m_out.value(u"0");
        // The x and y blocks pair up entry by entry, so both loops must visit the same objects in
        // the same order. Object i becomes an upright segment from (yhat, 0) to (yhat, e).
        for (int i = 0; i < m_objects; ++i)
            if (fitted(i)) {
                m_out << kNewLine;
                m_out.value(u"0");
                m_out.valueE(o.e[i]);
            }
        // The band of one residual deviation.
        blockHead(9, x, p + 2, p + 3, "4");
        twoSegments(o.yhatMin, o.yhatMax, o.yhatMin, o.yhatMax);
        blockHead(9, y, p + 2, p + 3, "4");
        // Paired with the x values above, this gives two level lines over the whole predicted
        // range, one at +residualSd and one at -residualSd.
        twoSegments(s.residualSd, s.residualSd, -s.residualSd, -s.residualSd);

        if (o.hasBand) {
            // Two end points are enough for the straight line: b0 = 1 and b1 = 2 over x from 0 to
            // 5 give y values 1 and 11.
            const double b0 = m_r.fit.b0, b1 = m_r.fit.b[0];
            // Both edges of the band share their x values, so band.x is passed twice to match
            // upper and lower.
            bandBlock(x, {o.xMin, o.xMax}, o.band.x, o.band.x);
            bandBlock(y, {b0 + b1 * o.xMin, b0 + b1 * o.xMax}, o.band.upper, o.band.lower);
        }

        // Jackknife residuals against leverages: the limits 2p/n and q.
        blockHead(9, x, p + 5, p + 4, "4");
        // The first segment stands upright at the leverage limit, over the range of the jackknife
        // residuals; the second lies level at q from hMin to hMax. With p = 2 and n = 40 the
        // upright one is at 0.1.
        m_out.valueE(2.0 * p / s.n);
        m_out.valueE(2.0 * p / s.n);
        m_out << kNewLine;
        m_out.value(FloatToStr(o.hMin));
        m_out.value(FloatToStr(o.hMax));
        blockHead(9, y, p + 5, p + 4, "4");
        if (o.anyJackknife) {
            m_out.valueE(o.absJkMin);
            m_out.valueE(o.absJkMax);
        } else {
            // Two values are written even here, as the count of 9 above includes them.
            m_out.value(u"0");
            m_out.value(u"0");
        }
        m_out << kNewLine;
        m_out.value(FloatToStr(s.q));
        m_out.value(FloatToStr(s.q));
    }

    void twoSegments(double a1, double a2, double b1, double b2) {
        m_out.valueE(a1);
        m_out.valueE(a2);
        m_out << kNewLine;
        m_out.valueE(b1);
        m_out.valueE(b2);
    }

    // Coordinates of the line and its band: nine significant digits in 20.
    void bandValue(double v) { m_out << bandNumber(v) + QLatin1Char('#'); }

    void bandBlock(const QString& axis, std::array<double, 2> ends, const Eigen::VectorXd& first,
                   const Eigen::VectorXd& second) {
        // Ends, first edge and second edge, separated by two marks: edges of 50 points each give 4
        // + 2 + 1 + 50 + 1 + 50 = 108.
        blockHead(4 + 2 + 1 + int(first.size()) + 1 + int(second.size()), axis, 1, 2, "4");
        bandValue(ends[0]);
        bandValue(ends[1]);
        m_out << kNewLine;
        for (double v : first)
            bandValue(v);
        m_out << kNewLine;
        for (double v : second)
            bandValue(v);
    }

    // Held by reference, so the arguments must outlive the writer; it exists only within the one
    // statement of writeRegressionPlotFile().
    const TextTable& m_xymat;
    const PickedColumns& m_cols;
    const MulregResult& m_r;
    int m_objects;
    int m_p;
    bool m_residuals;
    TextOut& m_out;
};

} // namespace

void writeRegressionPlotFile(const TextTable& xymat, const PickedColumns& cols,
                             const MulregRunRequest& request, const MulregResult& result, TextOut& out) {
    PlotWriter(xymat, cols, request, result, out).write();
}

} // namespace tabulo::regression
