// The picture description file "IntPresent.prs" as the picture editor opens
// it, with the bitmap objects its table names, and the default-axis file.
// Properties: a read that fails says why and gives no document; a picture
// read and written as the editor writes it reads again as it was read (its
// header as the file carries it, every cell whole), and the second save
// writes the bytes of the first; the default-axis file leaves the header as
// it was when it fails.

#include "fuzz/FuzzSupport.h"
#include "presentation/core/PictureFile.h"
#include "presentation/render/PictureFiles.h"

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;
using namespace tabulo::presentation;

QByteArray savedBytes(const QString& path, const PictureDocument& doc) {
    return encodePictureDescription(editorHeaderLines(path, doc), tablesOf(doc), editorWriteOptions(doc));
}

// Written as the editor writes it, then read.
PictureDocument writtenAndRead(const PictureDocument& doc) {
    const QString path = scratchFolder() + QStringLiteral("out.prs");
    FUZZ_CHECK(writePictureFile(path, doc).isEmpty());
    PictureReadResult back = readPictureDescription(path, doc.header);
    FUZZ_CHECK(back.ok());
    return std::move(back.document);
}

void checkRoundTrip(const PictureDocument& read) {
    const PictureDocument once = writtenAndRead(read);
    const QString path = scratchFolder() + QStringLiteral("out.prs");
    // The header's reals are carried as the text they are written as.
    FUZZ_CHECK(headerLines(once.header, path) == headerLines(read.header, path));
    for (int t = 0; t < kPictureTableCount; ++t)
        FUZZ_CHECK(once.table(PictureTable(t)) == read.table(PictureTable(t)));
    FUZZ_CHECK(savedBytes(path, once) == savedBytes(path, read));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratch(kPictureFileName, data, size);
    // Object files are looked for beside the picture: none is there.
    const LoadedPicture loaded = loadPicture(scratchFolder(), PictureHeader{}, size % 2 == 0, 16);
    if (!loaded.ok()) {
        FUZZ_CHECK(!loaded.error.isEmpty() && loaded.loaded.empty());
    } else {
        FUZZ_CHECK(loaded.loaded.empty());
        // However many objects the picture names, one message says so.
        FUZZ_CHECK(loaded.message.count(QLatin1Char('\n')) <= 1);
        checkRoundTrip(loaded.document);
    }

    PictureHeader header;
    header.xMax = 42;
    const PictureHeader before = header;
    const QString path = writeScratch(kDefaultAxisFileName, data, size);
    if (!readDefaultAxisFile(path, header).isEmpty()) FUZZ_CHECK(header == before);
    // The object counts and the axis limits stay.
    FUZZ_CHECK(header.xMax == 42 && header.bitmapCount == before.bitmapCount);
    return 0;
}
