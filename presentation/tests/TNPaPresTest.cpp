// The page composer window driven through the scripted UiServices, with a
// recording picture editor and fixed character widths: activation, the page
// fields, text blocks and their alignment, New, CreatePict, Save, Open,
// Delete and printing.
#include "presentation/ui/TNPaPres.h"
#include "presentation/Folioset.h"
#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/render/RichTextBridge.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/PictureFixtures.h"
#include "presentation/ui/PictureEditorService.h"
#include "presentation/ui/RichTextBox.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/PrintFailures.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using tabulo::testing::expectPrintFailuresTold;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

constexpr quint64 kPlentyOfMemory = quint64(8) << 30;

// The picture editor as the composer calls it: writes the picture
// description (one bitmap object) and "IntPresent.bmp" at the side asked for.
struct RecordingEditor : PictureEditorService {
    QString folder;
    std::vector<PictureEditorRequest> calls;
    PictureEditorResult editPicture(const PictureEditorRequest& r) override {
        calls.push_back(r);
        QFile prs(folder + kPictureFileName);
        EXPECT_TRUE(prs.open(QIODevice::WriteOnly));
        prs.write(testing::smallPictureDescription(1));
        prs.close();
        QFile jpg(folder + packagePictureName(1));
        EXPECT_TRUE(jpg.open(QIODevice::WriteOnly));
        jpg.write(QByteArray(1000, 'j'));
        jpg.close();
        EXPECT_TRUE(testing::solid(r.pictSize, r.pictSize, qRgb(255, 0, 0))
                        .save(folder + kPictureBitmapFileName, "BMP"));
        return {true, true};
    }
};

struct PageComposer : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    QString folder;
    RecordingEditor editor;
    ScopedPictureEditorService useEditor{&editor};

    PageComposer() {
        folder = root.mkdir("Data/F24") + "/";
        editor.folder = folder;
    }

    PageComposerRequest request(bool fresh = true, bool pictReady = false) const {
        PageComposerRequest r;
        r.progDir = root.path();
        r.presentDir = QStringLiteral("F24");
        r.fresh = fresh;
        r.pictReady = pictReady;
        r.canPrint = true;
        return r;
    }
    std::unique_ptr<TNPaPres> window(bool fresh = true, bool pictReady = false,
                                     quint64 memory = kPlentyOfMemory) {
        auto w = std::make_unique<TNPaPres>(request(fresh, pictReady), 1080, memory);
        // Every character 100 page pixels wide: at 254 Bpi, 10 mm.
        w->setGlyphAdvance([](const QFont&, const QString&) { return 100; });
        w->activate();
        return w;
    }
    static QLineEdit* field(TNPaPres& w, const char* name) { return w.findChild<QLineEdit*>(name); }
    static void enter(TNPaPres& w, const char* name, const QString& text) {
        QLineEdit* e = field(w, name);
        e->setText(text);
        emit e->returnPressed();
    }
    static void click(TNPaPres& w, const char* name) {
        if (auto* b = w.findChild<QPushButton*>(name)) return b->click();
        w.findChild<QToolButton*>(name)->click();
    }
    // Keys typed into a field as the user types them (each one edits the
    // field), then Enter.
    static void typeInto(TNPaPres& w, const char* name, const QString& text) {
        QLineEdit* e = field(w, name);
        e->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &erase);
        for (const QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
    }
    static bool enabled(TNPaPres& w, const char* name) {
        return w.findChild<QPushButton*>(name)->isEnabled();
    }
    static void type(TNPaPres& w, const QString& text) {
        QTextCursor c = w.editor()->textCursor();
        c.movePosition(QTextCursor::End);
        w.editor()->setTextCursor(c);
        w.editor()->insertPlainText(text);
    }
    static void selectAll(TNPaPres& w) {
        QTextCursor c = w.editor()->textCursor();
        c.select(QTextCursor::Document);
        w.editor()->setTextCursor(c);
    }
    bool exists(const QString& name) const { return QFile::exists(folder + name); }
    void touch(const QStringList& names) const {
        for (const QString& n : names)
            root.writeBytes("Data/F24/" + n, "x");
    }
};

