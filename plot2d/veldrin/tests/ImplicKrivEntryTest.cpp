// The exported entry point ImplicKriv: what it writes back after an
// unreadable file, a load without a click and a click on a point, and the
// in-process form of the call.

#include "plot2d/tests/PlotWindowFixture.h"
#include "plot2d/veldrin/Veldrin.h"
#include "plot2d/veldrin/core/VeldrinState.h"
#include "plot2d/veldrin/ui/TNImplicit.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using tabulo::testing::closeNextModalWindow;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Starts each test from a fresh library state, since the grid and line sizes would otherwise carry
// over from an earlier test in the same process.
struct ImplicKrivTest : PlotEntryFixture {
    void SetUp() override {
        veldrinState().reset();
        PlotEntryFixture::SetUp();
    }

    void call(const QString& fileName) {
        // The byte array must outlive the call, because the entry point receives only a pointer
        // into it.
        const QByteArray name = fileName.toUtf8();
        ImplicKriv(shown, sizeof shown, "", progDir.constData(), name.constData(), "Results", "Presentation",
                   &row, &col, 1, 0);
    }
};

TEST_F(ImplicKrivTest, AnUnreadableFileKeepsThePoint) {
    const QString missing = root.path(QStringLiteral("Data/Results/missing.plt"));
    // Armed before the call, which blocks in the window's modal loop until something closes it.
    auto closed = closeNextModalWindow();
    call(missing);
    EXPECT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("2D-Inspector, 2D-Plots"));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 9);
    // The window still ended normally, so the requested name is written back although the file
    // could not be read.
    EXPECT_EQ(QString::fromUtf8(shown), missing);
    TextTable back;
    QString name;
    // With nothing loaded there is no matrix to hand over.
    EXPECT_FALSE(GetMatrix(name, root.path(), back));
}

TEST_F(ImplicKrivTest, AClickOnAPointIsReturnedAndTheMatrixHandedBack) {
    bool emptiedAtEntry = false;
    // Runs while the window is open, in the middle of the entry call, so it can see the buffer
    // before the final write-back.
    auto closed = closeNextModalWindow([&](QWidget* w) {
        emptiedAtEntry = shown[0] == '\0';
        auto* window = dynamic_cast<TNImplicit*>(w);
        // A failed assertion leaves only this lambda; the test body goes on after the call.
        ASSERT_NE(window, nullptr);
        window->pickColumn(0);
        window->pickColumn(2); // "second": x 0..4, y 10..14
        const PlotModel& m = window->interaction().model();
        const AxisState& a = m.axes;
        // Row 4: x 3, y 14.
        const int x = MapX(m.plotRect, (3 - a.xMin) / (a.xMax - a.xMin)).value();
        // MapY counts upwards from the bottom of the image and mouse positions count down from the
        // top, hence the subtraction from the height.
        const int y =
            window->plotImage().height() - MapY(m.plotRect, (14 - a.yMin) / (a.yMax - a.yMin)).value();
        window->plotMouseDown(Qt::LeftButton, QPoint(x, y));
        window->plotMouseUp(Qt::LeftButton, QPoint(x, y));
    });
    call(file);
    ASSERT_TRUE(closed->seen);
    EXPECT_TRUE(emptiedAtEntry);
    EXPECT_EQ(row, 4);
    // Picks count columns from 0 and the returned point counts from 1, so pickColumn(2) comes back
    // as 3.
    EXPECT_EQ(col, 3);
    EXPECT_EQ(QString::fromUtf8(shown), file);
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("Data/Results/five.jpg"))));
    TextTable back;
    QString name;
    ASSERT_TRUE(GetMatrix(name, root.path(), back));
    EXPECT_EQ(name, file);
}

// A dialog service whose first message box fails.
struct FailingMessageBox : ScriptedUiServices {
    bool failed = false;
    MsgButton message(const QString& text, const QString& caption, MsgButtons buttons,
                      MsgIcon icon) override {
        // The base class records the message before the throw, so the failed box still counts in
        // ui.messages.
        ScriptedUiServices::message(text, caption, buttons, icon);
        if (!failed) {
            failed = true;
            throw std::runtime_error("the message box failed");
        }
        return Ok;
    }
};

TEST(ImplicKrivErrors, AnErrorInTheWindowIsShownAndNothingIsWrittenBack) {
    FailingMessageBox ui;
    TempRoot root;
    root.mkdir(QStringLiteral("Data/Results"));
    const QByteArray progDir = (root.path() + QStringLiteral("/")).toUtf8();
    const QByteArray missing = root.path(QStringLiteral("Data/Results/missing.plt")).toUtf8();
    // Should the window stay open after all, it is closed.
    QTimer closer;
    // The timer repeats, so it also catches a window that opens later; its ticks are handled by
    // the modal loop itself.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    closer.start(20);
    char shown[64];
    // A non-zero fill makes the empty string at the end proof that the entry point wrote to the
    // buffer.
    std::memset(shown, 'x', sizeof shown);
    int row = 7, col = 9;
    // The read error's box fails while the window is being shown.
    ImplicKriv(shown, sizeof shown, "", progDir.constData(), missing.constData(), "Results", "Presentation",
               &row, &col, 1, 0);
    EXPECT_TRUE(ui.failed);
    EXPECT_EQ(shown[0], '\0'); // emptied at entry, not written back
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 9);
    // The first message is the read error whose box threw; the second reports that exception under
    // the entry point's name.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("the message box failed"));
    EXPECT_EQ(ui.messages[1].caption, QStringLiteral("ImplicKriv"));
}

TEST_F(ImplicKrivTest, InProcessCallWritesBackTheSameWay) {
    QString shownFile = QStringLiteral("stale");
    int r = 5, c = 6;
    // The stale name must be gone while the window is open, not just replaced at the end.
    auto closed = closeNextModalWindow([&](QWidget*) { EXPECT_TRUE(shownFile.isEmpty()); });
    implicKriv(shownFile, QString(), QString::fromUtf8(progDir), file, QStringLiteral("Results"),
               QStringLiteral("Presentation"), r, c, false, false);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(shownFile, file);
    // Without a click a loaded file returns point 1, 1 and not the 5, 6 passed in, unlike the
    // unreadable file, which keeps the caller's point.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
}

} // namespace
