// The regression window: the guided choice of columns in its three modes,
// loading, a run through the window and the result buttons.
#include "regression/ui/TNMulreg.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::regression;
using tabulo::testing::TempRoot;

namespace {

class TNMulregTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data/Results"));
        root.mkdir(QStringLiteral("Data/MulReg"));
        ClearHandoff(progDir());
    }
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    ModuleArgs args() const {
        return ModuleArgs{QStringLiteral("/help/index.html"),
                          progDir(),
                          QStringLiteral("Results"),
                          QStringLiteral("MulReg"),
                          QStringLiteral("Presentation"),
                          4,
                          7,
                          true};
    }
    // A matrix with the given column names and `rows` objects of numbers.
    QString writeMatrix(const QString& name, const QStringList& columns, int rows = 6) {
        TextTable t(columns.size() + 1, rows + 1);
        t.setCell(0, 0, kValidDataMarker);
        for (int j = 1; j <= columns.size(); ++j) {
            t.setCell(j, 0, columns[j - 1]);
            for (int i = 1; i <= rows; ++i)
                t.setCell(j, i, QString::number((i * (j + 2)) % 7 + j * 0.5 + (j == 1 ? i : 0)));
        }
        for (int i = 1; i <= rows; ++i)
            t.setCell(0, i, QStringLiteral("r%1").arg(i));
        const QString path = root.path(QStringLiteral("Data/MulReg/") + name);
        EXPECT_TRUE(WriteMatrixFile(path, t, path));
        return path;
    }
    void load(TNMulreg& w, const QString& path) {
        ui.openAnswers.push_back(path);
        w.newDataClicked();
    }
    static QStringList items(const QWidget& w, const char* list) {
        QStringList out;
        const auto* l = w.findChild<QListWidget*>(QString::fromLatin1(list));
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text().trimmed(); // names are read 20 characters wide
        return out;
    }
    static bool enabled(const QWidget& w, const char* name) {
        return w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
};

// Each step: an action, then the Source Set, the Regression Set, XCount, Run
// and PointCol. Actions: "c i" click Source Set entry i, "b i" click
// Regression Set entry i, "d i" double-click Source Set entry i (its first
// click picks, the double-click takes the rest).
TEST_F(TNMulregTest, PickStateMachine) {
    const QStringList columns{"y1", "x1", "x2", "w1", "dup", "dup"};
    const QString path = writeMatrix(QStringLiteral("Picks.dat"), columns);
    struct Step {
        const char* action;
        const char* source;
        const char* picks;
        int xCount;
        bool run;
        int pointCol;
    };
    const struct {
        int mode;
        std::vector<Step> steps;
    } cases[] = {
        {1,
         {
             {"c 0", "x1,x2,w1,dup,dup", "y y1", 0, false, 1},
             {"c 0", "x2,w1,dup,dup", "y y1,x x1", 1, true, 1},
             {"c 2", "x2,w1,dup", "y y1,x x1,x dup", 2, true, 1},
             {"c 2", "x2,w1", "y y1,x x1,x dup,x dup", 3, true, 1},
             // A shared name: both columns and both entries go.
             {"b 2", "x2,w1,dup,dup", "y y1,x x1", 1, true, 1},
             {"b 0", "y1,x2,w1,dup,dup", "x x1", 1, false, 1},
             {"c 2", "y1,x2,dup,dup", "x x1,y w1", 1, true, 4},
             {"b 0", "y1,x1,x2,dup,dup", "y w1", 0, false, 4},
         }},
        {2,
         {
             {"c 1", "y1,x2,w1,dup,dup", "y x1", 0, false, 2},
             {"c 0", "x2,w1,dup,dup", "y x1,w y1", 0, false, 2},
             {"c 0", "w1,dup,dup", "y x1,w y1,x x2", 1, true, 2},
             // Taking W back: the next pick is W again, XCount stays; no Run without W.
             {"b 1", "y1,w1,dup,dup", "y x1,x x2", 1, false, 2},
             {"c 1", "y1,dup,dup", "y x1,x x2,w w1", 1, true, 2},
             {"d 0", "", "y x1,w w1,x y1,x x2,x dup,x dup", 4, true, 2},
         }},
        // Mode 2: a double-click on a fresh list picks only Y.
        {2, {{"d 0", "x1,x2,w1,dup,dup", "y y1", 0, false, 1}}},
        // Modes 1 and 3: it picks Y and makes every other column an X.
        {3, {{"d 2", "", "y x2,x y1,x x1,x w1,x dup,x dup", 5, true, 3}}},
        {1, {{"d 0", "", "y y1,x x1,x x2,x w1,x dup,x dup", 5, true, 1}}},
    };
    for (const auto& c : cases) {
        TNMulreg w(args(), c.mode);
        load(w, path);
        for (const Step& s : c.steps) {
            const QString action = QString::fromLatin1(s.action);
            const int index = action.mid(2).toInt();
            if (action[0] == 'c') w.sourceClicked(index);
            if (action[0] == 'b') w.regressionClicked(index);
            if (action[0] == 'd') {
                w.sourceClicked(index);
                w.sourceDoubleClicked();
            }
            const std::string where = "mode " + std::to_string(c.mode) + " after " + s.action;
            EXPECT_EQ(items(w, "ListBox1").join(','), QString::fromLatin1(s.source)) << where;
            EXPECT_EQ(items(w, "ListBox2").join(','), QString::fromLatin1(s.picks)) << where;
            EXPECT_EQ(w.picks().xCount(), s.xCount) << where;
            EXPECT_EQ(enabled(w, "Button3"), s.run) << where;
            EXPECT_EQ(w.pointCol(), s.pointCol == 0 ? 7 : s.pointCol) << where;
        }
    }
}

