// The "Data  " items in a started main window on a temporary package root,
// driven through the scripted UiServices, with fakes of the data manager
// that go through the real hand-off channel.

#include "main/ui/DataMenu.h"
#include "main/tests/MainFixture.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace tabulo {
namespace {

TextTable sample(int cols = 3, int rows = 3) {
    TextTable t(cols, rows);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c < cols; ++c)
        t.setCell(c, 0, padRightTo(QStringLiteral("col%1").arg(c), 20));
    for (int r = 1; r < rows; ++r) {
        t.setCell(0, r, padRightTo(QStringLiteral("row%1").arg(r), 20));
        for (int c = 1; c < cols; ++c)
            t.setCell(c, r, QString::number(r * 10 + c) + QStringLiteral(".5"));
    }
    return t;
}

const QStringList kDataItems = {QStringLiteral("Save1Click"), QStringLiteral("Saveas1Click"),
                                QStringLiteral("CopytoClipboard1Click"), QStringLiteral("EditaceClick"),
                                QStringLiteral("DatPrintClick")};

class DataMenuTest : public testing::MainFixture {
protected:
    void startMain(bool printer = false) {
        ui.hasPrinter = printer;
        makeCompletePackage();
        storeRoots();
        root.mkdir(QStringLiteral("pkg/Data/F0"));
        main = startedWindow();
        ASSERT_TRUE(main->started());
        DataMenuCalls calls;
        // The data manager: takes the matrix from the channel, edits it,
        // hands it back under the same name.
        calls.editData = [this](const ledgerly::EditDataArgs& args, int&, int&) {
            QString name;
            TextTable table;
            received = GetMatrix(name, args.progDir, table) ? std::optional(table) : std::nullopt;
            receivedName = name;
            if (!received) return false;
            const TextTable before = table;
            if (edit) edit(table);
            PutMatrix(args.progDir, name, table);
            return table != before;
        };
        calls.buildMatrix = [this](const QString&, const QString& progDir) {
            if (built)
                PutMatrix(progDir, builtName, *built);
            else
                ClearHandoff(progDir);
        };
        calls.printReport = [this](const QString&, const QString&, const QString& file) { printed << file; };
        menu = new DataMenu(*main, calls, main.get());
        menu->attach(main->menus());
        main->activate();
    }

    void trigger(const char* id) { main->menus().trigger(QString::fromLatin1(id)); }
    bool enabled(const QString& id) const { return main->menus().isEnabled(id); }
    QStringList enabledDataItems() const {
        QStringList out;
        for (const QString& id : kDataItems)
            if (enabled(id)) out << id;
        return out;
    }
    MainState& state() { return main->state(); }
    QString data(const QString& name) const { return pkg() + QStringLiteral("Data/") + name; }

    QString writeMatrix(const QString& name, const TextTable& t, const QStringList& after = {}) {
        const QString path = data(name);
        EXPECT_TRUE(WriteMatrixFile(path, t, path));
        if (!after.isEmpty()) {
            TextReadResult read = readTextLines(path);
            EXPECT_TRUE(writeTextLines(path, read.lines + after));
        }
        return path;
    }
    QString open(const QString& path) {
        ui.openAnswers = {path};
        trigger("Open1Click");
        return path;
    }
    QStringList lines(const QString& path) { return readTextLines(path).lines; }

    std::unique_ptr<TNVexa> main;
    DataMenu* menu = nullptr;
    std::function<void(TextTable&)> edit;
    std::optional<TextTable> received;
    QString receivedName;
    std::optional<TextTable> built;
    QString builtName;
    QStringList printed;
};

class DataMenuStateTable : public DataMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DataMenuStateTable, DataItemsFollowTheMatrix) {
    const bool printer = GetParam();
    startMain(printer);
    QStringList enabledWhenData = kDataItems;
    if (!printer) enabledWhenData.removeAll(QStringLiteral("DatPrintClick"));

