#pragma once
// The order of the "Top ten of Residuals" list. The residuals are put in
// order of decreasing absolute value by an exchange loop: for every cell i and,
// inside, every cell j (cells without a residual take no part), the two swap
// when |r_i| > |r_j|. Among equal absolute values the loop's order is its
// own (a stable sort differs), and the list shows it. The loop takes P² steps;
// topResiduals gives the same first cells in about P steps. Plain C++: no Qt.

#include <vector>

namespace tabulo::patternix {

// The cells (indices into `residuals`, NaN where a cell has none) whose
// residual and names the exchange loop leaves in the first `count` places
// held by residuals, first place first.
std::vector<int> topResiduals(const std::vector<double>& residuals, int count);

// The exchange loop itself, over all cells: the cell index that ends in
// each place (cells without a residual keep theirs). For tests and small
// lists.
std::vector<int> exchangeOrder(const std::vector<double>& residuals);

} // namespace tabulo::patternix
