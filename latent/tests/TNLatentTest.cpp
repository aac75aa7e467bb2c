// The latent-variable window: the mode table, the flow from source matrix to
// results, the enabled states that guard Run, and the result buttons.

#include "latent/ui/TNLatent.h"
#include "latent/common/ProgressDigits.h"
#include "latent/core/LatentCores.h"
#include "latent/core/LatentRun.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::latent;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Looks a widget up by its object name, anywhere below w. A missing name is recorded as a failure
// that does not stop the test, and the null pointer is still returned, so the printed name is the
// first thing to look at if a caller then breaks.
template <typename W> W* child(QWidget& w, const QString& name) {
    W* found = w.findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
// The number is part of the object name, not a position in the window: 3 finds "Button3".
QPushButton* button(QWidget& w, int n) {
    return child<QPushButton>(w, QStringLiteral("Button%1").arg(n));
}
QGroupBox* group(QWidget& w, int n) {
    return child<QGroupBox>(w, QStringLiteral("GroupBox%1").arg(n));
}
QCheckBox* check(QWidget& w, int n) {
    return child<QCheckBox>(w, QStringLiteral("CheckBox%1").arg(n));
}
QRadioButton* radio(QWidget& w, int n) {
    return child<QRadioButton>(w, QStringLiteral("RadioButton%1").arg(n));
}
// Returns the number of the first checked button among RadioButton1 to RadioButton5, or 0 when
// none of them is. RadioButton6, which the mode table finds checked on opening, is outside this
// range and does not affect the result.
int checkedRadio(QWidget& w) {
    for (int n = 1; n <= 5; ++n)
        if (radio(w, n)->isChecked()) return n;
    return 0;
}
// The result buttons in the order List, PrintList, Plots Score, Plots Biplot,
// Plots Loadings, ImplCurve Score, ImplCurve Loadings.
std::vector<bool> resultButtons(QWidget& w) {
    std::vector<bool> on;
    // The places in the returned list follow this order, not the button numbers, so the fourth
    // entry is Button7 and the last is Button5. The lists expected in the tests below depend on
    // it.
    for (int n : {8, 9, 10, 7, 11, 4, 5})
        on.push_back(button(w, n)->isEnabled());
    return on;
}

// Opens a window for each mode and checks what the mode alone decides, before a matrix is chosen:
// caption, help context, visible groups, and enabled and checked boxes.
TEST(TNLatentModes, ModeTable) {
    ScriptedUiServices ui;
    const ModuleArgs args{QString(),
                          QStringLiteral("/nowhere/"),
                          QStringLiteral("Results"),
                          QStringLiteral("PCA"),
                          QStringLiteral("Presentation"),
                          1,
                          1,
                          false};
    // groups34 tells whether GroupBox3 and GroupBox4 are shown, cb12 and cb34 whether those pairs
    // of check boxes are available, gb8 whether GroupBox8 is enabled, and checks holds the opening
    // ticks of CheckBox1 to CheckBox4 in that order.
    const struct {
        int mode;
        int context;
        bool groups34;
        bool cb12, cb34, gb8;
        std::array<bool, 4> checks;
    } cases[] = {
        {1, 9100, false, true, true, true, {true, false, true, false}},
        {2, 9300, false, true, false, false, {true, false, true, false}},
        {3, 9400, true, true, true, true, {true, false, true, true}},
        {4, 9600, false, false, false, false, {true, true, true, false}},
        {5, 9700, false, false, true, true, {true, true, true, false}},
        {6, 9200, true, true, false, false, {true, false, true, false}},
        {7, 9150, false, true, false, true, {true, true, false, false}},
    };
    for (const auto& c : cases) {
        // Each case gets its own window, so nothing set for one mode can carry over to the next.
        TNLatent w(args, c.mode);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(w.windowTitle(), TNLatent::captionForMode(c.mode));
        EXPECT_EQ(helpContext(&w), c.context);
        for (const char* name : {"GroupBox5", "BitBtn1", "Button11", "Edit5", "RadioButton7", "CheckBox4"})
            EXPECT_EQ(helpContext(w.findChild<QWidget*>(QString::fromLatin1(name))), c.context) << name;
        // The test never shows the window, so isVisible() would be false for its children whatever
        // the mode. isHidden() still tells an explicitly hidden group from one that merely waits
        // for its parent.
        EXPECT_EQ(!group(w, 3)->isHidden(), c.groups34);
        EXPECT_EQ(!group(w, 4)->isHidden(), c.groups34);
        // isEnabledTo() leaves the state of GroupBox7 itself out of the answer. A plain
        // isEnabled() would be false for every box while that group is disabled and would hide the
        // difference between modes.
        EXPECT_EQ(check(w, 1)->isEnabledTo(group(w, 7)), c.cb12);
        EXPECT_EQ(check(w, 2)->isEnabledTo(group(w, 7)), c.cb12);
        EXPECT_EQ(check(w, 3)->isEnabledTo(group(w, 7)), c.cb34);
        EXPECT_EQ(check(w, 4)->isEnabledTo(group(w, 7)), c.cb34);
        EXPECT_EQ(group(w, 8)->isEnabled(), c.gb8);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(check(w, n)->isChecked(), c.checks[size_t(n - 1)]) << n;
        // Opened: only the source matrix is of use.
        EXPECT_TRUE(button(w, 1)->isEnabled());
        EXPECT_FALSE(button(w, 2)->isEnabled());
        EXPECT_FALSE(button(w, 3)->isEnabled());
        EXPECT_FALSE(button(w, 6)->isEnabled());
        EXPECT_FALSE(group(w, 2)->isEnabled());
        EXPECT_EQ(resultButtons(w), std::vector<bool>(7, false));
        EXPECT_TRUE(radio(w, 6)->isChecked());
    }
    // Modes 6 and 3 are the two rows above that show GroupBox3 and GroupBox4. They use the same
    // two boxes for different entries, so titles and tool tips must follow the mode.
    TNLatent omega(args, 6);
    EXPECT_EQ(group(omega, 3)->title(), QStringLiteral(" Width "));
    EXPECT_EQ(group(omega, 4)->title(), QStringLiteral(" Exponent "));
    EXPECT_EQ(child<QLineEdit>(omega, QStringLiteral("Edit4"))->toolTip(),
              QStringLiteral("Šířka pásma snižujících se vah"));
    TNLatent cda(args, 3);
    EXPECT_EQ(group(cda, 3)->title(), QStringLiteral(" Number of Iterations "));
    EXPECT_EQ(group(cda, 4)->toolTip(), QStringLiteral("Tlumící faktor v metodě CDA"));
}

// What the window asked of the services set by attach(), in call order. Showing and printing a
// report both add to reports, and plots and implicit curves both add to plots.
struct Calls {
    QStringList reports;
    QStringList plots;
    int editCalls = 0;
};

// Gives each test a temporary program folder with its own data, scripted dialogs and call records.
// The tests create the windows themselves, because the mode and the results folder differ.
class TNLatentTest : public ::testing::Test {
protected:
    // The library folder gets two drive vectors on purpose: one fits the four iris columns, the
    // other does not, so the tests can see which one is offered. The handoff is cleared so that a
    // later GetMatrix() can only find what the test's own window handed over.
    void SetUp() override {
        for (const char* f : {"IrisSubset.dat", "WineSubset.dat"})
            copyFixture(QString::fromLatin1(f), QStringLiteral("Data/PCA/") + QString::fromLatin1(f));
        copyFixture(QStringLiteral("IrisSubset.riv"), QStringLiteral("Data/PCA/ridvec/IrisSubset.riv"));
        copyFixture(QStringLiteral("WineSubset.riv"), QStringLiteral("Data/PCA/ridvec/WineSubset.riv"));
        root.mkdir(QStringLiteral("Data/Results"));
        ClearHandoff(progDir());
    }
    // ASSERT_TRUE leaves only this function, so SetUp() goes on with the next file. The failure is
    // still fatal, and GoogleTest then skips the test body.
    void copyFixture(const QString& name, const QString& to) {
        QFile f(TempRoot::sourceDir() + QStringLiteral("/latent/tests/data/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        root.writeBytes(to, f.readAll());
    }
    // The closing slash is needed, since expected paths are made by appending "Data/..." directly.
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    // Only the name of the results folder varies. A test that passes another name must create that
    // folder under Data itself, as SetUp() makes only Data/Results.
    ModuleArgs args(const QString& results = QStringLiteral("Results")) const {
        return ModuleArgs{
            QString(), progDir(), results, QStringLiteral("PCA"), QStringLiteral("Presentation"),
            4,         4,         false};
    }
    // Replaces the report, plot and edit windows with recorders. The callbacks keep a pointer to
    // the fixture, which is sound because a window local to a test body is destroyed before the
    // fixture.
    void attach(TNLatent& w) {
        LatentWindowServices s;
        s.showReport = [this](const QString&, const QString&, const QString& f) { calls.reports << f; };
        s.printReport = s.showReport;
        // Plays a user who picks a point in the plot: row and col are answers passed back to the
        // window. The row is set by the test. The column 9 lies outside the iris table, so it
        // would be noticed if it ended up as the point of interest.
        s.ploty = [this](const PlotWindowCall& c, int& row, int& col) {
            calls.plots << c.fileName;
            row = plotRow;
            col = 9;
        };
        s.implicitCurve = s.ploty;
        // Only the call is counted. The matrix meant for the editor travels through the handoff,
        // where a test reads it with GetMatrix().
        s.editData = [this](const QString&, const QString&, const QString&, const QString&, int&, int&,
                            bool) { ++calls.editCalls; };
        w.setServices(s);
    }
    // Loads the source and the drive vector and enters the group.
    void loadIris(TNLatent& w) {
        // One answer is used for each file dialog, in the order the dialogs open. The second path
        // need not exist yet: driveVectorClicked() copies fitting vectors from the library into
        // Data/PracRidVec before the choice is read.
        ui.openAnswers = {root.path(QStringLiteral("Data/PCA/IrisSubset.dat")),
                          root.path(QStringLiteral("Data/PracRidVec/IrisSubset.riv"))};
        // The source must come first, because a drive vector is judged by the number of columns of
        // the loaded matrix. Entering the group comes last, as Run stays disabled until then.
        w.sourceMatrixClicked();
        w.driveVectorClicked();
        w.nlvGroupEntered();
    }

    ScriptedUiServices ui;
    TempRoot root;
    Calls calls;
    // The row that the next plot call reports as picked; set it before clicking a plot button.
    int plotRow = 7;
};

TEST_F(TNLatentTest, PcaFlowFromSourceToResults) {
    TNLatent w(args(), ModePca);
    attach(w);
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/IrisSubset.dat"))};
    w.sourceMatrixClicked();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Source Matrix"));
    EXPECT_EQ(ui.openRequests.back().folder, progDir() + QStringLiteral("Data/PCA/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Principal Component Analysis - PCA, File: ") +
                                   root.path(QStringLiteral("Data/PCA/IrisSubset.dat")));
    // The enabled states open step by step: the source matrix releases the drive vector button,
    // and only a fitting drive vector releases the group with the number of latent variables.
    EXPECT_TRUE(button(w, 2)->isEnabled());
    EXPECT_FALSE(group(w, 2)->isEnabled());

    // Only the 4-entry drive vector fits the iris subset.
    ui.openAnswers = {root.path(QStringLiteral("Data/PracRidVec/IrisSubset.riv"))};
    w.driveVectorClicked();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Drive vector"));
    // The library holds both vectors, but only the one whose entries match the matrix columns is
    // copied to the working folder.
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("Data/PracRidVec/IrisSubset.riv"))));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/PracRidVec/WineSubset.riv"))));
    EXPECT_TRUE(group(w, 2)->isEnabled());
    EXPECT_TRUE(group(w, 7)->isEnabled());
    EXPECT_FALSE(button(w, 3)->isEnabled()); // not before the group is entered
    // Before a run the bound is 6, higher than any button checkedRadio() looks at, so the choice
    // of 5 below stands. The run replaces it with the bound of the data, 2, and the choice
    // follows.
    EXPECT_EQ(w.maxNlv(), 6);
    w.nlvGroupEntered();
    EXPECT_TRUE(button(w, 3)->isEnabled());
    w.nlvRadioClicked(5);
    EXPECT_EQ(checkedRadio(w), 5);

    w.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.maxNlv(), 2); // 12 objects, 4 columns
    EXPECT_EQ(checkedRadio(w), 2);
    // A run disarms itself: Run is disabled and the group counts as not entered, so the same
    // settings are not run twice by accident.
    EXPECT_FALSE(button(w, 3)->isEnabled());
    EXPECT_FALSE(w.groupEntered());
    EXPECT_TRUE(button(w, 6)->isEnabled());
    // Everything but PrintList, the second entry, is available after a PCA run.
    EXPECT_EQ(resultButtons(w), (std::vector<bool>{true, false, true, true, true, true, true}));
    // The report is compared by whole lines, so the leading blanks belong to what is checked.
    EXPECT_TRUE(readTextLines(root.path(QStringLiteral("Data/Results/TempResult.txt")))
                    .lines.contains(QStringLiteral("                       Number of Latent Variables  2")));
    // The point of interest moved to the worst-fitted cell.
    EXPECT_GE(w.pointRow(), 1);
    EXPECT_GE(w.pointCol(), 1);

    // Checking 5 while the bound is 2 settles on 2.
    w.nlvRadioClicked(5);
    EXPECT_EQ(checkedRadio(w), 2);

    // Clicking the button, rather than calling a method, also checks that it is connected to the
    // report service.
    button(w, 8)->click();
    EXPECT_EQ(calls.reports, QStringList{progDir() + QStringLiteral("Data/Results/TempResult.txt")});
    plotRow = 7;
    // The plot answers row 7 and column 9; the window keeps the row and drops the column, giving
    // the point (7, 1).
    button(w, 10)->click(); // score plot: the row is the object, the column goes back to 1
    EXPECT_EQ(w.pointRow(), 7);
    EXPECT_EQ(w.pointCol(), 1);
    plotRow = 3;
    // Here the answered row 3 becomes the column and the row is reset, giving (1, 3) and not (3,
    // 9) or (7, 3).
    button(w, 11)->click(); // loading plot: its row is a data column
    EXPECT_EQ(w.pointRow(), 1);
    EXPECT_EQ(w.pointCol(), 3);
    button(w, 7)->click();
    EXPECT_EQ(calls.plots, (QStringList{progDir() + QStringLiteral("Data/Results/LatScore.plt"),
                                        progDir() + QStringLiteral("Data/Results/LatLoad.plt"),
                                        progDir() + QStringLiteral("Data/Results/LatBiplot.plt")}));

    // Run again only after entering the group again.
    w.runClicked();
    EXPECT_EQ(ui.messages.size(), 0u);
    w.nlvGroupEntered();
    EXPECT_TRUE(button(w, 3)->isEnabled());
}