TEST_F(PageComposer, ActivationAndThePageAt300Bpi) {
    touch({kPictureFileName, kPictureBitmapFileName});
    auto w = window();
    // Fresh: the picture of an earlier run is gone.
    EXPECT_FALSE(exists(kPictureFileName));
    EXPECT_FALSE(exists(kPictureBitmapFileName));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa presentation"));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Set bpi and press New or Open "));
    EXPECT_FALSE(enabled(*w, "BitBtn4"));
    EXPECT_FALSE(enabled(*w, "BitBtn5"));
    EXPECT_FALSE(enabled(*w, "BitBtn6"));
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentText(), QStringLiteral("pf24bit"));

    click(*w, "BitBtn2"); // New
    EXPECT_EQ(w->page().size(), QSize(2244, 3272));
    EXPECT_EQ(pictureRect(w->numbers()), (Edges{0, 520, 2244, 2764}));
    EXPECT_EQ(pageY(30, w->numbers()), 236); // the default baseline
    EXPECT_EQ(w->instruction(), QStringLiteral(" Create picture "));
    EXPECT_TRUE(enabled(*w, "BitBtn5"));

    click(*w, "BitBtn5"); // CreatePict
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].pictSize, 2244);
    EXPECT_EQ(editor.calls[0].pixelFormat, 6);
    EXPECT_FALSE(editor.calls[0].pictExists);
    EXPECT_EQ(w->pictureBitmap().size(), QSize(2244, 2244));
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
    EXPECT_TRUE(enabled(*w, "BitBtn6"));
    EXPECT_FALSE(enabled(*w, "BitBtn5"));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Modify attributes or create text or print "));
    // The picture on the page, at its place.
    EXPECT_EQ(w->page().pixel(10, 530), qRgb(255, 0, 0));
    EXPECT_EQ(w->page().pixel(10, 510), qRgb(255, 255, 255));
}

TEST_F(PageComposer, PixelFormatFromMemoryAndTheList) {
    const std::pair<quint64, int> cases[] = {{2097152, 0}, {2621440, 1}, {3085600, 2}};
    for (const auto& [memory, item] : cases) {
        auto w = window(true, false, memory);
        EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentIndex(), item) << memory;
    }
    auto w = window();
    auto* list = w->findChild<QComboBox*>("ComboBox1");
    for (int item : {3, 4}) {
        field(*w, "Edit1")->setText("300");
        emit list->activated(item);
        EXPECT_EQ(field(*w, "Edit1")->text(), QStringLiteral("155"));
    }
    EXPECT_EQ(w->pixelFormat(), PagePixelFormat::Device);
    emit list->activated(2);
    EXPECT_EQ(field(*w, "Edit1")->text(), QStringLiteral("300"));
}

TEST_F(PageComposer, FieldsThatLeaveNoPageChangeNothing) {
    auto w = window();
    click(*w, "BitBtn2");
    const QSize page = w->page().size();
    for (const char* bpi : {"49", "601", "abc"}) {
        enter(*w, "Edit1", QString::fromLatin1(bpi));
        EXPECT_EQ(field(*w, "Edit1")->text(), QStringLiteral("300"));
        EXPECT_EQ(w->page().size(), page);
    }
    enter(*w, "Edit2", "150");
    enter(*w, "Edit3", "70"); // 210 - 150 - 70 < 0
    EXPECT_EQ(field(*w, "Edit3")->text(), QStringLiteral("10"));
    EXPECT_EQ(ui.messageTexts().mid(0, 2), (QStringList{QStringLiteral("Bpi out of range (50..600)"),
                                                        QStringLiteral("Bpi out of range (50..600)")}));
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Page margins out of range"));
    // A sound change: the picture follows the left margin.
    EXPECT_EQ(field(*w, "Edit7")->text(), QStringLiteral("150"));
    EXPECT_EQ(field(*w, "Edit6")->text(), QStringLiteral("50"));
    enter(*w, "Edit4", "40"); // the baseline follows the top margin
    EXPECT_EQ(field(*w, "Edit10")->text(), QStringLiteral("60"));
    EXPECT_EQ(field(*w, "Edit8")->text(), QStringLiteral("54"));
}

