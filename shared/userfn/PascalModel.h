#pragma once
// Calling a compiled model procedure SFunkce as Free Pascal 3.2 lays out its
// arguments on x86-64 (plain C++, used by the helper and by benchmarks that
// call a model in-process):
//   - stdcall is no directive on x86-64: the platform's C convention applies;
//   - a dynamic array is passed as the address of its element 0, preceded by
//     two pointer-size integers, the reference count and the high index; every
//     block here carries a huge count, so the library never frees it;
//   - Integer is 32 bits, Boolean one byte;
//   - `var f` is the address of the caller's array variable: the library may
//     replace the array (SetLength), so f is read again after each call;
//   - X is an array of such arrays.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tabulo::userfn {

using SFunkceProc = void (*)(std::int32_t rad, double* y, double** x, std::int32_t* xIndex, double* p,
                             double* s, std::uint8_t* nk, double** f);
using ZavislePromXFunc = double (*)(double);
using ZavislePromFunc = double (*)(double, double);

// One dynamic-array block owned by the caller.
template <typename T> class PascalArray {
public:
    PascalArray() = default;
    explicit PascalArray(std::size_t length) { resize(length); }

    // Zero-filled array of `length` elements.
    void resize(std::size_t length);
    std::size_t size() const { return m_length; }
    // The array value that the library receives (null for an empty array,
    // as Pascal passes it).
    T* data() { return m_length ? reinterpret_cast<T*>(m_storage.get() + 2) : nullptr; }
    const T* data() const { return m_length ? reinterpret_cast<const T*>(m_storage.get() + 2) : nullptr; }
    T& operator[](std::size_t i) { return data()[i]; }

private:
    std::unique_ptr<std::intptr_t[]> m_storage;
    std::size_t m_length = 0;
};

// The element count of a dynamic array value (0 for nil).
std::size_t pascalArrayLength(const void* element0);

// The arrays of one model: Y, X and XIndex are set once, P and f at each call.
class PascalModel {
public:
    // Lengths count every element, index 0 included.
    void setData(std::int32_t rad, const double* y, std::size_t yLength, const std::int32_t* xIndex,
                 std::size_t xIndexLength, const std::vector<std::vector<double>>& xRows,
                 std::size_t fLength);

    struct Result {
        double s = 0;
        bool nk = true;
        const double* f = nullptr; // the model values, valid until the next call
        std::size_t fCount = 0;
    };
    // NK and S on entry as the caller gives them (the rule: NK True).
    Result call(SFunkceProc proc, const double* p, std::size_t pLength, double sIn = 0, bool nkIn = true);

    std::int32_t rad() const { return m_rad; }

private:
    std::int32_t m_rad = 0;
    PascalArray<double> m_y;
    PascalArray<std::int32_t> m_xIndex;
    std::vector<PascalArray<double>> m_xRows;
    PascalArray<double*> m_x;
    PascalArray<double> m_p;
    PascalArray<double> m_f;
    double* m_fVariable = nullptr; // the caller's `var f`
};

} // namespace tabulo::userfn