    EXPECT_EQ(enabledDataItems(), QStringList()) << "start";
    for (const char* id : {"New1Click", "Open1Click", "OpenFileEdit1Click", "Delete1Click", "BuildMat1Click",
                           "CopyformClipboard1Click"})
        EXPECT_TRUE(enabled(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(state().dataFileName.isEmpty());

    const QString good = writeMatrix(QStringLiteral("good.dat"), sample());
    open(good);
    EXPECT_EQ(enabledDataItems(), enabledWhenData) << "successful open";

    const QString bad =
        root.writeBytes(QStringLiteral("pkg/Data/bad.dat"), "t\r\n1\r\n1\r\nx\r\n    1.5\r\nr#\r\n");
    open(bad);
    EXPECT_EQ(enabledDataItems(), enabledWhenData) << "a failed read changes nothing";
    EXPECT_EQ(state().dataFileName, good);

    built = sample(2, 4);
    builtName = data(QStringLiteral("built.dat"));
    trigger("BuildMat1Click");
    EXPECT_EQ(enabledDataItems(), enabledWhenData) << "build";
    EXPECT_EQ(state().dataFileName, builtName);

    ui.openAnswers = {good};
    ui.messageAnswers = {Yes};
    trigger("Delete1Click");
    EXPECT_EQ(enabledDataItems(), QStringList()) << "confirmed delete";
    EXPECT_EQ(state().dataFileName, QStringLiteral("*.*"));

    ui.clipboard = QStringLiteral("Vexa\ta\r1\t2\r");
    ui.saveAnswers = {data(QStringLiteral("pasted.dat"))};
    ui.messageAnswers = {No}; // "Save data ?": the built matrix has no file
    trigger("CopyformClipboard1Click");
    EXPECT_EQ(enabledDataItems(), enabledWhenData) << "paste and save";

    ui.saveAnswers = {data(QStringLiteral("saved.sim"))};
    trigger("Saveas1Click");
    EXPECT_EQ(enabledDataItems(), enabledWhenData) << "save as";
}

INSTANTIATE_TEST_SUITE_P(Printer, DataMenuStateTable, ::testing::Bool());

TEST_F(DataMenuTest, OpenProposesTheDataFolderAndHandsTheMatrixOver) {
    startMain();
    const QString path = writeMatrix(QStringLiteral("m.dat"), sample());
    open(path);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    const FileDialogRequest& r = ui.openRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("Open File"));
    EXPECT_EQ(r.folder, data(QString()));
    EXPECT_EQ(r.fileName, QStringLiteral("*.dat"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral(".dat"));
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.filters, dataFilters());
    EXPECT_EQ(state().matrix, sample());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + path);
    EXPECT_TRUE(ui.messages.empty());

    QString name;
    TextTable handed;
    ASSERT_TRUE(GetMatrix(name, pkg(), handed));
    EXPECT_EQ(name, path);
    EXPECT_EQ(handed, sample());

    // The next open proposes the current file, its folder and its type.
    const QString plt = writeMatrix(QStringLiteral("p.PLT"), sample());
    open(plt);
    ui.openAnswers = {};
    trigger("Open1Click");
    EXPECT_EQ(ui.openRequests.back().fileName, QStringLiteral("p.PLT"));
    EXPECT_EQ(ui.openRequests.back().filterIndex, 1);
    EXPECT_EQ(state().dataFileName, plt) << "a cancelled open changes nothing";
}

