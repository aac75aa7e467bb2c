#include "shared/numerics/Varimax.h"

#include "shared/numerics/RoundTripWriter.h"

#include <cmath>

namespace tabulo {

VarimaxPairRotation varmxPairRotation(double t, double b, double eps) {
    const double cons = 1.0 / std::sqrt(2.0);
    double cos4 = 0.0, sin4 = 0.0;
    if (t < b) {
        const double tan4 = std::fabs(t) / std::fabs(b);
        if (tan4 >= eps) {
            cos4 = 1.0 / std::sqrt(1.0 + tan4 * tan4);
            sin4 = tan4 * cos4;
        } else if (b < 0) {
            return {true, cons, cons};
        } else {
            return {};
        }
    } else if (t == b) {
        if (!(t + b >= eps)) return {};
        cos4 = sin4 = cons;
    } else {
        const double ctn4 = std::fabs(t / b);
        if (ctn4 >= eps) {
            sin4 = 1.0 / std::sqrt(1.0 + ctn4 * ctn4);
            cos4 = ctn4 * sin4;
        } else {
            cos4 = 0.0;
            sin4 = 1.0;
        }
    }
    const double cos2 = std::sqrt((1.0 + cos4) / 2.0);
    const double sin2 = sin4 / (2.0 * cos2);
    const double cost = std::sqrt((1.0 + cos2) / 2.0);
    const double sint = sin2 / (2.0 * cost);
    VarimaxPairRotation r{true, cost, sint};
    if (!(b > 0)) {
        r.cosp = cons * cost + cons * sint;
        r.sinp = std::fabs(cons * cost - cons * sint);
    }
    if (t < 0) r.sinp = -r.sinp;
    return r;
}

namespace {

template <typename Writer>
VarimaxResult rotateWith(Eigen::MatrixXd& b, const VarimaxPolicy& policy, Writer& keep) {
    VarimaxResult result;
    const Eigen::Index rows = b.rows(), factors = b.cols();
    const double n = static_cast<double>(rows);
    const auto stopped = [&]() {
        if (!keep.failed()) return false;
        result.status = VarimaxStatus::ValueNotFinite;
        result.value = keep.value();
        return true;
    };
    if (rows == 0 || factors == 0) return result; // nothing to rotate
    for (Eigen::Index j = 0; j < factors; ++j)
        for (Eigen::Index i = 0; i < rows; ++i)
            b(i, j) = keep(b(i, j));
    if (stopped()) return result;

    double v = 1e30;
    for (;;) {
        if (policy.maxCycles > 0 && result.cycles == policy.maxCycles) {
            result.status = VarimaxStatus::CycleLimit;
            return result;
        }
        const double vOld = v;
        v = 0.0;
        for (Eigen::Index j = 0; j < factors; ++j) {
            double sum2 = 0.0, sum4 = 0.0;
            for (Eigen::Index i = 0; i < rows; ++i) {
                const double sq = b(i, j) * b(i, j);
                sum2 += sq;
                sum4 += sq * sq;
            }
            v += (n * sum4 - sum2 * sum2) / (n * n);
        }
        result.criterion = v;
        if (!std::isfinite(v)) { // the cycles could never end
            result.status = VarimaxStatus::ValueNotFinite;
            result.value = v;
            return result;
        }

        for (Eigen::Index j = 0; j + 1 < factors; ++j) {
            for (Eigen::Index k = j + 1; k < factors; ++k) {
                double* x = b.col(j).data();
                double* y = b.col(k).data();
                double sa = 0.0, sb = 0.0, sc = 0.0, sd = 0.0;
                for (Eigen::Index i = 0; i < rows; ++i) {
                    const double u = (x[i] + y[i]) * (x[i] - y[i]);
                    const double t = 2.0 * x[i] * y[i];
                    sa += u;
                    sb += t;
                    sc += (u + t) * (u - t);
                    sd += 2.0 * u * t;
                }
                const double tNum = sd - 2.0 * sa * sb / n;
                const double bDen = sc - (sa * sa - sb * sb) / n;
                const VarimaxPairRotation turn = policy.pairRotation(tNum, bDen, policy.eps);
                if (!turn.rotate) continue;
                for (Eigen::Index i = 0; i < rows; ++i) {
                    const double xi = x[i];
                    x[i] = keep(xi * turn.cosp + y[i] * turn.sinp);
                    y[i] = keep(-xi * turn.sinp + y[i] * turn.cosp);
                }
                if (stopped()) return result;
            }
        }
        ++result.cycles;
        if (std::fabs(v - vOld) < policy.stopTolerance) return result;
    }
}

} // namespace

VarimaxResult rotateVarimax(Eigen::MatrixXd& b, const VarimaxPolicy& policy) {
    return withRoundTrip(policy.roundTrip, [&](auto keep) { return rotateWith(b, policy, keep); });
}

} // namespace tabulo
