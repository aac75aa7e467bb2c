// The picture editor window and its entry point, driven through the scripted
// UiServices: geometry, activation, closing answers, the axis panel, the
// default axis and the problems reported after an action.
#include "presentation/ui/TNPres.h"
#include "presentation/Folioset.h"
#include "presentation/core/PictureFile.h"
#include "presentation/ui/PictureEditorService.h"

#include "shared/core/HandoffChannel.h"
#include "shared/core/TextFile.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/numerics/RoundHalfEven.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace tabulo::presentation {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Screen size handed to each editor below. The expected pixel figures, such as the editor side of
// 777 and the frame edges worked from it, hold for this value and have to be worked out again if
// it changes.
constexpr int kScreen = 1080;

// Brings a Qt pixel into the colour form that the picture header uses, so that a drawn pixel can
// be compared directly with a header colour such as 0x123456.
gdi::TColor gdiPixel(const QImage& img, int x, int y) {
    return gdi::fromRgb(img.pixel(x, y));
}

// A complete point at (x, 5).
void setPoint(PictureDocument& d, int row, const QString& x) {
    // The index in this list is the column number, so x lands in column 1 and y in column 2. The
    // helper fills just the row; the caller has to raise pointCount itself for the row to count as
    // a point.
    const QStringList cells{"p", x, "5", "1", "3", "3", "1"};
    for (int c = 0; c < cells.size(); ++c)
        d.edit(PictureTable::Points).setCell(c, row, cells[c]);
}

// Each test gets its own temporary program folder and its own scripted answers. A test queues the
// answer before the action that asks for it, because the question comes up inside that call, and
// reads the messages shown afterwards.
struct PictureEditor : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    QString folder;

    // The trailing slash is part of the value, so the tests can append a file name directly. The
    // folder has to exist before a picture is written into it or an editor is opened on it.
    PictureEditor() { folder = root.mkdir("Data/Presentation") + "/"; }

    // The defaults describe a new picture with a final side of 2244. Tests that pass pictExists as
    // true write a picture file first, since activation then reads it.
    PictureEditorRequest request(bool pictExists = false, bool fromBmpSaved = true, int side = 2244) const {
        PictureEditorRequest r;
        r.progDir = root.path();
        r.presentDir = QStringLiteral("Presentation");
        r.pictSize = side;
        r.pictExists = pictExists;
        r.fromBmpSaved = fromBmpSaved;
        return r;
    }

    // A picture file in the presentation folder.
    void writePicture(const PictureDocument& d) const {
        // ASSERT_EQ leaves just this helper when writing fails, not the test that called it, so
        // the failure is recorded and the test runs on.
        ASSERT_EQ(writePictureFile(folder + kPictureFileName, d), "");
    }

    // Finds a control by its object name, which makes those names part of what these tests depend
    // on. EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer; the streamed name tells which control was missing.
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Setting the text from code does not emit returnPressed, so the signal is sent by hand.
    // Without it a field that is taken over on Enter would keep its old effect.
    static void enter(QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->returnPressed();
    }
};

// Checks the window at its on-screen size first, then closes it and checks the same getters again,
// because closing renders the picture at the requested side and leaves the scale and inset at the
// values of that final render.
TEST_F(PictureEditor, GeometryAtScreen1080AndTheFinalRender) {
    TNPres w(request(), kScreen);
    EXPECT_EQ(w.editorSide(), 777);
    EXPECT_EQ(w.pictRect(), QRect(0, 28, 777, 777));
    EXPECT_EQ(w.inset(), 25);
    EXPECT_EQ(w.scale(), 1.0);
    w.activate();
    EXPECT_EQ(w.picture().size(), QSize(777, 777));
    EXPECT_EQ(w.instruction(), " Create picture ");
    EXPECT_EQ(w.windowTitle(), "Preparing of presentation");
    EXPECT_EQ(helpContext(&w), 13500);
    const char* radios[] = {"RadioButton1", "RadioButton2", "RadioButton3",
                            "RadioButton4", "RadioButton5", "RadioButton6"};
    // The six radio buttons carry help numbers in steps of 100, from 13600 for the first to 14100
    // for the sixth.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(helpContext(child<QRadioButton>(w, radios[i])), 13600 + 100 * i);

    // Queued before reject(), which asks "Save data ?" before it returns.
    ui.messageAnswers.push_back(No);
    w.reject();
    EXPECT_EQ(w.pictSide(), 2244);
    EXPECT_DOUBLE_EQ(w.scale(), 2244.0 / 777);
    // The inset grows with the picture: 25 * 2244 / 777 is about 72.2, which gives 72.
    EXPECT_EQ(w.inset(), 72);
    // The reader takes the size from the bitmap file itself, so this checks what was written to
    // disk and not the window's own idea of its side.
    EXPECT_EQ(QImageReader(folder + "IntPresent.bmp").size(), QSize(2244, 2244));
    EXPECT_EQ(ui.messageTexts(), QStringList{"Save data ?"});
    // After No the bitmap has been written but the description has not, and the flag reports
    // exactly that difference.
    EXPECT_FALSE(w.fromBmpSaved());
    EXPECT_FALSE(QFileInfo::exists(folder + kPictureFileName));
}