// PLS with one y: the smaller block allows one latent variable, so a run
// asked for 5 runs 1, and the radio group goes back to 1. The window says
// why, and that the Y block's figures (100 % with one y) are Y fitted on its
// own scores, not predicted from X; the report says the same.
TEST_F(TNLatentTest, PlsWithOneYSaysWhyItRunsOneLatentVariable) {
    // After a heading line and the number of entries, each line gives a column its role: x, y, or
    // - for left out. Here X has three columns and Y has one, so the smaller block allows min(3,
    // 1) = 1 latent variable.
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/WineOneY.riv"), "Data/PCA/ridvec/WineOneY.riv\r\n"
                                                                    "6\r\n"
                                                                    "x     1     TotalPhenols\r\n"
                                                                    "x     2     Flavanoids\r\n"
                                                                    "x     3     OD280/OD315\r\n"
                                                                    "y     4     Alcohol\r\n"
                                                                    "-     5     ColorIntensity\r\n"
                                                                    "-     6     Hue\r\n");
    TNLatent w(args(), ModePls);
    attach(w);
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/WineSubset.dat")),
                      root.path(QStringLiteral("Data/PracRidVec/WineOneY.riv"))};
    w.sourceMatrixClicked();
    w.driveVectorClicked();
    w.nlvGroupEntered();
    w.nlvRadioClicked(5);
    // The fall from 5 to 1 proves something only if 5 was really chosen first, so this check is
    // fatal.
    ASSERT_EQ(checkedRadio(w), 5);
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    w.runClicked();
    EXPECT_EQ(checkedRadio(w), 1);
    // Fatal because the lines below index the first message.
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("PLS runs 1 latent variable, not the 5 asked for: no more than the smaller block has "
                       "columns (Y: 1 column).\nThe Interpreted variability of matrix Y, and the Variance "
                       "Extracted gauge after the run, are Y fitted on its own scores u, not Y predicted "
                       "from X: with one y column they are always 100 %."));
    const QStringList report = readTextLines(root.path(QStringLiteral("Data/Results/TempResult.txt"))).lines;
    for (const char* line : {"Information: 1 latent variable, not the 5 asked for:",
                             "             no more than the smaller block has columns (Y: 1 column)",
                             "Information: Matrix Y is fitted on its own scores u, not predicted from X",
                             "             (with one y column its Interpreted variability is 100 %)"})
        EXPECT_TRUE(report.contains(QLatin1String(line))) << line;
    // What the note says of the Y block is what the report shows.
    const qsizetype yBlock = report.indexOf(QStringLiteral("                              M A T R I X   Y"));
    // indexOf() gives -1 when the heading is missing. Searching only from the heading on keeps a
    // 100.000 printed earlier in the report from satisfying the next check.
    ASSERT_GT(yBlock, 0);
    EXPECT_TRUE(report.mid(yBlock).join(QLatin1Char('\n')).contains(QStringLiteral("100.000")));
    // Asked for 1, nothing more is said.
    ui.messages.clear();
    // The first run left the choice at 1, so this run asks for exactly what it gets. Entering the
    // group is needed first, or Run would not start.
    w.nlvGroupEntered();
    w.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

