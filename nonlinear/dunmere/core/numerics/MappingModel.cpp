#include "nonlinear/dunmere/core/numerics/MappingModel.h"

#include <cmath>

namespace tabulo::nonlinear {

Eigen::MatrixX2d mappedPoints(const Eigen::VectorXd& p, int objects) {
    Eigen::MatrixX2d points = Eigen::MatrixX2d::Zero(objects, 2);
    for (int i = 2; i <= objects; ++i) {
        points(i - 1, 0) = p(i - 2);
        points(i - 1, 1) = p(objects + i - 3);
    }
    return points;
}

Eigen::MatrixX2d centredPoints(const Eigen::VectorXd& p, int objects) {
    Eigen::MatrixX2d points = mappedPoints(p, objects);
    const Eigen::RowVector2d centre = points.colwise().sum() / static_cast<double>(objects);
    points.rowwise() -= centre;
    return points;
}

MappedDistances mappedDistances(const Eigen::VectorXd& p, int objects, int measure, int exponent) {
    const Eigen::MatrixX2d points = mappedPoints(p, objects);
    MappedDistances out;
    out.f.resize(pairCount(objects));
    Eigen::Index k = 0;
    for (int i = 0; i < objects; ++i)
        for (int j = i + 1; j < objects; ++j, ++k) {
            const double dx = points(i, 0) - points(j, 0), dy = points(i, 1) - points(j, 1);
            switch (measure) {
            case MapHamming:
                out.f(k) = std::abs(dx) + std::abs(dy);
                break;
            case MapMinkowski: {
                // As the generated model: exp and ln, and NK once false stays so.
                double a = 0.0, b = 0.0;
                if (std::abs(dx) > 1e-20)
                    a = std::exp(exponent * std::log(std::abs(dx)));
                else
                    out.admissible = false;
                if (std::abs(dy) > 1e-20)
                    b = std::exp(exponent * std::log(std::abs(dy)));
                else
                    out.admissible = false;
                out.f(k) = out.admissible ? std::exp(std::log(a + b) / exponent) : 0.0;
                break;
            }
            default:
                out.f(k) = std::sqrt(dx * dx + dy * dy);
            }
        }
    return out;
}

} // namespace tabulo::nonlinear
