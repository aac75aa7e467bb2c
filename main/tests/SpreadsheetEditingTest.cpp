// "Editing by Excel" in a started main window with a fake spreadsheet
// program: export and import, the read-back when the document closes, the
// deferred save on the next tick, and every way the editing can end early.
#include "main/ui/SpreadsheetEditing.h"
#include "main/core/DataMenuRules.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/LibreOfficeBridge.h"
#include "main/core/SpreadsheetRules.h"
#include "main/tests/MainFixture.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>

namespace tabulo {
namespace {

// The spreadsheet program as the editing sees it; the test plays the user.
class FakeSpreadsheet : public SpreadsheetBridge {
public:
    bool installed = true;
    bool startable = true;
    QString conversionSource; // the sheet a conversion yields ("" fails)
    QStringList opened;
    QStringList converted;

    bool available() override { return installed; }
    bool open(const QString& file) override {
        if (!startable) return false;
        opened << file;
        emit workbookOpen();
        return true;
    }
    QString convertToFods(const QString& workbook, const QString& outDir, QString* error) override {
        converted << workbook;
        if (conversionSource.isEmpty()) {
            *error = QStringLiteral("The workbook could not be converted");
            return {};
        }
        const QString copy =
            outDir + QLatin1Char('/') + QFileInfo(workbook).completeBaseName() + QStringLiteral(".fods");
        QFile::copy(conversionSource, copy);
        return copy;
    }
    void changeSheet() { emit sheetChange(); }
    void userClosesDocument() {
        emit workbookBeforeClose();
        emit windowDeactivate();
    }
    void programDies(const QString& why) { emit programFailed(why); }
};

const QString kBeingEdited =
    QStringLiteral("The matrix is being edited in LibreOffice Calc; close the document there to return");

QString fixture(const char* name) {
    return testing::TempRoot::sourceDir() + QStringLiteral("/main/tests/data/fods/") +
           QString::fromLatin1(name);
}

TextTable sample() {
    TextTable t(3, 3);
    t.setCell(0, 0, kValidDataMarker);
    t.setCell(1, 0, QStringLiteral("height              "));
    t.setCell(2, 0, QStringLiteral("weight              "));
    t.setCell(0, 1, QStringLiteral("ann"));
    t.setCell(1, 1, QStringLiteral("1.50"));
    t.setCell(2, 1, QStringLiteral("60"));
    t.setCell(0, 2, QStringLiteral("bob"));
    t.setCell(1, 2, QStringLiteral("1.8E0"));
    t.setCell(2, 2, QStringLiteral("75.25"));
    return t;
}

class SpreadsheetEditingTest : public testing::MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
        main = startedWindow();
        auto bridge = std::make_unique<FakeSpreadsheet>();
        sheet = bridge.get();
        editing = new SpreadsheetEditing(*main, std::move(bridge), main.get());
        editing->attach(main->menus());
        main->activate();
    }

    QString data(const QString& name) const { return pkg() + QStringLiteral("Data/") + name; }
    MainState& state() { return main->state(); }
    void loadMatrix(const TextTable& t, const QString& name) {
        state().matrix = t;
        state().dataFileName = name;
        for (const DataItemState& item : dataItemStates(true, false))
            main->menus().setEnabled(item.id, item.enabled);
    }
    void startEditing() { main->menus().trigger(QStringLiteral("EditingbyExcel1Click")); }
    // The user edits the sheet and saves it in place.
    void userEdits(const std::function<void(TextTable&)>& change) {
        SheetCells cells;
        ASSERT_TRUE(readFods(editing->exchangeFile(), cells).ok);
        const SheetBlock block = filledBlockAroundA1(cells);
        TextTable t(block.cols, block.rows);
        ExcelToGrid(cells, t);
        change(t);
        ASSERT_TRUE(writeFods(editing->exchangeFile(), t, QString()).ok);
    }
    bool dataItemsEnabled() const { return main->menus().wantsEnabled(kSaveItem); }

    std::unique_ptr<TNVexa> main;
    FakeSpreadsheet* sheet = nullptr;
    SpreadsheetEditing* editing = nullptr;
};

