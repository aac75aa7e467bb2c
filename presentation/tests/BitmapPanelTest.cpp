// The bitmap panels of the picture editor, driven through the scripted
// UiServices on a 1080-pixel screen (the picture 777 pixels square, its axis
// frame from pixel 93 to 684 both ways, the axes 0 to 10): paste, open,
// placing and moving with synthetic mouse events, the effects through their
// buttons, selecting, deleting and saving objects.
#include "presentation/ui/BitmapPanel.h"
#include "presentation/core/MouseMapping.h"
#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/tests/PictureFixtures.h"
#include "presentation/ui/MouseEditing.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"

#include "shared/core/HandoffChannel.h"
#include "shared/core/NumberText.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/testing/DamagedPictures.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace tabulo::presentation {
namespace {

using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;
using namespace presentation::testing;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

struct BitmapPanelTest : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;
    BitmapPanel* panel = nullptr;

    BitmapPanelTest() {
        PictureEditorRequest r = newPictureRequest(root);
        r.pictSize = 300;
        w = std::make_unique<TNPres>(r, 1080);
        w->activate();
        w->showBitmapPanel();
        panel = w->bitmapPanel();
    }

    template <typename T> T* child(const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    void choose(int object) { child<QSpinBox>("SpinEdit17")->setValue(object); }
    QString cell(int col, int row) const { return w->document().table(PictureTable::Bitmaps).cell(col, row); }
    int count() const { return w->document().header.bitmapCount; }
    const QImage* image(int n) const { return w->bitmapObjects().image(n); }

    // Window pixel of an axis position (the frame runs from 93 to 684).
    QPoint window(double x, double y) const {
        const auto& m = w->renderer().mapping();
        const auto& f = w->renderer().frame();
        return QPoint(*m.pictureX(f, x), *m.pictureY(f, y)) + w->pictRect().topLeft();
    }
    QRgb pictureAt(QPoint windowPixel) const {
        return w->picture().pixel(windowPixel - w->pictRect().topLeft());
    }

    // Pastes a picture as object `n` and places it at (x, y).
    void pasteAndPlace(int n, const QImage& picture, double x = 5, double y = 5) {
        choose(n);
        ui.clipboardImage = picture;
        click("BitBtn9");
        press(*w, window(x, y));
        release(*w, window(x, y));
    }
    // The editor on the picture saved in "Data/Presentation", its bitmap
    // objects from the ".bmp" files or (as a package leaves them) the ".jpg".
    PictureEditorRequest savedPicture(bool fromBmp) const {
        PictureEditorRequest r;
        r.progDir = root.path();
        r.presentDir = QStringLiteral("Presentation");
        r.pictSize = 300;
        r.pictExists = true;
        r.fromBmpSaved = fromBmp;
        return r;
    }
    QString axisText(QPoint windowPixel, bool x) const {
        const QPointF a = w->mouse().mapping().toAxis(windowPixel);
        return coordinateText(x ? a.x() : a.y());
    }
};

TEST_F(BitmapPanelTest, PasteKeepsThePicturesPixelSizeAndCountsOncePlaced) {
    pasteAndPlace(1, QImage(), 5, 5); // nothing on the clipboard yet
    EXPECT_EQ(ui.messageTexts(), QStringList{"Clipboard is empty"});
    EXPECT_EQ(cell(5, 1), "");
    EXPECT_EQ(count(), 0);

    choose(1);
    ui.clipboardImage = solid(200, 100, kRed);
    click("BitBtn9");
    ASSERT_NE(image(1), nullptr);
    EXPECT_EQ(image(1)->size(), QSize(777, 777)); // stretched, its proportions not kept
    EXPECT_EQ(image(1)->pixel(700, 700), kRed);
    // 200 and 100 pixels' worth of axis units over the 591-pixel frame.
    EXPECT_EQ(cell(5, 1), FloatToStr(200 * 10.0 / 591));
    EXPECT_EQ(cell(6, 1), FloatToStr(100 * 10.0 / 591));
    EXPECT_EQ(cell(15, 1), QString::number(gdi::fromRgb(kRed)));
    EXPECT_EQ(count(), 0) << "a pasted object counts when it is placed";
    EXPECT_EQ(panel->thumbnail().pixel(5, 5), kRed);

    press(*w, window(5, 5));
    release(*w, window(5, 5));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(cell(2, 1), axisText(window(5, 5), true));
    EXPECT_EQ(cell(4, 1), "Horni");
    EXPECT_TRUE(child<QGroupBox>("GroupBox14")->isEnabled());
    // Drawn 200 x 100 pixels about its centre.
    const QPoint c = window(5, 5);
    EXPECT_EQ(pictureAt(c + QPoint(-100, -50)), kRed);
    EXPECT_EQ(pictureAt(c + QPoint(99, 49)), kRed);
    EXPECT_NE(pictureAt(c + QPoint(-101, 0)), kRed);
    EXPECT_NE(pictureAt(c + QPoint(100, 0)), kRed);
    EXPECT_NE(pictureAt(c + QPoint(0, 50)), kRed);

    // A drag moves it to the previous pointer position; leaving the picture
    // ends the drag.
    press(*w, c);
    moveTo(*w, window(6, 3));
    moveTo(*w, window(7, 2));
    EXPECT_EQ(cell(2, 1), axisText(window(6, 3), true));
    EXPECT_EQ(cell(3, 1), axisText(window(6, 3), false));
    EXPECT_EQ(pictureAt(window(6, 3)), kRed);
    moveTo(*w, QPoint(-5, 300));
    moveTo(*w, window(1, 1));
    moveTo(*w, window(2, 1));
    release(*w, window(2, 1));
    EXPECT_EQ(cell(2, 1), axisText(window(6, 3), true));
}

TEST_F(BitmapPanelTest, TheMouseLeavesObjectsAloneUntilAnImageIsReady) {
    press(*w, window(5, 5));
    release(*w, window(5, 5));
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(count(), 0);
}

TEST_F(BitmapPanelTest, AReadPictureShowsObjectOne) {
    // A picture of two objects, the first below everything with a skew and
    // no axis frame.
    const QString folder = root.path("Data/Presentation") + "/";
    PictureDocument d = newPicture();
    d.header.bitmapCount = 2;
    TextTable& t = d.edit(PictureTable::Bitmaps);
    const QStringList rows[] = {{"1", "1", "4", "4", "Dolni", "2", "2", "Pruhled", "150", "80", "0", "-30",
                                 "0", "140", "90", "0", "False"},
                                {"2", "2", "6", "6", "Horni", "2", "2", "Nepruhled", "100", "100", "0", "0",
                                 "0", "128", "128", "0", "False"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t.setCell(c, r + 1, rows[r][c]);
    ASSERT_EQ(writePictureFile(folder + kPictureFileName, d), "");
    ASSERT_TRUE(solid(8, 8, kRed).save(folder + "IntPresent1.bmp"));
    ASSERT_TRUE(solid(8, 8, kWhite).save(folder + "IntPresent2.bmp"));

    w = std::make_unique<TNPres>(savedPicture(true), 1080);
    w->activate();
    w->showBitmapPanel();
    EXPECT_EQ(child<QSpinBox>("SpinEdit17")->maximum(), 3);
    EXPECT_EQ(child<QSpinBox>("SpinEdit18")->value(), 150);
    EXPECT_EQ(child<QSpinBox>("SpinEdit27")->value(), 80);
    EXPECT_EQ(child<QSpinBox>("SpinEdit28")->value(), -30);
    EXPECT_EQ(child<QSpinBox>("SpinEdit24")->value(), 140);
    EXPECT_TRUE(child<QRadioButton>("RadioButton8")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckBox4")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBox12")->isChecked());
    EXPECT_TRUE(child<QGroupBox>("GroupBox14")->isEnabled());
    EXPECT_EQ(w->bitmapPanel()->thumbnail().pixel(3, 3), kRed);
    EXPECT_EQ(cell(11, 1), "-30") << "showing the object changes nothing";
    choose(2);
    EXPECT_EQ(w->bitmapPanel()->thumbnail().pixel(3, 3), kWhite);
    EXPECT_TRUE(child<QRadioButton>("RadioButton7")->isChecked());
    EXPECT_EQ(child<QSpinBox>("SpinEdit28")->value(), 0);
}

TEST_F(BitmapPanelTest, PasteMessagesChangeNothing) {
    struct Case {
        bool marker;
        QString message;
    };
    for (const Case& c : {Case{true, "Clipboard is empty"}, Case{false, "Unsupported clipboard format"}}) {
        ui.messages.clear();
        if (c.marker)
            HandoffChannel::instance().put(kNoPictureMarker);
        else
            HandoffChannel::instance().clear();
        click("BitBtn9");
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_EQ(cell(1, 1), "1");
        EXPECT_EQ(cell(5, 1), "");
        EXPECT_EQ(image(1), nullptr);
    }
    HandoffChannel::instance().clear();
}

// A bitmap object's JPEG that the decoder reads only with a warning is
// damaged: the editor names the file and why, and the object gets no image
// (a picture cut short would show half grey). A PNG chunk claiming a
// gigabyte is refused before it costs one.
TEST_F(BitmapPanelTest, DamagedPictureFilesAreNamedAndNotShown) {
    const QString folder = root.path("Data/Presentation") + "/";
    PictureDocument d = newPicture();
    d.header.bitmapCount = 1;
    const QStringList row{"1",   "1", "4", "4", "Horni", "2",   "2", "Nepruhled", "100",
                          "100", "0", "0", "0", "128",   "128", "0", "True"};
    for (int c = 0; c < row.size(); ++c)
        d.edit(PictureTable::Bitmaps).setCell(c, 1, row[c]);
    ASSERT_EQ(writePictureFile(folder + kPictureFileName, d), "");
    for (const auto& c : tabulo::testing::damagedObjectPictures()) {
        SCOPED_TRACE(c.why.toStdString());
        // The picture as a package leaves it: its objects from the ".jpg" files.
        root.writeBytes("Data/Presentation/IntPresent1.jpg", c.bytes);
        ui.messages.clear();
        auto editor = std::make_unique<TNPres>(savedPicture(false), 1080);
        editor->activate();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messageTexts()[0].startsWith("IntPresent1.jpg cannot be read: " + c.why))
            << ui.messageTexts()[0].toStdString();
        EXPECT_EQ(editor->bitmapObjects().image(1), nullptr);

        // "Open" in the bitmap panel names the file too and changes nothing.
        const QString file = root.writeBytes("damaged.jpg", c.bytes);
        ui.messages.clear();
        ui.openAnswers.push_back(file);
        click("BitBtn10");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messageTexts()[0].startsWith("Cannot read picture " + file + ": " + c.why))
            << ui.messageTexts()[0].toStdString();
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(image(1), nullptr);
    }
}

