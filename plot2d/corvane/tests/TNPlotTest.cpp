// The plot window driven through its controls and mouse handlers: the first
// activation, the title markers, the input and print switches, the inspector,
// the rubber band, the size entries, Split and the matrix handed back.

#include "plot2d/corvane/ui/TNPlot.h"
#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/tests/PlotWindowFixture.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

constexpr int kScreenHeight = kTestScreenHeight;

// These tests find controls by object name and work them as a user would, then check the state the
// window reports. Calls to show() or activate() matter: the controls exist from construction, but
// no file is read before one of them.
struct WindowTest : PlotWindowFixture {
    void SetUp() override {
        // The destructor of TNPlot writes into plotySession() and its constructor reads it back,
        // so the session outlives a window. Without this reset a split step left by one test would
        // reach the next one.
        plotySession() = PlotySession();
        PlotWindowFixture::SetUp();
    }

    // The pixel of a data point as the last drawing placed it.
    static QPoint pixelOf(TNPlot& w, double x, double y) {
        // The value is turned into a fraction of the current axis range and then into a pixel
        // inside plotRect. The axes belong to the current picks, so take the pixel after the
        // columns are picked and again after a zoom.
        const PlotModel& m = w.interaction().model();
        const AxisState& a = m.axes;
        const int px = MapX(m.plotRect, (x - a.xMin) / (a.xMax - a.xMin)).value();
        const int py = MapY(m.plotRect, (y - a.yMin) / (a.yMax - a.yMin)).value();
        // The mapped y counts up from the bottom of the image while mouse positions count down
        // from the top. In an image 481 pixels high a mapped y of 100 becomes 381.
        return {px, w.plotImage().height() - py};
    }

    // The stripped cells of a table, rows 1.. and columns 1.., for comparing
    // what came back with what the file holds.
    static QStringList bodyCells(const TextTable& t) {
        // The list runs down one column before it goes to the next, as cell() takes the column
        // first. Row 0 and column 0 are left out. With n body rows, column j and row i land at
        // index (j - 1) * n + (i - 1).
        QStringList cells;
        for (int j = 1; j < t.colCount(); ++j)
            for (int i = 1; i < t.rowCount(); ++i)
                cells << StripBlanks(t.cell(j, i));
        return cells;
    }
};