TEST_F(PictureEditor, ANewPictureLeavesTheNoPictureMarker) {
    // The channel is one instance shared by the whole process. It is cleared first so that text
    // left by another test cannot pass for the marker, and cleared again at the end so that this
    // marker does not reach the next test.
    HandoffChannel::instance().clear();
    TNPres w(request(), kScreen);
    w.activate();
    ASSERT_TRUE(HandoffChannel::instance().hasText());
    // The length is given explicitly because the marker consists of control characters, and the
    // comparison covers exactly these three.
    EXPECT_EQ(*HandoffChannel::instance().peek(), QString::fromLatin1("\x01\x02\x03", 3));
    HandoffChannel::instance().clear();
}

// PresPict through its exported entry point: the window is closed as soon as
// it shows and "Save data ?" answered.
struct Call {
    // Both bytes go in and out: PresPict receives their addresses, reads the caller's state from
    // them and writes its answers back before it returns.
    unsigned char pictExists;
    unsigned char fromBmpSaved;
};
// The closer has to be armed before PresPict is called, because PresPict does not return until its
// modal window has closed. whileOpen receives the window while it is still open, which lets a test
// act as the user would. The queued message answers must be in place before this call too.
Call presPict(const TempRoot& root, unsigned char pictExists, unsigned char fromBmpSaved,
              std::function<void(TNPres&)> whileOpen = {}) {
    Call c{pictExists, fromBmpSaved};
    // Kept in a local so that the pointer from constData() stays valid for the whole call.
    const QByteArray prog = root.path().toUtf8();
    auto closed = testing::closeNextModalWindow([&](QWidget* w) {
        if (whileOpen) whileOpen(*qobject_cast<TNPres*>(w));
    });
    PresPict("", prog.constData(), "Presentation", 300, 6, &c.pictExists, &c.fromBmpSaved);
    // Without this check a call that showed no window at all could pass as one that was answered
    // and closed.
    EXPECT_TRUE(closed->seen);
    return c;
}

TEST_F(PictureEditor, PresPictAnswersForNoYesAndSaveThenNo) {
    PictureDocument d = newPicture();
    // A new picture has an Xmax of 10, so the value 20 can be told apart from the default and
    // proves later that the file was really read.
    d.header.xMax = 20;
    writePicture(d);
    // The raw bytes are kept, so that even a rewrite with equal values but another layout would be
    // noticed after No.
    const QByteArray before = root.readBytes("Data/Presentation/IntPresent.prs");

    // No: the description stays as it was, the picture is written all the same.
    ui.messageAnswers = {No};
    Call no = presPict(root, 1, 1);
    EXPECT_EQ(no.pictExists, 1);
    EXPECT_EQ(no.fromBmpSaved, 0);
    EXPECT_EQ(root.readBytes("Data/Presentation/IntPresent.prs"), before);
    EXPECT_EQ(QImageReader(folder + "IntPresent.bmp").size(), QSize(300, 300));

    // Yes: saved, the picture read at activation (its Xmax) kept.
    ui.messageAnswers = {Yes};
    Call yes = presPict(root, 1, 1);
    EXPECT_EQ(yes.pictExists, 1);
    EXPECT_EQ(yes.fromBmpSaved, 1);
    const QStringList lines = readTextLines(folder + kPictureFileName).lines;
    // Index 7 of the description holds Xmax. A save that had started from a fresh picture would
    // have put 10 here.
    EXPECT_EQ(lines[7], "20");

    // A new picture saved with "A-Save", then No at closing.
    QFile::remove(folder + kPictureFileName);
    // The file was removed first, so the 0 passed for pictExists is true. The two answers then
    // part: saving during the session makes pictExists 1, while No at closing still leaves
    // fromBmpSaved at 0.
    ui.messageAnswers = {No};
    Call saved = presPict(root, 0, 0, [](TNPres& w) { w.savePictureFile(); });
    EXPECT_EQ(saved.pictExists, 1);
    EXPECT_EQ(saved.fromBmpSaved, 0);
    // Pins the length of the file that a new, empty picture produces; a change in the layout of
    // the description shows up here.
    EXPECT_EQ(readTextLines(folder + kPictureFileName).lines.size(), 150751);
}