TEST_F(SpreadsheetEditingTest, ExportClosedUnchangedReadsBackAndAsksForNothing) {
    const QString file = data(QStringLiteral("x.dat"));
    loadMatrix(sample(), file);
    startEditing();

    ASSERT_EQ(sheet->opened.size(), 1);
    const QString exchange = sheet->opened.first();
    EXPECT_EQ(QFileInfo(exchange).fileName(), QStringLiteral("x.fods"));
    EXPECT_TRUE(QFileInfo(exchange).isFile());
    EXPECT_TRUE(editing->excelEditing());
    EXPECT_FALSE(editing->sheetChanged());
    // Paused, menus off, and a click on the window does not resume.
    EXPECT_TRUE(main->held());
    EXPECT_EQ(main->heldNotice(), kBeingEdited);
    EXPECT_FALSE(main->menuBar()->isEnabled());
    EXPECT_FALSE(main->timerActive());
    main->resumeMain();
    main->activate();
    EXPECT_FALSE(main->timerActive());

    sheet->userClosesDocument();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(main->held());
    EXPECT_TRUE(main->heldNotice().isEmpty());
    EXPECT_TRUE(main->menuBar()->isEnabled());
    EXPECT_TRUE(main->timerActive());
    EXPECT_TRUE(editing->savePending());
    EXPECT_FALSE(QFileInfo::exists(exchange)); // the exchange folder goes with the document

    main->timerTick();
    EXPECT_FALSE(editing->savePending());
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state().matrix, sample()); // its own texts, not the sheet's "1.5"
    EXPECT_EQ(state().dataFileName, file);
    EXPECT_FALSE(state().matrixUnsaved);
}

TEST_F(SpreadsheetEditingTest, ChangedExportIsOfferedForSavingAndWrittenByTheChosenName) {
    struct Case {
        const char* answer; // "" cancels
        bool csv;
    };
    const Case cases[] = {{"y.csv", true}, {"y.sim", false}, {"y.txt", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ui.messages.clear();
        ui.saveRequests.clear();
        const QString file = data(QStringLiteral("x.dat"));
        loadMatrix(sample(), file);
        main->menus().setEnabled(kSaveItem, true);
        startEditing();
        userEdits([](TextTable& t) {
            t.setCell(2, 2, QStringLiteral("99"));
            t.setCell(0, 1, QString()); // a row without a name gets its number
        });
        sheet->userClosesDocument();
        EXPECT_TRUE(editing->sheetChanged());
        EXPECT_EQ(state().matrix.cell(2, 2), QStringLiteral("99"));
        EXPECT_EQ(state().matrix.cell(0, 1), QStringLiteral("1"));

        const QString chosen = *c.answer ? data(QString::fromLatin1(c.answer)) : QString();
        ui.saveAnswers = {chosen};
        main->timerTick();
        ASSERT_EQ(ui.saveRequests.size(), 1u);
        const FileDialogRequest& r = ui.saveRequests.front();
        EXPECT_EQ(r.title, QStringLiteral("File Save As"));
        EXPECT_EQ(r.folder, pkg() + QStringLiteral("Data/"));
        EXPECT_EQ(r.fileName, QStringLiteral("x"));
        EXPECT_EQ(r.defaultSuffix, QStringLiteral(".dat"));
        EXPECT_EQ(r.filterIndex, 0);
        EXPECT_EQ(r.filters, dataFilters());
        if (chosen.isEmpty()) {
            // Cancelled: the name and the caption stay, the edit is kept.
            EXPECT_EQ(state().dataFileName, file);
            EXPECT_EQ(main->windowTitle(), fileCaption(file));
            EXPECT_EQ(state().matrix.cell(2, 2), QStringLiteral("99"));
            EXPECT_TRUE(state().matrixUnsaved) << "ending the program asks about it";
            continue;
        }
        EXPECT_EQ(state().dataFileName, chosen);
        EXPECT_EQ(main->windowTitle(), fileCaption(chosen));
        EXPECT_TRUE(dataItemsEnabled());
        EXPECT_FALSE(state().matrixUnsaved);
        TextTable saved, lines;
        const MatrixReadResult read =
            c.csv ? ReadCsvFile(chosen, saved) : ReadMatrixFile(chosen, saved, lines);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(saved.cell(2, 2).trimmed(), QStringLiteral("99"));
        QString handed;
        TextTable handedTable;
        ASSERT_TRUE(GetMatrix(handed, pkg(), handedTable));
        EXPECT_EQ(handed, chosen);
    }
}

// The real LibreOffice Calc saves the sheet after one value was changed and
// one typed longer than a cell of a matrix file holds: every value that
// came back unchanged keeps its text (six significant digits, as R's
// pls::gasoline spectra have, and the package's own exponent form), the
// changed one keeps Calc's text, the long one the most digits its field
// holds. LibreOffice is installed by the test command; without it this fails.
TEST_F(SpreadsheetEditingTest, RealCalcReturnKeepsTheDigitsOfEveryValue) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed: scripts/setup.sh installs it";
    const char* values[3][4] = {{"0.119886", "1.324185", "-0.0012345", "1.500E+03"},
                                {"0.120112", "1.318327", "5.000E-04", "1234.56"},
                                {"0.121937", "1.301432", "12", "-7.25"}};
    TextTable spectra(5, 4);
    spectra.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= 4; ++c)
        spectra.setCell(c, 0, padRightTo(QStringLiteral("%1 nm").arg(900 + 2 * c), 20));
    for (int r = 1; r <= 3; ++r) {
        spectra.setCell(0, r, padRightTo(QStringLiteral("sample %1").arg(r), 20));
        for (int c = 1; c <= 4; ++c)
            spectra.setCell(c, r, QString::fromLatin1(values[r - 1][c - 1]));
    }
    const QString file = data(QStringLiteral("gasoline.dat"));
    loadMatrix(spectra, file);
    startEditing();
    userEdits([](TextTable& t) {
        t.setCell(1, 2, QStringLiteral("0.120113"));         // changed, fits
        t.setCell(2, 3, QStringLiteral("1.30143212345678")); // changed, too long
    });
    // Calc opens the sheet and saves it in its own form.
    testing::TempRoot calc;
    QProcess save;
    save.setProcessChannelMode(QProcess::MergedChannels);
    save.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fods"),
                         QStringLiteral("--outdir"), calc.path(QStringLiteral("out")),
                         LibreOfficeBridge::profileArgument(calc.path(QStringLiteral("profile"))),
                         editing->exchangeFile()});
    ASSERT_TRUE(save.waitForFinished(300000)) << save.errorString().toStdString();
    const QString saved = calc.path(QStringLiteral("out/gasoline.fods"));
    ASSERT_TRUE(QFile::exists(saved)) << save.readAll().toStdString();
    ASSERT_TRUE(QFile::remove(editing->exchangeFile()));
    ASSERT_TRUE(QFile::copy(saved, editing->exchangeFile()));
    sheet->changeSheet();
    sheet->userClosesDocument();

    ui.saveAnswers = {file};
    main->timerTick();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    TextTable back, lines;
    ASSERT_TRUE(ReadMatrixFile(file, back, lines).ok);
    TextTable expected = spectra;
    expected.setCell(1, 2, QStringLiteral("0.120113"));
    expected.setCell(2, 3, QStringLiteral("1.30143212"));
    EXPECT_EQ(back, expected);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(back.cell(c, r), expected.cell(c, r)) << c << "," << r;
}