// A source that cannot be read must leave the window as it was: matrix, title, both file names and
// the enabled group. It is tried with a file of another format and with a damaged matrix file.
TEST_F(TNLatentTest, FailedSourceReadKeepsMatrixPathAndDriveVector) {
    TNLatent w(args(), ModePca);
    loadIris(w);
    // A copy, so that the later comparison is with the old contents and not with the window's own
    // table.
    const TextTable before = w.dataMatrix();
    const QString title = w.windowTitle();
    // A ";"-separated file as R's write.csv2 writes it: the message names the
    // file and what the window reads.
    const QString csv = root.writeBytes(QStringLiteral("Data/PCA/judges.csv"),
                                        ";CONT;INTG\nAARONSON,L.H.;5,7;7,9\nALEXANDER,J.M.;6,8;8,9\n");
    ui.openAnswers = {csv};
    ui.messages.clear();
    w.sourceMatrixClicked();
    // The second line of a matrix file holds the number of columns. In this file it starts with a
    // name, which is why the message quotes 'AARONSON,L' as an invalid integer.
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{"'AARONSON,L' is not a valid integer value\nThis window reads matrix files (\".dat\"), "
                    "whose lines 2 and 3 hold the numbers of columns and rows; " +
                    csv +
                    " is not one.\nA \";\"-separated \".csv\" file is opened with Data > Open File in the "
                    "main window."});
    EXPECT_EQ(w.dataMatrix(), before);
    root.writeBytes(QStringLiteral("Data/PCA/broken.dat"), "title\r\nnot a count\r\n");
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/broken.dat"))};
    w.sourceMatrixClicked();
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_EQ(w.dataMatrix(), before);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.sourceFile(), root.path(QStringLiteral("Data/PCA/IrisSubset.dat")));
    EXPECT_EQ(w.driveVectorFile(), root.path(QStringLiteral("Data/PracRidVec/IrisSubset.riv")));
    EXPECT_TRUE(group(w, 2)->isEnabled());
}