TEST_F(BitmapPanelTest, OpenPadsToASquareAndStartsAQuarterOfThePictureSide) {
    QImage picture = solid(200, 100, kRed);
    ASSERT_TRUE(picture.save(root.path("wide.gif")) || picture.save(root.path("wide.png")));
    const QString file =
        QFileInfo::exists(root.path("wide.gif")) ? root.path("wide.gif") : root.path("wide.png");

    ui.openAnswers.push_back(""); // cancelled: nothing changes
    click("BitBtn10");
    EXPECT_EQ(cell(5, 1), "");
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, "Loading of picture");

    ui.openAnswers.push_back(file);
    click("BitBtn10");
    ASSERT_NE(image(1), nullptr);
    EXPECT_EQ(image(1)->pixel(5, 5), kRed);     // the picture in the top half
    EXPECT_EQ(image(1)->pixel(5, 700), kWhite); // the padding below it
    EXPECT_EQ(cell(5, 1), FloatToStr(777 * 10.0 / 591 / 4));
    EXPECT_EQ(count(), 1) << "an opened object counts at once";
    EXPECT_EQ(panel->rememberedFile(), file);

    // Opening again onto the same object replaces its image, not the count.
    ui.openAnswers.push_back(file);
    click("BitBtn10");
    EXPECT_EQ(count(), 1);

    // 777 / 4 = 194.25: drawn 194 pixels square, the top half red.
    press(*w, window(5, 5));
    release(*w, window(5, 5));
    const QPoint c = window(5, 5);
    EXPECT_EQ(pictureAt(c + QPoint(-97, -97)), kRed);
    EXPECT_EQ(pictureAt(c + QPoint(96, 96)), kWhite);
    EXPECT_NE(pictureAt(c + QPoint(-98, -97)), kRed);

    // Files that give no picture: the reader's message, nothing changes. A
    // bitmap header that claims 30000 x 30000 pixels (2.7 GB) stays within
    // the reader's allocation limit: it is refused, never allocated.
    QByteArray huge("BM");
    const auto le32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    le32(huge, 54);
    le32(huge, 0);
    le32(huge, 54);
    le32(huge, 40);
    le32(huge, 30000);
    le32(huge, 30000);
    huge.append("\x01\x00\x18\x00", 4); // one plane, 24 bits per pixel
    huge.append(QByteArray(24, '\0'));
    const QByteArray files[] = {"not a picture", huge};
    const QString before = cell(5, 1);
    for (const QByteArray& content : files) {
        ui.messages.clear();
        QFile bad(root.path("bad.bmp"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(content);
        bad.close();
        ui.openAnswers.push_back(root.path("bad.bmp"));
        click("BitBtn10");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith("Cannot read picture "))
            << ui.messages[0].text.toStdString();
        EXPECT_EQ(cell(5, 1), before);
        EXPECT_EQ(image(1)->pixel(5, 5), kRed);
    }
}

