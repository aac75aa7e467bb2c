// The page settings file "IntPresent.prt". Properties: settings read and
// written read back as they were read, with their format, fields and text
// blocks (their rich texts included).

#include "fuzz/FuzzSupport.h"
#include "presentation/core/PageSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    using namespace tabulo::presentation;
    const PageSettingsRead read = readPageSettings(writeScratch(QStringLiteral("in.prt"), data, size));
    if (!read.ok()) {
        FUZZ_CHECK(!read.error.isEmpty());
        return 0;
    }
    const QString out = scratchFolder() + QStringLiteral("out.prt");
    FUZZ_CHECK(writePageSettings(out, read.settings).isEmpty());
    const PageSettingsRead once = readPageSettings(out);
    FUZZ_CHECK(once.ok());
    FUZZ_CHECK(once.settings.format == read.settings.format);
    FUZZ_CHECK(once.settings.fields == read.settings.fields);
    FUZZ_CHECK(once.settings.blocks == read.settings.blocks);
    return 0;
}