TEST_F(TNLatentTest, RunIsReachableOnlyWithAFittingDriveVector) {
    TNLatent w(args(), ModePca);
    // The empty second answer stands for a cancelled drive vector dialog.
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/IrisSubset.dat")), QString()};
    w.sourceMatrixClicked();
    w.driveVectorClicked(); // cancelled
    // Entering the group directly, although it is disabled, checks that this step alone cannot arm
    // Run without a drive vector.
    w.nlvGroupEntered();
    EXPECT_FALSE(group(w, 2)->isEnabled());
    EXPECT_FALSE(button(w, 3)->isEnabled());

    // A drive vector of another column count: error 6, still no Run.
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/ridvec/WineSubset.riv"))};
    // The vector is chosen straight from the library folder, so the copying that leaves out
    // unfitting ones does not prevent the choice. The window has to reject it by its own check.
    w.driveVectorClicked();
    EXPECT_EQ(ui.messageTexts().last(), latentErrorText(6));
    w.nlvGroupEntered();
    EXPECT_FALSE(button(w, 3)->isEnabled());

    // A drive vector with a bad symbol: the reader says so, still no Run.
    root.writeBytes(QStringLiteral("Data/PCA/bad.riv"), "p\r\n4\r\nx 1\r\nq 2\r\nx 3\r\nx 4\r\n");
    // The file above has the four entries the matrix needs, so only the symbol q can be the reason
    // for refusing it. The scripted Yes answers the question raised while it is read.
    ui.messageAnswers = {Yes};
    ui.openAnswers = {root.path(QStringLiteral("Data/PCA/bad.riv"))};
    w.driveVectorClicked();
    w.nlvGroupEntered();
    EXPECT_FALSE(button(w, 3)->isEnabled());

    // A library without any fitting drive vector warns and still offers the dialog.
    QFile::remove(root.path(QStringLiteral("Data/PCA/ridvec/IrisSubset.riv")));
    ui.messages.clear();
    ui.openAnswers = {QString()};
    w.driveVectorClicked();
    // Only the wine vector is left in the library, and it does not fit. The empty answer queued
    // above closes the dialog that still follows the warning.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Drive vector not found in connected RidVec library ")});
}