TEST_F(DataMenuTest, FailedReadLeavesTheLoadedMatrixItsFileAndTheMenu) {
    startMain();
    const QString good = open(writeMatrix(QStringLiteral("good.dat"), sample()));
    // The LINE section whose header lines each count as a block, next to one
    // long block: a table of 13601 x 6801 cells (2.2 GB of text cells).
    QByteArray lineBomb = "t\n0\n0\nLINE\n6800      #\n";
    lineBomb += QByteArray("#\n").repeated(6800) + QByteArray("\n").repeated(13600);
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        QString message; // the start of one of the messages
    };
    const Case cases[] = {
        // Five value lines without their marker: two messages, Ok false.
        {"bad markers", "bad.dat",
         "t\r\n1\r\n5\r\nx\r\n1\r\n2\r\n3\r\n4\r\n5\r\na#\r\nb#\r\nc#\r\nd#\r\ne#\r\n",
         "Column x                       Row 1 1"},
        {"count is no number", "bad.dat", "t\r\nabc\r\n2\r\n", "'abc' is not a valid integer value"},
        {"empty file", "empty.dat", "", "The file "},
        {"LINE section too large", "bomb.plt", lineBomb, "The LINE section of "},
        {"NUL in a value", "nul.dat",
         QByteArray("t\r\n1\r\n1\r\nx\r\n    1\0\0\0\0\0#\r\na                   #\r\n", 48),
         "Column x                       Row 1     1\\x00\\x00\\x00\\x00\\x00"},
        // What R's write.csv(mtcars, "m.csv") writes: no ";" in any line.
        {"commas, as R writes", "m.csv",
         "\"\",\"mpg\",\"cyl\",\"disp\",\"hp\",\"drat\",\"wt\",\"qsec\",\"vs\",\"am\",\"gear\",\"carb\"\n"
         "\"Mazda RX4\",21,6,160,110,3.9,2.62,16.46,0,1,4,4\n"
         "\"Mazda RX4 Wag\",21,6,160,110,3.9,2.875,17.02,0,1,4,4\n"
         "\"Datsun 710\",22.8,4,108,93,3.85,2.32,18.61,1,1,4,1\n",
         "The first line of " + data(QStringLiteral("m.csv")) +
             " separates its cells by \",\": the cells of a \".csv\" file must be separated by \";\"."},
        {"tabs", "t.CSV", "x\ta\tb\r\nr1\t1\t2\r\n", "No line of " + data(QStringLiteral("t.CSV"))},
        {"one column", "one.csv", "x\r\nr1\r\nr2\r\n", "No line of " + data(QStringLiteral("one.csv"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const QString path = root.writeBytes(QStringLiteral("pkg/Data/") + c.file, c.bytes);
        open(path);
        const QStringList said = ui.messageTexts();
        EXPECT_EQ(said.filter(QRegularExpression("^" + QRegularExpression::escape(c.message))).size(), 1)
            << said.join(" | ").toStdString();
        EXPECT_LE(said.size(), 3) << "two problems at most, and what stopped the read";
        EXPECT_EQ(state().dataFileName, good);
        EXPECT_EQ(state().matrix, sample());
        EXPECT_EQ(enabledDataItems(),
                  (QStringList{"Save1Click", "Saveas1Click", "CopytoClipboard1Click", "EditaceClick"}));
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + good);

        // "Save to File" writes the loaded matrix to its own file, never
        // over the file that failed.
        const QByteArray failed = root.readBytes(QStringLiteral("pkg/Data/") + c.file);
        trigger("Save1Click");
        EXPECT_EQ(root.readBytes(QStringLiteral("pkg/Data/") + c.file), failed);
        TextTable saved, lines;
        EXPECT_TRUE(ReadMatrixFile(good, saved, lines).ok);
        EXPECT_EQ(saved, sample());
    }
}

TEST_F(DataMenuTest, SaveWritesTheFormOfTheFilesType) {
    startMain();
    // ".CSV" (upper case) is written in the ";" form again.
    const QString csv =
        root.writeBytes(QStringLiteral("pkg/Data/X.CSV"), "Vexa;a;b\r\nr1;1.5;2\r\nr2;3;4\r\n");
    open(csv);
    ASSERT_TRUE(state().matrix.hasValidData());
    state().matrix.setCell(1, 1, QStringLiteral("9.25"));
    trigger("Save1Click");
    EXPECT_EQ(lines(csv), QStringList({"Vexa;a;b", "r1;9.25;2", "r2;3;4"}));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + csv);

    // A plot file saved again keeps its LINE section; the drive vector is
    // not touched by opening it.
    const QStringList lineSection = {"LINE", "         2#", "1#", "2#"};
    const QString plt = writeMatrix(QStringLiteral("p.plt"), sample(), lineSection);
    const TextTable driveVector = state().driveVector;
    open(plt);
    EXPECT_EQ(state().driveVector, driveVector);
    trigger("Save1Click");
    EXPECT_EQ(lines(plt).mid(lines(plt).size() - 4), lineSection);
    TextTable back, lineTable;
    EXPECT_TRUE(ReadMatrixFile(plt, back, lineTable).ok);
    EXPECT_EQ(back, sample());

    // A similarity matrix saved as ".dat" has no settings trailer.
    const QStringList trailer = {"/x/a.riv",   "1",          "1",          "0", "0",
                                 "   1.00000", "   1.00000", "   1.00000", "2"};
    const QString sim = writeMatrix(QStringLiteral("s.sim"), sample(), trailer);
    open(sim);
    ui.saveAnswers = {data(QStringLiteral("s.dat"))};
    trigger("Saveas1Click");
    EXPECT_EQ(lines(data(QStringLiteral("s.dat"))).size(), lines(sim).size() - trailer.size());
    EXPECT_EQ(lines(data(QStringLiteral("s.dat"))).first(), data(QStringLiteral("s.dat")));
}