// The mouse gesture itself: the first release picks, the double-click takes
// the rest, and the second release picks nothing, though in mode 2 another
// column has moved under the pointer.
TEST_F(TNMulregTest, DoubleClickGesturePicksOnce) {
    const QString path = writeMatrix(QStringLiteral("Picks.dat"), {"a", "b", "c"});
    for (int mode : {1, 2}) {
        TNMulreg w(args(), mode);
        w.resize(800, 600);
        w.show();
        load(w, path);
        auto* list = w.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QWidget* viewport = list->viewport();
        auto send = [&](QEvent::Type type) {
            QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        EXPECT_EQ(items(w, "ListBox2").join(','),
                  mode == 1 ? QStringLiteral("y a,x b,x c") : QStringLiteral("y a"))
            << mode;
        w.hide();
    }
}

TEST_F(TNMulregTest, LoadingAndItsFailures) {
    const QString good = writeMatrix(QStringLiteral("Good.dat"), {"y", "x"});
    TNMulreg w(args(), 2);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral(" Read data "));
    for (const char* b : {"Button3", "Button4", "Button5", "Button6"})
        EXPECT_FALSE(enabled(w, b)) << b;
    load(w, good);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("Source Data"));
    EXPECT_EQ(ui.openRequests[0].folder, progDir() + QStringLiteral("Data/MulReg/"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Multiple Weighting Linear Regression, File: ") + good);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral(" Select Y, W, X1, X2, ... and press the button Regression "));
    EXPECT_EQ(items(w, "ListBox1"), (QStringList{"y", "x"}));
    const TextTable loaded = w.dataMatrix();

    // A file that cannot be read, then a cancelled dialog: the matrix and its
    // name stay (they go back to the main program), the lists are empty.
    ui.openAnswers.push_back(root.path(QStringLiteral("Data/MulReg/missing.dat")));
    w.newDataClicked();
    w.newDataClicked();
    // A ";"-separated file (R's write.csv2) names itself and what is read.
    const QString csv = root.writeBytes(QStringLiteral("Data/MulReg/judges.csv"),
                                        ";CONT;INTG\nAARONSON,L.H.;5,7;7,9\nALEXANDER,J.M.;6,8;8,9\n");
    ui.messages.clear();
    ui.openAnswers.push_back(csv);
    w.newDataClicked();
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(
        ui.messageTexts()[0].startsWith("'AARONSON,L' is not a valid integer value\nThis window reads "
                                        "matrix files (\".dat\")"));
    EXPECT_TRUE(ui.messageTexts()[0].contains(csv + " is not one."));
    EXPECT_EQ(w.sourceFile(), good);
    EXPECT_EQ(w.dataMatrix(), loaded);
    EXPECT_TRUE(items(w, "ListBox1").isEmpty());
    EXPECT_FALSE(enabled(w, "Button3"));
    EXPECT_EQ(ui.openRequests.back().fileName, good);

    w.show();
    w.close();
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir(), back));
    EXPECT_EQ(name, good);
    EXPECT_EQ(back, loaded); // no work column
}

