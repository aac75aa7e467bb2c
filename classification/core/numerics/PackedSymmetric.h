#pragma once
// A symmetric N x N matrix (the dissimilarities of N objects) held as one
// triangle: the upper triangle with the diagonal, column by column, so
// column j keeps rows 0..j next to each other and the matrix takes
// N (N + 1) / 2 values instead of N^2. Indices are 0-based here.

#include <cstddef>

namespace tabulo::classification {

// Where column j of the triangle starts, and how many values N objects take.
constexpr std::size_t packedColumn(int j) {
    return std::size_t(j) * std::size_t(j + 1) / 2;
}
constexpr std::size_t packedCells(int n) {
    return packedColumn(n);
}
// The cell (i, j) with i <= j.
constexpr std::size_t packedIndex(int i, int j) {
    return packedColumn(j) + std::size_t(i);
}
// The cell (i, j) in either order.
constexpr std::size_t symmetricIndex(int i, int j) {
    return i <= j ? packedIndex(i, j) : packedIndex(j, i);
}

// A view of such a triangle (not owning it); `Value` is double or const
// double.
template <typename Value> class BasicPackedView {
public:
    BasicPackedView() = default;
    BasicPackedView(Value* data, int n) : m_data(data), m_n(n) {}
    // A view of values that may be changed is also one of values that may not.
    template <typename Other>
    BasicPackedView(const BasicPackedView<Other>& other) : m_data(other.data()), m_n(other.size()) {}

    int size() const { return m_n; }
    Value* data() const { return m_data; }
    Value& operator()(int i, int j) const { return m_data[symmetricIndex(i, j)]; }
    // Rows 0..j of column j.
    Value* column(int j) const { return m_data + packedColumn(j); }

private:
    Value* m_data = nullptr;
    int m_n = 0;
};

using DissimilarityView = BasicPackedView<const double>;
using MutableDissimilarityView = BasicPackedView<double>;

} // namespace tabulo::classification
