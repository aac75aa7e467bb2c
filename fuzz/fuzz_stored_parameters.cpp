// The optimiser's parameter file "ZalPar.par", read for the parameter count
// that the first input byte gives. Properties: a file read gives exactly that
// many parameters, and written and read again gives the parameters that were
// read, as far as the file's 15 significant digits carry them.

#include "fuzz/FuzzSupport.h"
#include "nonlinear/optimiser/core/StoredParameters.h"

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
    for (int i = 0; i < n; ++i)
        FUZZ_CHECK(storedParameterText((*back)[i]) == storedParameterText((*p)[i]));
    return 0;
}