TEST_F(PageComposer, ARefusedBpiLeavesSaveAndPrintAsTheyWere) {
    auto w = window();
    click(*w, "BitBtn2"); // New: Save and Print off
    typeInto(*w, "Edit1", QStringLiteral("700"));
    EXPECT_FALSE(enabled(*w, "BitBtn4"));
    EXPECT_FALSE(enabled(*w, "BitBtn6"));
    click(*w, "BitBtn5"); // CreatePict: both on
    for (const char* refused : {"700", "abc", ""}) {
        typeInto(*w, "Edit1", QString::fromLatin1(refused));
        EXPECT_EQ(field(*w, "Edit1")->text(), QStringLiteral("300")) << refused;
        EXPECT_TRUE(enabled(*w, "BitBtn4")) << refused;
        EXPECT_TRUE(enabled(*w, "BitBtn6")) << refused;
    }
    EXPECT_EQ(ui.messageTexts().first(), QStringLiteral("Bpi out of range (50..600)"));
    EXPECT_EQ(w->page().size(), QSize(2244, 3272));
    // A density that is taken needs the picture made again at that density.
    typeInto(*w, "Edit1", QStringLiteral("200"));
    EXPECT_FALSE(enabled(*w, "BitBtn4"));
    EXPECT_FALSE(enabled(*w, "BitBtn6"));
    EXPECT_EQ(w->page().width(), 1496);
}

TEST_F(PageComposer, AlignedBlocksOfFiftyMillimetres) {
    auto w = window();
    click(*w, "BitBtn2");
    enter(*w, "Edit1", "254"); // 100 pixels a character: 10 mm
    type(*w, QStringLiteral("ABCDE"));
    const TextTable& b = w->blocks();
    EXPECT_EQ(b.cell(BlockNumber, 1), QStringLiteral("1"));
    EXPECT_EQ(b.cell(BlockLeft, 1), QStringLiteral("10"));
    EXPECT_EQ(b.cell(BlockBaseline, 1), QStringLiteral("30"));
    EXPECT_EQ(blockText(b.cell(BlockRtf, 1)).plainText(), QStringLiteral("ABCDE"));
    click(*w, "ToolButton6");
    EXPECT_EQ(b.cell(BlockLeft, 1), QStringLiteral("80"));
    click(*w, "ToolButton7");
    EXPECT_EQ(b.cell(BlockLeft, 1), QStringLiteral("150"));
    // A line break is not measured: the block stays one line.
    type(*w, QStringLiteral("\n"));
    EXPECT_EQ(b.cell(BlockLeft, 1), QStringLiteral("150"));
    click(*w, "ToolButton5");
    EXPECT_EQ(b.cell(BlockLeft, 1), QStringLiteral("10"));

    // Block 2 gets its own baseline and number.
    w->findChild<QSpinBox*>("SpinEdit16")->setValue(2);
    enter(*w, "Edit10", "100");
    type(*w, QStringLiteral("x"));
    EXPECT_EQ(b.cell(BlockNumber, 2), QStringLiteral("2"));
    EXPECT_EQ(b.cell(BlockBaseline, 2), QStringLiteral("100"));
    EXPECT_EQ(b.cell(BlockAlignment, 2), QStringLiteral("1"));
    w->findChild<QSpinBox*>("SpinEdit16")->setValue(1);
    EXPECT_EQ(field(*w, "Edit10")->text(), QStringLiteral("30"));
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("ABCDE\n"));
}