TEST_F(BitmapPanelTest, ObjectNumbersBeyondTenKeepTheirImages) {
    // The image store grows to n + 1 entries for any object number.
    for (int n = 1; n <= 12; ++n)
        pasteAndPlace(n, solid(4, 4, qRgb(n, 2 * n, 3 * n)), 0.5 * n, 0.5 * n);
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(child<QSpinBox>("SpinEdit17")->maximum(), 13);
    for (int n = 1; n <= 12; ++n) {
        ASSERT_NE(image(n), nullptr) << n;
        EXPECT_EQ(image(n)->pixel(0, 0), qRgb(n, 2 * n, 3 * n)) << n;
    }
}

TEST_F(BitmapPanelTest, DeleteMovesTheLaterObjectsUpAndActsOnlyOnACountedObject) {
    const QRgb colours[] = {kRed, qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int n = 1; n <= 3; ++n)
        pasteAndPlace(n, solid(10, 10, colours[n - 1]), n, n);
    ASSERT_EQ(count(), 3);

    // The empty row of a new object: nothing to delete.
    choose(4);
    click("BitBtn11");
    EXPECT_EQ(count(), 3);
    ASSERT_NE(image(3), nullptr);
    EXPECT_EQ(image(3)->pixel(0, 0), colours[2]);

    choose(2);
    click("BitBtn11");
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(cell(1, 2), "3") << "the number cell is not renumbered";
    EXPECT_EQ(cell(2, 2), axisText(window(3, 3), true));
    EXPECT_EQ(image(2)->pixel(0, 0), colours[2]);
    EXPECT_EQ(image(1)->pixel(0, 0), colours[0]);
    EXPECT_EQ(panel->currentObject(), 1);
    EXPECT_EQ(child<QSpinBox>("SpinEdit17")->maximum(), 3);
    EXPECT_EQ(w->document().table(PictureTable::Bitmaps).rowCount(), 4);

    choose(1);
    click("BitBtn11");
    choose(1);
    click("BitBtn11");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(image(1), nullptr);
    EXPECT_FALSE(child<QGroupBox>("GroupBox16")->isEnabled());
    EXPECT_EQ(panel->thumbnail().pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(BitmapPanelTest, ColourEffectsStoreTheNewImage) {
    pasteAndPlace(1, solid(50, 50, qRgb(31, 20, 10)));
    click("BitBtn21"); // "Monitor Gray"
    EXPECT_EQ(image(1)->pixel(3, 3), qRgb(20, 20, 20));
    EXPECT_EQ(cell(15, 1), QString::number(gdi::fromRgb(qRgb(20, 20, 20))));

    // A right-button drag marks a rectangle and the release picks the
    // colour under it; "Rectangle" then "Color" fills the marked part.
    const QPoint c = window(5, 5);
    drag(*w, c + QPoint(-10, -10), {c + QPoint(5, 0), c + QPoint(10, 20)}, Qt::RightButton);
    EXPECT_EQ(panel->bitmapColour(), qRgb(20, 20, 20));
    click("BitBtn23");
    ui.colorAnswers.push_back(gdi::fromRgb(qRgb(0, 0, 255)));
    click("BitBtn19");
    // The stored image is placed at its own size about the centre: image
    // pixel (388, 388) lies under the centre.
    const QImage& filled = *image(1);
    EXPECT_EQ(filled.pixel(388 - 10, 388 - 10), qRgb(0, 0, 255));
    EXPECT_EQ(filled.pixel(388 + 9, 388 + 19), qRgb(0, 0, 255));
    EXPECT_EQ(filled.pixel(388 + 10, 388), qRgb(20, 20, 20));
    EXPECT_EQ(filled.pixel(388 - 11, 388), qRgb(20, 20, 20));

    // "Color" without a pending fill replaces the picked colour.
    ui.colorAnswers.push_back(gdi::fromRgb(kRed));
    click("BitBtn19");
    EXPECT_EQ(image(1)->pixel(3, 3), kRed);
    EXPECT_EQ(image(1)->pixel(388, 388), qRgb(0, 0, 255));
    EXPECT_EQ(panel->swatchColour(), kRed);

    // Printer Gray from the scripted random source: grey 85 of (255, 0, 0)
    // gives c = 0 + 255^2 * 12 div 100 = 7803 >= 0.5 * 85^2: black.
    ui.randomValue = 0.5;
    click("BitBtn15");
    EXPECT_EQ(image(1)->pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(cell(15, 1), "0");
    EXPECT_EQ(cell(7, 1), "Nepruhled");

    click("BitBtn17"); // "Mirror"
    EXPECT_EQ(image(1)->pixel(0, 0), qRgb(0, 0, 0));

    // "Transparent" takes the swatch colour.
    click("BitBtn22");
    EXPECT_EQ(cell(15, 1), QString::number(gdi::fromRgb(kRed)));
    EXPECT_EQ(cell(7, 1), "Pruhled");
    EXPECT_TRUE(child<QCheckBox>("CheckBox4")->isChecked());
}

TEST_F(BitmapPanelTest, ScrapCopyKeepsOnlyTheMarkedRectangle) {
    pasteAndPlace(1, solid(50, 50, kRed));
    const QPoint c = window(5, 5);
    drag(*w, c + QPoint(20, 20), {c}, Qt::RightButton); // dragged up and left
    ASSERT_TRUE(w->canvas()->overlays().markedRect);
    // The overlay is the rectangle a drag down and right would mark.
    EXPECT_EQ(*w->canvas()->overlays().markedRect, QRect(c, c + QPoint(20, 20)));
    EXPECT_TRUE(w->mouse().state().regionMarked);
    click("BitBtn16");
    EXPECT_EQ(image(1)->pixel(388 + 5, 388 + 5), kRed);
    EXPECT_EQ(image(1)->pixel(388 - 1, 388), kWhite);
    EXPECT_EQ(image(1)->pixel(388 + 20, 388), kWhite);
    EXPECT_FALSE(w->mouse().state().regionMarked);
    EXPECT_FALSE(w->canvas()->overlays().markedRect);
}

TEST_F(BitmapPanelTest, MaskedCopyCutsTheImageByThePictureBeneathIt) {
    // The object, on top and drawn 600 pixels wide, covers the frame's left
    // edge; the cut-out is made from the picture without it: its pixels stay
    // on the black frame line and turn black over the white inside.
    pasteAndPlace(1, solid(600, 600, kRed));
    const QPoint corner = w->pictRect().topLeft();
    const QPoint topLeft = window(5, 5) - corner - QPoint(388, 388); // the stored image at its own size
    const int frameLeft = w->renderer().frame().left;
    child<QCheckBox>("CheckBox11")->setChecked(true); // "Mask"
    click("BitBtn16");
    const QImage& cut = *image(1);
    EXPECT_EQ(cut.pixel(frameLeft - topLeft.x(), 388), kRed);
    EXPECT_EQ(cut.pixel(300, 388), qRgb(0, 0, 0));
    EXPECT_FALSE(child<QCheckBox>("CheckBox11")->isChecked());
}

TEST_F(BitmapPanelTest, SelectingFillsTheFieldsAndTurnsExcludeEachOther) {
    pasteAndPlace(1, solid(10, 10, kRed));
    pasteAndPlace(2, solid(10, 10, kRed), 3, 3);
    // Object 1 as a file might hold it: a skew and a rotation at once.
    PictureDocument& d = w->document();
    d.edit(PictureTable::Bitmaps).setCell(10, 1, "20");
    d.edit(PictureTable::Bitmaps).setCell(12, 1, "30");
    d.edit(PictureTable::Bitmaps).setCell(4, 1, "Dolni");
    choose(1);
    EXPECT_EQ(child<QSpinBox>("SpinEdit29")->value(), 20);
    EXPECT_EQ(child<QSpinBox>("SpinEdit23")->value(), 30);
    EXPECT_TRUE(child<QRadioButton>("RadioButton8")->isChecked());
    EXPECT_EQ(cell(10, 1), "20") << "filling the fields changes nothing";
    EXPECT_EQ(cell(12, 1), "30");
    EXPECT_EQ(cell(4, 1), "Dolni");

    child<QSpinBox>("SpinEdit28")->setValue(-40);
    EXPECT_EQ(cell(11, 1), "-40");
    EXPECT_EQ(cell(10, 1), "0");
    EXPECT_EQ(cell(12, 1), "0");
    EXPECT_EQ(child<QSpinBox>("SpinEdit23")->value(), 0);

    child<QSpinBox>("SpinEdit24")->setValue(200);
    EXPECT_EQ(cell(13, 1), "200");
    child<QSpinBox>("SpinEdit18")->setValue(250);
    EXPECT_EQ(cell(8, 1), "250");

    // A number past the objects gets a new row.
    choose(3);
    EXPECT_EQ(cell(4, 3), "Horni");
    EXPECT_EQ(cell(8, 3), "100");
    EXPECT_EQ(cell(13, 3), "128");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(child<QSpinBox>("SpinEdit28")->value(), 0);
}

TEST_F(BitmapPanelTest, SaveTakesTheTypeFromTheNameOrTheChosenFilter) {
    pasteAndPlace(1, solid(10, 10, kRed));
    struct Case {
        QString answer;
        int pick; // the file type chosen in the dialog, -1 none
        QString written;
        QByteArray format;
    };
    const Case cases[] = {
        {"a.bmp", -1, "a.bmp", "bmp"}, {"b.JPG", -1, "b.JPG", "jpeg"},   {"c", 1, "c.jpg", "jpeg"},
        {"d", -1, "d.bmp", "bmp"},     {"e.txt", 0, "e.txt.bmp", "bmp"},
    };
    for (const Case& c : cases) {
        if (c.pick >= 0) ui.typePicks.push_back(c.pick);
        ui.saveAnswers.push_back(root.path(c.answer));
        click("BitBtn13");
        EXPECT_EQ(QImageReader(root.path(c.written)).format(), c.format) << c.written.toStdString();
    }
    EXPECT_EQ(ui.saveRequests.back().title, "Save of picture");
    // Choosing a type puts its extension in place of the name's from the first ".".
    ui.saveRequests.clear();
    ui.typeChanges.clear();
    ui.typePicks = {1, 0};
    ui.saveAnswers.push_back("");
    ui.openAnswers.push_back(root.path("x.y.gif"));
    QImage(8, 8, QImage::Format_RGB32).save(root.path("x.y.gif"));
    click("BitBtn10"); // remembers the file
    click("BitBtn13");
    ASSERT_EQ(ui.typeChanges.size(), 2u);
    EXPECT_EQ(ui.typeChanges[0].fileName, "x.jpg");
    EXPECT_EQ(ui.typeChanges[1].fileName, "x.bmp");
}

} // namespace
} // namespace tabulo::presentation
