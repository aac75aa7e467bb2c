// Regressions of every block column on the first k latent variables, with the
// optional t-test elimination, and the result matrices of each k.

#include "latent/core/LatentRun.h"

#include "outside/kelvra/Kelvra.h"
#include "outside/quantix/Quantix.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <cmath>
#include <vector>

namespace tabulo::latent {

namespace {

QString f50(int count) {
    return FloatToStrF(count, FloatFormat::Fixed, 5, 0);
}

std::optional<double> cellNumber(const TextTable& t, int col, int row) {
    return parseNumber(RemoveBlanks(t.cell(col, row)));
}

} // namespace

bool LatentRun::regressOnLatent(int /*pass*/, int k, const QString& l1, bool standardisedOutput,
                                QChar tableLetter, const QString& l2) {
    const int n = objects();
    const int cols = dataColumns();
    if (tableLetter == QLatin1Char('q'))
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= k; ++j)
                m_scoreTable.setCell(j, i, m_yScoreTable.cell(j, i));

    m_tss = m_rss = 0;
    m_totalDf = 0;
    m_sourcePoints = 0;
    m_mep[k] = 0;
    m_mepInvalid[k] = false;
    int worstRow = 0, worstCol = 0;
    double worst = 0;

    // Score statistics over the usable objects.
    std::vector<int> rows;
    for (int i = 1; i <= n; ++i)
        if (usable(i)) rows.push_back(i);
    const int u = static_cast<int>(rows.size());
    std::vector<double> mean(k + 1, 0.0), sd(k + 1, 0.0);
    for (int j = 1; j <= k; ++j) {
        double s = 0;
        for (int i : rows)
            s += score(i, j);
        mean[j] = u > 0 ? s / u : 0;
        double ss = 0;
        for (int i : rows)
            ss += (score(i, j) - mean[j]) * (score(i, j) - mean[j]);
        sd[j] = u > 1 ? std::sqrt(ss / (u - 1)) : 0;
    }
    // A latent variable without spread adds nothing to a leverage.
    auto z = [&](int i, int j) { return sd[j] > 0 ? (score(i, j) - mean[j]) / sd[j] : 0.0; };

    // Leverages from the inverted cross-product matrix of the standardised scores.
    kelvra::CtvMat r = kelvra::CtvMat::Zero(k + 2, k + 2);
    for (int a = 1; a <= k; ++a)
        for (int b = a; b <= k; ++b) {
            double s = 0;
            for (int i : rows)
                s += z(i, a) * z(i, b);
            r(a, b) = r(b, a) = s;
        }
    unsigned char inverted = 0;
    const kelvra::CtvMat crossProducts = r;
    kelvra::Inver1(k, r, inverted);
    if (!inverted && k > 0) {
        // A latent variable without spread makes the matrix singular: the
        // pseudo-inverse keeps the leverages of the others.
        const Eigen::MatrixXd block = crossProducts.block(1, 1, k, k);
        r.block(1, 1, k, k) = block.completeOrthogonalDecomposition().pseudoInverse();
    }
    m_leverage = TextTable();
    for (int i : rows) {
        double h = 1.0 / u;
        for (int a = 1; a <= k; ++a) {
            double w = 0;
            for (int b = 1; b <= k; ++b)
                w += z(i, b) * r(a, b);
            m_leverage.setCell(a, i, numberTo15Digits(w));
            h += w * z(i, a);
        }
        m_leverage.setCell(0, i, FloatToStrF(h, FloatFormat::Fixed, 10, 3));
    }