TEST_F(PageComposer, SubscriptAndSuperscriptOfTheSelection) {
    auto w = window();
    click(*w, "BitBtn2");
    type(*w, QStringLiteral("H2O"));
    selectAll(*w);
    const auto format = [&] { return runFormatOf(w->editor()->textCursor().charFormat()); };
    click(*w, "ToolButton1");
    EXPECT_EQ(format().halfPoints, 16);
    EXPECT_EQ(format().offsetTwips, -48);
    click(*w, "ToolButton1"); // released: back on the baseline
    EXPECT_EQ(format().halfPoints, 24);
    EXPECT_EQ(format().offsetTwips, 0);
    // Superscript, then subscript on top of it: 12 -> 8 -> 4 points.
    click(*w, "ToolButton3");
    EXPECT_EQ(format().offsetTwips, 72);
    click(*w, "ToolButton1");
    EXPECT_FALSE(w->findChild<QToolButton*>("ToolButton3")->isChecked());
    EXPECT_EQ(format().halfPoints, 8);
    EXPECT_EQ(format().offsetTwips, -32);
    // The table keeps what the box shows, the offset in RTF's half points
    // (-32 twips: \dn3).
    const RtfText stored = blockText(w->blocks().cell(BlockRtf, 1));
    ASSERT_EQ(stored.runs.size(), 1u);
    EXPECT_EQ(stored.runs[0].halfPoints, 8);
    EXPECT_EQ(stored.runs[0].offsetTwips, -30);
}

TEST_F(PageComposer, NewDeletesTheWorkingFilesButBitmapObjectOne) {
    const QStringList kept{"IntPresent1.jpg", "IntPresent1.bmp", "other.prp"};
    const QStringList gone{kPageSettingsFileName, kPictureBitmapFileName, "IntPresent2.jpg",
                           "IntPresent2.bmp", "IntPresent100.jpg"};
    for (const bool fresh : {true, false}) {
        auto w = window(fresh);
        touch(kept + gone + QStringList{kPictureFileName});
        click(*w, "BitBtn2");
        for (const QString& n : kept)
            EXPECT_TRUE(exists(n)) << n.toStdString();
        for (const QString& n : gone)
            EXPECT_FALSE(exists(n)) << n.toStdString();
        EXPECT_EQ(exists(kPictureFileName), !fresh);
    }
}

TEST_F(PageComposer, SaveThenOpenBringsThePageBack) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    enter(*w, "Edit2", "12");
    emit w->findChild<QComboBox*>("ComboBox1")->activated(1); // pf16bit
    type(*w, QStringLiteral("Title"));
    ui.saveAnswers.push_back(root.path("talk.prp"));
    ASSERT_TRUE(w->savePackage());
    EXPECT_TRUE(w->pageSaved());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa presentation, File: ") + root.path("talk.prp"));
    EXPECT_TRUE(
        exists(QStringLiteral("talk.jpg"))); // beside the working files, whatever the package's folder
    const QByteArray package = root.readBytes("talk.prp");
    EXPECT_EQ(package.size(), 1263 + 1000 + QFile(folder + kPictureFileName).size() +
                                  QFile(folder + kPageSettingsFileName).size());
    const PageSettingsRead prt = readPageSettings(folder + kPageSettingsFileName);
    ASSERT_TRUE(prt.ok());
    EXPECT_EQ(prt.settings.format, PagePixelFormat::Bit16);

    // Another page, then the package again.
    click(*w, "BitBtn2");
    emit w->findChild<QComboBox*>("ComboBox1")->activated(2);
    EXPECT_FALSE(exists(kPageSettingsFileName));
    ui.openAnswers.push_back(root.path("talk.prp"));
    w->openPackage();
    EXPECT_EQ(field(*w, "Edit2")->text(), QStringLiteral("12"));
    EXPECT_EQ(w->pixelFormat(), PagePixelFormat::Bit16);
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentText(), QStringLiteral("pf16bit"));
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("Title"));
    EXPECT_EQ(field(*w, "Edit10")->text(), QStringLiteral("30"));
    EXPECT_TRUE(w->pictExists());
    EXPECT_FALSE(w->pageSaved());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
    EXPECT_TRUE(enabled(*w, "BitBtn5"));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Create picture "));
    EXPECT_EQ(QFile(folder + packagePictureName(1)).size(), 1000);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
}

