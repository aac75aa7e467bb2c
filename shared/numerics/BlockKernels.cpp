// The block products for every processor.
#define Eigen TabuloEigenBase
#define BLOCK_KERNELS_NAMESPACE block_kernels_base
#include "shared/numerics/BlockKernels.inc"
