// The block products for processors with AVX2 and FMA (compiled for them;
// taken only when the processor has them).
#define Eigen TabuloEigenAvx2
#define BLOCK_KERNELS_NAMESPACE block_kernels_avx2
#include "shared/numerics/BlockKernels.inc"
