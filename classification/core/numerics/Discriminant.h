#pragma once
// The discriminant rule of the classification window: objects without a
// class are assigned to one of the classes given, each class modelled by the
// mean vector and covariance matrix (divisor n_g - 1) of its members over the
// metric columns. For class g and object i the score is
//
//   V_g(i) = -1/2 ln|det S_g| - 1/2 (x_i - m_g)' S_g^-1 (x_i - m_g) + ln(n_g / n)
//
// (n the number of objects with a class), and the object goes to the class
// of the largest score, the lowest class number winning a tie. The window
// keeps the means, the covariance and the scores as 15-digit texts and the
// inverse in 6 digits; those round trips are made here.

#include "classification/core/numerics/Gauges.h"

#include <Eigen/Core>

#include <vector>

namespace tabulo::classification {

enum class DiscriminantError {
    None,
    OneObjectInClass, // a class number 1..G with fewer than two members
    SingularClass,    // a class covariance the inversion finds singular
};

struct DiscriminantResult {
    DiscriminantError error = DiscriminantError::None;
    int failedClass = 0; // the class of the error (1-based)
    int classes = 0;     // G, the largest class number
    int classified = 0;  // n, the objects with a class
    // The objects to classify (0-based), in object order.
    std::vector<int> toClassify;
    // scores(g - 1, k): V_g of object toClassify[k].
    Eigen::MatrixXd scores;
    // Per object to classify: its class (1..G), 0 when there is no class.
    std::vector<int> assigned;
    // Per class: det S_g (index g - 1).
    std::vector<double> determinants;
};

// `x`: N objects x q metric columns. `classes`: per object its class number
// (>= 1) or 0 for an object to classify. `inverseRoundTrip`: what each
// element of an inverse keeps (null: the double). Gauge 4 follows the
// classes. Classes are worked through in order 1..G; the first that fails
// ends the run.
DiscriminantResult discriminate(const Eigen::Ref<const Eigen::MatrixXd>& x, const std::vector<int>& classes,
                                double (*inverseRoundTrip)(double), const GaugeFeed& gauges = {});

} // namespace tabulo::classification
