#include "classification/core/DissimilarityStore.h"

namespace tabulo::classification {

bool DissimilarityStore::allocate(int objects) noexcept {
    m_values = LargeBuffer();
    m_objects = 0;
    if (objects <= 0) return objects == 0;
    // Left uninitialised: the caller writes every cell, and zeroing millions
    // of doubles first would cost as much as a measure.
    m_values = LargeBuffer(packedCells(objects));
    if (!m_values) return false;
    m_objects = objects;
    return true;
}

void DissimilarityStore::unset(int objects) {
    m_values = LargeBuffer();
    m_objects = std::max(objects, 0);
}

} // namespace tabulo::classification
