// The plot window's picture output: "Export and run" (the file, the calls of
// the picture editor and the page composer, the no-picture marker), the
// Y title kept between exports, Print through the printer of the UiServices
// seam, Copy, and the JPEG and hand-back on closing.
//
// The golden "IntPresent.prs" was produced by this code and checked by hand
// against the export's rules for the fixture (screen height 600, plot side
// 481): frame 58, 423, 58, 423 and inner 73, 408 (481 * 12 / 100 = 57.72,
// 481 div 31 = 15); x 1..4 scaled to 0.5..4.5 with 9 ticks, y 3..5 to
// 2.5..5.5 with 7 ticks; the X title at (4.5 - 4/20, 2.5 - 3/23) =
// (4.3, 2.3695652173913), the Y title at (0.5 - 4/7, 5.5 - 3/23).

#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/corvane/ui/TNPlot.h"
#include "plot2d/tests/PlotWindowFixture.h"
#include "plot2d/tests/PresentationRecorder.h"

#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditedPictureExport.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/TNPres.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/RtfText.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/PrintFailures.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::expectPrintFailuresTold;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;
using namespace tabulo::presentation::testing;

namespace {

constexpr int kScreenHeight = kTestScreenHeight;

struct OutputTest : PlotWindowFixture {
    PresentationRecorder presentation;
    ScopedPresentationLink link{&presentation};

    void SetUp() override {
        plotySession() = PlotySession();
        PlotWindowFixture::SetUp();
        file = root.writeBytes(QStringLiteral("Data/Results/three.plt"), threePointFile());
        ui.clipboard = QStringLiteral("the user's text");
    }

    PlotyArgs args(bool canPrint = false) const {
        PlotyArgs a = PlotWindowFixture::args(true, canPrint);
        a.helpFile = QStringLiteral("help.html");
        return a;
    }
};

TEST_F(OutputTest, ExportWritesThePictureAndOpensTheEditorThenThePageComposer) {
    TNPlot w(args(true), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    auto* exportButton = child<QPushButton>(w, "BitBtn2");
    ASSERT_TRUE(exportButton->isEnabled());
    exportButton->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();

    tabulo::testing::expectMatchesGolden(
        exported(), TempRoot::sourceDir() + QStringLiteral("/plot2d/corvane/tests/golden/IntPresent.prs"),
        [&](const QString& line) {
            QString l = line;
            return l.replace(file, QStringLiteral("{FILE}"));
        });

    // The editor found the file and the no-picture marker; the user's
    // clipboard is untouched.
    ASSERT_EQ(presentation.edits.size(), 1u);
    const PictureEditorCall& e = presentation.edits[0];
    EXPECT_EQ(e.helpFile, QStringLiteral("help.html"));
    EXPECT_EQ(e.progDir, root.path() + QStringLiteral("/"));
    EXPECT_EQ(e.presentDir, QStringLiteral("Presentation"));
    EXPECT_EQ(e.pictSize, 2244);
    EXPECT_EQ(e.pixelFormat, 6);
    EXPECT_TRUE(e.pictExists);
    EXPECT_TRUE(e.fromBmpSaved);
    EXPECT_TRUE(presentation.pictureFileAtEdit);
    EXPECT_EQ(presentation.channelAtEdit, QString::fromLatin1("\x01\x02\x03", 3));
    EXPECT_EQ(ui.clipboard, QStringLiteral("the user's text"));

    // Saved in the editor: the page composer follows with the picture ready.
    ASSERT_EQ(presentation.pages.size(), 1u);
    const PageComposerCall& p = presentation.pages[0];
    EXPECT_EQ(p.resultsDir, QStringLiteral("Results"));
    EXPECT_EQ(p.presentDir, QStringLiteral("Presentation"));
    EXPECT_FALSE(p.fresh);
    EXPECT_TRUE(p.pictReady);
    EXPECT_TRUE(p.canPrint);

    // The picture editor's own reader takes the file, and its rich-text
    // reader gives back the column name that went in escaped.
    const presentation::PictureReadResult read =
        presentation::readPictureDescription(exported(), presentation::PictureHeader());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.document.header.textCount, 2);
    EXPECT_EQ(read.document.pointCount, 3);
    const TextTable& texts = read.document.table(presentation::PictureTable::Texts);
    ASSERT_EQ(texts.rowCount(), 3);
    EXPECT_EQ(readRtf(texts.cell(4, 1)).text.plainText(), QStringLiteral("x                   "));
    EXPECT_EQ(readRtf(texts.cell(4, 2)).text.plainText(), kAwkwardName);
}

TEST_F(OutputTest, WithoutASavedPictureThePageComposerStaysClosed) {
    presentation.userSaves = false;
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    w.exportAndRun();
    EXPECT_EQ(presentation.edits.size(), 1u);
    EXPECT_TRUE(presentation.pages.empty());
}

TEST_F(OutputTest, NothingPlottedNothingExported) {
    file = root.writeBytes(
        QStringLiteral("Data/Results/flat.plt"),
        plotFileBytes(
            QStringLiteral("flat"),
            {{QStringLiteral("x"), {"2", "2", "2", "2"}}, {QStringLiteral("y"), {"5", "7", "6", "8"}}},
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.exportAndRun(); // no picks yet
    w.pickColumn(0);
    w.pickColumn(1);
    w.exportAndRun();
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("Nothing is plotted: select X and Y"),
                           QStringLiteral("Variables X are identical"),
                           QStringLiteral("Nothing is plotted: Variables X are identical")}));
    EXPECT_FALSE(QFileInfo::exists(exported()));
    EXPECT_TRUE(presentation.edits.empty());
    // The no-picture marker is not left on the channel either.
    EXPECT_FALSE(HandoffChannel::instance().peek().has_value());
}

