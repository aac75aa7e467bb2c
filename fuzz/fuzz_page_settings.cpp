// The page settings file "IntPresent.prt". Properties: settings read and
// written read back as written (text blocks and their rich texts included),
// with the format and the number of blocks of the file.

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
    // Characters beyond Windows-1250 are written as "?": the settings as
    // written are the ones that must come back.
    const QString out = scratchFolder() + QStringLiteral("out.prt");
    FUZZ_CHECK(writePageSettings(out, read.settings).isEmpty());
    const PageSettingsRead once = readPageSettings(out);
    FUZZ_CHECK(once.ok());
    FUZZ_CHECK(writePageSettings(out, once.settings).isEmpty());
    const PageSettingsRead twice = readPageSettings(out);
    FUZZ_CHECK(twice.ok());
    FUZZ_CHECK(twice.settings.fields == once.settings.fields);
    FUZZ_CHECK(twice.settings.format == once.settings.format);
    FUZZ_CHECK(twice.settings.blocks == once.settings.blocks);
    FUZZ_CHECK(once.settings.format == read.settings.format);
    FUZZ_CHECK(once.settings.blocks.rowCount() == read.settings.blocks.rowCount());
    return 0;
}