// A ".csv" read with a warning holds what the matrix did not take (text in
// its data area, cells longer than 255 characters): "Save to File" asks for
// the file with the save dialog, as "Save to File as ..." does (whose
// dialog asks before replacing a file), and writes nothing when it is
// cancelled. Once the user has chosen a file, "Save to File" writes to it.
TEST_F(DataMenuTest, SaveToFileNeverWritesOverAFileReadWithAWarningUnasked) {
    startMain();
    const struct {
        const char* what;
        const char* file;
        QByteArray bytes;
        QString warning;
    } cases[] = {
        {"text in the data area, as R's write.csv2 writes a factor", "cars.csv",
         "\"\";\"mpg\";\"origin\"\n\"Mazda RX4\";21;\"Japan\"\n\"Datsun 710\";22;\"Japan\"\n",
         "Text in data area,\ris not Vexa format"},
        {"a name longer than a cell keeps", "long.csv", "Vexa;" + QByteArray(300, 'n') + "\r\nr1;1\r\n",
         "1 cells of " + data("long.csv") + " held more than 255 characters; their texts were cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = root.writeBytes(QStringLiteral("pkg/Data/") + c.file, c.bytes);
        ui.messages.clear();
        open(path);
        EXPECT_EQ(ui.messageTexts(), QStringList{c.warning});
        ASSERT_EQ(state().dataFileName, path);

        ui.saveRequests.clear();
        ui.saveAnswers = {QString()};
        trigger("Save1Click");
        ASSERT_EQ(ui.saveRequests.size(), 1u);
        EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("File Save As"));
        EXPECT_EQ(ui.saveRequests[0].folder, data(QString()));
        EXPECT_EQ(ui.saveRequests[0].fileName, QString::fromLatin1(c.file).section('.', 0, 0));
        EXPECT_EQ(ui.saveRequests[0].defaultSuffix, QStringLiteral(".csv"));
        EXPECT_EQ(root.readBytes(QStringLiteral("pkg/Data/") + c.file), c.bytes) << "cancelled: untouched";
        EXPECT_EQ(state().dataFileName, path);

        // The user chose the file (a real dialog asked to replace it).
        ui.saveAnswers = {path};
        trigger("Save1Click");
        EXPECT_NE(root.readBytes(QStringLiteral("pkg/Data/") + c.file), c.bytes);
        state().matrix.setCell(1, 1, QStringLiteral("7"));
        trigger("Save1Click");
        EXPECT_EQ(ui.saveRequests.size(), 2u) << "a file the user chose is saved to unasked";
        EXPECT_TRUE(lines(path).value(1).contains(QStringLiteral(";7")))
            << lines(path).join('|').toStdString();
    }
}

// Names and cells typed longer than the fields of a matrix file are cut
// when it is saved: one warning says which, and to how many characters.
// A ".csv", which cuts nothing, says nothing.
TEST_F(DataMenuTest, SaveSaysWhichNamesAndCellsItCut) {
    startMain();
    open(writeMatrix(QStringLiteral("short.dat"), sample(3, 3)));
    TextTable t = sample(3, 3);
    const QString longColumn = QStringLiteral("Absorbance at 1200 nm (AU)");
    const QString longRow = QString(19, QLatin1Char('r')) + QStringLiteral("🌸 and more");
    t.setCell(1, 0, longColumn);
    t.setCell(0, 2, longRow);
    t.setCell(2, 1, QStringLiteral("abcdefghijkl"));
    t.setCell(1, 2, QStringLiteral("0.123456789012"));
    state().matrix = t;
    const QString dat = data(QStringLiteral("cut.dat"));
    ui.saveAnswers = {dat};
    trigger("Saveas1Click");
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Names and cells longer than their fields were saved shortened in " + dat + ":\n" +
                          "column 1 name \"" + longColumn + "\" to 20 characters\n" + "row 2 name \"" +
                          longRow + "\" to 20 characters\n" +
                          "column 2, row 1: \"abcdefghijkl\" to 10 characters, \"abcdefghij\"\n" +
                          "column 1, row 2: \"0.123456789012\" to 10 characters, \"0.12345679\""});
    TextTable back, lineTable;
    ASSERT_TRUE(ReadMatrixFile(dat, back, lineTable).ok);
    EXPECT_EQ(back.cell(0, 2), QString(19, QLatin1Char('r')) + QStringLiteral("🌸"));

    ui.messages.clear();
    ui.saveAnswers = {data(QStringLiteral("cut.csv"))};
    trigger("Saveas1Click");
    EXPECT_TRUE(ui.messages.empty());
    state().matrix = sample(3, 3);
    ui.saveAnswers = {dat};
    trigger("Saveas1Click");
    EXPECT_TRUE(ui.messages.empty()) << "nothing longer than its field";
}