TEST_F(OutputTest, AnExportThatCannotBeWrittenOpensNothing) {
    QDir(root.path(QStringLiteral("Data/Presentation"))).removeRecursively();
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    w.exportAndRun();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(presentation.edits.empty());
}

TEST_F(OutputTest, TheYTitleOfASingleColumnOutlivesAnExportOfSeveral) {
    file = root.writeBytes(
        QStringLiteral("Data/Results/weights.plt"),
        plotFileBytes(QStringLiteral("weights"),
                      {{QStringLiteral("x"), {"1", "2", "3", "4"}},
                       {QStringLiteral("Weight  "), {"5", "7", "6", "8"}},
                       {QStringLiteral("Height"), {"1", "3", "2", "5"}}},
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    ASSERT_TRUE(w.exportPicture(exported()).isEmpty());
    EXPECT_EQ(w.yName(), QStringLiteral("Weight"));

    child<QCheckBox>(w, "CheckBox2")->setChecked(true); // MultiPlots
    w.pickColumn(0);
    w.pickColumn(1);
    w.pickColumn(2);
    ASSERT_TRUE(w.exportPicture(exported()).isEmpty());
    EXPECT_EQ(w.yName(), QStringLiteral("Weight"));
    const presentation::PictureReadResult read =
        presentation::readPictureDescription(exported(), presentation::PictureHeader());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(readRtf(read.document.table(presentation::PictureTable::Texts).cell(4, 2)).text.plainText(),
              QStringLiteral("Weight"));
    EXPECT_EQ(read.document.pointCount, 8); // both columns' points, once
}

TEST_F(OutputTest, PrintSendsTheFramedPageAtTheEnteredResolution) {
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("printed"));
    TNPlot w(args(true), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    auto* dpi = child<QLineEdit>(w, "Edit2");
    auto* print = child<QPushButton>(w, "BitBtn3");
    ASSERT_TRUE(print->isEnabled());

    dpi->setText(QStringLiteral("600"));
    print->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.printerDpi(), 600);
    ASSERT_EQ(ui.printJobs, std::vector<QString>{QStringLiteral("Vexa")});
    EXPECT_GT(QFileInfo(ui.printFolder + QStringLiteral("/print-1.pdf")).size(), 1000);
    // Round(600 * 82.677... / 210) = 236 from the left and the top, 4371
    // wide, 6120 high (the header strip and the square).
    EXPECT_EQ(printTargetRect(600), QRect(236, 236, 4371, 6120));

    // A resolution that is no positive whole number prints nothing.
    for (const char* bad : {"0", "-300", "abc"}) {
        dpi->setText(QString::fromLatin1(bad));
        w.print();
    }
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.printJobs.size(), 1u);

    // A printer that cannot be set up.
    ui.printFolder.clear();
    dpi->setText(QStringLiteral("600"));
    w.print();
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Could Not Initialize TDeviceMode Structure"));
}