    TextTable reco(cols + 1, n + 1), resid(cols + 1, n + 1);
    for (int c = 1; c <= cols; ++c) {
        if (!inBlock(c, l1, l2)) continue;
        int count = 0, uc = 0;
        for (int i = 1; i <= n; ++i)
            if (!m_xymat.cell(c, i).trimmed().isEmpty()) {
                ++count;
                if (usable(i)) ++uc;
            }
        auto noFit = [&] {
            // Nothing of an earlier k may stand for this column.
            for (int row = 0; row <= 5; ++row)
                m_columnStats.setCell(c, row, QString());
            for (int row = 9; row <= 12; ++row)
                m_columnStats.setCell(c, row, QString());
            m_columnStats.setCell(c, 8, f50(count));
        };
        if (k + 1 >= uc) {
            noFit();
            continue;
        }

        double colMean = 0, colSd = 1;
        if (standardisedOutput) {
            const auto m = cellNumber(m_columnStats, c, 6);
            const auto s = cellNumber(m_columnStats, c, 7);
            if (m && s && *s > 0) {
                colMean = *m;
                colSd = *s;
            } else {
                // Mean and deviation not known yet (standardisation off):
                // take them from the column itself.
                double sum = 0, ss = 0;
                for (int i = 1; i <= n; ++i)
                    if (const auto v = cellNumber(m_xymat, c, i)) sum += *v;
                colMean = count > 0 ? sum / count : 0;
                for (int i = 1; i <= n; ++i)
                    if (const auto v = cellNumber(m_xymat, c, i)) ss += (*v - colMean) * (*v - colMean);
                colSd = count > 1 ? std::sqrt(ss / (count - 1)) : 0;
                if (!(colSd > 0)) colSd = 1;
                m_columnStats.setCell(c, 6, numberTo15Digits(colMean));
                m_columnStats.setCell(c, 7, numberTo15Digits(colSd));
            }
        }

        TextTable grid(k + 2, n + 1), roles(2, k + 2);
        for (int i : rows) {
            const QString cell = m_xymat.cell(c, i).trimmed();
            if (!cell.isEmpty()) {
                if (standardisedOutput) {
                    const auto v = parseNumber(cell);
                    grid.setCell(1, i, v ? numberTo15Digits((*v - colMean) / colSd) : QString());
                } else {
                    grid.setCell(1, i, cell);
                }
            }
            for (int j = 1; j <= k; ++j)
                grid.setCell(1 + j, i, m_scoreTable.cell(j, i));
        }
        roles.setCell(1, 1, QStringLiteral("Y"));
        for (int j = 1; j <= k; ++j)
            roles.setCell(1, 1 + j, QStringLiteral("X"));

        int numUsedX = 0, numObj = 0, df = 0;
        double meanY = 0, sdY = 0, b0 = 0, sdB0 = 0, tss = 0, rss = 0;
        kelvra::RegPar meanX(k + 2), sdX(k + 2), b(k + 2), sdB(k + 2);
        kelvra::CtvMat rr = kelvra::CtvMat::Zero(k + 2, k + 2), rinv = kelvra::CtvMat::Zero(k + 3, k + 3);
        unsigned char err = 0;
        const bool tTest = m_o.tTest && m_o.mode != ModeOmegaPca;
        for (;;) {
            kelvra::Regrese(k, grid, roles, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, rr,
                            rinv, tss, rss, df, err);
            if (tTest && err == 0) {
                if (numUsedX < 1)
                    err = 10;
                else if (numObj - df - 2 < 0)
                    err = 11;
            }
            if (err != 0 || numUsedX < 1 || !tTest) break;
            if (!standardisedOutput) {
                m_columnStats.setCell(c, 6, numberTo15Digits(meanY));
                m_columnStats.setCell(c, 7, numberTo15Digits(sdY));
            }
            const double t = quantix::QzStudentCDFInv(0.975, df);
            double smallest = 1e30;
            int weakest = 0;
            for (int i = 1; i <= numUsedX; ++i) {
                const double ti = std::abs(b[i] / sdB[i]);
                if (ti < smallest) {
                    smallest = ti;
                    weakest = i;
                }
            }
            if (weakest == 0 || smallest > t) break;
            // Empty the weakest of the remaining "X" rows and fit again.
            int seen = 0;
            for (int j = 1; j <= k; ++j)
                if (roles.cell(1, 1 + j) == QLatin1String("X") && ++seen == weakest) {
                    roles.setCell(1, 1 + j, QString());
                    break;
                }
        }
        if (err != 0 || numUsedX < 1) {
            noFit();
            continue;
        }

        // Coefficients by latent variable; an eliminated one has none.
        std::vector<std::optional<double>> coef(k + 1);
        int next = 1;
        for (int j = 1; j <= k; ++j)
            if (roles.cell(1, 1 + j) == QLatin1String("X")) coef[j] = b[next++];

        double press = 0;
        int added = 0;
        bool pressInvalid = false;
        for (int i : rows) {
            const auto y = parseNumber(grid.cell(1, i));
            if (!y) continue;
            double fit = b0;
            for (int j = 1; j <= k; ++j)
                if (coef[j]) fit += *coef[j] * score(i, j);
            const double e = *y - fit;
            reco.setCell(c, i, ReportE(fit));
            resid.setCell(c, i, ReportE(e));
            if (k == m_nlv && std::abs(e) > worst) {
                worst = std::abs(e);
                worstRow = i;
                worstCol = c;
            }
            const auto h = parseNumber(m_leverage.cell(0, i));
            if (!h || 1 - *h <= 1e-15)
                pressInvalid = true;
            else
                press += (e / (1 - *h)) * (e / (1 - *h));
            ++added;
        }
        if (pressInvalid || added == 0)
            m_mepInvalid[k] = true;
        else
            m_mep[k] += press / added;

        m_columnStats.setCell(c, 0, ReportE(b0));
        for (int j = 1; j <= k; ++j)
            m_columnStats.setCell(c, j, coef[j] ? ReportE(*coef[j]) : QString());
        m_sourcePoints += uc;
        m_totalDf += df;
        m_tss += tss;
        m_rss += rss;
        const double r2 = (tss - rss) / tss;
        double ms = 1 - std::sqrt(rss / df) / sdY;
        if (!(ms >= 0)) ms = 0;
        m_columnStats.setCell(c, 8, f50(count));
        m_columnStats.setCell(c, 9, ReportE(std::sqrt(rss / df)));
        m_columnStats.setCell(c, 10, FloatToStrF(std::sqrt(r2), FloatFormat::Fixed, 10, 4));
        m_columnStats.setCell(c, 11, FloatToStrF(r2, FloatFormat::Fixed, 10, 4));
        m_columnStats.setCell(c, 12, FloatToStrF(ms, FloatFormat::Fixed, 10, 3));
    }
    const bool tssOk = !(m_tss < 1e-35);

