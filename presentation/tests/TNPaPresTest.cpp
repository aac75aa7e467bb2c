// The page composer window driven through the scripted UiServices, with a
// recording picture editor and fixed character widths: activation, the page
// fields, text blocks and their alignment, New, CreatePict, Save, Open,
// Delete and printing.
#include "presentation/ui/TNPaPres.h"
#include "presentation/Folioset.h"
#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/core/WorkingPicture.h"
#include "presentation/render/RichTextBridge.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/PictureFixtures.h"
#include "presentation/ui/PictureEditorService.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/WorkingPictureQuestion.h"
#include "shared/testing/DamagedPictures.h"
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
#include <functional>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using tabulo::testing::expectPrintFailuresTold;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

constexpr quint64 kPlentyOfMemory = quint64(8) << 30;

// The JPEG file of bitmap object n as the recording editor writes it.
QByteArray objectJpeg(int n) {
    return testing::jpegFile(qRgb(0, 60 * n, 0), 1000);
}

// The picture editor as the composer calls it: writes the picture
// description (`objects` bitmap objects with their JPEG files) and
// "IntPresent.bmp" at the side asked for.
struct RecordingEditor : PictureEditorService {
    QString folder;
    int objects = 1;
    std::vector<PictureEditorRequest> calls;
    PictureEditorResult editPicture(const PictureEditorRequest& r) override {
        calls.push_back(r);
        QFile prs(folder + kPictureFileName);
        EXPECT_TRUE(prs.open(QIODevice::WriteOnly));
        prs.write(testing::smallPictureDescription(objects));
        prs.close();
        for (int n = 1; n <= objects; ++n) {
            QFile jpg(folder + packagePictureName(n));
            EXPECT_TRUE(jpg.open(QIODevice::WriteOnly));
            jpg.write(objectJpeg(n));
        }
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

// A typed value that the page cannot take is set to the nearest one it
// takes, and a message says so; a field that follows another one's change
// (the picture following the left margin above) is no typed value.
TEST_F(PageComposer, AFieldSetBackSaysSo) {
    auto w = window();
    click(*w, "BitBtn2");
    const struct {
        const char* name;
        const char* typed;
        const char* taken;
        QString message; // "" when the value is taken as typed
    } cases[] = {
        {"Edit6", "300", "190",
         "Picture size 300 mm is more than the 190 mm between the margins: set to 190"},
        {"Edit7", "5", "10", "Picture left edge 5 mm lies in the left margin: set to 10"},
        {"Edit8", "3", "10", "Picture top edge 3 mm lies in the top margin: set to 10"},
        {"Edit10", "4", "30", "Text baseline 4 mm lies in the top margin: set to 30"},
        {"Edit6", "150", "150", ""},
        {"Edit10", "40", "40", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typed);
        ui.messages.clear();
        enter(*w, c.name, QString::fromLatin1(c.typed));
        EXPECT_EQ(field(*w, c.name)->text(), QString::fromLatin1(c.taken));
        EXPECT_EQ(ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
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
    EXPECT_EQ(root.readBytes("Data/F24/" + packagePictureName(1)), objectJpeg(1));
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
    // A bitmap object's JPEG that Open would refuse is not packed.
    for (const auto& d : tabulo::testing::damagedObjectPictures()) {
        SCOPED_TRACE(d.why.toStdString());
        root.writeBytes("Data/F24/" + packagePictureName(1), d.bytes);
        ui.saveAnswers.push_back(root.path("talk.prp"));
        EXPECT_FALSE(w->savePackage());
        EXPECT_TRUE(
            ui.messageTexts().last().startsWith(QStringLiteral("IntPresent1.jpg cannot be packed: ") + d.why))
            << ui.messageTexts().last().toStdString();
        EXPECT_FALSE(QFile::exists(root.path("talk.prp")));
        EXPECT_FALSE(w->pageSaved());
    }
    root.writeBytes("Data/F24/" + packagePictureName(1), tabulo::testing::soundJpeg());
    ui.saveAnswers.push_back(root.path("talk.prp"));
    EXPECT_TRUE(w->savePackage());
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
    EXPECT_EQ(ui.messageTexts().last(), packageDamagedText(root.path("bad.prp"), "directory", "",
                                                           "it is not 104 lines of 10 characters"));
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

// The preview shrinks the 2244-pixel page about four times: strokes two
// page pixels thin, as a label's minus sign is, must stay visible, wherever
// they fall between the preview's pixels (taking every fourth page row
// dropped about half of them: "10 5 0 5" for -10 -5 0 5).
TEST_F(PageComposer, ThePreviewKeepsThinStrokes) {
    QImage picture = testing::solid(2244, 2244, qRgb(255, 255, 255));
    constexpr int kStrokes = 12, kFirst = 300, kApart = 41; // 41 mod 4: every phase
    for (int k = 0; k < kStrokes; ++k)
        for (int y = kFirst + k * kApart; y < kFirst + k * kApart + 2; ++y)
            for (int x = 500; x < 900; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(picture.save(folder + kPictureBitmapFileName, "BMP"));
    auto w = window(false, true);
    ASSERT_EQ(w->page().width(), 2244);
    const Edges area = w->previewRect();
    const QImage shown = w->findChild<QWidget*>("Image1")->grab().toImage();
    const double scaleY = double(area.height()) / w->page().height();
    const double scaleX = double(area.width()) / w->page().width();
    const int top = pictureRect(w->numbers()).top;
    for (int k = 0; k < kStrokes; ++k) {
        SCOPED_TRACE(k);
        const int pageY = top + kFirst + k * kApart;
        int darkest = 255;
        for (int y = int(area.top + pageY * scaleY) - 1; y <= int(area.top + (pageY + 2) * scaleY) + 1; ++y)
            darkest = std::min(darkest, qGray(shown.pixel(int(area.left + 700 * scaleX), y)));
        EXPECT_LT(darkest, 200);
    }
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

// A picture the editor saved that no package holds: a fresh page asks before
// dropping it, and so does "Open" before a package replaces it. No keeps it,
// on the page and ready to be packed; once packed it goes without a word.
TEST_F(PageComposer, AnEditedPictureIsAskedAboutBeforeAFreshPageOrAPackageReplacesIt) {
    const auto editedPicture = [this] {
        auto w = window();
        click(*w, "BitBtn2");
        click(*w, "BitBtn5");
        noteEditedPicture(folder); // as the editor notes the picture it saved
        ui.messageAnswers = {No};  // closing: "Save data ?"
        w->reject();
        ui.messages.clear();
    };
    editedPicture();
    const QByteArray edited = root.readBytes("Data/F24/" + kPictureFileName);

    // Yes: the fresh page starts without it, as it always did.
    ui.messageAnswers = {Yes};
    window();
    EXPECT_EQ(ui.messageTexts(), QStringList{kReplaceEditedPictureText});
    EXPECT_FALSE(exists(kPictureFileName));
    EXPECT_FALSE(exists(kPictureBitmapFileName));

    // No: the page starts with it.
    editedPicture();
    ui.messageAnswers = {No};
    auto w = window();
    EXPECT_EQ(ui.messageTexts(), QStringList{kReplaceEditedPictureText});
    EXPECT_EQ(root.readBytes("Data/F24/" + kPictureFileName), edited);
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4")) << "Save packs it";

    // "Open" asks too; No opens nothing.
    ui.messages.clear();
    ui.messageAnswers = {No};
    ui.openAnswers = {root.path("other.prp")};
    w->openPackage();
    EXPECT_EQ(ui.messageTexts(), QStringList{kReplaceEditedPictureText});
    EXPECT_EQ(ui.openAnswers.size(), 1u) << "no open dialog";

    // Packed, it is held: the next fresh page drops it without a word.
    ui.messages.clear();
    ui.openAnswers.clear();
    ui.saveAnswers = {root.path("kept.prp")};
    ASSERT_TRUE(w->savePackage());
    EXPECT_FALSE(pictureHoldsUnpackedEdits(folder));
    w->reject();
    window();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_FALSE(exists(kPictureFileName));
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
    EXPECT_EQ(ui.messageTexts(),
              QStringList{packageDamagedText(root.path("damaged.prp"), kPageSettingsFileName, "",
                                             "it has fewer than 16 lines")});
    EXPECT_EQ(testing::folderSnapshot(folder), before);
    EXPECT_TRUE(w->pictExists());
    EXPECT_TRUE(enabled(*w, "BitBtn4"));
}

// What the composer shows and keeps, to see that a refused Open changed none of it.
QStringList composerState(TNPaPres& w) {
    QStringList state{w.windowTitle(), w.packageName(), w.instruction(), w.editor()->toPlainText()};
    for (const char* name :
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit10"})
        state << w.findChild<QLineEdit*>(name)->text();
    for (const char* name : {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn8"})
        state << QString::number(w.findChild<QPushButton*>(name)->isEnabled());
    for (const char* name : {"ToolButton5", "ToolButton6", "ToolButton7"})
        state << QString::number(w.findChild<QToolButton*>(name)->isChecked());
    const auto* progress = w.findChild<QProgressBar*>("ProgressBar1");
    const Edges preview = w.previewRect();
    state << QString::number(w.findChild<QComboBox*>("ComboBox1")->currentIndex())
          << QString::number(static_cast<int>(w.pixelFormat())) << QString::number(w.pictExists())
          << QString::number(w.pageSaved()) << QString::number(w.findChild<QSpinBox*>("SpinEdit16")->value())
          << QString::number(progress->minimum()) << QString::number(progress->maximum())
          << QString::number(progress->value())
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(preview.left)
                 .arg(preview.top)
                 .arg(preview.right)
                 .arg(preview.bottom);
    for (int r = 0; r < w.blocks().rowCount(); ++r)
        for (int c = 0; c < w.blocks().colCount(); ++c)
            state << w.blocks().cell(c, r);
    return state;
}

// A package the composer saved, taken apart and put together again with one
// part changed; the directory always fits the parts.
struct PackageParts {
    std::vector<QByteArray> parts; // the pictures, the description, the settings

    explicit PackageParts(const QByteArray& package) {
        const DirectoryRead d = parsePackageDirectory(package, package.size());
        EXPECT_TRUE(d.ok()) << d.why.toStdString();
        qint64 at = kPackageDataOffset;
        const auto take = [&](qint64 size) {
            parts.push_back(package.mid(at, size));
            at += size;
        };
        for (int n = 0; n < d.directory.pictures; ++n)
            take(d.directory.pictureSizes[std::size_t(n)]);
        take(d.directory.prsSize);
        take(d.directory.prtSize);
    }
    int pictures() const { return int(parts.size()) - 2; }
    QByteArray pack() const {
        PackageDirectory d;
        d.pictures = pictures();
        for (int n = 0; n < d.pictures; ++n)
            d.pictureSizes[std::size_t(n)] = parts[std::size_t(n)].size();
        d.prsSize = parts[std::size_t(d.pictures)].size();
        d.prtSize = parts.back().size();
        QByteArray bytes = encodePackageDirectory(d) + QByteArray(1, '\0');
        for (const QByteArray& p : parts)
            bytes += p;
        return bytes;
    }
    // The package with part `index` (negative: from the end) replaced.
    QByteArray with(int index, const QByteArray& part) const {
        PackageParts changed = *this;
        changed.parts[std::size_t(index < 0 ? int(parts.size()) + index : index)] = part;
        return changed.pack();
    }
    // The package with line `line` (from 1) of a text part replaced.
    QByteArray withLine(int index, int line, const QByteArray& text) const {
        QList<QByteArray> lines =
            parts[std::size_t(index < 0 ? int(parts.size()) + index : index)].split('\n');
        EXPECT_LT(line, lines.size());
        lines[line - 1] = text + '\r';
        return with(index, lines.join('\n'));
    }
};

// Packages that the composer saved and that were then damaged, one value of
// one part at a time: Open refuses each one with a message that names the
// package, the part and the value, and leaves the working folder and the
// composer exactly as they were.
TEST_F(PageComposer, OpenRefusesEveryDamagedValueAndChangesNothing) {
    auto w = window();
    click(*w, "BitBtn2");
    editor.objects = 2;
    click(*w, "BitBtn5");
    type(*w, QStringLiteral("Title"));
    w->findChild<QSpinBox*>("SpinEdit16")->setValue(2);
    click(*w, "ToolButton6"); // centred
    type(*w, QStringLiteral("Second block"));
    ui.saveAnswers.push_back(root.path("talk.prp"));
    ASSERT_TRUE(w->savePackage());
    const PackageParts sound(root.readBytes("talk.prp"));
    ASSERT_EQ(sound.pictures(), 2);
    const QByteArray prt = sound.parts.back();
    ASSERT_TRUE(prt.contains("\r\n6\r\n3\r\n1\r\n")) << prt.left(200).toStdString();

    // The composer now differs from the package wherever a package could change it.
    enter(*w, "Edit2", "15");
    emit w->findChild<QComboBox*>("ComboBox1")->activated(0); // pf8bit
    w->findChild<QSpinBox*>("SpinEdit16")->setValue(1);
    type(*w, QStringLiteral(" changed"));

    const int prs = 2, settings = -1;
    const QByteArray deepRtf = "{\\rtf1 " + QByteArray(70, '{') + "x" + QByteArray(70, '}') + "}";
    QByteArray truncatedJpeg = objectJpeg(2).left(30);
    struct Case {
        QByteArray package;
        QString part, where; // the part named and the place in it
        QString why = {};    // when given, the start of what is wrong there
    };
    const QString prtName = kPageSettingsFileName;
    const auto prtLine = [&](int line, const char* text, const char* name, const QString& why = {}) {
        return Case{sound.withLine(settings, line, text), prtName,
                    QStringLiteral("line %1 (%2)").arg(line).arg(QLatin1String(name)), why};
    };
    const QByteArray jpeg = tabulo::testing::soundJpeg();
    const Case cases[] = {
        // Every page field, as no number and outside its range.
        prtLine(2, "abc", "Bpi"),
        prtLine(2, "49", "Bpi"),
        prtLine(2, "601", "Bpi"),
        prtLine(3, "abc", "left margin"),
        prtLine(3, "-1", "left margin"),
        prtLine(4, "1O", "right margin"),
        prtLine(4, "200", "right margin"), // no page left between the margins
        prtLine(5, "", "top margin"),
        prtLine(5, "-1", "top margin"),
        prtLine(6, "abc", "bottom margin"),
        prtLine(6, "290", "bottom margin", "Page margins out of range"),
        prtLine(7, "abc", "picture size"),
        prtLine(7, "0", "picture size", "Picture size out of range (above 0 up to 210 mm)"),
        prtLine(7, "1e300", "picture size", "Picture size out of range (above 0 up to 210 mm)"),
        prtLine(8, "abc", "picture left"),
        prtLine(8, "211", "picture left", "Picture left edge out of range (0..210 mm)"),
        prtLine(9, "abc", "picture top"),
        prtLine(9, "-5", "picture top", "Picture top edge out of range (0..297 mm)"),
        prtLine(10, "12bit", "pixel format"),
        prtLine(15, "5", "column count"),
        prtLine(16, "x", "row count"),
        prtLine(16, "0", "row count"),
        prtLine(16, "102", "row count"),
        prtLine(16, "4", "row count"), // more rows than the file holds
        prtLine(16, "2", "row count"), // fewer
        // Every value of a text block.
        prtLine(17, "7", "block 1 number"),
        prtLine(18, "abc", "block 1 left edge"),
        prtLine(18, "1e9", "block 1 left edge"),
        prtLine(19, "abc", "block 1 baseline"),
        prtLine(20, "4", "block 1 alignment"),
        prtLine(21, deepRtf.constData(), "block 1 text"),
        // The picture description, its bitmap objects against the pictures.
        {sound.withLine(prs, 7, "abc"), kPictureFileName, "line 7"},
        {sound.withLine(prs, 2, "3"), kPictureFileName, "line 2 (bitmap objects)"},
        {sound.with(prs, sound.parts[prs].chopped(3)), kPictureFileName, ""},
        // Every picture.
        {sound.with(0, "not a picture"), packagePictureName(1), "picture 1"},
        {sound.with(1, QByteArray()), packagePictureName(2), "picture 2"},
        {sound.with(1, truncatedJpeg), packagePictureName(2), "picture 2"},
        // Real JPEGs damaged: the decoder would show them with a grey part.
        {sound.with(1, tabulo::testing::cutShort(jpeg, 0.5)), packagePictureName(2), "picture 2",
         "its JPEG data end early, before its end-of-image marker"},
        {sound.with(0, tabulo::testing::cutShort(jpeg, 0.9)), packagePictureName(1), "picture 1",
         "its JPEG data end early, before its end-of-image marker"},
        {sound.with(1, tabulo::testing::withChangedScanByte(jpeg)), packagePictureName(2), "picture 2",
         "its JPEG data are damaged: Corrupt JPEG data"},
        // A chunk that claims a gigabyte is refused before it is allocated.
        {sound.with(0, tabulo::testing::pngWithHugeTextChunk()), packagePictureName(1), "picture 1",
         "its PNG chunk \"tEXt\""},
        // The directory.
        {sound.pack().replace(1236, 5, "konec"), "directory", "line 104"},
    };
    const QString package = root.path("damaged.prp");
    const auto folderBefore = testing::folderSnapshot(folder);
    const QStringList stateBefore = composerState(*w);
    const QImage pageBefore = w->page();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.part + ", " + c.where).toStdString());
        ui.messages.clear();
        root.writeBytes("damaged.prp", c.package);
        ui.openAnswers.push_back(package);
        click(*w, "BitBtn3");
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString prefix = QStringLiteral("File package %1 is damaged: %2%3: ")
                                   .arg(package, c.part, c.where.isEmpty() ? QString() : ", " + c.where);
        EXPECT_TRUE(ui.messageTexts()[0].startsWith(prefix + c.why)) << ui.messageTexts()[0].toStdString();
        EXPECT_EQ(testing::folderSnapshot(folder), folderBefore);
        EXPECT_EQ(composerState(*w), stateBefore);
        EXPECT_TRUE(w->page() == pageBefore);
    }

    // Put together again unchanged, the package opens.
    ui.messages.clear();
    root.writeBytes("damaged.prp", sound.pack());
    ui.openAnswers.push_back(package);
    click(*w, "BitBtn3");
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_EQ(field(*w, "Edit2")->text(), QStringLiteral("10"));
    EXPECT_EQ(w->blocks().cell(BlockRtf, 2).isEmpty(), false);
    EXPECT_EQ(root.readBytes("Data/F24/" + packagePictureName(2)), objectJpeg(2));
}

// Whatever the fields show, a package keeps only what its Open takes: Save
// refuses a page field that is no number, and a block keeps a baseline only
// when it is a number.
TEST_F(PageComposer, SaveWritesOnlyWhatOpenTakes) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    type(*w, QStringLiteral("Title"));
    field(*w, "Edit2")->setText(QStringLiteral("abc")); // typed, Enter not pressed
    ui.saveAnswers.push_back(root.path("talk.prp"));
    EXPECT_FALSE(w->savePackage());
    EXPECT_FALSE(QFile::exists(root.path("talk.prp")));
    field(*w, "Edit2")->setText(QStringLiteral("10"));
    // A baseline that is no number or lies off the page stays out of the block.
    field(*w, "Edit10")->setText(QStringLiteral("3O"));
    type(*w, QStringLiteral(" and more"));
    EXPECT_EQ(w->blocks().cell(BlockBaseline, 1), QStringLiteral("30"));
    enter(*w, "Edit10", QStringLiteral("3O"));
    enter(*w, "Edit10", QStringLiteral("1e9"));
    EXPECT_EQ(field(*w, "Edit10")->text(), QStringLiteral("30"));
    EXPECT_EQ(w->blocks().cell(BlockBaseline, 1), QStringLiteral("30"));
    // A picture off the paper is refused as typed.
    enter(*w, "Edit8", QStringLiteral("300"));
    EXPECT_EQ(field(*w, "Edit8")->text(), QStringLiteral("54"));
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("'abc' is not a valid floating point value"),
                           QStringLiteral("'3O' is not a valid floating point value"),
                           QStringLiteral("Text baseline out of range (-100000..100000 mm)"),
                           QStringLiteral("Picture top edge out of range (0..297 mm)")}));
    ui.messages.clear();
    ui.saveAnswers.push_back(root.path("talk.prp"));
    ASSERT_TRUE(w->savePackage());
    ui.openAnswers.push_back(root.path("talk.prp"));
    click(*w, "BitBtn3");
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("Title and more"));
}

// A composer that has not packed or unpacked anything shows an empty bar,
// also after a refused Open.
TEST_F(PageComposer, ARefusedOpenLeavesAnEmptyBarEmpty) {
    auto w = window();
    auto* progress = w->findChild<QProgressBar*>("ProgressBar1");
    const int before = progress->value();
    ASSERT_LT(before, progress->minimum());
    ui.openAnswers.push_back(root.writeBytes("bad.prp", QByteArray(2000, '7')));
    w->openPackage();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(progress->value(), before);
    EXPECT_EQ(progress->text(), QString());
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

// ProgressBar1 after a package save: full when it completed, empty whichever
// way it ended short of that (one bitmap object: a save stops at 1 of 11
// before its dialog). A refused open leaves it as it was.
TEST_F(PageComposer, TheProgressBarIsFullOnlyAfterACompletedSaveOrOpen) {
    auto w = window();
    click(*w, "BitBtn2");
    click(*w, "BitBtn5");
    auto* progress = w->findChild<QProgressBar*>("ProgressBar1");
    const auto barAfter = [&](const std::function<void()>& act) {
        progress->setRange(0, 100);
        progress->setValue(50); // as a save or open before may leave it
        act();
        return progress->value() == progress->maximum() ? QStringLiteral("full")
                                                        : QString::number(progress->value());
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* bar;
    };
    const Case cases[] = {
        {"save cancelled on closing",
         [&] {
             ui.messageAnswers.push_back(Yes);
             ui.saveAnswers.push_back(QString());
             w->reject();
         },
         "0"},
        {"save cancelled", [&] { w->savePackage(); }, "0"},
        {"save under a reserved name",
         [&] {
             ui.saveAnswers.push_back(root.path("IntPresent.prp"));
             w->savePackage();
         },
         "0"},
        {"save without its bitmap object's file",
         [&] {
             const QByteArray jpg = root.readBytes("Data/F24/" + packagePictureName(1));
             QFile::remove(folder + packagePictureName(1));
             ui.saveAnswers.push_back(root.path("broken.prp"));
             w->savePackage();
             root.writeBytes("Data/F24/" + packagePictureName(1), jpg);
         },
         "0"},
        {"open of a damaged package",
         [&] {
             ui.openAnswers.push_back(root.writeBytes("bad.prp", QByteArray(2000, '7')));
             w->openPackage();
         },
         "50"},
        {"save",
         [&] {
             ui.saveAnswers.push_back(root.path("talk.prp"));
             w->savePackage();
         },
         "full"},
        {"save without the page's picture",
         [&] {
             QFile::remove(folder + kPictureBitmapFileName);
             ui.saveAnswers.push_back(root.path("talk.prp"));
             w->savePackage();
         },
         "full"},
        {"open",
         [&] {
             ui.openAnswers.push_back(root.path("talk.prp"));
             w->openPackage();
         },
         "full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barAfter(c.act), QString::fromLatin1(c.bar));
    }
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
