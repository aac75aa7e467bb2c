// Reads of an unchanged matrix file that share one table's cells.
#include "shared/core/FileIdentity.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/tests/MatrixFileLines.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QThread>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;
using testing::crlf;
using testing::oneColumnFile;

class MatrixReadCacheTest : public ::testing::Test {
protected:
    ScriptedUiServices ui;
    TempRoot root;
};

// Waits until the file's times are old enough for its reads to be shared.
void waitUntilSettled(const QString& path) {
    for (int i = 0; i < 100 && !settledFileIdentity(path); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(settledFileIdentity(path));
}

// A file read again while it is unchanged and some table still holds its
// first read gives that table's cells, never a table that was edited since,
// and never the old cells of a file that changed.
TEST_F(MatrixReadCacheTest, AnUnchangedFileReadAgainSharesTheCellsOfItsFirstRead) {
    QStringList file = oneColumnFile("       1.5#", "         2#");
    file[0] = "the title";
    file[1] = "1                  0.0       10.0";
    const QString path = root.writeBytes("m.dat", crlf(file));
    TextTable first, second, ignored;
    // A file just written is read anew each time: a second write within the
    // clock step of its times could keep them.
    ASSERT_TRUE(ReadMatrixFile(path, first, ignored).ok);
    ASSERT_TRUE(ReadMatrixFile(path, second, ignored).ok);
    EXPECT_FALSE(second.sharesCellsWith(first));
    waitUntilSettled(path);
    MatrixFileExtras extras;
    ASSERT_TRUE(ReadMatrixFile(path, first, ignored).ok);
    ASSERT_TRUE(ReadMatrixFile(path, second, ignored, &extras).ok);
    EXPECT_TRUE(second.sharesCellsWith(first));
    EXPECT_EQ(extras.title, "the title") << "the extras of a shared read are those of the file";
    EXPECT_EQ(extras.axisFields, file[1].mid(10));

    second.setCell(1, 1, "edited by the second");
    EXPECT_EQ(first.cell(1, 1), "1.5");
    first.setCell(1, 1, "edited"); // now the only holder of the first read's cells
    TextTable third;
    ASSERT_TRUE(ReadMatrixFile(path, third, ignored).ok);
    EXPECT_EQ(third.cell(1, 1), "1.5") << "a read never gives an edited table";

    // The file changes (same size): the next read reads it.
    file[4] = "       2.5#";
    root.writeBytes("m.dat", crlf(file));
    waitUntilSettled(path);
    TextTable fourth;
    ASSERT_TRUE(ReadMatrixFile(path, fourth, ignored).ok);
    EXPECT_FALSE(fourth.sharesCellsWith(third));
    EXPECT_EQ(fourth.cell(1, 1), "2.5");

    // Once no table holds the cells, they are gone: a read reads the file.
    second = TextTable();
    third = TextTable();
    fourth = TextTable();
    TextTable fifth;
    ASSERT_TRUE(ReadMatrixFile(path, fifth, ignored).ok);
    EXPECT_EQ(fifth.cell(1, 1), "2.5");
}

// Reads with problems, a LINE section or a settings trailer are read anew
// every time, with their messages and their extras.
TEST_F(MatrixReadCacheTest, FilesWithProblemsOrExtrasAreReadAnewEachTime) {
    QStringList bad = oneColumnFile("1.5#", "         2#");
    QStringList plt = oneColumnFile("         1#", "         2#");
    plt << "LINE"
        << "         1#"
        << "         5#";
    QStringList sim = oneColumnFile("         1#", "         2#");
    sim << "/data/ridvec/x.riv"
        << "2";
    for (const auto& [name, file] :
         {std::pair{"bad.dat", bad}, std::pair{"a.plt", plt}, std::pair{"a.sim", sim}}) {
        const QString path = root.writeBytes(name, crlf(file));
        TextTable first, second, lineTable;
        MatrixFileExtras extras;
        const bool ok = ReadMatrixFile(path, first, lineTable, &extras).ok;
        const auto messages = qsizetype(ui.messages.size());
        EXPECT_EQ(ReadMatrixFile(path, second, lineTable, &extras).ok, ok) << name;
        EXPECT_FALSE(second.sharesCellsWith(first)) << name;
        EXPECT_EQ(second, first) << name;
        EXPECT_EQ(qsizetype(ui.messages.size()) - messages, ok ? 0 : messages)
            << name << ": the problems are said again";
        EXPECT_EQ(lineTable.isEmpty(), name != QString("a.plt")) << name;
        EXPECT_EQ(extras.trailer.rowCount(), name == QString("a.sim") ? 2 : 0) << name;
    }
}

} // namespace
} // namespace tabulo