// A ".csv" keeps names of up to 255 characters; the hand-off text to the
// data manager cuts them to 20. Looked at and left unchanged, the matrix
// keeps its names, and a save writes them whole.
TEST_F(DataMenuTest, EditingWithoutAChangeKeepsNamesLongerThanTheHandOffCarries) {
    startMain();
    const QString longName = QStringLiteral("Absorbance at 1200 nm (AU)");
    const QString csv = root.writeBytes(QStringLiteral("pkg/Data/long.csv"),
                                        "Vexa;" + longName.toUtf8() + ";b\r\nr1;1.5;2\r\n");
    open(csv);
    ASSERT_EQ(state().matrix.cell(1, 0), longName);
    trigger("EditaceClick");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->cell(1, 0), longName.left(20)) << "the hand-off text cuts it";
    EXPECT_EQ(state().matrix.cell(1, 0), longName);
    EXPECT_TRUE(ui.saveRequests.empty());
    trigger("Save1Click");
    EXPECT_EQ(lines(csv).value(0), "Vexa;" + longName + ";b");
}

// The data manager lets a user type any character; Windows-1250, the
// files' code page, has no Greek, Cyrillic or emoji.
TEST_F(DataMenuTest, NamesAndCellsWindows1250CannotCarryAreSavedAsUtf8AndReadBackWhole) {
    startMain();
    const QStringList lineSection = {"LINE", "         2#", "1#", "2#"};
    struct Case {
        const char* what;
        QString file;
        int col, row;
        QString typed;
    };
    const Case cases[] = {
        {"Greek column name", "g.dat", 1, 0, padRightTo(QStringLiteral("λ (nm)"), 20)},
        {"emoji in a row name", "e.dat", 0, 2, padRightTo(QStringLiteral("🌸 Iris setosa"), 20)},
        {"Greek text cell", "t.dat", 2, 1, QStringLiteral("αβγ")},
        {"Cyrillic name in a plot file", "c.plt", 2, 0, padRightTo(QStringLiteral("Длина"), 20)},
        {"Greek column name in a csv", "g.csv", 1, 0, QStringLiteral("λ")},
        {"Greek text cell in a csv", "h.csv", 2, 1, QStringLiteral("μ/ω")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool csv = c.file.endsWith(QStringLiteral(".csv"));
        const QString path =
            csv ? root.writeBytes(QStringLiteral("pkg/Data/") + c.file, "Vexa;a;b\r\nr1;1.5;2\r\nr2;3;4\r\n")
                : writeMatrix(c.file, sample(),
                              c.file.endsWith(QStringLiteral(".plt")) ? lineSection : QStringList());
        open(path);
        ASSERT_EQ(state().dataFileName, path);
        state().matrix.setCell(c.col, c.row, c.typed);
        const TextTable typed = state().matrix;
        trigger("Save1Click");
        const QByteArray bytes = root.readBytes(QStringLiteral("pkg/Data/") + c.file);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 after a byte-order mark";
        EXPECT_FALSE(bytes.contains('?'));

        state().matrix = TextTable();
        open(path);
        EXPECT_EQ(state().matrix, typed);
        if (c.file.endsWith(QStringLiteral(".plt"))) {
            EXPECT_EQ(lines(path).mid(lines(path).size() - 4), lineSection);
        }
    }

    // Czech names fit Windows-1250: the files are what they always were.
    TextTable czech(2, 2);
    czech.setCell(0, 0, kValidDataMarker);
    czech.setCell(1, 0, QStringLiteral("SÍŤ"));
    czech.setCell(0, 1, QStringLiteral("Řádek"));
    czech.setCell(1, 1, QStringLiteral("1.5"));
    for (const QString& name : {QStringLiteral("cz.dat"), QStringLiteral("cz.csv")}) {
        const QString path = data(name);
        state().matrix = czech;
        ui.saveAnswers = {path};
        trigger("Saveas1Click");
        const QByteArray expected = name.endsWith(QStringLiteral(".csv"))
                                        ? QByteArray("Vexa;S\xCD\x8D\r\n\xD8\xE1\x64\x65k;1.5\r\n")
                                        : path.toUtf8() + "\r\n1\r\n1\r\nS\xCD\x8D" + QByteArray(17, ' ') +
                                              "\r\n       1.5#\r\n" + "\xD8\xE1\x64\x65k" +
                                              QByteArray(15, ' ') + "#\r\n";
        EXPECT_EQ(root.readBytes(QStringLiteral("pkg/Data/") + name), expected) << name.toStdString();
    }
}

TEST_F(DataMenuTest, SaveAsProposalAndCancel) {
    startMain();
    root.mkdir(QStringLiteral("pkg/Data/a.b"));
    const QString path = writeMatrix(QStringLiteral("a.b/x.dat"), sample());
    open(path);
    trigger("Saveas1Click");
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const FileDialogRequest& r = ui.saveRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("File Save As"));
    EXPECT_EQ(r.folder, data(QStringLiteral("a.b/")));
    EXPECT_EQ(r.fileName, QStringLiteral("x"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral(".dat"));
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.filters, dataFilters());
    EXPECT_EQ(state().dialogFolder, data(QStringLiteral("a.b/")));
    EXPECT_EQ(state().dialogName, QStringLiteral("x"));
    EXPECT_EQ(state().dialogExt, QStringLiteral(".dat"));
    EXPECT_EQ(state().dataFileName, path);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + path);
}

