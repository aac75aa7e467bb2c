#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tabulo::fuzz {

MsgButton CountingUi::message(const QString&, const QString&, MsgButtons buttons, MsgIcon) {
    ++messages;
    // Lowest offered bit wins: buttons 6 (binary 110) answers 2.
    for (unsigned b = 1; b <= Ignore; b <<= 1)
        if (buttons & b) return static_cast<MsgButton>(b);
    return Ok;
}

CountingUi& countingUi() {
    // Never deleted, so the installed pointer stays valid while other statics are destroyed at
    // exit.
    static CountingUi* ui = [] {
        auto* u = new CountingUi;
        installUiServices(u);
        return u;
    }();
    return *ui;
}

const QString& scratchFolder() {
    static const auto dir = std::make_unique<QTemporaryDir>();
    static const QString path = dir->path() + QStringLiteral("/");
    return path;
}

QString writeScratch(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = scratchFolder() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failProperty("scratch file writable", __FILE__, __LINE__);
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    // Leaving the function closes the file, which flushes the bytes before a reader opens the
    // path.
    return path;
}

QByteArray readScratch(const QString& name) {
    QFile f(scratchFolder() + name);
    // A missing file and an empty one look the same here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TextTable earlierTable() {
    TextTable t(3, 3);
    t.setCell(0, 0, kValidDataMarker);
    t.setCell(1, 1, QStringLiteral("earlier"));
    t.setCell(2, 2, QStringLiteral("2.5"));
    return t;
}

void failProperty(const char* property, const char* file, int line) {
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", property, file, line);
    std::fflush(stderr);
    // Skips static destructors, so the scratch folder stays on disk.
    std::abort();
}

} // namespace tabulo::fuzz
