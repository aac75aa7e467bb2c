#pragma once
// The dissimilarity matrix of the classification window: N x N doubles,
// allocated when it is made (Calculate, a similarity file), unset before.
// Cell (i, j) is 1-based as in the window's tables.

#include "classification/core/numerics/LargeBuffer.h"

#include <utility>

namespace tabulo::classification {

class DissimilarityStore {
public:
    // Storage for `objects` x `objects` values, to be filled by the caller
    // (the contents are undefined until then); false (and the store unset
    // and empty) when the memory cannot be had.
    bool allocate(int objects) noexcept;
    // Unset, with the object count kept (what the window's table of that size
    // would hold: empty cells).
    void unset(int objects);

    int objects() const { return m_objects; }
    bool isSet() const { return static_cast<bool>(m_values); }

    double at(int i, int j) const { return m_values.data()[index(i, j)]; }
    void set(int i, int j, double value) { m_values.data()[index(i, j)] = value; }
    // Column-major storage, N x N, object 1 first.
    double* data() { return m_values.data(); }
    const double* data() const { return m_values.data(); }

    void swap(DissimilarityStore& other) noexcept {
        std::swap(m_objects, other.m_objects);
        std::swap(m_values, other.m_values);
    }

private:
    size_t index(int i, int j) const { return size_t(j - 1) * size_t(m_objects) + size_t(i - 1); }

    int m_objects = 0;
    LargeBuffer m_values;
};

} // namespace tabulo::classification
