#include "latent/patternix/core/numerics/TopResiduals.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tabulo::patternix {

std::vector<int> exchangeOrder(const std::vector<double>& residuals) {
    const size_t p = residuals.size();
    std::vector<int> cell(p);
    for (size_t i = 0; i < p; ++i)
        cell[i] = static_cast<int>(i);
    std::vector<double> a = residuals;
    for (size_t i = 0; i < p; ++i)
        for (size_t j = 0; j < p; ++j)
            if (!std::isnan(a[i]) && !std::isnan(a[j]) && std::abs(a[i]) > std::abs(a[j])) {
                std::swap(a[i], a[j]);
                std::swap(cell[i], cell[j]);
            }
    return cell;
}

// The loop's first outer pass carries the cell in place 0 along and leaves
// the smallest behind in every place where it meets a smaller one. After it,
// pass i only inserts the cell of place i into the places before it, which
// are in decreasing order: at the first smaller one it takes the place and
// carries that one on, which again moves only into a smaller one (an equal
// one is passed over). Cells smaller than the count-th largest never reach
// the first places, and cells at least as large never meet them there, so
// the insertions of the large cells alone decide the first places.
std::vector<int> topResiduals(const std::vector<double>& residuals, int count) {
    std::vector<int> present;
    std::vector<double> size; // |r| by place among the present cells
    for (size_t i = 0; i < residuals.size(); ++i)
        if (!std::isnan(residuals[i])) {
            present.push_back(static_cast<int>(i));
            size.push_back(std::abs(residuals[i]));
        }
    const size_t p = present.size();
    if (p == 0 || count <= 0) return {};

    // The first outer pass.
    for (size_t j = 1; j < p; ++j)
        if (size[0] > size[j]) {
            std::swap(size[0], size[j]);
            std::swap(present[0], present[j]);
        }

    // The count-th largest size.
    const size_t keep = std::min(p, static_cast<size_t>(count));
    std::vector<double> sorted = size;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(keep - 1), sorted.end(),
                     std::greater<double>());
    const double bound = sorted[keep - 1];

    // The insertions of the cells at least as large, in place order; the
    // cell in place 0 is the smallest and heads the prefix.
    std::vector<int> prefixCell;
    std::vector<double> prefixSize;
    auto insert = [&](double s, int c) {
        for (size_t j = 0; j < prefixSize.size(); ++j)
            if (s > prefixSize[j]) {
                std::swap(s, prefixSize[j]);
                std::swap(c, prefixCell[j]);
            }
        prefixSize.push_back(s);
        prefixCell.push_back(c);
    };
    for (size_t i = 0; i < p; ++i)
        if (size[i] >= bound) insert(size[i], present[i]);
    prefixCell.resize(std::min(prefixCell.size(), keep));
    return prefixCell;
}

} // namespace tabulo::patternix