TEST_F(WindowTest, FirstShowingLoadsOnceAndLaterActivationsKeepTheWindow) {
    TNPlot w(args(), kScreenHeight);
    EXPECT_FALSE(w.readOk()); // nothing happens before the window is shown
    w.show();
    ASSERT_TRUE(w.readOk());
    EXPECT_EQ(w.plotSide(), 481);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("2D-Inspector, 2D-Plots, File: ") + file);
    auto* list = child<QListWidget>(w, "ListBox1");
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(w.instruction(), QStringLiteral(" Select X "));
    EXPECT_EQ(child<QLineEdit>(w, "Edit1")->text(), QStringLiteral("5"));
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 1);

    // The first load unchecks MultiPlots, so it has to be switched on after show(). With it on,
    // both later picks count as y columns and neither replaces the other.
    child<QCheckBox>(w, "CheckBox2")->setChecked(true); // MultiPlots
    w.pickColumn(0);
    EXPECT_EQ(w.instruction(), QStringLiteral(" Select Y "));
    w.pickColumn(1);
    w.pickColumn(2);
    // The zoom gives the axes a state that a second load would lose.
    child<QToolButton>(w, "SpinButton1Down")->click();
    const AxisState zoomed = w.interaction().model().axes;

    // The file changes on disk and the window comes back from elsewhere.
    root.writeBytes(QStringLiteral("Data/Results/five.plt"), QByteArray("garbage"));
    // The file now holds garbage, so another read would show up as a message, a changed list or
    // lost picks. Hiding and showing the window and calling activate() directly are all tried.
    w.hide();
    w.show();
    w.activate();
    EXPECT_EQ(list->count(), 4);
    // List items count from 0 and file columns from 1, so items 1 and 2 are stored as columns 2
    // and 3.
    EXPECT_EQ(w.interaction().model().yColumns, (std::vector<int>{2, 3}));
    EXPECT_DOUBLE_EQ(w.interaction().model().axes.xMin, zoomed.xMin);
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WindowTest, TitleMarkersChooseTheMarks) {
    // The four flags are the expected states of Point, circle, Connect and Line after loading a
    // file with this title.
    struct Case {
        const char* title;
        bool point, circle, connect, line;
    };
    // The same three signs in a different order choose different marks. "#$&" checks Point, whose
    // handler also switches on Connect; "$&#" checks the circle and Connect; a title with neither
    // keeps the defaults, a circle without Connect. Line is checked in each case.
    for (const Case& c :
         {Case{"scores #$&", true, false, true, true}, Case{"loads $&#", false, true, true, true},
          Case{"plain", false, true, false, true}}) {
        // The path is the same in each round, so the content is rewritten and a new window is
        // built to read it. Set the file before args() is called.
        file = root.writeBytes(QStringLiteral("Data/Results/marked.plt"),
                               fiveRowFile(QString::fromLatin1(c.title)));
        TNPlot w(args(), kScreenHeight);
        w.activate();
        ASSERT_TRUE(w.readOk()) << c.title;
        EXPECT_EQ(child<QRadioButton>(w, "RadioButton3")->isChecked(), c.point) << c.title;
        EXPECT_EQ(child<QRadioButton>(w, "RadioButton2")->isChecked(), c.circle) << c.title;
        EXPECT_EQ(child<QCheckBox>(w, "CheckBox1")->isChecked(), c.connect) << c.title;
        EXPECT_EQ(child<QRadioButton>(w, "RadioButton4")->isChecked(), c.line) << c.title;
        EXPECT_FALSE(child<QCheckBox>(w, "CheckBox2")->isChecked()) << c.title;
        // Choosing Point hides the size entry. isHidden() reports the entry's own state, whereas
        // isVisible() would also depend on the window being on screen.
        EXPECT_EQ(child<QLineEdit>(w, "Edit1")->isHidden(), c.point) << c.title;
    }
}

TEST_F(WindowTest, InputAndPrintSwitches) {
    {
        // The first flag governs the input button BitBtn4. The resolution entry Edit2 needs
        // printing, so here it is disabled and left empty.
        TNPlot w(args(false, false), kScreenHeight);
        w.activate();
        EXPECT_FALSE(child<QPushButton>(w, "BitBtn4")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "BitBtn3")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(w, "Edit2")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(w, "Edit2")->text().isEmpty());
        // Copy and the export need no printer.
        EXPECT_TRUE(child<QPushButton>(w, "BitBtn5")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(w, "BitBtn2")->isEnabled());
    }
    // The input flag alone differs from the window above, which ties BitBtn4 to that flag and not
    // to printing.
    TNPlot w(args(true, false), kScreenHeight);
    w.activate();
    EXPECT_TRUE(child<QPushButton>(w, "BitBtn4")->isEnabled());
}

TEST_F(WindowTest, PrinterResolutionEntryIsChecked) {
    // The scripted printer has to be there before the window is built, otherwise the ASSERT on the
    // enabled entry stops the test.
    ui.hasPrinter = true;
    TNPlot w(args(true, true), kScreenHeight);
    w.activate();
    auto* dpi = child<QLineEdit>(w, "Edit2");
    ASSERT_TRUE(dpi->isEnabled());
    const int shown = w.printerDpi();
    EXPECT_EQ(dpi->text(), QString::number(shown));
    // The entries cover text, a value too low, a value too high and "6OO", written with two
    // letters O. The last one fails only if the whole text is checked, since its first character
    // alone is a valid digit.
    for (const char* bad : {"abc", "0", "100000", "6OO"}) {
        dpi->setText(QString::fromLatin1(bad));
        // setText() does not emit editingFinished, so the test emits it to set off the check. A
        // refused entry puts the old number back in the field.
        emit dpi->editingFinished();
        EXPECT_EQ(w.printerDpi(), shown) << bad;
        EXPECT_EQ(dpi->text(), QString::number(shown)) << bad;
    }
    // One message for each of the four refused entries. The valid 600 below must leave this count
    // unchanged.
    EXPECT_EQ(ui.messages.size(), 4u);
    dpi->setText(QStringLiteral("600"));
    emit dpi->editingFinished();
    EXPECT_EQ(w.printerDpi(), 600);
    EXPECT_EQ(ui.messages.size(), 4u);
}

