#pragma once
// Gauss-Jordan inversion in place with full pivoting, in the form the
// package's modules use (Numerical Recipes' gaussj without a right-hand side):
//
//   for each of the n steps: search the rows that have not been a pivot row
//   (row by row, within a row column by column) for the element of largest
//   magnitude among the columns that have not been a pivot column; if it is
//   not above the threshold the step changes nothing and the matrix is
//   singular (every later step would find the same element, so the routine
//   stops there and leaves the matrix as the skipped steps would); else the
//   pivot's row is exchanged onto the diagonal, divided by the pivot (the
//   pivot element itself becoming 1 / pivot), and eliminated from every other
//   row; at the end the row exchanges are undone as column exchanges in
//   reverse order.
//
// The modules differ only in the policy below.

#include <Eigen/Core>

namespace tabulo {

enum class PivotTie {
    FirstFound, // a later element replaces the pivot only when strictly larger
    LastFound,  // ... also when equal
};

struct GaussJordanPolicy {
    // Absolute: a step whose largest magnitude is at most this is skipped and
    // the matrix counts as singular (the scale of the matrix does not enter).
    double pivotThreshold = 1e-8;
    PivotTie tie = PivotTie::FirstFound;
    // 1 x 1: the reciprocal without the threshold test (0 gives infinity).
    bool singleElementUnchecked = true;
    // Applied to every element the elimination writes, for methods that keep
    // the matrix as text between operations (for example round15). Null: none.
    double (*roundTrip)(double) = nullptr;
};

struct GaussJordanResult {
    bool singular = false;
    // 1-based step that found no pivot above the threshold; 0 when none.
    int failedStep = 0;
    // The product of the pivots, negated at every row exchange: the signed
    // determinant of the matrix given (when not singular).
    double determinant = 0.0;
};

// Inverts the square matrix `a` in place. When singular, `a` holds what the
// steps before the failed one left; the column exchanges are not undone.
GaussJordanResult invertGaussJordan(Eigen::MatrixXd& a, const GaussJordanPolicy& policy = {});

} // namespace tabulo
