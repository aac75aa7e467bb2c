#pragma once
// The dissimilarity matrix of the classification window: N x N symmetric,
// held as one triangle (PackedSymmetric.h), allocated when it is made
// (Calculate, a similarity file), unset before. Cell (i, j) is 1-based as in
// the window's tables; (i, j) and (j, i) are one value.

#include "classification/core/numerics/LargeBuffer.h"
#include "classification/core/numerics/PackedSymmetric.h"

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

    double at(int i, int j) const { return m_values.data()[symmetricIndex(i - 1, j - 1)]; }
    void set(int i, int j, double value) { m_values.data()[symmetricIndex(i - 1, j - 1)] = value; }
    // The triangle, 0-based.
    DissimilarityView view() const { return {m_values.data(), m_objects}; }
    MutableDissimilarityView view() { return {m_values.data(), m_objects}; }

    void swap(DissimilarityStore& other) noexcept {
        std::swap(m_objects, other.m_objects);
        std::swap(m_values, other.m_values);
    }

private:
    int m_objects = 0;
    LargeBuffer m_values;
};

} // namespace tabulo::classification