TEST_F(DataMenuTest, PickingAFileTypeGivesTheProposedNameItsExtension) {
    // "Save to File as ..." for Iris.dat proposes "Iris"; the name box then
    // follows the type the user picks, so the dialog never asks to replace
    // Iris.dat when the user saves as ".csv".
    struct Case {
        std::vector<int> picks;
        QString box, suffix, dialogExt;
        int filterIndex;
    } cases[] = {
        {{2}, "Iris.csv", ".csv", ".csv", 2},
        {{1}, "Iris.plt", ".plt", ".plt", 1},
        {{3}, "Iris.sim", ".sim", ".sim", 3},
        {{4}, "Iris", ".dat", ".*", 4}, // "All": the name stays as it is
        {{2, 0}, "Iris.dat", ".dat", ".dat", 0},
        {{4, 2}, "Iris.csv", ".csv", ".csv", 2},
    };
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("Iris.dat"), sample()));
    for (const auto& c : cases) {
        ui.typeChanges.clear();
        ui.typePicks.assign(c.picks.begin(), c.picks.end());
        trigger("Saveas1Click"); // cancelled: nothing is written
        ASSERT_EQ(ui.typeChanges.size(), c.picks.size());
        const FileDialogState& shown = ui.typeChanges.back();
        EXPECT_EQ(shown.fileName, c.box) << c.box.toStdString();
        EXPECT_EQ(shown.defaultSuffix, c.suffix) << c.box.toStdString();
        EXPECT_EQ(shown.filterIndex, c.filterIndex) << c.box.toStdString();
        EXPECT_EQ(state().dialogExt, c.dialogExt) << c.box.toStdString();
        EXPECT_EQ(state().dataFileName, path);
    }

    // The open dialog notes the type as DialogExt and changes nothing else.
    ui.typePicks = {2};
    ui.typeChanges.clear();
    ui.openAnswers = {QString()};
    trigger("Open1Click");
    ASSERT_EQ(ui.typeChanges.size(), 1u);
    EXPECT_EQ(ui.typeChanges[0].fileName, QStringLiteral("Iris.dat"));
    EXPECT_EQ(state().dialogExt, QStringLiteral(".csv"));
}

TEST_F(DataMenuTest, SaveAsWithAnotherExtensionWritesTheMatrixTextForm) {
    startMain();
    open(writeMatrix(QStringLiteral("m.dat"), sample()));
    const QString target = data(QStringLiteral("copy.txt"));
    ui.saveAnswers = {target};
    trigger("Saveas1Click");
    ASSERT_TRUE(QFile::exists(target));
    TextTable back, lineTable;
    EXPECT_TRUE(ReadMatrixFile(target, back, lineTable).ok);
    EXPECT_EQ(back, sample());
    EXPECT_EQ(state().dataFileName, target);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + target);
    QString name;
    TextTable handed;
    ASSERT_TRUE(GetMatrix(name, pkg(), handed));
    EXPECT_EQ(name, target);
}

TEST_F(DataMenuTest, WriteFailureIsReportedAndChangesNothing) {
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    ui.saveAnswers = {pkg() + QStringLiteral("missing/folder/z.dat")};
    trigger("Saveas1Click");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(state().dataFileName, path);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + path);
}