TEST_F(PageComposer, SaveRefusalsLeaveNoPackage) {
    auto w = window();
    click(*w, "BitBtn2");
    // No picture description yet.
    EXPECT_FALSE(w->savePackage());
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("IntPresent.prs was not found"));
    click(*w, "BitBtn5");
    // A name whose page JPEG would overwrite a working file.
    for (const char* name : {"IntPresent.prp", "intpresent2.prp"}) {
        ui.saveAnswers.push_back(root.path(QString::fromLatin1(name)));
        EXPECT_FALSE(w->savePackage());
        EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("This name is reserved for working files"));
        EXPECT_FALSE(QFile::exists(root.path(QString::fromLatin1(name))));
    }
    // Cancelled: nothing written but the settings file.
    EXPECT_FALSE(w->savePackage());
    EXPECT_FALSE(w->pageSaved());
}

TEST_F(PageComposer, CancelledOpenAndDeleteChangeNothingDamagedPackageIsRefused) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    const TextTable blocks = w->blocks();
    w->openPackage();   // cancelled
    w->deletePackage(); // cancelled
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
    EXPECT_TRUE(enabled(*w, "BitBtn6"));

    const QByteArray prs = root.readBytes("Data/F24/" + kPictureFileName);
    ui.openAnswers.push_back(root.writeBytes("bad.prp", QByteArray(2000, '7')));
    w->openPackage();
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("File package is damaged"));
    EXPECT_EQ(root.readBytes("Data/F24/" + kPictureFileName), prs);
    EXPECT_TRUE(w->pictExists());

    ui.openAnswers.push_back(root.path("bad.prp"));
    w->deletePackage();
    EXPECT_FALSE(QFile::exists(root.path("bad.prp")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vexa presentation, File package: "));
    EXPECT_FALSE(w->pictExists());
    EXPECT_FALSE(enabled(*w, "BitBtn4"));
    EXPECT_FALSE(enabled(*w, "BitBtn5"));
}

TEST_F(PageComposer, PictureReadyShowsThePictureAtOnce) {
    ASSERT_TRUE(testing::solid(100, 100, qRgb(0, 0, 255)).save(folder + kPictureBitmapFileName, "BMP"));
    auto w = window(false, true);
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
    EXPECT_EQ(w->page().pixel(1000, 1000), qRgb(0, 0, 255));
    EXPECT_EQ(w->instruction(), QStringLiteral(" Modify attributes or create text or print "));
}

TEST_F(PageComposer, PrintsThePageFromThePaperEdge) {
    EXPECT_EQ(printRect(PageNumbers{}, 600), (Edges{236, 236, 4724, 6780}));
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir("print");
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    click(*w, "BitBtn6");
    ASSERT_EQ(ui.printJobs.size(), 1u);
    EXPECT_GT(QFile(root.path("print/print-1.pdf")).size(), 0);
}

TEST_F(PageComposer, ACancelledPrintSaysNothingAndAFailedOneSaysWhy) {
    ui.hasPrinter = true;
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    expectPrintFailuresTold(ui, root, QStringLiteral("The printer cannot be started."),
                            [&] { click(*w, "BitBtn6"); });
}

TEST_F(PageComposer, ClosingAsksOnlyForAnUnsavedPicture) {
    {
        auto w = window();
        w->reject(); // no picture description: no question
        EXPECT_TRUE(ui.messages.empty());
    }
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    ui.messageAnswers.push_back(Yes);
    ui.saveAnswers.push_back(root.path("closing.prp"));
    w->reject();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
    EXPECT_TRUE(QFile::exists(root.path("closing.prp")));
}

TEST_F(PageComposer, ASaveCancelledOnClosingKeepsTheComposerOpen) {
    auto w = window();
    w->show();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    // Yes, then the save dialog cancelled: the window stays with its page.
    ui.messageAnswers.push_back(Yes);
    ui.saveAnswers.push_back(QString());
    w->reject();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(exists(kPictureFileName));
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
    // A name the save refuses keeps it open as well.
    ui.messageAnswers.push_back(Yes);
    ui.saveAnswers.push_back(root.path("IntPresent.prp"));
    w->reject();
    EXPECT_TRUE(w->isVisible());
    // No closes it without a package.
    ui.messageAnswers.push_back(No);
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("Save data ?"), QStringLiteral("Save data ?"),
                                              QStringLiteral("This name is reserved for working files"),
                                              QStringLiteral("Save data ?")}));
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.prp")}).isEmpty());
}

