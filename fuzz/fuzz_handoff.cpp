// The matrix hand-off: each input is taken once as a hand-off text on the
// channel (its bytes as Latin-1 characters) and once as the working file
// "Data/@PracSoub". Properties: a damaged hand-off leaves the receiving table
// whole and the working file removed; a matrix that was taken goes out and
// comes back in the same shape, and a second trip changes nothing.

#include "fuzz/FuzzSupport.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"

#include <QDir>
#include <QFile>

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;

const QString& progDir() {
    static const QString dir = [] {
        QDir().mkpath(scratchFolder() + QStringLiteral("Data"));
        return scratchFolder();
    }();
    return dir;
}

TextTable handOver(const QString& name, const TextTable& table, QString& nameBack) {
    FUZZ_CHECK(PutMatrix(progDir(), name, table));
    TextTable back;
    FUZZ_CHECK(GetMatrix(nameBack, progDir(), back));
    return back;
}

void take() {
    TextTable table = earlierTable();
    QString name;
    if (!GetMatrix(name, progDir(), table)) {
        FUZZ_CHECK(table == earlierTable());
        FUZZ_CHECK(!QFile::exists(workingFilePath(progDir())));
        FUZZ_CHECK(!HandoffChannel::instance().hasText());
        return;
    }
    FUZZ_CHECK(!QFile::exists(workingFilePath(progDir())));
    QString once, twice;
    const TextTable first = handOver(name, table, once);
    FUZZ_CHECK(first.colCount() == table.colCount() && first.rowCount() == table.rowCount());
    const TextTable second = handOver(once, first, twice);
    FUZZ_CHECK(second == first);
    FUZZ_CHECK(twice == once);
    ClearHandoff(progDir());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    progDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    countingUi().messages = 0;
    ClearHandoff(progDir());
    HandoffChannel::instance().put(
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    take();
    writeScratch(QStringLiteral("Data/@PracSoub"), data, size);
    take();
    return 0;
}
