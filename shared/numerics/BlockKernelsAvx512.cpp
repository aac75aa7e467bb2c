// The block products for processors with AVX-512 (F, DQ and VL) and FMA
// (compiled for them; taken only when the processor has them).
#define Eigen TabuloEigenAvx512
#define BLOCK_KERNELS_NAMESPACE block_kernels_avx512
#include "shared/numerics/BlockKernels.inc"
