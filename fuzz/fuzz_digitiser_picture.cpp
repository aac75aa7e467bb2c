// The digitiser's picture: any picture file read at the view's side.
// Properties: a picture that is read becomes a white square of the side with
// the picture in its top-left corner; one that is not read says why.

#include "digitizer/gui/PlotPicture.h"
#include "fuzz/FuzzSupport.h"

#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    // Pictures larger than this are refused by the reader; a fuzzer's input
    // may declare any size.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    // The extension only hints at the format; the content decides.
    static const char* const kNames[] = {"in.bmp", "in.jpg", "in.gif", "in.png"};
    const QString path = writeScratch(QString::fromLatin1(kNames[size % 4]), data, size);
    constexpr int kSide = 96;
    const digitizer::PictureRead read = digitizer::readPlotPicture(path, kSide);
    if (read.square.isNull()) {
        FUZZ_CHECK(!read.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(read.error.isEmpty());
    FUZZ_CHECK(read.square.size() == QSize(kSide, kSide));
    FUZZ_CHECK(read.square.format() == QImage::Format_RGB32);
    return 0;
}
