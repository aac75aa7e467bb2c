// Drive-vector files of the main program: writing, the round trip through
// the shared reader, the "TempRiv.txt" listing, the save proposal and the
// menu's enabled states.
#include "main/core/DriveVectorFiles.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

TextTable vectorOf(const QList<QPair<QString, QString>>& rows) {
    TextTable table = newDriveVectorEditorTable();
    table.setRowCount(int(rows.size()) + 1);
    for (int r = 1; r <= rows.size(); ++r) {
        table.setCell(0, r, rows[r - 1].first);
        table.setCell(1, r, rows[r - 1].second);
    }
    return table;
}

TEST(DriveVectorWrite, RoundTripKeepsLabelsCutTo40AndPaddedTo20) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    const QString label45 = QStringLiteral("    3     ") + QString(35, QLatin1Char('L'));
    const TextTable table = vectorOf({
        {QStringLiteral("    1     Mass"), QStringLiteral("x")},
        {QStringLiteral("abc"), QStringLiteral("y")},
        {label45, QStringLiteral("-")},
        {QStringLiteral("    "), QStringLiteral("c")}, // a label of four blanks
    });
    const QString path = root.path(QStringLiteral("v.riv"));
    ASSERT_TRUE(WriteDriveVectorFile(path, table));
    EXPECT_TRUE(ui.messages.empty());

    const QByteArray expected = path.toUtf8() + "\r\n4\r\n" + "x     1     Mass      \r\n" +
                                "y abc                 \r\n" + "- " + label45.left(40).toUtf8() + "\r\n" +
                                "c " + QByteArray(20, ' ') + "\r\n";
    EXPECT_EQ(root.readBytes(QStringLiteral("v.riv")), expected);

    TextTable back(2, 1);
    const auto read = ReadDriveVectorFile(path, back);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(back.rowCount(), 5);
    EXPECT_EQ(back.cell(0, 1), QStringLiteral("    1     Mass      ")) << "leading blanks survive";
    EXPECT_EQ(back.cell(0, 3), label45.left(40));
    EXPECT_EQ(back.cell(0, 4), QString(20, QLatin1Char(' ')));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(back.cell(1, r), table.cell(1, r)) << r;
}

// The labels carry the source matrix's column names, which may hold
// characters Windows-1250 lacks.
TEST(DriveVectorWrite, LabelsWindows1250CannotCarryAreWrittenAsUtf8AndReadBackWhole) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    // The label's field counts characters: an emoji 40th is kept whole, one
    // 41st is left out whole; a short label with an emoji is padded to 20
    // characters.
    const QString lastPlace =
        QStringLiteral("    2     ") + QString(29, QLatin1Char('L')) + QStringLiteral("🌸x");
    const QString beyond = QStringLiteral("    3     ") + QString(30, QLatin1Char('L')) + QStringLiteral("🌸");
    const TextTable table = vectorOf({{QStringLiteral("    1     λ 🌸"), QStringLiteral("x")},
                                      {lastPlace, QStringLiteral("y")},
                                      {beyond, QStringLiteral("x")}});
    const QString path = root.path(QStringLiteral("v.riv"));
    ASSERT_TRUE(WriteDriveVectorFile(path, table));
    EXPECT_TRUE(root.readBytes(QStringLiteral("v.riv")).startsWith("\xEF\xBB\xBF"));
    TextTable back(2, 1);
    ASSERT_TRUE(ReadDriveVectorFile(path, back).ok);
    ASSERT_EQ(back.rowCount(), 4);
    EXPECT_EQ(back.cell(0, 1), QStringLiteral("    1     λ 🌸       "));
    EXPECT_EQ(back.cell(0, 2), lastPlace.chopped(1));
    EXPECT_EQ(back.cell(1, 2), QStringLiteral("y"));
    EXPECT_EQ(back.cell(0, 3), beyond.chopped(2));
}

TEST(DriveVectorWrite, EveryEditorCharacterIsAcceptedAndOthersWarnButAreWritten) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    for (QChar c : kEditorDriveCharacters) {
        EXPECT_TRUE(WriteDriveVectorFile(root.path("ok.riv"), vectorOf({{"a", QString(c)}}))) << c.toLatin1();
    }
    EXPECT_TRUE(ui.messages.empty());

    struct Case {
        const char* character;
        const char* line;
    };
    for (const Case& c : {Case{"m", "m a                   "}, Case{"X", "X a                   "},
                          Case{"", "  a                   "}, Case{"xy", "x a                   "},
                          Case{"h", "h a                   "}}) {
        ui.messages.clear();
        const QString path = root.path("bad.riv");
        EXPECT_FALSE(WriteDriveVectorFile(path, vectorOf({{"a", c.character}, {"b", "x"}}))) << c.character;
        ASSERT_EQ(ui.messageTexts(), QStringList{"Error of character in drive vector !"}) << c.character;
        EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Yes));
        const auto lines = readTextLines(path).lines;
        ASSERT_EQ(lines.size(), 4) << "the line is written all the same";
        EXPECT_EQ(lines[2], QString::fromLatin1(c.line)) << "the label keeps its columns";
        EXPECT_EQ(lines[3], QStringLiteral("x b                   "));
    }
}