struct Recorded {
    QStringList reports, prints, plots;
};

TEST_F(TNMulregTest, RunEnablesTheResultButtons) {
    QFile::copy(TempRoot::sourceDir() + QStringLiteral("/regression/tests/data/Replicates.dat"),
                root.path(QStringLiteral("Data/MulReg/Replicates.dat")));
    TNMulreg w(args(), 1);
    Recorded rec;
    RegressionWindowServices s;
    s.showReport = [&](const QString&, const QString&, const QString& f) { rec.reports << f; };
    s.printReport = [&](const QString&, const QString&, const QString& f) { rec.prints << f; };
    s.ploty = [&](const QString&, const QString&, const QString& f, const QString&, const QString&, int& row,
                  int& col, bool) {
        rec.plots << f;
        row = 9;
        col = 3;
    };
    w.setServices(s);
    load(w, root.path(QStringLiteral("Data/MulReg/Replicates.dat")));
    w.sourceClicked(0); // y
    w.sourceClicked(0); // x1
    w.sourceClicked(0); // x2
    ASSERT_TRUE(enabled(w, "Button3"));
    w.runClicked();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_GT(ui.maxBusyDepth, 0);
    for (const char* b : {"Button4", "Button5", "Button6"})
        EXPECT_TRUE(enabled(w, b)) << b;
    EXPECT_FALSE(enabled(w, "Button3"));
    EXPECT_EQ(items(w, "ListBox1").size(), 6);
    EXPECT_TRUE(items(w, "ListBox2").isEmpty());
    EXPECT_EQ(
        w.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
        QStringLiteral(" Analyse results or read new data or select Y, X1, X2, ... and press the button "
                       "Regression "));
    const QString results = progDir() + QStringLiteral("Data/Results/");
    w.listClicked();
    w.printListClicked();
    w.plotsClicked();
    EXPECT_EQ(rec.reports, QStringList{results + QStringLiteral("TempResult.txt")});
    EXPECT_EQ(rec.prints, QStringList{results + QStringLiteral("TempResult.txt")});
    EXPECT_EQ(rec.plots, QStringList{results + QStringLiteral("regrese.plt")});
    EXPECT_EQ(w.pointRow(), 9);
    EXPECT_EQ(w.pointCol(), 1); // the column picked last as Y

    // An error at the first regression: the box, and Plots goes with the
    // deleted plot file; the choice is reset.
    w.sourceClicked(0); // y
    w.sourceClicked(4); // c, constant
    w.runClicked();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Standard deviation of X is zero")});
    EXPECT_FALSE(enabled(w, "Button6"));
    EXPECT_TRUE(items(w, "ListBox2").isEmpty());
    EXPECT_FALSE(QFile::exists(results + QStringLiteral("regrese.plt")));

    // A cell that is not a number: the box, no file touched, the choice kept.
    ui.messages.clear();
    QFile::remove(results + QStringLiteral("TempResult.txt"));
    TNMulreg other(args(), 1);
    const QString bad = writeMatrix(QStringLiteral("Bad.dat"), {"y", "x"});
    TextTable t;
    TextTable lines;
    ReadMatrixFile(bad, t, lines);
    t.setCell(2, 3, QStringLiteral("abc"));
    WriteMatrixFile(bad, t, bad);
    load(other, bad);
    other.sourceClicked(0);
    other.sourceClicked(0);
    other.runClicked();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Column x                       Row 3 abc is not a number")});
    EXPECT_FALSE(QFile::exists(results + QStringLiteral("TempResult.txt")));
    EXPECT_EQ(items(other, "ListBox2"), (QStringList{"y y", "x x"}));
}

} // namespace
