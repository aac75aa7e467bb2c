#pragma once
// Storage for a large matrix of doubles (N x N for thousands of objects),
// left uninitialised for the caller to fill, in large pages where the system
// grants them: the first writes then take a few dozen page faults instead of
// tens of thousands.

#include <cstddef>
#include <memory>

namespace tabulo::classification {

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Empty (data() null) when the memory cannot be had.
    explicit LargeBuffer(std::size_t doubles) noexcept;

    double* data() const { return m_data.get(); }
    explicit operator bool() const { return m_data != nullptr; }

private:
    struct Release {
        void operator()(double* p) const noexcept;
    };
    std::unique_ptr<double[], Release> m_data;
};

} // namespace tabulo::classification