TEST_F(OutputTest, ACancelledPrintSaysNothingAndAFailedOneSaysWhy) {
    ui.hasPrinter = true;
    TNPlot w(args(true), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    expectPrintFailuresTold(ui, root, QStringLiteral("Could Not Initialize TDeviceMode Structure"),
                            [&] { w.print(); });
}

TEST_F(OutputTest, CopyPutsThePictureOnTheClipboardAndIntoTheResultsFolder) {
    // No printer: "PrnBpi" is empty and off, and Copy still works.
    TNPlot w(args(false), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    ASSERT_FALSE(child<QLineEdit>(w, "Edit2")->isEnabled());
    child<QPushButton>(w, "BitBtn5")->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.clipboardImage.size(), QSize(1530, 1530));
    EXPECT_EQ(ui.clipboard, QStringLiteral("the user's text"));
    QImageReader saved(root.path(QStringLiteral("Data/Results/2D-PlotsTemp.jpg")));
    EXPECT_EQ(saved.format(), "jpeg");
    EXPECT_EQ(saved.size(), QSize(1530, 1530));
    // The plot's frame: a black line around the square of 1224 at (184, 0).
    EXPECT_EQ(ui.clipboardImage.pixel(184, 600), qRgb(0, 0, 0));
    EXPECT_EQ(ui.clipboardImage.pixel(184 + 1223, 600), qRgb(0, 0, 0));
}

TEST_F(OutputTest, ClosingLeavesTheJpegNamedAfterTheFileAndHandsTheMatrixBack) {
    struct Case {
        const char* name;
        const char* jpeg;
    };
    for (const Case& c : {Case{"my.plt.dat", "my.jpg"}, Case{"plot.PLT", "plot.PLT.jpg"}}) {
        file =
            root.writeBytes(QStringLiteral("Data/Results/") + QString::fromLatin1(c.name), threePointFile());
        {
            TNPlot w(args(), kScreenHeight);
            w.activate();
            w.pickColumn(0);
            w.pickColumn(1);
            EXPECT_EQ(w.closingJpegPath(),
                      root.path(QStringLiteral("Data/Results/") + QString::fromLatin1(c.jpeg)));
            w.done(QDialog::Accepted);
        }
        QImageReader jpeg(root.path(QStringLiteral("Data/Results/") + QString::fromLatin1(c.jpeg)));
        EXPECT_EQ(jpeg.format(), "jpeg") << c.name;
        EXPECT_EQ(jpeg.size(), QSize(481, 481)) << c.name;
        TextTable back;
        QString name;
        ASSERT_TRUE(GetMatrix(name, root.path(), back)) << c.name;
        EXPECT_EQ(name, file);
    }

    // A window that read nothing leaves no picture and hands nothing back.
    file = root.path(QStringLiteral("Data/Results/missing.plt"));
    {
        TNPlot w(args(), kScreenHeight);
        w.activate();
        w.done(QDialog::Rejected);
    }
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Results/missing.jpg"))));
    TextTable back;
    QString name;
    EXPECT_FALSE(GetMatrix(name, root.path(), back));
}

// "Export and run" into the real picture editor (no stand-in): Longley's GNP
// against Employment is shown as render_picture draws the exported files; a
// bitmap is opened and placed, then "A-Save", "A-New" and "A-Open" bring the
// picture back pixel for pixel, with its axis.
TEST_F(OutputTest, ExportOpensTheRealEditorAndAPlacedBitmapComesBack) {
    ScopedPresentationLink realPresentation{nullptr};
    QFile longley(TempRoot::sourceDir() + QStringLiteral("/package/Data/MulReg/Longley.dat"));
    ASSERT_TRUE(longley.open(QIODevice::ReadOnly));
    file = root.writeBytes(QStringLiteral("Data/Results/Longley.dat"), longley.readAll());
    const QString folder = root.path(QStringLiteral("Data/Presentation"));
    const QString photo = root.path(QStringLiteral("photo.bmp"));
    QImage red(200, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(photo, "BMP"));

    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(2); // X: GNP
    w.pickColumn(0); // Y: Employment
    auto trip = driveEditorRoundTrip(folder, 2244, [&](presentation::TNPres& editor) {
        // BitMaps, Open an image, place it in the middle of the picture.
        editor.showBitmapPanel();
        ui.openAnswers.push_back(photo);
        editor.findChild<QPushButton*>(QStringLiteral("BitBtn10"))->click();
        const QPoint middle =
            editor.pictRect().topLeft() + QPoint(editor.editorSide() / 2, editor.editorSide() / 2);
        press(editor, middle);
        release(editor, middle);
    });
    ui.messageAnswers.push_back(No); // "Save data ?": the page composer stays closed
    child<QPushButton>(w, "BitBtn2")->click();

    expectThePictureCameBack(*trip);
    EXPECT_TRUE(trip->axisAfterReopen);
    const int middle = trip->editorSide / 2;
    EXPECT_EQ(trip->reopened.pixel(middle, middle), qRgb(255, 0, 0)) << "the placed bitmap";
    EXPECT_GT(pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), 1000) << "the exported plot shows";
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

// A picture edited and saved in the editor, not packed, is not replaced by
// the next export without a question.
TEST_F(OutputTest, ExportAsksBeforeReplacingAnEditedWorkingPicture) {
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    expectExportAsksBeforeReplacingAnEditedPicture(ui, root.path(QStringLiteral("Data/Presentation")), 0,
                                                   [&] { child<QPushButton>(w, "BitBtn2")->click(); });
}

} // namespace
