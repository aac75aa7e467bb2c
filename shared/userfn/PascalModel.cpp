/*
 * Keeps a model's arrays in blocks with a Pascal header in front and passes their element
 * addresses to the compiled procedure. setData copies the inputs and must come before call, which
 * refreshes only the parameters and then reads the result array back through the variable the
 * procedure may have changed.
 */
#include "shared/userfn/PascalModel.h"

#include <algorithm>
#include <cstring>

namespace tabulo::userfn {

namespace {
// Far above any count the library can reach by taking references.
constexpr std::intptr_t kPinnedReferenceCount = std::intptr_t(1) << 60;
} // namespace

// Two header words come first, then the elements rounded up to whole words: three Int32 values
// take 2 + (12 + 7) / 8 = 4 words. Length 0 still gets a header, with high index -1.
template <typename T> void PascalArray<T>::resize(std::size_t length) {
    static_assert(sizeof(T) <= sizeof(std::intptr_t) && alignof(T) <= alignof(std::intptr_t));
    const std::size_t words = 2 + (length * sizeof(T) + sizeof(std::intptr_t) - 1) / sizeof(std::intptr_t);
    m_storage = std::make_unique<std::intptr_t[]>(words); // zero-filled
    m_storage[0] = kPinnedReferenceCount;
    m_storage[1] = static_cast<std::intptr_t>(length) - 1;
    m_length = length;
}

// The body of resize is visible only here, so another element type needs its own line to link.
template class PascalArray<double>;
template class PascalArray<std::int32_t>;
template class PascalArray<double*>;

std::size_t pascalArrayLength(const void* element0) {
    if (!element0) return 0;
    const std::intptr_t high = static_cast<const std::intptr_t*>(element0)[-1];
    return high < 0 ? 0 : static_cast<std::size_t>(high) + 1;
}

void PascalModel::setData(std::int32_t rad, const double* y, std::size_t yLength, const std::int32_t* xIndex,
                          std::size_t xIndexLength, const std::vector<std::vector<double>>& xRows,
                          std::size_t fLength) {
    m_rad = rad;
    m_y.resize(yLength);
    if (yLength) std::memcpy(m_y.data(), y, yLength * sizeof(double));
    m_xIndex.resize(xIndexLength);
    if (xIndexLength) std::memcpy(m_xIndex.data(), xIndex, xIndexLength * sizeof(std::int32_t));
    m_xRows.clear();
    m_xRows.reserve(xRows.size());
    m_x.resize(xRows.size());
    for (std::size_t g = 0; g < xRows.size(); ++g) {
        m_xRows.emplace_back(xRows[g].size());
        if (!xRows[g].empty())
            std::memcpy(m_xRows[g].data(), xRows[g].data(), xRows[g].size() * sizeof(double));
        // X holds bare addresses into the row blocks, so a row resized later would leave its entry
        // dangling.
        m_x[g] = m_xRows[g].data();
    }
    m_f.resize(fLength);
    m_fVariable = m_f.data();
}

PascalModel::Result PascalModel::call(SFunkceProc proc, const double* p, std::size_t pLength, double sIn,
                                      bool nkIn) {
    if (m_p.size() != pLength) m_p.resize(pLength);
    if (pLength) std::memcpy(m_p.data(), p, pLength * sizeof(double));
    double s = sIn;
    std::uint8_t nk = nkIn ? 1 : 0;
    proc(m_rad, m_y.data(), m_x.data(), m_xIndex.data(), m_p.data(), &s, &nk, &m_fVariable);
    Result r;
    r.s = s;
    r.nk = nk != 0;
    // An array put in place by the procedure stays in m_fVariable and is passed in again next
    // time, until setData resets it. Its length comes from its own header, as it may differ from
    // m_f.
    r.f = m_fVariable;
    r.fCount = pascalArrayLength(m_fVariable);
    return r;
}

} // namespace tabulo::userfn