TEST_F(PictureEditor, TheFakeEditorStandsInForTheRealOne) {
    // Records the request and returns a fixed answer without opening a window, so code that calls
    // the service can be tested without the editor.
    struct Fake : PictureEditorService {
        PictureEditorRequest seen;
        PictureEditorResult editPicture(const PictureEditorRequest& r) override {
            seen = r;
            return {true, true};
        }
    } fake;
    {
        // The replacement lasts as long as this object. The inner block ends its life, and the
        // check after the block shows that the service is no longer the fake.
        ScopedPictureEditorService use(&fake);
        const PictureEditorResult r = pictureEditorService().editPicture(request(true, true, 2244));
        EXPECT_TRUE(r.fromBmpSaved);
        EXPECT_EQ(fake.seen.pictSize, 2244);
    }
    EXPECT_NE(&pictureEditorService(), &fake);
}

TEST_F(PictureEditor, AFileThatCannotBeReadLeavesThePictureAsItWas) {
    PictureDocument d = newPicture();
    // Differs from the default of 10, so the checks can tell a kept picture from one that was
    // reset to a new one.
    d.header.xMax = 50;
    writePicture(d);
    TNPres w(request(true), kScreen);
    w.activate();
    EXPECT_EQ(w.instruction(), " Modify picture or close ");
    EXPECT_EQ(w.document().header.xMax, 50);
    EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), "50");

    // The file is damaged only after the first, successful read. Index 7 gets a number with a
    // decimal comma, which the reader refuses, and index 10 a valid one. Since xMax stays 50 and
    // yMin stays 0, the failed read has not replaced the open document.
    QStringList lines = readTextLines(folder + kPictureFileName).lines;
    lines[7] = "1,5";
    lines[10] = "99";
    ASSERT_TRUE(writeTextLines(folder + kPictureFileName, lines));
    w.openPictureFile();
    EXPECT_EQ(ui.messageTexts(), QStringList{"'1,5' is not a valid floating point value"});
    EXPECT_EQ(w.document().header.xMax, 50);
    EXPECT_EQ(w.document().header.yMin, 0);
}

// A frame percentage is stored in the header as soon as it is entered, but it reaches the drawn
// frame just when left and right lie far enough apart. Header and renderer can therefore differ
// for a while, which is why the test looks at both.
TEST_F(PictureEditor, FramePercentsAxisLimitsAndTheDecimalComma) {
    TNPres w(request(), kScreen);
    w.activate();
    auto* left = child<QLineEdit>(w, "Edit3");
    auto* right = child<QLineEdit>(w, "Edit4");
    enter(right, "60");
    // 777 * 60 / 100 is 466.2, so the right edge lies at 466.
    EXPECT_EQ(w.renderer().frame().right, roundHalfEven(777 * 60 / 100.0));
    // 50 is not below 60 * 8 div 10 = 48: stored, not drawn.
    enter(left, "50");
    EXPECT_EQ(w.document().header.frameLeftPercent, 50);
    // The drawn edge still follows 12, the left percentage of a new picture: 777 * 12 / 100 is
    // 93.24, which gives 93.
    EXPECT_EQ(w.renderer().frame().left, roundHalfEven(777 * 12 / 100.0));
    // 50 * 125 div 100 = 62 < 63: drawn.
    enter(right, "63");
    // Entering the right side also brings the waiting left value into the drawing. 777 * 50 / 100
    // is 388.5, a tie that goes to the even neighbour 388.
    EXPECT_EQ(w.renderer().frame().left, roundHalfEven(777 * 50 / 100.0));

    // A comma typed into Xmin enters a point.
    auto* xMin = child<QLineEdit>(w, "Edit1");
    xMin->setText("0");
    // A real key event is needed because the replacement happens on typing; setText would put the
    // comma in unchanged. After setText the cursor stands at the end, so the point follows the 0.
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(xMin, &comma);
    EXPECT_EQ(xMin->text(), "0.");
    enter(xMin, "0.5");
    EXPECT_EQ(w.document().header.xMin, 0.5);
    enter(xMin, "abc");
    EXPECT_EQ(ui.messageTexts().last(), "'abc' is not a valid floating point value");
    // The refused text has not touched the stored value, which is still the 0.5 entered before.
    EXPECT_EQ(w.document().header.xMin, 0.5);
}

