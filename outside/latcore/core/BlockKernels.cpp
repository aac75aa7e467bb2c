// The block products for every processor.
#define Eigen LatcoreEigenBase
#define LATCORE_KERNEL_NAMESPACE base
#include "outside/latcore/core/BlockKernels.inc"