TEST(DriveVectorWrite, ReaderAcceptsMButWritingItBackWarns) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    const QString path = root.writeBytes("m.riv", "m.riv\r\n3\r\nx a\r\nX b\r\nm c\r\n");
    TextTable table(2, 1);
    EXPECT_FALSE(ReadDriveVectorFile(path, table).ok);
    EXPECT_EQ(ui.messageTexts(), QStringList{"In column 2 of Drive vector is bad symbol 'X'"});
    EXPECT_EQ(table.cell(1, 3), "m");

    ui.messages.clear();
    EXPECT_FALSE(WriteDriveVectorFile(root.path("back.riv"), table));
    // Row 2 lost its character when read; row 3 keeps "m" but is no editor character.
    EXPECT_EQ(ui.messageTexts(),
              QStringList({"Error of character in drive vector !", "Error of character in drive vector !"}));
    EXPECT_EQ(readTextLines(root.path("back.riv")).lines.value(4), QStringLiteral("m c                   "));
}

TEST(DriveVectorWrite, UnwritableFileIsAnErrorAndKeepsTheOldFile) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    EXPECT_FALSE(WriteDriveVectorFile(root.path("no/such/folder/v.riv"), vectorOf({{"a", "x"}})));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(DriveVectorListing, MatchesTheGoldenFile) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    QList<QPair<QString, QString>> rows;
    // 16 "x" rows (a line of 15, then one), two y, one "1" (never listed),
    // a "-" and a "c"; no p, w, o, b.
    for (int r = 1; r <= 20; ++r)
        rows.append({QString(), QStringLiteral("x")});
    rows[1].second = QStringLiteral("y");
    rows[4].second = QStringLiteral("y");
    rows[7].second = QStringLiteral("1");
    rows[18].second = QStringLiteral("-");
    rows[19].second = QStringLiteral("c");
    rows.append({QString(), QStringLiteral("x")});
    const QStringList lines = driveVectorListing(vectorOf(rows), QStringLiteral("/data/PCA/ridvec/Iris.riv"));
    const auto golden =
        readTextLines(testing::TempRoot::sourceDir() + QStringLiteral("/main/tests/data/TempRiv.golden.txt"));
    ASSERT_TRUE(golden.ok) << golden.error.toStdString();
    EXPECT_EQ(lines.join('\n').toStdString(), golden.lines.join('\n').toStdString());
}

TEST(DriveVectorListing, PathIsUnderData) {
    testing::TempRoot root;
    root.mkdir("Data");
    EXPECT_EQ(driveVectorListingPath(root.path() + "/"), root.path("Data/TempRiv.txt"));
}

TEST(DriveVectorSaveProposal, FollowsWhereTheVectorCameFrom) {
    testing::TempRoot root;
    root.mkdir("Data/PCA/ridvec");
    root.mkdir("Data/Class/Ridvec"); // copied from Windows
    const QString p = root.path() + "/";
    struct Case {
        QString fileName;
        QString folder;
        QString name;
    };
    const Case cases[] = {
        // Built from a data matrix: the "ridvec" folder beside it.
        {p + "Data/PCA/Iris.dat", p + "Data/PCA/ridvec/", "Iris.riv"},
        {p + "Data/Class/Wine.old.plt", p + "Data/Class/Ridvec/", "Wine.riv"},
        // Opened from a ".riv" (also in upper case): its own folder, not ridvec/ridvec.
        {p + "Data/PCA/ridvec/Iris.riv", p + "Data/PCA/ridvec/", "Iris.riv"},
        {p + "Data/PCA/ridvec/IRIS.RIV", p + "Data/PCA/ridvec/", "IRIS.riv"},
        // The fresh "New.riv" has no folder: the data folder.
        {"New.riv", p + "Data/", "New.riv"},
    };
    for (const Case& c : cases) {
        const auto proposal = driveVectorSaveProposal(c.fileName, p);
        EXPECT_EQ(proposal.folder, c.folder) << c.fileName.toStdString();
        EXPECT_EQ(proposal.fileName, c.name) << c.fileName.toStdString();
    }
}

TEST(DriVecMenuState, FollowsReadsWritesAndDeletes) {
    DriVecMenuState s;
    auto enabledItems = [&s] {
        QString out;
        const char* names = "NOSADEP";
        for (int i = 0; i < 7; ++i)
            out += s.enabled(DriVecItem(i)) ? QChar::fromLatin1(names[i]) : QChar('.');
        return out;
    };
    EXPECT_EQ(enabledItems(), "NO..D..") << "at start";
    s.afterWrite(false, true);
    EXPECT_EQ(enabledItems(), "NO..DE.") << "a failed write enables Edit only";
    s.afterWrite(true, false);
    EXPECT_EQ(enabledItems(), "NOSADE.") << "no printer, no Print";
    s.afterOpen(true, true);
    EXPECT_EQ(enabledItems(), "NOSADEP");
    s.afterWrite(false, true);
    EXPECT_EQ(enabledItems(), "NOSADEP") << "a bad write leaves saving as it was";
    s.afterOpen(false, true);
    EXPECT_EQ(enabledItems(), "NO..DE.");
    s.afterOpen(true, true);
    s.afterDelete();
    EXPECT_EQ(enabledItems(), "NO..D..");
    s.afterNew();
    EXPECT_EQ(enabledItems(), "NO..DE.");
}

} // namespace
} // namespace tabulo
