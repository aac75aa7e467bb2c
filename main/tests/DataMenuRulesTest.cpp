// The window-free rules of the "Data  " and "Results  " menus: the clipboard
// table text both ways, the dialog proposals and filter entries, the names
// that cannot be written as they stand, the results copy proposal, and the
// outside programs taken from the settings.

#include "main/core/DataMenuRules.h"
#include "shared/testing/TempRoot.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

TextTable tableOf(const std::vector<QStringList>& rows) {
    TextTable t;
    int cols = 0;
    for (const QStringList& r : rows)
        cols = std::max(cols, int(r.size()));
    t.resize(cols, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t.setCell(c, r, rows[r][c]);
    return t;
}

struct PasteCase {
    const char* name;
    const char* text;
    std::vector<QStringList> expected; // empty: "No data in Clipboard"
};

TEST(DataMenuRules, PasteReadsEveryRowEndAndSizesExactly) {
    const PasteCase cases[] = {
        {"CR LF", "a\tb\r\n1\t2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"CR LF, no final end", "a\tb\r\n1\t2", {{"a", "b"}, {"1", "2"}}},
        {"LF", "a\tb\n1\t2\n", {{"a", "b"}, {"1", "2"}}},
        {"CR", "a\tb\r1\t2\r", {{"a", "b"}, {"1", "2"}}},
        {"CR, no final end", "a\tb\r1\t2", {{"a", "b"}, {"1", "2"}}},
        {"one cell", "7", {{"7"}}},
        {"empty lines at the end", "a\tb\r\n1\t2\r\n\r\n\n", {{"a", "b"}, {"1", "2"}}},
        {"empty line inside", "a\tb\r\n\r\n1\t2", {{"a", "b"}, {""}, {"1", "2"}}},
        {"a wider later row keeps its cells", "a\r\n1\t2\t3\r\n", {{"a"}, {"1", "2", "3"}}},
        {"body commas become points, names keep theirs",
         "x,y\tSmith, J\r\nr,1\t1,25\r\n",
         {{"x,y", "Smith, J"}, {"r,1", "1.25"}}},
        {"only the first comma", "\tv\r\nr\t1,2,3\r\n", {{"", "v"}, {"r", "1.2,3"}}},
        {"empty", "", {}},
        {"blanks only", "     \r\n  \t  \r\n", {}},
        {"line ends only", "\r\n\r\n", {}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipboardTable pasted = parseClipboardTable(QString::fromUtf8(c.text));
        if (c.expected.empty()) {
            EXPECT_FALSE(pasted.ok);
            continue;
        }
        ASSERT_TRUE(pasted.ok);
        EXPECT_EQ(pasted.table, tableOf(c.expected));
    }
}

TEST(DataMenuRules, CopyTextEndsRowsWithCrAndWritesBodyPointsAsCommas) {
    TextTable t = tableOf({{"Vexa", "x.1", "y"}, {"r.1", "1.25", "-3"}, {"r2", "", "1.5.5"}});
    EXPECT_EQ(clipboardTableText(t), QStringLiteral("Vexa\tx.1\ty\rr.1\t1,25\t-3\rr2\t\t1,5.5\r"));
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("1.25")) << "the table keeps its points";
}

TEST(DataMenuRules, CopiedTextPastedBackGivesTheSameMatrix) {
    const TextTable tables[] = {
        tableOf({{"Vexa", "height", "weight, kg"}, {"Smith, J", "1.82", "80.5"}, {"Brown", "", "1E-5"}}),
        tableOf({{"Vexa", "1"}, {"1", ""}}),
        tableOf({{"Vexa", "a", "b", "c"}, {"1", "1", "2", "3"}, {"2", "4", "5", "6"}, {"3", "7", "8", "9"}}),
    };
    for (const TextTable& t : tables) {
        const ClipboardTable back = parseClipboardTable(clipboardTableText(t));
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.table, t);
    }
}

TEST(DataMenuRules, ProposalsAndFilterEntries) {
    const DialogProposal p = proposalFrom(QStringLiteral("/D/a.b/x.dat"));
    EXPECT_EQ(p.folder, QStringLiteral("/D/a.b/"));
    EXPECT_EQ(p.name, QStringLiteral("x.dat"));
    EXPECT_EQ(p.ext, QStringLiteral(".dat"));
    const DialogProposal s = saveAsProposal(QStringLiteral("/D/a.b/x.dat"));
    EXPECT_EQ(s.folder, QStringLiteral("/D/a.b/"));
    EXPECT_EQ(s.name, QStringLiteral("x"));
    EXPECT_EQ(s.ext, QStringLiteral(".dat"));
    const DialogProposal bare = saveAsProposal(QStringLiteral("/D/a.b/x"));
    EXPECT_EQ(bare.name, QStringLiteral("x"));
    EXPECT_EQ(bare.ext, QString());

    EXPECT_EQ(dataFilterIndex(QStringLiteral(".DAT"), 3), 0);
    EXPECT_EQ(dataFilterIndex(QStringLiteral(".plt"), 0), 1);
    EXPECT_EQ(dataFilterIndex(QStringLiteral(".Csv"), 0), 2);
    EXPECT_EQ(dataFilterIndex(QStringLiteral(".SIM"), 0), 3);
    EXPECT_EQ(dataFilterIndex(QStringLiteral(".txt"), 2), 2);
    EXPECT_EQ(dataFilterIndex(QString(), 1), 1);
    ASSERT_EQ(dataFilters().size(), 5);
    EXPECT_EQ(dataFilters().first(), QStringLiteral("Vexa Data (*.dat)"));

    EXPECT_EQ(fileFormFor(QStringLiteral("/D/X.CSV")), MatrixFileForm::Csv);
    EXPECT_EQ(fileFormFor(QStringLiteral("/D/a.csv/x.dat")), MatrixFileForm::Matrix);
    EXPECT_EQ(fileFormFor(QStringLiteral("/D/x.txt")), MatrixFileForm::Matrix);
}

TEST(DataMenuRules, NamesThatNeedAFileName) {
    for (const char* name : {"", "   ", "New", "*.*", "/D/Data/*.dat", "/D/x?.dat", "/D/"})
        EXPECT_TRUE(needsFileName(QString::fromUtf8(name))) << name;
    for (const char* name : {"/D/x.dat", "/D/x", "/D/a b/x.CSV"})
        EXPECT_FALSE(needsFileName(QString::fromUtf8(name))) << name;
}

TEST(DataMenuRules, DataItemStatesFollowThePrinter) {
    const QList<DataItemState> on = dataItemStates(true, false);
    ASSERT_EQ(on.size(), 5);
    for (const DataItemState& s : on)
        EXPECT_EQ(s.enabled, s.id != kPrintItem) << s.id.toStdString();
    for (const DataItemState& s : dataItemStates(true, true))
        EXPECT_TRUE(s.enabled);
    for (const DataItemState& s : dataItemStates(false, true))
        EXPECT_FALSE(s.enabled);
}

TEST(DataMenuRules, ResultsCopyProposalAndCut) {
    EXPECT_EQ(resultsCopyProposal(QStringLiteral("/D/x.dat")), QStringLiteral("/D/x.txt"));
    EXPECT_EQ(resultsCopyProposal(QStringLiteral("/D/x.DAT")), QStringLiteral("/D/x.txt"));
    EXPECT_EQ(resultsCopyProposal(QStringLiteral("/D/a.dat.b/x.plt")),
              QStringLiteral("/D/a.dat.b/x.plt.txt"));
    EXPECT_EQ(resultsCopyProposal(QString()), QStringLiteral(".txt"));
    const QStringList cut =
        cutLinesTo80({QString(100, QLatin1Char('a')), QString(80, QLatin1Char('b')), QString()});
    EXPECT_EQ(cut, QStringList({QString(80, QLatin1Char('a')), QString(80, QLatin1Char('b')), QString()}));
}

TEST(DataMenuRules, OutsideProgramsComeFromTheSettings) {
    testing::TempRoot root;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.mkdir(QStringLiteral("config")));
    EXPECT_EQ(textEditorProgram().program, QStringLiteral("xdg-open"));
    EXPECT_TRUE(textEditorProgram().arguments.isEmpty());
    {
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        settings.setValue(QStringLiteral("Programs/TextEditor"), QStringList{"gedit", "--new-window"});
        settings.setValue(QStringLiteral("Programs/WordProcessor"), QStringLiteral("abiword"));
    }
    EXPECT_EQ(textEditorProgram().program, QStringLiteral("gedit"));
    EXPECT_EQ(textEditorProgram().arguments, QStringList{QStringLiteral("--new-window")});
    EXPECT_EQ(wordProcessorProgram().program, QStringLiteral("abiword"));
    EXPECT_TRUE(wordProcessorProgram().arguments.isEmpty());
}

} // namespace
} // namespace tabulo