TEST_F(WindowTest, SizeEntryIsChecked) {
    TNPlot w(args(), kScreenHeight);
    w.activate();
    // An x and a y column are picked first, so the size entry acts on a drawn plot.
    w.pickColumn(0);
    w.pickColumn(1);
    auto* size = child<QLineEdit>(w, "Edit1");
    size->setText(QStringLiteral("abc"));
    emit size->returnPressed();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("'abc' is not a valid floating point value"));
    // The entry is in thousandths: the initial 5 is a mark size of 0.005, and the accepted 10
    // further down becomes 0.01. The refused "abc" leaves the old size in force.
    EXPECT_DOUBLE_EQ(w.interaction().model().markSize, 0.005);
    // This parses as a number, so it tests the range check and not the conversion.
    size->setText(QStringLiteral("-1"));
    emit size->returnPressed();
    EXPECT_EQ(ui.messages.size(), 2u);
    size->setText(QStringLiteral("10"));
    emit size->returnPressed();
    EXPECT_DOUBLE_EQ(w.interaction().model().markSize, 0.01);
    // With MultiPlots off the x and y picks complete a plot and the next pick is an x again.
    // Changing the size must not disturb that.
    EXPECT_TRUE(w.interaction().pickX());

    // With Number chosen the same entry holds the font's point size, which is why its text changes
    // from the mark size to 8. The value 500 is refused and the font stays at 8; 12 is taken
    // without another message.
    child<QRadioButton>(w, "RadioButton1")->setChecked(true); // Number
    EXPECT_EQ(size->text(), QStringLiteral("8"));
    size->setText(QStringLiteral("500"));
    emit size->returnPressed();
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(w.plotFont().pointSize(), 8);
    size->setText(QStringLiteral("12"));
    emit size->returnPressed();
    EXPECT_EQ(w.plotFont().pointSize(), 12);
    EXPECT_EQ(ui.messages.size(), 3u);
}

