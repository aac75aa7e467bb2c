// The scanners of a user's function text (a ".fun" file, "RegFce.txt"): the
// parameter references "P[...]" with and without comments, the count the
// optimiser takes, the check of the regression-function editor, and the check
// that the text does not end the library. Properties: references lie on the
// lines scanned and their index holds no "]"; a count is within its limit;
// a check that fails says why.

#include "fuzz/FuzzSupport.h"
#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "nonlinear/optimiser/core/ParameterCount.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/ParameterReferences.h"
#include "shared/userfn/UserTextCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::nonlinear;
    const TextReadResult file = readTextLines(fuzz::writeScratch(QStringLiteral("in.fun"), data, size));
    FUZZ_CHECK(file.ok);
    const QStringList& lines = file.lines;

    for (const userfn::CommentRule rule : {userfn::CommentRule::Skip, userfn::CommentRule::Scan}) {
        for (const userfn::ParameterReference& ref : userfn::parameterReferences(lines, 1, rule)) {
            FUZZ_CHECK(ref.line >= 1 && ref.line < lines.size());
            FUZZ_CHECK(!ref.index.contains(QLatin1Char(']')));
            FUZZ_CHECK(ref.index == ref.index.toUpper());
        }
    }
    for (const ParameterScan scan : {ParameterScan::CommentAware, ParameterScan::EveryReference}) {
        const ParameterCount count = CountFunctionParameters(lines, scan);
        FUZZ_CHECK(count.count >= 0 && count.count <= kMaxParameterIndex);
    }
    const ParameterCheck check = CheckParameters(lines);
    FUZZ_CHECK(check.ok || !check.messages.isEmpty());
    userfn::endsLibraryEarly(lines);
    return 0;
}