TEST_F(DataMenuTest, NewDataSavesOnlyWhenModified) {
    startMain();
    trigger("New1Click");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(receivedName, QStringLiteral("New"));
    EXPECT_EQ(received->colCount(), 2);
    EXPECT_EQ(received->rowCount(), 2);
    // Names travel padded to 20 characters.
    EXPECT_EQ(received->cell(0, 1).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(received->cell(1, 0).trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(received->cell(1, 1).isEmpty());
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_EQ(state().dataFileName, QStringLiteral("New"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: New"));
    EXPECT_EQ(enabledDataItems(), QStringList());

    edit = [](TextTable& t) { t.setCell(1, 1, QStringLiteral("5")); };
    const QString target = data(QStringLiteral("n.dat"));
    ui.saveAnswers = {target};
    trigger("New1Click");
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("File Save As"));
    EXPECT_EQ(ui.saveRequests[0].folder, data(QString()));
    EXPECT_EQ(ui.saveRequests[0].fileName, QStringLiteral("*.dat"));
    EXPECT_EQ(ui.saveRequests[0].filterIndex, 0);
    EXPECT_EQ(state().dataFileName, target);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + target);
    EXPECT_EQ(enabledDataItems().size(), 4);
    TextTable back, lineTable;
    ASSERT_TRUE(ReadMatrixFile(target, back, lineTable).ok);
    EXPECT_EQ(back.cell(1, 1), QStringLiteral("5"));
}

TEST_F(DataMenuTest, SaveOfAMatrixWithoutAFileAsksForOne) {
    startMain();
    open(writeMatrix(QStringLiteral("m.dat"), sample()));
    trigger("New1Click"); // unchanged: the name is "New", the items stay
    ASSERT_TRUE(enabled(QStringLiteral("Save1Click")));
    trigger("Save1Click");
    ASSERT_EQ(ui.saveRequests.size(), 1u) << "Save asks for a name";
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("New"))));
    EXPECT_EQ(state().dataFileName, QStringLiteral("New"));

    // After a changed new matrix whose save was cancelled the name is a pattern.
    edit = [](TextTable& t) { t.setCell(1, 1, QStringLiteral("5")); };
    trigger("New1Click");
    EXPECT_EQ(state().dataFileName, data(QStringLiteral("*.dat")));
    const QString target = data(QStringLiteral("later.dat"));
    ui.saveAnswers = {target};
    trigger("Save1Click");
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("*.dat"))));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(state().dataFileName, target);
}

TEST_F(DataMenuTest, EditSavesAChangedMatrixFromTheSaveAsProposal) {
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    trigger("EditaceClick");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, sample());
    EXPECT_EQ(receivedName, path);
    EXPECT_TRUE(ui.saveRequests.empty()) << "unchanged: no save";

    edit = [](TextTable& t) { t.resize(4, 3); };
    const QString target = data(QStringLiteral("wide.dat"));
    ui.saveAnswers = {target};
    trigger("EditaceClick");
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].fileName, QStringLiteral("m"));
    EXPECT_EQ(state().matrix.colCount(), 4);
    EXPECT_EQ(state().dataFileName, target);
    TextTable back, lineTable;
    ASSERT_TRUE(ReadMatrixFile(target, back, lineTable).ok);
    EXPECT_EQ(back.colCount(), 4);

    // Open and edit: the save dialog proposes the file itself.
    const QString other = writeMatrix(QStringLiteral("o.dat"), sample());
    ui.openAnswers = {other};
    ui.saveAnswers = {other};
    trigger("OpenFileEdit1Click");
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_EQ(ui.saveRequests[1].fileName, QStringLiteral("o.dat"));
    EXPECT_EQ(ui.saveRequests[1].defaultSuffix, QStringLiteral("*.dat"));
    ASSERT_TRUE(ReadMatrixFile(other, back, lineTable).ok);
    EXPECT_EQ(back.colCount(), 4);
}

