// The page settings file "IntPresent.prt". Properties: settings written read
// back with their format and number of blocks, and after two rounds exactly
// as written (text blocks and their rich texts included).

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
    // Characters beyond Windows-1250 are written as "?". The bytes of a file
    // that was not valid UTF-8 may become valid UTF-8 that way, and the
    // decoding rule may then read the written file as UTF-8: the settings
    // settle after two rounds.
    const QString out = scratchFolder() + QStringLiteral("out.prt");
    const auto round = [&](const PageSettings& settings) {
        FUZZ_CHECK(writePageSettings(out, settings).isEmpty());
        const PageSettingsRead back = readPageSettings(out);
        FUZZ_CHECK(back.ok());
        FUZZ_CHECK(back.settings.format == settings.format);
        FUZZ_CHECK(back.settings.blocks.rowCount() == settings.blocks.rowCount());
        return back.settings;
    };
    const PageSettings twice = round(round(read.settings));
    const PageSettings thrice = round(twice);
    FUZZ_CHECK(thrice.fields == twice.fields);
    FUZZ_CHECK(thrice.blocks == twice.blocks);
    return 0;
}