// Choosing a fitting drive vector also fills the two entries of the modes that have them: width 10
// and exponent 2 for mode omega PCA, 100 iterations and damping 0.010 for CDA.
TEST_F(TNLatentTest, DriveVectorFillsTheEntriesOfOmegaPcaAndCda) {
    TNLatent omega(args(), ModeOmegaPca);
    loadIris(omega);
    EXPECT_EQ(child<QLineEdit>(omega, QStringLiteral("Edit4"))->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(omega, QStringLiteral("Edit5"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(group(omega, 3)->isEnabled());
    EXPECT_TRUE(button(omega, 3)->isEnabled());
    // Emptying an entry takes Run away at once, without the group being entered again.
    child<QLineEdit>(omega, QStringLiteral("Edit5"))->clear();
    EXPECT_FALSE(button(omega, 3)->isEnabled());

    TNLatent cda(args(), ModeCda);
    loadIris(cda);
    EXPECT_EQ(child<QLineEdit>(cda, QStringLiteral("Edit4"))->text(), QStringLiteral("100"));
    EXPECT_EQ(child<QLineEdit>(cda, QStringLiteral("Edit5"))->text(), QStringLiteral("0.010"));
}

TEST_F(TNLatentTest, FactorAnalysisAndCdaRunToTheirResultButtons) {
    // Factor analysis: no scores, so neither score plot nor biplot, and no
    // result matrices.
    TNLatent fa(args(), ModeFa);
    attach(fa);
    loadIris(fa);
    fa.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fa.maxNlv(), 1); // four columns allow one factor
    // Only List, Plots Loadings and ImplCurve Loadings remain, the three that need no scores.
    EXPECT_EQ(resultButtons(fa), (std::vector<bool>{true, false, false, false, true, false, true}));
    EXPECT_FALSE(button(fa, 6)->isEnabled());
    EXPECT_EQ(fa.progress()->progressGauge()->value(), 100);

    // Runs in the same folder as the factor analysis before it, so the report read below is the
    // one this run wrote over the earlier one.
    TNLatent cda(args(), ModeCda);
    attach(cda);
    loadIris(cda);
    cda.nlvRadioClicked(2);
    cda.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(resultButtons(cda), (std::vector<bool>{true, false, true, true, true, true, true}));
    EXPECT_TRUE(button(cda, 6)->isEnabled());
    const QStringList report = readTextLines(root.path(QStringLiteral("Data/Results/TempResult.txt"))).lines;
    // The 25 blanks put in front join the 7 in the literal, so the line starts with 32 blanks.
    EXPECT_TRUE(report.contains(QStringLiteral("       Program CDA").prepend(QString(25, QLatin1Char(' ')))));
    EXPECT_TRUE(report.contains(QStringLiteral("Information: Dumping factor  0.010")));

    // A damping that is no number stops the run before it starts.
    child<QLineEdit>(cda, QStringLiteral("Edit5"))->setText(QStringLiteral("0.0x"));
    // The earlier run disarmed Run. Without entering the group again the call below would return
    // before it looks at the entry, and no message would appear.
    cda.nlvGroupEntered();
    cda.runClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Dumping Factor must be a number.")});
}

// Stands in for the computation and returns an empty result, which the window must treat as a
// failed run.
class FailingCores : public LatentCores {
public:
    CoreResult compute(const CoreRequest&) override { return {}; }
};

TEST_F(TNLatentTest, FailedRunLeavesNoResultButtonOfAnEarlierRun) {
    TNLatent w(args(), ModePca);
    attach(w);
    loadIris(w);
    w.runClicked();
    // The buttons must be on after a good run; otherwise finding them off after the failed one
    // would show nothing.
    EXPECT_EQ(resultButtons(w), (std::vector<bool>{true, false, true, true, true, true, true}));
    FailingCores failing;
    w.setCores(&failing);
    w.nlvGroupEntered();
    w.runClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{latentErrorText(5)});
    EXPECT_EQ(resultButtons(w), std::vector<bool>(7, false));
    // The plot file of the earlier run must not keep its lines either, so old scores cannot be
    // taken for the result of the failed run.
    EXPECT_TRUE(readTextLines(root.path(QStringLiteral("Data/Results/LatScore.plt"))).lines.isEmpty());
}

TEST_F(TNLatentTest, ABoundBelowOneLeavesNoNumberOfLatentVariablesToRunWith) {
    // One block column of twelve objects allows no latent variable, in PCA and TP alike.
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/One.riv"), "p\r\n4\r\nx 1\r\n- 2\r\n- 3\r\n- 4\r\n");
    for (int mode : {ModePca, ModeTp}) {
        SCOPED_TRACE(mode);
        // The messages are shared by both modes and counted below, so each pass starts from none.
        ui.messages.clear();
        TNLatent w(args(), mode);
        ui.openAnswers = {root.path(QStringLiteral("Data/PCA/IrisSubset.dat")),
                          root.path(QStringLiteral("Data/PracRidVec/One.riv"))};
        // One.riv has four entries and therefore fits the matrix. The bound becomes known only in
        // the run, which is why everything up to runClicked() is allowed.
        w.sourceMatrixClicked();
        w.driveVectorClicked();
        w.nlvGroupEntered();
        w.runClicked();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(w.maxNlv(), 0);
        // The choice settles on 1 even though the bound is 0, so the radio group is never left
        // without a checked button. The disabled group is what blocks the run.
        EXPECT_EQ(checkedRadio(w), 1);
        EXPECT_FALSE(group(w, 2)->isEnabled());
        // Run cannot be armed again for the same failure.
        w.nlvGroupEntered();
        EXPECT_FALSE(button(w, 3)->isEnabled());
        // Another drive vector offers the numbers again.
        ui.openAnswers = {root.path(QStringLiteral("Data/PracRidVec/IrisSubset.riv"))};
        w.driveVectorClicked();
        w.nlvGroupEntered();
        EXPECT_TRUE(button(w, 3)->isEnabled());
    }
}

TEST_F(TNLatentTest, DataResultsOpensTheConfiguredResultsFolder) {
    root.mkdir(QStringLiteral("Data/MyResults"));
    // The results folder differs from the default, so a path built from a fixed name would show up
    // in the checks below.
    TNLatent w(args(QStringLiteral("MyResults")), ModePca);
    attach(w);
    loadIris(w);
    w.runClicked();
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("Data/MyResults/RecoSourceX1.dat"))));
    ui.openAnswers = {root.path(QStringLiteral("Data/MyResults/RecoSourceX1.dat"))};
    button(w, 6)->click();
    EXPECT_EQ(ui.openRequests.back().folder, progDir() + QStringLiteral("Data/MyResults/"));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Latent matrix data"));
    EXPECT_EQ(calls.editCalls, 1);
    QString name;
    TextTable handed;
    // The handoff holds the file opened through Button6, not the source matrix. Its 5 columns are
    // the four data columns and one for the row names.
    ASSERT_TRUE(GetMatrix(name, progDir(), handed));
    EXPECT_EQ(name, root.path(QStringLiteral("Data/MyResults/RecoSourceX1.dat")));
    EXPECT_EQ(handed.colCount(), 5);
}