TEST_F(DataMenuTest, DeleteAnsweredNoAndYes) {
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    const QString victim = writeMatrix(QStringLiteral("v.dat"), sample(2, 2));

    ui.openAnswers = {victim};
    ui.messageAnswers = {No};
    trigger("Delete1Click");
    ASSERT_EQ(ui.openRequests.size(), 2u);
    EXPECT_EQ(ui.openRequests[1].title, QStringLiteral("Delete File"));
    EXPECT_EQ(ui.openRequests[1].folder, data(QString()));
    EXPECT_EQ(ui.openRequests[1].fileName, QStringLiteral("*.*"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Delete ") + victim + QStringLiteral("?"));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Yes | No));
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_EQ(state().dataFileName, path);
    EXPECT_EQ(enabledDataItems().size(), 4);

    ui.openAnswers = {victim};
    ui.messageAnswers = {Yes};
    trigger("Delete1Click");
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_EQ(state().dataFileName, QStringLiteral("*.*"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: "));
    EXPECT_EQ(state().matrix, sample()) << "the matrix stays in the table";
    EXPECT_EQ(enabledDataItems(), QStringList());
    QString name;
    TextTable handed;
    EXPECT_FALSE(GetMatrix(name, pkg(), handed));
}

TEST_F(DataMenuTest, CopyAndPasteRoundTrip) {
    startMain();
    TextTable t = sample(4, 3);
    t.setCell(2, 1, QStringLiteral("1.25"));
    t.setCell(3, 2, QString());
    open(writeMatrix(QStringLiteral("m.dat"), t));
    const TextTable current = state().matrix;
    trigger("CopytoClipboard1Click");
    EXPECT_TRUE(ui.clipboard.contains(QStringLiteral("\t1,25\t")));
    EXPECT_EQ(state().matrix.cell(2, 1), QStringLiteral("1.25"));

    // Our own text pasted back gives the same matrix.
    const QString target = data(QStringLiteral("pasted.dat"));
    ui.saveAnswers = {target};
    trigger("CopyformClipboard1Click");
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const FileDialogRequest& r = ui.saveRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("File Save As"));
    EXPECT_EQ(r.folder, data(QString()));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral(".dat"));
    EXPECT_EQ(r.filters, QStringList{QStringLiteral("Vexa Data (*.dat)")});
    EXPECT_EQ(state().matrix, current);
    EXPECT_EQ(state().dataFileName, target);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + target);
    TextTable back, lineTable;
    ASSERT_TRUE(ReadMatrixFile(target, back, lineTable).ok);
    EXPECT_EQ(back, current);
}

TEST_F(DataMenuTest, PasteSizesTheTableToThePastedBlock) {
    startMain();
    open(writeMatrix(QStringLiteral("m.dat"), sample(5, 6)));
    for (const char* text : {"a\tb\r\n1\t2,5\r\n", "a\tb\n1\t2,5", "a\tb\r1\t2,5\r"}) {
        ui.clipboard = QString::fromLatin1(text);
        ui.saveAnswers = {data(QStringLiteral("p.dat"))};
        trigger("CopyformClipboard1Click");
        TextTable expected(2, 2);
        expected.setCell(0, 0, QStringLiteral("a"));
        expected.setCell(1, 0, QStringLiteral("b"));
        expected.setCell(0, 1, QStringLiteral("1"));
        expected.setCell(1, 1, QStringLiteral("2.5"));
        EXPECT_EQ(state().matrix, expected) << text;
    }
}

TEST_F(DataMenuTest, PasteWithoutDataOrWithoutASaveChangesNothing) {
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    for (const char* text : {"", "      ", " \r\n \t \r\n"}) {
        ui.messages.clear();
        ui.clipboard = QString::fromLatin1(text);
        trigger("CopyformClipboard1Click");
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("No data in Clipboard")});
        EXPECT_TRUE(ui.saveRequests.empty());
    }
    // A cancelled save keeps the current matrix under its own name, so
    // "Save to File" cannot write the pasted block over the current file.
    ui.clipboard = QStringLiteral("a\tb\r\n1\t2\r\n");
    trigger("CopyformClipboard1Click");
    EXPECT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(state().matrix, sample());
    EXPECT_EQ(state().dataFileName, path);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + path);
}

TEST_F(DataMenuTest, BuildMatCancelledKeepsEverything) {
    startMain();
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    const QStringList items = enabledDataItems();
    trigger("BuildMat1Click");
    EXPECT_EQ(state().matrix, sample());
    EXPECT_EQ(state().dataFileName, path);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + path);
    EXPECT_EQ(enabledDataItems(), items);

    built = sample(2, 5);
    builtName = data(QStringLiteral("built.dat"));
    trigger("BuildMat1Click");
    EXPECT_EQ(state().matrix, sample(2, 5));
    EXPECT_EQ(state().dataFileName, builtName);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + builtName);
}

TEST_F(DataMenuTest, PrintListsTheMatrixAndPrintsTheListing) {
    startMain(true);
    const QString path = open(writeMatrix(QStringLiteral("m.dat"), sample()));
    trigger("DatPrintClick");
    const QString listing = data(QStringLiteral("F0/TempDat.txt"));
    EXPECT_EQ(printed, QStringList{listing});
    EXPECT_TRUE(lines(listing).contains(QStringLiteral("File Name:") + path));
    EXPECT_FALSE(main->paused());
}

} // namespace
} // namespace tabulo
