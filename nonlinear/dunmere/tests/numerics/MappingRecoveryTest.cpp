// The mapping model recovers a plane: the distances of eight points of a
// plane, fitted by the optimiser's Levenberg-Marquardt method from a start
// within 10 % of the true coordinates, give back the points up to a rotation
// and a reflection. Independent check: the orthogonal Procrustes solution
// (SVD of A'B, Schoenemann 1966) between the fitted and the true points.

#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/optimiser/core/numerics/OptimisationMethods.h"

#include <Eigen/SVD>
#include <gtest/gtest.h>

using namespace tabulo::nonlinear;

namespace {

class MapModel : public OptimisationModel {
public:
    MapModel(Eigen::VectorXd y, int objects, int measure)
        : m_y(std::move(y)), m_n(objects), m_measure(measure) {}
    const Eigen::VectorXd& observed() const override { return m_y; }
    bool evaluate(const Eigen::VectorXd& p, Evaluation& out, bool wantF) override {
        MappedDistances d = mappedDistances(p, m_n, m_measure, 2);
        out.nk = d.admissible;
        out.s = (d.f - m_y).squaredNorm();
        if (wantF) out.f = std::move(d.f);
        return true;
    }

private:
    Eigen::VectorXd m_y;
    int m_n;
    int m_measure;
};

TEST(MappingRecoveryTest, LevenbergMarquardtRecoversEightPointsOfAPlane) {
    Eigen::MatrixX2d truth(8, 2);
    truth << 1.0, 2.0, 4.0, 1.5, 3.0, 5.0, -1.0, 3.5, 2.5, -2.0, 6.0, 4.0, 0.5, 0.0, -2.0, -1.5;
    // Object 1 moved to the origin, as the model fixes it.
    const Eigen::MatrixX2d points = truth.rowwise() - truth.row(0);
    const int n = 8;
    Eigen::VectorXd p(2 * n - 2);
    for (int i = 2; i <= n; ++i) {
        p(i - 2) = points(i - 1, 0);
        p(n + i - 3) = points(i - 1, 1);
    }
    const Eigen::VectorXd observed = mappedDistances(p, n, MapEuclidean, 2).f;
    // The distances of the model equal the Euclidean distances of the points.
    EXPECT_NEAR(observed(0), (truth.row(0) - truth.row(1)).norm(), 1e-15);
    EXPECT_NEAR(observed(27), (truth.row(6) - truth.row(7)).norm(), 1e-15);

    // Within 10 %: each coordinate moved by a fixed pattern of -9 % .. +9 %.
    Eigen::VectorXd start = p;
    for (Eigen::Index k = 0; k < start.size(); ++k)
        start(k) *= 1.0 + 0.09 * std::sin(3.0 * static_cast<double>(k) + 1.0);

    MapModel model(observed, n, MapEuclidean);
    const MethodResult r = LevenbergMarquardt(model, start, 0.01, 100, MethodControl{});
    ASSERT_EQ(r.end, MethodEnd::Result);
    EXPECT_LT(r.s, 1e-10);

    const Eigen::MatrixX2d fitted = mappedPoints(r.p, n);
    // Procrustes: the orthogonal R minimising |fitted R - points|.
    Eigen::JacobiSVD<Eigen::Matrix2d> svd(fitted.transpose() * points,
                                          Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Eigen::Matrix2d rotation = svd.matrixU() * svd.matrixV().transpose();
    EXPECT_LT(((fitted * rotation) - points).cwiseAbs().maxCoeff(), 1e-5);
}

TEST(MappingRecoveryTest, CentredPointsSumToZeroAndKeepTheirDistances) {
    Eigen::VectorXd p(10);
    p << 3, -1, 4, 1, -5, 9, 2, -6, 5, 3;
    const Eigen::MatrixX2d raw = mappedPoints(p, 6), centred = centredPoints(p, 6);
    EXPECT_LT(centred.colwise().sum().cwiseAbs().maxCoeff(), 1e-14);
    EXPECT_EQ(raw.row(0), Eigen::RowVector2d(0, 0));
    EXPECT_EQ(raw.row(5), Eigen::RowVector2d(-5, 3)); // object 6 at (p[5], p[10])
    EXPECT_NEAR((centred.row(2) - centred.row(4)).norm(), (raw.row(2) - raw.row(4)).norm(), 1e-14);
}

TEST(MappingRecoveryTest, MinkowskiOnASharedCoordinateIsNotAdmissible) {
    Eigen::VectorXd p(6);
    p << 1, 2, 3, 0, 5, 6; // objects 1 (0, 0) and 2 (1, 0) share their second coordinate
    const MappedDistances m = mappedDistances(p, 4, MapMinkowski, 2);
    EXPECT_FALSE(m.admissible);
    EXPECT_EQ(m.f(0), 0.0);
    EXPECT_EQ(m.f(5), 0.0); // from that pair on, the model gives 0
    p(3) = 0.5;
    const MappedDistances e = mappedDistances(p, 4, MapMinkowski, 2);
    const MappedDistances euclidean = mappedDistances(p, 4, MapEuclidean, 2);
    EXPECT_TRUE(e.admissible);
    EXPECT_LT((e.f - euclidean.f).cwiseAbs().maxCoeff(), 1e-14);
    const MappedDistances hamming = mappedDistances(p, 4, MapHamming, 2);
    EXPECT_DOUBLE_EQ(hamming.f(0), 1.5);
}

} // namespace
