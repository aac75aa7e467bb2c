// The block kernels of one build, in the namespace that the includer names
// with BLOCK_KERNELS_NAMESPACE (included once per build, so no include guard).
// Plain pointers and leading dimensions: no Eigen type crosses between the
// builds.

namespace tabulo::BLOCK_KERNELS_NAMESPACE {

// Adds X'X (`ofColumns`) or XX' to the lower triangle of c.
void addLowerCrossProduct(const double* x, long rows, long cols, long ldx, bool ofColumns, double* c,
                          long ldc);

// out (+)= A B, or A' B with `transposeA`.
void multiply(const double* a, long aRows, long aCols, long lda, bool transposeA, const double* b, long bCols,
              long ldb, double* out, long ldo, bool accumulate);

} // namespace tabulo::BLOCK_KERNELS_NAMESPACE
