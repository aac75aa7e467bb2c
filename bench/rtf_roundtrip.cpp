// rtf_roundtrip IN.rtf OUT.rtf: reads IN.rtf into runs, prints its plain
// text (UTF-8), writes the runs back as OUT.rtf, reads that again and prints
// same=1 when it gives the same runs (else same=0) and, last, runs=. A file
// the reader refuses: its message, exit code 1.

#include "shared/core/RtfText.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: rtf_roundtrip IN.rtf OUT.rtf\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::printf("Cannot open file: %s\n", qPrintable(args[1]));
        return 1;
    }
    // RTF is 7-bit text; any 8-bit byte is taken as itself.
    const RtfReadResult first = readRtf(QString::fromLatin1(in.readAll()));
    if (!first.ok()) {
        std::printf("%s\n", qPrintable(first.error));
        return 1;
    }
    std::printf("%s\n", first.text.plainText().toUtf8().constData());
    const QString written = writeRtf(first.text);
    QString error;
    if (!writeFileAtomically(args[2], written.toLatin1(), &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    const RtfReadResult second = readRtf(written);
    std::printf("same=%d\nruns=%zu\n", second.ok() && second.text == first.text ? 1 : 0,
                first.text.runs.size());
    return 0;
}