    if (m_o.mode != ModeTp) {
        double largest = 0;
        for (int c = 1; c <= cols; ++c)
            if (inBlock(c, l1, l2))
                if (const auto v = cellNumber(m_columnStats, c, k)) largest = std::max(largest, std::abs(*v));
        m_biplotScale = largest > 0.1 ? 1 / largest : largest;
        writeResultMatrices(k, tableLetter, l1, l2, reco, resid);
    }
    if (k == m_nlv && !m_residualPointSet) {
        m_residualPointSet = true;
        m_out.pointSet = true;
        m_out.pointRow = worstRow;
        m_out.pointCol = worstCol;
    }
    return tssOk;
}

void LatentRun::writeResultMatrices(int k, QChar tableLetter, const QString& l1, const QString& l2,
                                    const TextTable& reco, const TextTable& resid) {
    const int n = objects();
    const int cols = dataColumns();
    const bool xFile = tableLetter == QLatin1Char('p');
    const QString side = xFile ? QStringLiteral("X") : QStringLiteral("Y");
    const QString tail = QString::number(k) + QStringLiteral(".dat");

    TextTable covar(cols + 1, cols + 1);
    for (int a = 1; a <= cols; ++a)
        for (int b = 1; b <= cols; ++b) {
            if (a == b) continue;
            double s = 0;
            bool any = false;
            for (int i = 1; i <= n; ++i) {
                const auto ea = cellNumber(resid, a, i);
                const auto eb = cellNumber(resid, b, i);
                if (ea && eb) {
                    s += *ea * *eb;
                    any = true;
                }
            }
            if (!any || n < 2) continue;
            const double v = s / (n - 1);
            if (std::abs(v) > 0.1) covar.setCell(a, b, numberTo15Digits(v));
        }

    writeResultMatrix(QStringLiteral("RecoSource") + side + tail, reco, n, false, xFile, l1, l2);
    writeResultMatrix(QStringLiteral("ResidSource") + side + tail, resid, n, false, xFile, l1, l2);
    writeResultMatrix(QStringLiteral("CovarResid") + side + tail, covar, cols, true, xFile, l1, l2);
}

bool LatentRun::writeResultMatrix(const QString& fileName, const TextTable& table, int rows,
                                  bool namesAreColumns, bool xFile, const QString& l1, const QString& l2) {
    const int cols = dataColumns();
    QStringList out;
    out << plotTitle(false) << padLeftTo(QString::number(cols), 10) << padLeftTo(QString::number(rows), 10);
    for (int c = 1; c <= cols; ++c) {
        const bool named = xFile ? role(c) == l1 : role(c) == l2;
        out << (named ? m_xymat.cell(c, 0) : role(c));
        for (int i = 1; i <= rows; ++i) {
            const auto v = cellNumber(table, c, i);
            out << PadLeft10(v ? ReportE(*v) : QString()) + QLatin1Char('#');
        }
    }
    for (int i = 1; i <= rows; ++i)
        out << padRightTo(namesAreColumns ? m_xymat.cell(i, 0) : m_xymat.cell(0, i), 20) + QLatin1Char('#');
    QString error;
    if (writeTextLines(m_o.resultsPath + fileName, out, &error)) return true;
    m_errors << error;
    return false;
}

} // namespace tabulo::latent