TEST_F(SpreadsheetEditingTest, SheetChangeCountsOnlyWhileEditing) {
    sheet->changeSheet();
    EXPECT_FALSE(editing->sheetChanged());
    loadMatrix(sample(), data(QStringLiteral("x.dat")));
    startEditing();
    sheet->changeSheet();
    sheet->userClosesDocument();
    ui.saveAnswers = {QString()};
    main->timerTick();
    EXPECT_EQ(ui.saveRequests.size(), 1u);
}

TEST_F(SpreadsheetEditingTest, ImportEditsACopyAndNumbersUnnamedRowsAndColumns) {
    const QString workbook = root.writeBytes(QStringLiteral("pkg/Data/book.xlsx"), "the user's workbook");
    sheet->conversionSource = fixture("two-by-five.fods");
    ui.openAnswers = {workbook};
    startEditing();

    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests.front().title, QStringLiteral("Open Excel Data"));
    EXPECT_EQ(ui.openRequests.front().filters,
              (QStringList{QStringLiteral("Excel (*.xls)"), QStringLiteral("Excel 2007 (*.xlsx)")}));
    EXPECT_EQ(sheet->converted, QStringList{workbook});
    ASSERT_EQ(sheet->opened.size(), 1);
    EXPECT_NE(QFileInfo(sheet->opened.first()).absolutePath(), QFileInfo(workbook).absolutePath());
    EXPECT_EQ(state().dataFileName, data(QStringLiteral("bookx.dat")));
    EXPECT_TRUE(editing->sheetChanged());
    EXPECT_TRUE(main->held());

    sheet->userClosesDocument();
    // Two rows by five columns: one object, four variables.
    const TextTable& m = state().matrix;
    ASSERT_EQ(m.colCount(), 5);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(m.cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(m.cell(1, 0), QStringLiteral("a"));
    EXPECT_EQ(m.cell(1, 1), QStringLiteral("1.25"));

    ui.saveAnswers = {QString()};
    main->timerTick();
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests.front().fileName, QStringLiteral("bookx"));
    EXPECT_EQ(state().dataFileName, data(QStringLiteral("bookx.dat")));
    EXPECT_EQ(main->windowTitle(), fileCaption(data(QStringLiteral("bookx.dat"))));
    EXPECT_FALSE(dataItemsEnabled());
    EXPECT_EQ(root.readBytes(QStringLiteral("pkg/Data/book.xlsx")), QByteArray("the user's workbook"));
}

