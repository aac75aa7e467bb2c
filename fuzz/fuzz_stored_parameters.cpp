// The optimiser's parameter file "ZalPar.par", read for the parameter count
// that the first input byte gives. Properties: a file read gives exactly that
// many parameters, and written and read again gives the same parameters.

#include "fuzz/FuzzSupport.h"
#include "nonlinear/optimiser/core/StoredParameters.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    using namespace tabulo::nonlinear;
    if (size == 0) return 0;
    const int n = data[0] % 40;
    const QString path = writeScratch(kStoredParametersFile, data + 1, size - 1);
    const std::optional<Eigen::VectorXd> p = readStoredParameters(path, n);
    if (!p) return 0;
    FUZZ_CHECK(p->size() == n);
    const QString out = scratchFolder() + QStringLiteral("out.par");
    FUZZ_CHECK(writeStoredParameters(out, *p));
    const std::optional<Eigen::VectorXd> back = readStoredParameters(out, n);
    FUZZ_CHECK(back && back->size() == n);
    // The fixed form keeps 15 significant digits: the second round is exact.
    FUZZ_CHECK(writeStoredParameters(out, *back));
    const std::optional<Eigen::VectorXd> again = readStoredParameters(out, n);
    FUZZ_CHECK(again);
    for (int i = 0; i < n; ++i) {
        const double a = (*again)[i], b = (*back)[i];
        FUZZ_CHECK(a == b || (std::isnan(a) && std::isnan(b)));
    }
    return 0;
}