TEST_F(WindowTest, InputCancelledOrFailedKeepsTheShownFile) {
    TNPlot w(args(), kScreenHeight);
    w.activate();
    w.pickColumn(0);
    w.pickColumn(1);
    const QString caption = w.windowTitle();

    // An empty name is the scripted answer for a cancelled dialog. The request is still recorded,
    // so its title and filters can be checked.
    ui.openAnswers.push_back(QString());
    child<QPushButton>(w, "BitBtn4")->click();
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("New Plots"));
    EXPECT_EQ(ui.openRequests[0].filters.size(), 3);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.fileName(), file);

    // A file that cannot be read must leave everything shown as it was: caption, file name, picked
    // columns and the drawn plot.
    const QString bad =
        root.writeBytes(QStringLiteral("Data/Results/bad.plt"), QByteArray("title\r\nxx\r\n"));
    ui.openAnswers.push_back(bad);
    child<QPushButton>(w, "BitBtn4")->click();
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.fileName(), file);
    EXPECT_EQ(w.interaction().model().yColumns, std::vector<int>{2});
    EXPECT_TRUE(w.interaction().model().plotted);

    // A file cut short names itself and where it ends.
    ui.messages.clear();
    const QByteArray whole =
        plotFileBytes(QStringLiteral("faithful"),
                      {{QStringLiteral("eruptions"), {"3.6", "1.8", "3.333", "2.283"}},
                       {QStringLiteral("waiting"), {"79", "54", "74", "62"}}},
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Cut in the middle of the fourth eruption.
    const QString cut =
        root.writeBytes(QStringLiteral("Data/Results/cut.dat"), whole.left(whole.indexOf("2.283") + 2));
    ui.openAnswers.push_back(cut);
    child<QPushButton>(w, "BitBtn4")->click();
    // The cut keeps "2." of "2.283", the fourth value of the first column, so the message names
    // that column and row 4. The whole message list is compared, which also rules out a second
    // box.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Column eruptions    Row 4: the file ") + cut +
                                             QStringLiteral(" ends here, before the end of its values (2 "
                                                            "columns of 4 rows).")});
    EXPECT_EQ(w.fileName(), file);

    const QString other = root.writeBytes(
        QStringLiteral("Data/Results/other.plt"),
        plotFileBytes(QStringLiteral("other"),
                      {{QStringLiteral("a"), {"7", "8", "9"}}, {QStringLiteral("b"), {"1", "2", "3"}}},
                      {QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3")}));
    // A successful read replaces the file name, caption and column list together. The old picks do
    // not carry over, so nothing is plotted until new columns are chosen.
    ui.openAnswers.push_back(other);
    child<QPushButton>(w, "BitBtn4")->click();
    EXPECT_EQ(w.fileName(), other);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("2D-Inspector, 2D-Plots, File: ") + other);
    EXPECT_EQ(child<QListWidget>(w, "ListBox1")->count(), 2);
    EXPECT_FALSE(w.interaction().model().plotted);
}

TEST_F(WindowTest, LeftClickInspectsThePointAndShowsItsLabelWhileHeld) {
    TNPlot w(args(), kScreenHeight);
    // The label check below uses isVisible(), which is true only when the window itself is shown.
    w.show();
    child<QCheckBox>(w, "CheckBox2")->setChecked(true);
    w.pickColumn(0);
    w.pickColumn(1);
    w.pickColumn(3);
    // Row 4 of the third data column: x 3, y -4; its name "r4  " loses its
    // trailing blanks in the label.
    const QPoint at = pixelOf(w, 3, -4);
    // The click lands one pixel off the point in both directions, so the inspector has to find the
    // nearby point without an exact hit. Item 3 of the list is column 4 of the file.
    w.plotMouseDown(Qt::LeftButton, at + QPoint(1, 1));
    EXPECT_EQ(w.pointRow(), 4);
    EXPECT_EQ(w.pointCol(), 4);
    auto* label = child<QLineEdit>(w, "Edit3");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("third_r4"));
    // The label lasts as long as the button is held, so the release has to hide it.
    w.plotMouseUp(Qt::LeftButton, at);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(WindowTest, CurveDragChangesTheDrawingOnly) {
    TNPlot w(args(), kScreenHeight);
    w.show();
    w.pickColumn(0);
    w.pickColumn(1);
    // Dragging needs the curve to be drawn, so Connect and Curve are both set before the point is
    // pressed.
    child<QCheckBox>(w, "CheckBox1")->setChecked(true);       // Connect
    child<QRadioButton>(w, "RadioButton5")->setChecked(true); // Curve
    const QPoint at = pixelOf(w, 2, 2);
    w.plotMouseDown(Qt::LeftButton, at);
    ASSERT_TRUE(w.interaction().dragActive());
    // The point at x 2, y 2 sits in column 2, row 3. Moving it 100 pixels up changes that cell in
    // curveData, a table apart from the one handed back.
    w.plotMouseMove(Qt::LeftButton, at - QPoint(0, 100));
    w.plotMouseUp(Qt::LeftButton, at);
    EXPECT_NE(w.interaction().model().curveData.cell(2, 3), QStringLiteral("2"));
    // Closing hands the matrix over, and GetMatrix() picks it up under the same root. The cell
    // must still read "2" there in spite of the drag.
    w.close();
    TextTable back;
    QString name;
    ASSERT_TRUE(GetMatrix(name, root.path(), back));
    EXPECT_EQ(StripBlanks(back.cell(2, 3)), QStringLiteral("2"));
}

TEST_F(WindowTest, AFailedSplineIsReportedOncePerChoiceOfColumns) {
    // "sparse" has one pair: its spline cannot be set up (code 1). Every
    // redraw meets the failure again; the box shows once until the picked
    // columns change or another file is loaded.
    file = root.writeBytes(QStringLiteral("Data/Results/sparse.plt"),
                           plotFileBytes(QStringLiteral("t"),
                                         {{QStringLiteral("x"), {"0", "1", "2", "3", "4"}},
                                          {QStringLiteral("first"), {"1", "3", "2", "5", "4"}},
                                          {QStringLiteral("sparse"), {"", "", "2", "", ""}}},
                                         {"a", "b", "c", "d", "e"}));
    TNPlot w(args(), kScreenHeight);
    w.show();
    child<QCheckBox>(w, "CheckBox2")->setChecked(true); // MultiPlots
    w.pickColumn(0);
    w.pickColumn(1);
    w.pickColumn(2);
    child<QCheckBox>(w, "CheckBox1")->setChecked(true);       // Connect
    // Connect is already on, so choosing Curve makes the drawing need a spline for each y column,
    // "sparse" included.
    child<QRadioButton>(w, "RadioButton5")->setChecked(true); // Curve
    const QStringList once = {QStringLiteral("Error in calculation of Splines No 1")};
    EXPECT_EQ(ui.messageTexts(), once);

    // Each entry pairs a name for the failure text with an action that draws again. The order
    // counts: Cross is switched on first so that the mouse moves after it have a cross to follow.
    const std::pair<const char*, std::function<void()>> redraws[] = {
        {"Cross on", [&] { child<QCheckBox>(w, "CheckBox3")->setChecked(true); }},
        {"mouse moves with Cross",
         [&] {
             for (int i = 0; i < 5; ++i)
                 w.plotMouseMove(Qt::NoButton, QPoint(100 + 10 * i, 120));
         }},
        {"Vert", [&] { child<QCheckBox>(w, "CheckBox4")->setChecked(true); }},
        {"zoom", [&] { child<QToolButton>(w, "SpinButton1Down")->click(); }},
    };
    for (const auto& [what, action] : redraws) {
        action();
        EXPECT_EQ(ui.messageTexts(), once) << what;
    }

    // Picking the same item again still counts as a change of columns, so the box appears a second
    // time and the count goes to 2.
    w.pickColumn(2); // the columns change: the problem is news again
    EXPECT_EQ(ui.messageTexts().count(once[0]), 2);
}

TEST_F(WindowTest, RubberBandZoomsAndRefusesTinyBands) {
    TNPlot w(args(), kScreenHeight);
    w.show();
    w.pickColumn(0);
    w.pickColumn(1);
    // The button that applies the band stays disabled until a band has been drawn, and applying
    // the band disables it again.
    auto* hash = child<QPushButton>(w, "Button5");
    EXPECT_FALSE(hash->isEnabled());

    const AxisState before = w.interaction().model().axes;
    w.plotMouseDown(Qt::RightButton, QPoint(100, 300));
    w.plotMouseMove(Qt::RightButton, QPoint(200, 250));
    w.plotMouseMove(Qt::RightButton, QPoint(300, 100));
    w.plotMouseUp(Qt::RightButton, QPoint(300, 100));
    ASSERT_TRUE(hash->isEnabled());
    hash->click();
    EXPECT_FALSE(hash->isEnabled());
    const AxisState& a = w.interaction().model().axes;
    const double W = w.plotImage().width();
    // Band pixels are taken as fractions of the full image width. With a width of 500 and an axis
    // from 0 to 10, pixels 100 and 300 would give new limits of 2 and 6.
    EXPECT_DOUBLE_EQ(a.xMin, before.xMin + 100 * (before.xMax - before.xMin) / W);
    EXPECT_DOUBLE_EQ(a.xMax, before.xMin + 300 * (before.xMax - before.xMin) / W);
    EXPECT_TRUE(ui.messages.empty());

    // The name a refers to the live model, so a copy is needed to compare with after the next
    // click.
    const AxisState zoomed = a;
    // Press and release on one pixel give an empty band. The refusal comes when the button is
    // clicked, not when the mouse is released, and the axes keep the earlier zoom.
    w.plotMouseDown(Qt::RightButton, QPoint(100, 100));
    w.plotMouseUp(Qt::RightButton, QPoint(100, 100));
    hash->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("The zoom band must be at least 2 x 2 pixels."));
    EXPECT_DOUBLE_EQ(w.interaction().model().axes.xMin, zoomed.xMin);
    EXPECT_DOUBLE_EQ(w.interaction().model().axes.xMax, zoomed.xMax);
}

