#pragma once
// Buffers of many megabytes that are filled at once (a file read whole, the
// cells of a large table). Where the system allows it they are backed by
// 2 MB pages: the first touch of such a buffer then costs a few page faults
// instead of one per 4 KB, which on some machines takes longer than the
// reading itself.

#include <cstddef>
#include <memory>

namespace tabulo {

// Makes every allocation of a large buffer a mapping of its own, given back
// to the system as soon as it is freed. By default the C library raises its
// threshold for that as large buffers are freed (up to 32 MB), and the heap
// then keeps what a finished run or a closed window freed as part of the
// program's memory. The program calls it once at its start.
void returnLargeBuffersWhenFreed();

// Asks for large pages in the part of [data, data + bytes) that whole large
// pages cover; does nothing for small buffers or where the system has none.
void adviseLargePages(void* data, std::size_t bytes);

// std::allocator that advises large pages for every allocation.
template <typename T> struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <typename U> LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        T* p = std::allocator<T>().allocate(n);
        adviseLargePages(p, n * sizeof(T));
        return p;
    }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    template <typename U> bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }
};

} // namespace tabulo
