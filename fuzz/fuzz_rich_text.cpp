// The rich-text subset of the text objects, read from the input taken both
// as Latin-1 and as UTF-8. Properties: the runs read are not empty and
// adjacent runs differ in format; runs as the writer writes them read back as
// the same runs; plain text escaped into a template reads back as that text.

#include "fuzz/FuzzSupport.h"
#include "shared/core/RtfText.h"

namespace {

using namespace tabulo;

void checkRuns(const RtfText& t) {
    for (std::size_t i = 0; i < t.runs.size(); ++i) {
        FUZZ_CHECK(!t.runs[i].text.isEmpty());
        if (i > 0) FUZZ_CHECK(!t.runs[i].sameFormat(t.runs[i - 1]));
    }
}

void readAndWrite(const QString& source) {
    const RtfReadResult read = readRtf(source);
    if (!read.ok()) return;
    checkRuns(read.text);
    // The writer drops control characters and writes a tab as \tab, which
    // reads as a blank: the runs as written are the ones that must come back.
    const RtfReadResult once = readRtf(writeRtf(read.text));
    FUZZ_CHECK(once.ok());
    checkRuns(once.text);
    const RtfReadResult twice = readRtf(writeRtf(once.text));
    FUZZ_CHECK(twice.ok());
    FUZZ_CHECK(twice.text == once.text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAndWrite(QString::fromLatin1(bytes));
    readAndWrite(QString::fromUtf8(bytes));

    // Plain text put into the writer's template by escaping.
    QString plain = QString::fromUtf8(bytes);
    plain.remove(QLatin1Char('\r'));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}"
                                       "\\pard\\plain\\f0 ") +
                        escapeRtf(plain) + QStringLiteral("\\par }");
    const RtfReadResult escaped = readRtf(rtf);
    if (rtf.size() > kRtfMaxInput) return 0;
    FUZZ_CHECK(escaped.ok());
    // A tab reads back as a blank; other control characters but the line
    // break are dropped.
    QString expected;
    for (QChar c : plain) {
        if (c == QLatin1Char('\t'))
            expected += QLatin1Char(' ');
        else if (c == QLatin1Char('\n') || c.unicode() >= 0x20)
            expected += c;
    }
    FUZZ_CHECK(escaped.text.plainText() == expected);
    return 0;
}