TEST_F(WindowTest, SplitOnAndOffHandsBackTheFileValues) {
    TNPlot w(args(), kScreenHeight);
    w.show();
    auto* multi = child<QCheckBox>(w, "CheckBox2");
    auto* split = child<QCheckBox>(w, "CheckBox5");
    EXPECT_FALSE(split->isVisible());
    multi->setChecked(true);
    EXPECT_TRUE(split->isVisible());
    w.pickColumn(0);
    w.pickColumn(1);
    w.pickColumn(2);
    w.pickColumn(3);
    // This copy is taken before any shift and is the reference for both halves of the test.
    const TextTable asRead = w.interaction().handBackMatrix();

    split->setChecked(true);
    EXPECT_FALSE(child<QToolButton>(w, "SpinButton1Up")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(w, "SpinButton2Down")->isEnabled());
    // The third pair of arrows stays usable under Split and moves the columns apart. The shift
    // goes into file.data itself, so switching Split off has to bring the old values back exactly.
    auto* up = child<QToolButton>(w, "SpinButton3Up");
    up->click();
    up->click();
    EXPECT_NE(w.interaction().model().file.data, asRead);
    split->setChecked(false);
    EXPECT_EQ(w.interaction().model().file.data, asRead);
    EXPECT_TRUE(child<QToolButton>(w, "SpinButton1Up")->isEnabled());

    // Closing with Split on still hands back what the file holds.
    split->setChecked(true);
    up->click();
    EXPECT_NE(w.interaction().model().file.data, asRead);
    // The window closes while the columns are still shifted, so the matrix handed over must be the
    // unshifted one and not the data on display.
    w.close();
    TextTable back;
    QString name;
    ASSERT_TRUE(GetMatrix(name, root.path(), back));
    EXPECT_EQ(name, file);
    // Comparing stripped body cells leaves padding and the header row and column out of the
    // result.
    EXPECT_EQ(bodyCells(back), bodyCells(asRead));
    // With five rows, column 1 fills indexes 0 to 4, so index 5 is row 1 of column 2.
    EXPECT_EQ(bodyCells(back)[5], QStringLiteral("1")); // "first", row 1
}