// A header field whose text is no number is refused with the conversion
// error, and the box shows the value that the picture and "A-Save" keep
// using (it kept "abc" while both used 0).
TEST_F(PictureEditor, ARefusedHeaderFieldShowsTheValueInUse) {
    TNPres w(request(), kScreen);
    w.activate();
    // Each row gives a field, a text it must refuse, the value the box must fall back to and the
    // message. The first four rows are floating-point fields, the rest whole numbers, so "1.5" is
    // refused in Edit3 although it is a number. The bad text "1O" ends in the letter O.
    const struct {
        const char* name;
        const char* bad;
        QString shown; // a new picture's value
        QString message;
    } cases[] = {
        {"Edit1", "abc", "0", "'abc' is not a valid floating point value"},
        {"Edit2", "1O", "10", "'1O' is not a valid floating point value"},
        {"Edit5", "x", "0", "'x' is not a valid floating point value"},
        {"Edit6", "1,2,3", "10", "'1,2,3' is not a valid floating point value"},
        {"Edit3", "1.5", "12", "'1.5' is not a valid integer value"},
        {"Edit4", "a", "88", "'a' is not a valid integer value"},
        {"Edit7", "a", "12", "'a' is not a valid integer value"},
        {"Edit8", "a", "88", "'a' is not a valid integer value"},
        {"Edit9", "w", "2", "'w' is not a valid integer value"},  // taken as typed
        {"Edit14", "-", "8", "'-' is not a valid integer value"}, // taken as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each field, so that the comparison below sees the messages of this entry
        // alone.
        ui.messages.clear();
        auto* field = child<QLineEdit>(w, c.name);
        enter(field, QString::fromLatin1(c.bad));
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_EQ(field->text(), c.shown);
    }
    // Saved after the refusals, so the file shows whether a refused text leaked into the document:
    // xMin is still 0 and the pen width still 2.
    child<QPushButton>(w, "BitBtn3")->click(); // A-Save
    const PictureReadResult saved = readPictureDescription(folder + kPictureFileName, PictureHeader());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.document.header.xMin, 0);
    EXPECT_EQ(saved.document.header.framePenWidth, 2);
}

TEST_F(PictureEditor, ALowerXmaxMovesTextsOntoIt) {
    PictureDocument d = newPicture();
    // The count has to match the two rows filled below. In the text table column 2 is x, column 3
    // is y and column 4 the text as RTF.
    d.header.textCount = 2;
    d.edit(PictureTable::Texts).setCell(2, 1, "8");
    d.edit(PictureTable::Texts).setCell(3, 1, "5");
    d.edit(PictureTable::Texts).setCell(4, 1, "{\\rtf1 a}");
    d.edit(PictureTable::Texts).setCell(2, 2, "3");
    d.edit(PictureTable::Texts).setCell(3, 2, "5");
    d.edit(PictureTable::Texts).setCell(4, 2, "{\\rtf1 b}");
    writePicture(d);
    TNPres w(request(true), kScreen);
    w.activate();
    // Lowering Xmax from 10 to 6 leaves text 1 at x = 8 outside, so it is moved onto the new
    // limit, while text 2 at x = 3 stays where it is.
    enter(child<QLineEdit>(w, "Edit2"), "6");
    EXPECT_EQ(w.document().table(PictureTable::Texts).cell(2, 1), "6");
    EXPECT_EQ(w.document().table(PictureTable::Texts).cell(2, 2), "3");
    EXPECT_EQ(w.document().header.xMax, 6);

    // With another limit field that is no number no text moves.
    child<QLineEdit>(w, "Edit6")->setText("abc");
    // Xmax itself is still taken over as 2, but text 1 stays at 6, beyond the new limit, because
    // Edit6 cannot be read.
    enter(child<QLineEdit>(w, "Edit2"), "2");
    EXPECT_EQ(w.document().table(PictureTable::Texts).cell(2, 1), "6");
    EXPECT_EQ(w.document().header.xMax, 2);
}

