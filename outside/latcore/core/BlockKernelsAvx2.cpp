// The block products for processors with AVX2 and FMA (compiled for them;
// taken only when the processor has them).
#define Eigen LatcoreEigenAvx2
#define LATCORE_KERNEL_NAMESPACE avx2
#include "outside/latcore/core/BlockKernels.inc"