TEST_F(WindowTest, NothingIsHandedBackWithoutARead) {
    // Only the path is built and no file is written, so the read fails with a single message.
    file = root.path(QStringLiteral("Data/Results/missing.plt"));
    TNPlot w(args(), kScreenHeight);
    w.show();
    EXPECT_FALSE(w.readOk());
    EXPECT_EQ(ui.messages.size(), 1u);
    // With nothing read the row is 7, against 1 after the successful read in the first test.
    EXPECT_EQ(w.pointRow(), 7);
    w.close();
    TextTable back;
    QString name;
    // Closing must not hand over an empty matrix when there was no read, so GetMatrix() has
    // nothing to return.
    EXPECT_FALSE(GetMatrix(name, root.path(), back));
}

TEST_F(WindowTest, SplitStepOutlivesTheWindow) {
    double step = 0;
    {
        // The inner block makes the first window's destructor run, and with it the saving of the
        // session, before the second window is built.
        TNPlot w(args(), kScreenHeight);
        w.activate();
        w.pickColumn(0);
        w.pickColumn(1);
        child<QToolButton>(w, "SpinButton3Up")->click(); // Split off: shifts y, takes the step
        step = w.interaction().splitStep();
        EXPECT_GT(step, 0);
    }
    TNPlot again(args(), kScreenHeight);
    // The second window is not shown or activated, as the constructor alone restores the session.
    // The step comes back, but no pending step does.
    EXPECT_FALSE(again.interaction().splitStepPending());
    EXPECT_DOUBLE_EQ(again.interaction().splitStep(), step);
}

} // namespace