TEST_F(PictureEditor, ThePictureSideIsLimited) {
    // Asks for a side of 3. The bitmap comes out at 16, the smallest side the editor produces
    // here.
    PictureEditorRequest r = request(false, true, 3);
    TNPres w(r, kScreen);
    w.activate();
    ui.messageAnswers.push_back(No);
    w.reject();
    EXPECT_EQ(QImageReader(folder + "IntPresent.bmp").size(), QSize(16, 16));
}

TEST_F(PictureEditor, AxisOptionsGoIntoTheHeader) {
    TNPres w(request(), kScreen);
    w.activate();
    child<QSpinBox>(w, "SpinEdit1")->setValue(7);
    // The header receives -3 for this -4, as the check on xDigits shows.
    child<QSpinBox>(w, "SpinEdit5")->setValue(-4);
    child<QCheckBox>(w, "CheckBox9")->setChecked(true);
    auto* box = child<QCheckBox>(w, "CheckBox8");
    auto* least = child<QCheckBox>(w, "CheckBox10");
    box->setChecked(false);
    // isHidden() tells whether the control itself was hidden on purpose. isVisible() would also
    // depend on whether the window around it is on the screen.
    EXPECT_FALSE(least->isHidden());
    least->setChecked(false);
    auto* inter = child<QCheckBox>(w, "CheckBox1");
    auto* interCount = child<QSpinBox>(w, "SpinEdit3");
    EXPECT_TRUE(interCount->isHidden());
    // The count is set while its box is still hidden. It must nevertheless be in the header once
    // the option is switched on.
    interCount->setValue(4);
    inter->setChecked(true);
    EXPECT_FALSE(interCount->isHidden());
    // A reference to the header in the open document, so the font and colour checks further down
    // see the changes made after this line.
    const PictureHeader& h = w.document().header;
    EXPECT_EQ(h.xDivisions, 7);
    EXPECT_EQ(h.xDigits, -3);
    EXPECT_TRUE(h.marksCross);
    EXPECT_FALSE(h.boxMode);
    EXPECT_FALSE(h.endMarks);
    EXPECT_TRUE(h.xInterMarks);
    EXPECT_EQ(h.xInterCount, 4);
    const QStringList lines = headerLines(h, QString());
    // The description holds these options in another form than the header: with 7 divisions the
    // line reads -7, and with xDigits at -3 the next one reads -5.
    EXPECT_EQ(lines[29], "-7");
    EXPECT_EQ(lines[30], "-5");
    EXPECT_EQ(lines[40], "-100");

    // The axis font from the font dialog: bold alone is style 1.
    FontChoice f;
    f.family = QStringLiteral("Courier New");
    f.pointSize = 12;
    f.bold = true;
    f.color = 0xFF;
    ui.fontAnswers.push_back(f);
    // The queued font answers the dialog that this click opens, so it has to be queued beforehand.
    child<QPushButton>(w, "BitBtn14")->click();
    EXPECT_EQ(h.axisFontName, "Courier New");
    EXPECT_EQ(h.axisFontSize, 12);
    EXPECT_EQ(h.axisFontStyle, 1);
    EXPECT_EQ(h.axisFontColour, 0xFFu);
    EXPECT_EQ(child<QLineEdit>(w, "Edit14")->text(), "12");

    // Colours: a cancelled dialog changes nothing.
    ui.colorAnswers = {0x123456u, std::nullopt};
    // The answers are used in order: this button receives the colour, and the next one gets the
    // empty answer that stands for Cancel.
    child<QPushButton>(w, "BitBtn4")->click();
    child<QPushButton>(w, "BitBtn5")->click();
    EXPECT_EQ(h.backgroundColour, 0x123456u);
    EXPECT_EQ(h.plotColour, 0xFFFFFFu);
    // The pixel lies near the corner, outside the plot frame, so it shows the background. It also
    // proves that the picture was drawn again and not just the header changed.
    EXPECT_EQ(gdiPixel(w.picture(), 2, 2), 0x123456u);
}