TEST_F(PageComposer, APackageWithADamagedSettingsPartChangesNoWorkingFile) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    // A package whose directory is sound and whose settings part is not.
    const QString other = root.mkdir("other") + "/";
    root.writeBytes("other/" + kPictureFileName, testing::smallPictureDescription(0));
    root.writeBytes("other/" + kPageSettingsFileName, "only a title\r\n");
    ASSERT_EQ(packPresentation(other, 0, root.path("damaged.prp")), QString());

    const auto before = testing::folderSnapshot(folder);
    ui.openAnswers.push_back(root.path("damaged.prp"));
    w->openPackage();
    EXPECT_EQ(ui.messageTexts(), QStringList{"IntPresent.prt is damaged: it has fewer than 16 lines"});
    EXPECT_EQ(testing::folderSnapshot(folder), before);
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
}

TEST_F(PageComposer, NewStartsTheProgressBarAgain) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    ui.saveAnswers.push_back(root.path("talk.prp"));
    ASSERT_TRUE(w->savePackage());
    auto* progress = w->findChild<QProgressBar*>("ProgressBar1");
    EXPECT_EQ(progress->value(), progress->maximum());
    click(*w, "BitBtn2");
    EXPECT_EQ(progress->value(), 0);
}

TEST_F(PageComposer, AnOpenedPackageShowsItsOwnBitmapsNotThoseOfTheLastPicture) {
    // Package A: one bitmap object, red.
    const QString a = root.mkdir("a") + "/";
    PictureDocument picture = newPicture();
    picture.edit(PictureTable::FunctionLines).setRowCount(1);
    picture.header.bitmapCount = 1;
    const QStringList row{"",    "1", "5", "5", kLayerTop, "4",   "4", kOpaque, "100",
                          "100", "0", "0", "0", "128",     "128", "0", "True"};
    for (int c = 0; c < row.size(); ++c)
        picture.edit(PictureTable::Bitmaps).setCell(c, 1, row[c]);
    ASSERT_EQ(writePictureFile(a + kPictureFileName, picture), "");
    ASSERT_TRUE(testing::solid(64, 64, qRgb(255, 0, 0)).save(a + packagePictureName(1), "JPG"));
    ASSERT_EQ(writePageSettings(a + kPageSettingsFileName, PageSettings()), "");
    ASSERT_EQ(packPresentation(a, 1, root.path("a.prp")), QString());

    // Then a new picture whose bitmap the editor saved (blue), then package A.
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    ASSERT_TRUE(testing::solid(64, 64, qRgb(0, 0, 255)).save(folder + "IntPresent1.bmp", "BMP"));
    ui.openAnswers.push_back(root.path("a.prp"));
    w->openPackage();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();

    // CreatePict in the real editor: object 1 is the package's red one.
    ScopedPictureEditorService realEditor(nullptr);
    QRgb object = 0;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* shown) {
        if (auto* e = qobject_cast<TNPres*>(shown))
            if (const QImage* image = e->bitmapObjects().image(1)) object = image->pixel(10, 10);
    });
    ui.messageAnswers.push_back(No); // "Save data ?"
    click(*w, "BitBtn5");
    ASSERT_TRUE(closed->seen);
    EXPECT_GT(qRed(object), 200);
    EXPECT_LT(qBlue(object), 60);
}

TEST_F(PageComposer, EntryPointOpensTheComposer) {
    const tabulo::testing::EntryWindowCall call =
        tabulo::testing::callEntryWindow(root.path(), [&](int*, int*) {
            Present("", root.path().toUtf8().constData(), "Results", "F24", 1, 0, 0);
        });
    EXPECT_TRUE(call.seen);
    EXPECT_EQ(call.title, QStringLiteral("Vexa presentation"));
    EXPECT_EQ(call.helpContext, 13000);
    EXPECT_FALSE(call.openAfterEsc);
}

} // namespace
} // namespace tabulo::presentation
