#pragma once
// The setting of the plot windows' tests: a data root with its results and
// presentation folders, the five-row plot file in the results folder, the
// scripted dialogs, the window arguments, and for the entry points the
// caller's buffer and point indices.

#include "plot2d/tests/PlotFixtures.h"
#include "plot2d/window/PlotWindowBase.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QByteArray>
#include <cstring>
#include <gtest/gtest.h>

namespace tabulo::plot2d::testfix {

// Windows tests use the screen height 600: a plot side of 481 pixels.
inline constexpr int kTestScreenHeight = 600;

class PlotWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data/Results"));
        root.mkdir(QStringLiteral("Data/Presentation"));
        file = root.writeBytes(QStringLiteral("Data/Results/five.plt"), fiveRowFile());
        ClearHandoff(root.path());
    }
    void TearDown() override { ClearHandoff(root.path()); }

    // The caller's point is row 7, column 9.
    PlotWindowArgs args(bool allowInput = true, bool canPrint = false) const {
        PlotWindowArgs a;
        a.progDir = root.path() + QStringLiteral("/");
        a.fileName = file;
        a.resultsDir = QStringLiteral("Results");
        a.presentDir = QStringLiteral("Presentation");
        a.pointRow = 7;
        a.pointCol = 9;
        a.allowInput = allowInput;
        a.canPrint = canPrint;
        return a;
    }

    QString exported() const { return root.path(QStringLiteral("Data/Presentation/IntPresent.prs")); }

    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    QString file;
};

// The entry points' caller: a shown-file buffer filled with "x", the point
// row 7, column 9, and the data root as UTF-8.
class PlotEntryFixture : public PlotWindowFixture {
protected:
    void SetUp() override {
        PlotWindowFixture::SetUp();
        progDir = (root.path() + QStringLiteral("/")).toUtf8();
        std::memset(shown, 'x', sizeof shown);
    }

    QByteArray progDir;
    char shown[256];
    int row = 7;
    int col = 9;
};

} // namespace tabulo::plot2d::testfix
