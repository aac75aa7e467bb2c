// Text decoding of the package's files. Properties: Windows-1250 decodes and
// encodes every byte back to itself; a matrix file that our writers wrote
// (Windows-1250, names of exactly 20 characters before their "#") reads back
// as written, also when its bytes happen to be valid UTF-8; the same file
// written as UTF-8 reads as UTF-8; line splitting loses no character.

#include "fuzz/FuzzSupport.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/TextFile.h"

namespace {

using namespace tabulo;

// A one-column, one-row matrix file whose column and row names are `name`
// (20 characters, no line ends).
QString fixedWidthFile(const QString& name) {
    return QStringLiteral("t\r\n1\r\n1\r\n") + name + QStringLiteral("\r\n         1#\r\n") + name +
           QStringLiteral("#\r\n");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString cp = decodeCp1250(bytes);
    FUZZ_CHECK(encodeCp1250(cp) == bytes);

    const QString text = decodeFileText(bytes);
    const QStringList lines = splitLines(text);
    qsizetype kept = 0;
    for (const QString& l : lines)
        kept += l.size();
    qsizetype expected = 0;
    for (QChar c : text)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) ++expected;
    FUZZ_CHECK(kept == expected);

    // A name of 20 characters from the input's first 20 bytes as written by
    // the package (Windows-1250); line ends, NULs and "#" (which would stand
    // for a marker) made blanks.
    QByteArray nameBytes = bytes.left(20).leftJustified(20, ' ');
    for (char& c : nameBytes)
        if (c == '\r' || c == '\n' || c == '\0' || c == '#') c = ' ';
    const QString name = decodeCp1250(nameBytes);
    const QByteArray written = encodeCp1250(fixedWidthFile(name));
    FUZZ_CHECK(decodeFileText(written) == fixedWidthFile(name));
    // The same file from a program that writes UTF-8.
    FUZZ_CHECK(decodeFileText(fixedWidthFile(name).toUtf8()) == fixedWidthFile(name));
    return 0;
}
