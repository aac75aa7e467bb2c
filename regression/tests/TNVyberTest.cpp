// The best-subset window: its controls and defaults, a run through the
// window (lowered subset size, the reset after it) and repeated runs.
#include "regression/ui/TNVyber.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::regression;
using tabulo::testing::TempRoot;

namespace {

// Drives the best-subset window without a user: each test builds a window on a temporary program
// directory, takes the file choice from a script and checks the child widgets afterwards. The
// fixture ties this together: SetUp lays out the directories and the data file, args points the
// window at them, load feeds it a file, and report reads back the text a run has written. Within a
// run the order counts: load, pick Y, pick the X columns, then run.
class TNVyberTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder names match the "Results" and "miMulReg" strings in args(), and they come
        // before the copy because QFile::copy does not create a missing target directory.
        root.mkdir(QStringLiteral("Data/Results"));
        root.mkdir(QStringLiteral("Data/miMulReg"));
        QFile::copy(TempRoot::sourceDir() + QStringLiteral("/package/Data/miMulReg/Longley.dat"), longley());
    }
    // The trailing slash matters: report() appends its relative path by plain concatenation.
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    QString longley() const { return root.path(QStringLiteral("Data/miMulReg/Longley.dat")); }
    ModuleArgs args() const {
        return ModuleArgs{QString(),
                          progDir(),
                          QStringLiteral("Results"),
                          QStringLiteral("miMulReg"),
                          QStringLiteral("Presentation"),
                          4,
                          7,
                          true};
    }
    // The answer is queued first, because the window asks for the file name while newDataClicked()
    // runs.
    void load(TNVyber& w, const QString& path) {
        ui.openAnswers.push_back(path);
        w.newDataClicked();
    }
    QString report() const {
        return readTextLines(progDir() + QStringLiteral("Data/Results/TempResult.txt")).lines.join('\n');
    }
    // findChild matches both object name and type and returns null otherwise, so a control must
    // keep both for these tests to work.
    template <typename T> static T* child(const QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
};

TEST_F(TNVyberTest, ControlsAndLoading) {
    TNVyber w(args());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mining of Best Variables for Multiplte Linear Regression"));
    EXPECT_EQ(helpContext(&w), 7500);
    auto* variables = child<QSpinBox>(w, "SpinEdit1");
    auto* outputs = child<QSpinBox>(w, "SpinEdit2");
    EXPECT_EQ(variables->value(), 3);
    EXPECT_EQ(variables->minimum(), 1);
    EXPECT_EQ(variables->maximum(), 5);
    EXPECT_EQ(outputs->value(), 10);
    EXPECT_EQ(outputs->maximum(), 99);
    for (const char* b : {"Button3", "Button4", "Button5"})
        EXPECT_FALSE(child<QWidget>(w, b)->isEnabled()) << b;

    // 5 is the maximum and differs from the default 3, so the check after the load can tell a
    // reset from a value left alone.
    variables->setValue(5);
    load(w, longley());
    EXPECT_EQ(variables->value(), 3); // every load sets it back
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Mining of Best Variables for Multiplte Linear Regression , File: ") +
                  longley());
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(),
              QStringLiteral(" Select Y, X1, X2, ... and press the button Regression "));
    // No weight column: the second pick is an X.
    w.sourceClicked(0);
    w.sourceClicked(0);
    // Two picks give one X because the first became Y, and one X is enough to enable the run
    // button.
    EXPECT_EQ(w.picks().xCount(), 1);
    EXPECT_TRUE(child<QWidget>(w, "Button3")->isEnabled());
    EXPECT_EQ(w.pointCol(), 1);
}

TEST_F(TNVyberTest, FourObjectsLowerTheSubsetSizeAndRunsRepeat) {
    TextTable t, lines;
    ASSERT_TRUE(ReadMatrixFile(longley(), t, lines).ok);
    t.setRowCount(5);
    const QString four = root.path(QStringLiteral("Data/miMulReg/Four.dat"));
    ASSERT_TRUE(WriteMatrixFile(four, t, four));

    TNVyber w(args());
    load(w, four);
    w.sourceClicked(0);      // Employment as Y
    w.sourceDoubleClicked(); // the six others
    w.runClicked();
    // A constant and three X would use up all four objects (4 - 4 = 0 degrees of freedom); with
    // two X one degree remains.
    EXPECT_EQ(child<QSpinBox>(w, "SpinEdit1")->value(), 2);
    // The reset after a run: every column listed, nothing picked, results open.
    EXPECT_EQ(child<QListWidget>(w, "ListBox1")->count(), 7);
    EXPECT_EQ(child<QListWidget>(w, "ListBox2")->count(), 0);
    EXPECT_TRUE(child<QWidget>(w, "ListBox2")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "Button4")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "Button5")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "Button3")->isEnabled());
    EXPECT_EQ(
        child<QLabel>(w, "Label1")->text(),
        QStringLiteral(" Analyse results or read new data or select Y, X1, X2, ... and press the button "
                       "Regression "));
    // Depth 0 means that each busy state entered during the run was also left.
    EXPECT_EQ(ui.busyDepth, 0);

    // The same choice again gives the same report: nothing of the first
    // search is left over.
    load(w, longley());
    w.sourceClicked(0);
    w.sourceDoubleClicked();
    w.runClicked();
    // Kept in a variable because the next run writes to the same result file.
    const QString first = report();
    // The reset after a run empties the picks, so the same choice has to be made again.
    w.sourceClicked(0);
    w.sourceDoubleClicked();
    w.runClicked();
    EXPECT_EQ(report(), first);
    // Two empty reports would also compare equal; this line shows that the run wrote its
    // coefficients.
    EXPECT_TRUE(first.contains(QStringLiteral("Values of regression coefficients")));
    auto* gauge = child<QProgressBar>(w, "Gauge1");
    EXPECT_EQ(gauge->value(), gauge->maximum()); // the writing phase ran to its end
}

} // namespace
