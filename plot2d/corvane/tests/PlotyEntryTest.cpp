// The exported entry point: what it writes back to its caller after an
// unreadable file, a load without a click and a click on a point, and the
// in-process form of the call.

#include "plot2d/corvane/Ploty.h"
#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/corvane/ui/TNPlot.h"
#include "plot2d/tests/PlotWindowFixture.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <cstring>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::closeNextModalWindow;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// The session is a static that outlives each test, so it is replaced by a fresh one before the
// fixture sets up; otherwise one test's state would reach the next.
struct EntryTest : PlotEntryFixture {
    void SetUp() override {
        plotySession() = PlotySession();
        PlotEntryFixture::SetUp();
    }

    // A bufferSize below the real size of the buffer lets a test see where the text is cut and
    // whether the bytes behind it stay untouched.
    void call(const QString& fileName, int bufferSize = sizeof(shown)) {
        const QByteArray name = fileName.toUtf8();
        Ploty(shown, bufferSize, "", progDir.constData(), name.constData(), "Results", "Presentation", &row,
              &col, 1, 0);
    }
};

// The file name comes back although the read failed, while the point keeps the values it had
// before the call. One message is shown and no matrix is handed back.
TEST_F(EntryTest, UnreadableFileKeepsThePointAndReturnsTheFileName) {
    const QString missing = root.path(QStringLiteral("Data/Results/missing.plt"));
    auto closed = closeNextModalWindow();
    call(missing);
    EXPECT_TRUE(closed->seen);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 9);
    EXPECT_EQ(QString::fromUtf8(shown), missing);
    EXPECT_EQ(ui.messages.size(), 1u);
    TextTable back;
    QString name;
    EXPECT_FALSE(GetMatrix(name, root.path(), back));
}

TEST_F(EntryTest, LoadWithoutAClickReturnsRowOneColumnOne) {
    bool emptiedAtEntry = false;
    // The buffer is sampled while the window is open, since after the call it already holds the
    // file name.
    auto closed = closeNextModalWindow([&](QWidget*) { emptiedAtEntry = shown[0] == '\0'; });
    call(file);
    ASSERT_TRUE(closed->seen);
    EXPECT_TRUE(emptiedAtEntry);
    EXPECT_EQ(closed->title, QStringLiteral("2D-Inspector, 2D-Plots, File: ") + file);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(QString::fromUtf8(shown), file);
    TextTable back;
    QString name;
    ASSERT_TRUE(GetMatrix(name, root.path(), back));
    EXPECT_EQ(name, file);
    EXPECT_EQ(back.colCount(), 5);
}

// Column 0 is X, then two Y columns are picked out of table order. The result must name the table
// column, not the pick position: picked index 2 comes back as column 3, counted from 1.
TEST_F(EntryTest, ClickOnAPointIsReturned) {
    auto closed = closeNextModalWindow([](QWidget* w) {
        auto* plot = dynamic_cast<TNPlot*>(w);
        ASSERT_NE(plot, nullptr);
        plot->findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
        plot->pickColumn(0);
        plot->pickColumn(2); // "second": x 0..4, y 10..14
        plot->pickColumn(1); // "first"
        // Row 4 of "second" (x 3, y 14).
        const PlotModel& m = plot->interaction().model();
        const AxisState& a = m.axes;
        // The data value is turned into a fraction of the axis range and then into a pixel. Y is
        // subtracted from the image height because MapY counts upwards while mouse positions count
        // downwards.
        const int x = MapX(m.plotRect, (3 - a.xMin) / (a.xMax - a.xMin)).value();
        const int y =
            plot->plotImage().height() - MapY(m.plotRect, (14 - a.yMin) / (a.yMax - a.yMin)).value();
        plot->plotMouseDown(Qt::LeftButton, QPoint(x, y));
        plot->plotMouseUp(Qt::LeftButton, QPoint(x, y));
    });
    call(file);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 3);
}

TEST_F(EntryTest, ShownFileIsCutToTheBufferAtACharacterBoundary) {
    // "é" takes two bytes; a buffer that ends after its first byte gets the
    // text up to the "é" and the NUL.
    const QString named = root.writeBytes(QStringLiteral("Data/Results/abcdeé.plt"), fiveRowFile());
    const QByteArray full = named.toUtf8();
    // The offset of the first byte of "é" is also the length of the text in front of it. A buffer
    // of at + 2 bytes has room for at + 1 bytes and the NUL, which would split the letter, so only
    // the first at bytes may arrive.
    const int at = static_cast<int>(full.indexOf("\xc3\xa9"));
    ASSERT_GT(at, 0);
    auto closed = closeNextModalWindow();
    call(named, at + 2);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(std::strlen(shown), static_cast<std::size_t>(at));
    EXPECT_EQ(QByteArray(shown), full.left(at));
    EXPECT_EQ(shown[at + 2], 'x'); // nothing written past the buffer

    // A null buffer is never written; the call still runs.
    auto again = closeNextModalWindow();
    // The row and column pointers are null here as well, so the call has nowhere to write any
    // result.
    Ploty(nullptr, 256, "", progDir.constData(), full.constData(), "Results", "Presentation", nullptr,
          nullptr, 0, 0);
    EXPECT_TRUE(again->seen);
}

// The stale text must be gone by the time the window is open, and the starting point 5, 6 must
// give way to 1, 1 after a load without a click, as in the C form.
TEST_F(EntryTest, InProcessCallWritesBackTheSameWay) {
    QString shownFile = QStringLiteral("stale");
    int r = 5, c = 6;
    auto closed = closeNextModalWindow([&](QWidget*) { EXPECT_TRUE(shownFile.isEmpty()); });
    ploty(shownFile, QString(), QString::fromUtf8(progDir), file, QStringLiteral("Results"),
          QStringLiteral("Presentation"), r, c, false, false);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(shownFile, file);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
}

} // namespace
