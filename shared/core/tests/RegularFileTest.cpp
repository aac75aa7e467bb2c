// Files named by a user or by another file: only regular files are read, and
// never more than a reader's limit.
#include "shared/core/RegularFile.h"
#include "shared/core/FileText.h"
#include "shared/core/MatrixFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace tabulo {
namespace {

using testing::TempRoot;

TEST(RegularFile, OnlyRegularFilesAreReadAndNeverBeyondTheLimit) {
    TempRoot root;
    const QString text = root.writeBytes("a.txt", "one\r\ntwo\r\n");
    const QString folder = root.mkdir("folder");
    // Opening a FIFO for reading waits for a writer unless the reader takes
    // care; nothing ever writes to this one.
    const QString fifo = root.path("fifo.sim");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        qint64 limit;
        QString error; // "" when the read succeeds
    };
    const Case cases[] = {
        {text, 100, ""},
        {text, 10, ""}, // exactly the limit
        {text, 9, "File is too large: " + text},
        {root.path("missing.txt"), 100, "File not found: " + root.path("missing.txt")},
        {root.path("missing/a.txt"), 100, "File not found: " + root.path("missing/a.txt")},
        {folder, 100, folder + " is not a regular file"},
        {fifo, 100, fifo + " is not a regular file"},
        // A device that never ends.
        {"/dev/zero", qint64(2) << 30, "/dev/zero is not a regular file"},
    };
    for (const Case& c : cases) {
        const FileBytes read = readRegularFile(c.path, c.limit);
        EXPECT_EQ(read.ok, c.error.isEmpty()) << c.path.toStdString();
        EXPECT_EQ(read.error, c.error);
        if (read.ok) {
            EXPECT_EQ(read.bytes, "one\r\ntwo\r\n");
        }
        // The text readers take the same rule.
        const FileText file = readFileText(c.path, c.limit);
        EXPECT_EQ(file.error, c.error);
    }

    // A file whose size the system does not know (a regular file of /proc)
    // is read to its end, within the limit.
    const FileBytes status = readRegularFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.ok) << status.error.toStdString();
    EXPECT_TRUE(status.bytes.startsWith("Name:"));
    EXPECT_EQ(readRegularFile("/proc/self/status", 8).error, "File is too large: /proc/self/status");
}

// A matrix file dialog (or a file naming its matrix) that points at a FIFO or
// a device gives the message and an empty table, at once.
TEST(RegularFile, MatrixReadersRefuseWhatIsNoRegularFile) {
    TempRoot root;
    const QString fifo = root.path("data.dat");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        testing::ScriptedUiServices ui;
        TextTable table(2, 2), lines;
        table.setCell(1, 1, "earlier");
        EXPECT_TRUE(ReadMatrixFile(path, table, lines).fatal);
        EXPECT_TRUE(table.isEmpty());
        EXPECT_EQ(ui.messageTexts(), QStringList{path + " is not a regular file"});
    }
}

} // namespace
} // namespace tabulo