TEST_F(SpreadsheetEditingTest, SheetOfOneRowLeavesTheMatrixAndSaysSo) {
    loadMatrix(sample(), data(QStringLiteral("x.dat")));
    main->menus().setEnabled(kSaveItem, false); // nothing to export: import
    sheet->conversionSource = fixture("one-row.fods");
    ui.openAnswers = {data(QStringLiteral("row.xls"))};
    startEditing();
    sheet->userClosesDocument();
    EXPECT_EQ(state().matrix, sample());
    main->timerTick();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("NoRows or NoColumns < 2")});
    EXPECT_TRUE(ui.saveRequests.empty());
}

TEST_F(SpreadsheetEditingTest, EditingThatCannotStartEndsWithItsMessageAndResumes) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
    };
    const QString notInstalled = QStringLiteral("Excel may be not installed in your computer, no export");
    const QString nothing = QStringLiteral("No file was not readed or imported to Excel");
    const Case cases[] = {
        {"not installed", [this] { sheet->installed = false; }, {notInstalled}},
        {"not startable",
         [this] {
             loadMatrix(sample(), data(QStringLiteral("x.dat")));
             sheet->startable = false;
         },
         {notInstalled}},
        {"import cancelled", [this] { ui.openAnswers = {QString()}; }, {nothing}},
        {"conversion failed",
         [this] { ui.openAnswers = {data(QStringLiteral("bad.xls"))}; },
         {QStringLiteral("The workbook could not be converted"), nothing}},
        {"one row to export",
         [this] {
             TextTable one(3, 1);
             one.setCell(0, 0, kValidDataMarker);
             loadMatrix(one, data(QStringLiteral("x.dat")));
         },
         {nothing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        sheet->installed = true;
        sheet->startable = true;
        main->menus().setEnabled(kSaveItem, false);
        c.arrange();
        const TextTable before = state().matrix;
        startEditing();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_FALSE(editing->excelEditing());
        EXPECT_FALSE(main->held());
        EXPECT_TRUE(main->timerActive());
        EXPECT_EQ(state().matrix, before);
        main->timerTick();
        EXPECT_EQ(ui.messageTexts(), c.messages); // no deferred save follows
    }
}

TEST_F(SpreadsheetEditingTest, ProgramThatFailsReadsNothingBackAndSaysWhy) {
    const QString why =
        QStringLiteral("The spreadsheet program soffice ended with exit status 134; nothing was read back.");
    for (const bool savedBeforeItDied : {false, true}) {
        SCOPED_TRACE(savedBeforeItDied ? "saved" : "untouched");
        ui.messages.clear();
        loadMatrix(sample(), data(QStringLiteral("x.dat")));
        startEditing();
        EXPECT_EQ(main->heldNotice(), kBeingEdited);
        const QString exchange = editing->exchangeFile();
        if (savedBeforeItDied) {
            userEdits([](TextTable& t) { t.setCell(1, 1, QStringLiteral("7")); });
            QFile saved(exchange);
            ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
            saved.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        }
        sheet->programDies(why);
        EXPECT_EQ(
            ui.messageTexts(),
            QStringList{savedBeforeItDied
                            ? why + QStringLiteral("\nThe sheet as it was last saved is kept in ") + exchange
                            : why});
        EXPECT_EQ(state().matrix, sample());
        EXPECT_FALSE(main->held());
        EXPECT_TRUE(main->heldNotice().isEmpty());
        EXPECT_TRUE(main->menuBar()->isEnabled());
        EXPECT_TRUE(main->timerActive());
        // The end that follows a failure, if any, changes nothing either.
        sheet->userClosesDocument();
        main->timerTick();
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.saveRequests.empty());
        EXPECT_EQ(state().matrix, sample());
        EXPECT_EQ(QFileInfo(exchange).isFile(), savedBeforeItDied);
        if (savedBeforeItDied) QDir(QFileInfo(exchange).absolutePath()).removeRecursively();
    }
}

TEST_F(SpreadsheetEditingTest, UnreadableSheetIsReportedOnceAndKeepsTheMatrix) {
    loadMatrix(sample(), data(QStringLiteral("x.dat")));
    startEditing();
    QFile damaged(editing->exchangeFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("<?xml version=\"1.0\"?><office:document");
    damaged.close();
    sheet->userClosesDocument();
    main->timerTick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages.front().text.contains(QStringLiteral("damaged")))
        << ui.messages.front().text.toStdString();
    EXPECT_EQ(state().matrix, sample());
    EXPECT_TRUE(ui.saveRequests.empty());
}

TEST_F(SpreadsheetEditingTest, ClosingTheProgramKeepsTheFileTheSpreadsheetEdits) {
    loadMatrix(sample(), data(QStringLiteral("x.dat")));
    startEditing();
    const QString exchange = editing->exchangeFile();
    delete editing;
    EXPECT_TRUE(QFileInfo(exchange).isFile());
    QDir(QFileInfo(exchange).absolutePath()).removeRecursively();
}

} // namespace
} // namespace tabulo