TEST_F(PictureEditor, DefaultAxisSavedAndSet) {
    TNPres w(request(), kScreen);
    w.activate();
    auto* set = child<QPushButton>(w, "Button2");
    // No default has been saved in this fresh folder, so there is nothing to set yet. Saving one
    // enables the button.
    EXPECT_FALSE(set->isEnabled());
    child<QLineEdit>(w, "Edit9")->setText("4"); // taken at every change
    child<QSpinBox>(w, "SpinEdit2")->setValue(9);
    child<QPushButton>(w, "Button1")->click();
    EXPECT_TRUE(set->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(folder + "PresentDefault.prs"));

    // Starting anew brings the pen width back to 2, so the 4 seen later can come just from the
    // saved default. Xmax is changed after that, to show that setting the default leaves the
    // limits alone.
    child<QPushButton>(w, "BitBtn8")->click(); // "A-New"
    enter(child<QLineEdit>(w, "Edit2"), "30");
    EXPECT_EQ(w.document().header.framePenWidth, 2);
    set->click();
    EXPECT_EQ(w.document().header.framePenWidth, 4);
    EXPECT_EQ(w.document().header.yDivisions, 9);
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit2")->value(), 9);
    EXPECT_EQ(w.document().header.xMax, 30); // the limits stay
}

TEST_F(PictureEditor, ProblemsAreShownOnceAfterTheAction) {
    PictureDocument d = newPicture();
    // Both points lie left of the new picture's Xmin of 0. Two faulty points must still lead to a
    // single message.
    setPoint(d, 1, "-5");
    setPoint(d, 2, "-6");
    d.pointCount = 2;
    writePicture(d);
    TNPres w(request(true), kScreen);
    w.activate();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Any point is out of range"});
    ui.messages.clear();
    // The change makes the editor draw again, and the points are still out of range, so the
    // message is expected once more.
    child<QSpinBox>(w, "SpinEdit1")->setValue(4);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Any point is out of range"});
    // A redraw that nobody asked for shows nothing twice.
    ui.messages.clear();
    child<QPushButton>(w, "BitBtn8")->click();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

// A picture that names thousands of bitmap files that are not there opens
// with one message, or none when no row of its table is an object.
TEST_F(PictureEditor, MissingBitmapFilesAreShownInOneMessage) {
    // A null message means that the picture must open without a word.
    struct Case {
        const char* name;
        int columns, rows;
        const char* message;
    };
    const Case cases[] = {
        {"objects without files", 17, 3000, "Missing 3000 files: IntPresent1.jpg, IntPresent2.jpg, "},
        {"a one-column table", 1, 249999, nullptr},
    };
    for (const Case& c : cases) {
        PictureDocument d = newPicture();
        TextTable& bitmaps = d.edit(PictureTable::Bitmaps);
        // One row more than the data, because row 0 is not a data row; the objects start at row 1.
        bitmaps.resize(c.columns, c.rows + 1);
        // Column 1 holds the file number. A table with a single column has just column 0, so its
        // rows name no file and nothing can be missing.
        if (c.columns > 1)
            for (int i = 1; i <= c.rows; ++i)
                bitmaps.setCell(1, i, QString::number(i));
        // Far more than the table has rows. The message has to speak of 3000 files, so the work
        // must be bounded by the rows present and not by this count.
        d.header.bitmapCount = 2000000000;
        writePicture(d);
        ui.messages.clear();
        TNPres w(request(true, false), kScreen);
        w.activate();
        const QStringList shown = ui.messageTexts();
        if (!c.message) {
            EXPECT_TRUE(shown.isEmpty()) << c.name << ": " << shown.join(" / ").toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), 1) << c.name;
        // Just the beginning is compared, which covers the total and the first two names.
        EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(c.message))) << shown[0].toStdString();
    }
}

TEST_F(PictureEditor, CopyPutsThePictureOnTheClipboard) {
    TNPres w(request(), kScreen);
    w.activate();
    child<QPushButton>(w, "BitBtn12")->click();
    // The clipboard gets the picture at its on-screen side of 777, not at the requested 2244.
    EXPECT_EQ(ui.clipboardImage.size(), QSize(777, 777));
}

} // namespace
} // namespace tabulo::presentation