TEST_F(TNLatentTest, ClosingHandsTheWorkingMatrixBack) {
    {
        // The inner block destroys the window before the handoff is read, so the matrix must have
        // been passed on by then. No run is needed for that.
        TNLatent w(args(), ModePca);
        loadIris(w);
        w.reject();
    }
    QString name;
    TextTable handed;
    ASSERT_TRUE(GetMatrix(name, progDir(), handed));
    EXPECT_EQ(name, root.path(QStringLiteral("Data/PCA/IrisSubset.dat")));
    EXPECT_EQ(handed.colCount(), 5);
    // Twelve objects and the heading row; the data cells start at (1, 1).
    EXPECT_EQ(handed.rowCount(), 13);
}

TEST_F(TNLatentTest, TpRunCanBeRepeatedWithoutChoosingTheDriveVectorAgain) {
    TNLatent w(args(), ModeTp);
    loadIris(w);
    w.nlvRadioClicked(2);
    w.runClicked();
    EXPECT_EQ(checkedRadio(w), 2); // the bound for 12 objects and 4 columns
    // The text is kept now because the second run writes to the same file.
    const QString first =
        readTextLines(root.path(QStringLiteral("Data/Results/TempResult.txt"))).lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    // The roles must survive the run unchanged. The second run takes them from the window again,
    // and its report has to equal the first one line by line.
    EXPECT_EQ(w.roles().cell(1, 1), QStringLiteral("x"));
    w.nlvGroupEntered();
    w.runClicked();
    EXPECT_EQ(
        readTextLines(root.path(QStringLiteral("Data/Results/TempResult.txt"))).lines.join(QLatin1Char('\n')),
        first);
    EXPECT_TRUE(first.contains(QStringLiteral("                       Number of Latent Variables  2")));
}

} // namespace
