#pragma once
// The model of the non-linear map: N objects placed in a plane by 2N - 2
// parameters (object 1 fixed at the origin; object i at (p[i-1], p[N+i-2]),
// 1-based as the generated model reads them) and the distances of every
// object pair (1,2), (1,3), ..., (N-1,N) between the placed points. The
// generated Pascal model computes the same; this C++ form serves the checks
// and the coordinates of the report. Plain C++ and Eigen.

#include <Eigen/Core>

namespace tabulo::nonlinear {

enum MappingMeasure { MapEuclidean = 1, MapHamming = 2, MapMinkowski = 3 };

// P = N(N-1)/2.
inline long long pairCount(int objects) {
    return static_cast<long long>(objects) * (objects - 1) / 2;
}

// The points of the N objects (rows: x, y) for the parameters p (0-based,
// 2N - 2 entries).
Eigen::MatrixX2d mappedPoints(const Eigen::VectorXd& p, int objects);

// The points moved so that their mean is the origin (object 1 counts with 0).
Eigen::MatrixX2d centredPoints(const Eigen::VectorXd& p, int objects);

// The model's pair distances f (P entries, pair order) under `measure`
// (Minkowski with `exponent`), and its admissibility: under Minkowski a pair
// whose points share a coordinate (difference up to 1e-20) makes the
// evaluation not admissible, and from that pair on the model gives 0.
struct MappedDistances {
    Eigen::VectorXd f;
    bool admissible = true;
};
MappedDistances mappedDistances(const Eigen::VectorXd& p, int objects, int measure, int exponent);

} // namespace tabulo::nonlinear
