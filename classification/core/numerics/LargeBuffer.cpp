/*
 * Backs large matrices with memory in whole 2 MB pages, asks the kernel for huge pages and frees
 * it with the buffer.
 */
#include "classification/core/numerics/LargeBuffer.h"

#include <cstdlib>
#include <sys/mman.h>

namespace tabulo::classification {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

LargeBuffer::LargeBuffer(std::size_t doubles) noexcept {
    if (doubles == 0) return;
    // A count whose byte size, once rounded up, would overflow leaves the buffer empty.
    if (doubles > (std::size_t(-1) - kLargePage) / sizeof(double)) return;
    const std::size_t bytes = doubles * sizeof(double);
    // aligned_alloc wants a multiple of the alignment: 3,000,000 bytes become 4,194,304.
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = std::aligned_alloc(kLargePage, rounded);
    if (!p) return;
    madvise(p, rounded, MADV_HUGEPAGE);
    m_data.reset(static_cast<double*>(p));
}

void LargeBuffer::Release::operator()(double* p) const noexcept {
    std::free(p);
}

} // namespace tabulo::classification
