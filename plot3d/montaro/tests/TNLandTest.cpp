// The 3D viewer's window without OpenGL: a plain widget stands in for the
// view and a recording renderer for the offscreen pass. Driven through its
// controls and the scripted UiServices: the modes, the inputs and their
// messages, the column picking, the formula with the stand-in compiler, the
// hand-back on close, and "Copy", "Print" and "Export and run".

#include "plot3d/montaro/ui/TNLand.h"

#include "plot2d/tests/PresentationRecorder.h"
#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/XyzText.h"
#include "plot3d/montaro/core/ViewerExport.h"
#include "presentation/tests/EditedPictureExport.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/PrintFailures.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/QtUiServices.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::montaro;
using tabulo::plot2d::ScopedPresentationLink;
using tabulo::plot2d::testfix::PresentationRecorder;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Renders nothing: records what it was asked for and returns a red picture
// of that size, or fails with `error`.
struct RecordingRenderer : OffscreenRenderer {
    QString error;
    std::vector<SceneTarget> targets;
    std::vector<bool> surfaceDrawn;
    OffscreenResult render(const SceneInput& scene, const SceneTarget& target) override {
        targets.push_back(target);
        surfaceDrawn.push_back(scene.surface != nullptr && scene.sceneReady);
        if (!error.isEmpty()) return {QImage(), error};
        QImage image(target.viewport, QImage::Format_RGB32);
        image.fill(Qt::red);
        return {image, QString()};
    }
};

// A matrix text file from rows of cells (row 0 the column names, column 0
// the row names).
void writeMatrix(const QString& path, const std::vector<QStringList>& rows) {
    TextTable t(int(rows.front().size()), int(rows.size()));
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c)
            t.setCell(c, r, rows[std::size_t(r)][c]);
    ASSERT_TRUE(WriteMatrixFile(path, t, QStringLiteral("test")));
}

struct LandTest : ::testing::Test {
    ScriptedUiServices ui;
    TempRoot root;
    PresentationRecorder presentation;
    ScopedPresentationLink link{&presentation};
    RecordingRenderer renderer;
    QString progDir;
    QString surfaceFile;

    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        for (const char* folder : {"Data/3D-Graphic", "Data/Results", "Data/Presentation", "Data/Compile"})
            root.mkdir(QString::fromLatin1(folder));
        // x headers 3, 1, 2 and y headers 20, 10: unsorted.
        surfaceFile = root.path(QStringLiteral("Data/3D-Graphic/Surface.plt"));
        writeMatrix(surfaceFile, {{"", "3", "1", "2"}, {"20", "23", "21", "22"}, {"10", "13", "11", "12"}});
        ClearHandoff(progDir);
        qputenv("FAKE_LIBRARY", FORMULA_FIXTURE);
    }
    void TearDown() override {
        ClearHandoff(progDir);
        qunsetenv("FAKE_LIBRARY");
    }

    std::unique_ptr<TNLand> window(int mode, bool canPrint = false) {
        const ModuleArgs args{QString(),
                              progDir,
                              QStringLiteral("Results"),
                              QStringLiteral("3D-Graphic"),
                              QStringLiteral("Presentation"),
                              1,
                              1,
                              canPrint};
        LandOptions options;
        options.openGl = false;
        auto w = std::make_unique<TNLand>(args, HelpKind, mode, options);
        w->setOffscreenRenderer(&renderer);
        userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral(FAKE_COMPILER);
        settings.evaluationSeconds = 2;
        w->setUserFunctionSettings(settings);
        return w;
    }
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }
    static QString label(QWidget& w) { return child<QLabel>(w, "Label1")->text(); }
    // What the window handed back: the name ("" when nothing) and the table.
    std::pair<QString, TextTable> handedBack() {
        QString name;
        TextTable table;
        GetMatrix(name, progDir, table);
        return {name, table};
    }
    // A picking window (modes 2 and 4) with the data matrix `file` read.
    std::unique_ptr<TNLand> pickingWindow(int mode, const QString& file) {
        auto w = window(mode);
        ui.openAnswers.push_back(file);
        click(*w, "Button7");
        return w;
    }
    void readSurface(TNLand& w, const QString& file) {
        ui.openAnswers.push_back(file);
        click(w, "Button1");
    }
};

} // namespace

TEST_F(LandTest, EachModeShowsItsCaptionHelpAndInputs) {
    const struct {
        int mode;
        const char* caption;
        int help;
        bool tables;
        const char* fitGroup;
    } cases[] = {
        {1, "3D-Plot-Interpol - xyzTab", 12700, true, " Interpolation "},
        {2, "3D-Plot-Interpol", 12750, false, " Interpolation "},
        {3, "3D-Plot-Aprox - xyzTab", 12800, true, " Aproximation "},
        {4, "3D-Plot-Aprox", 12850, false, " Aproximation "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto w = window(c.mode);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(helpContext(w.get()), c.help);
        EXPECT_EQ(helpContext(child<QWidget>(*w, "SpinButton7")), c.help);
        EXPECT_EQ(helpContext(child<QWidget>(*w, "Button2")), 0);
        EXPECT_EQ(!child<QGroupBox>(*w, "GroupBox1")->isHidden(), c.tables);
        EXPECT_EQ(!child<QGroupBox>(*w, "GroupBox2")->isHidden(), c.tables);
        EXPECT_EQ(!child<QGroupBox>(*w, "GroupBox9")->isHidden(), !c.tables);
        EXPECT_EQ(!child<QListWidget>(*w, "ListBox1")->isHidden(), !c.tables);
        EXPECT_EQ(child<QGroupBox>(*w, "GroupBox4")->title(), QString::fromLatin1(c.fitGroup));
        EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->value(), 3);
        EXPECT_EQ(label(*w), QStringLiteral("Prepare data"));
        for (const char* name : {"BitBtn2", "Button4", "Button6", "Button2", "Button8"})
            EXPECT_FALSE(child<QWidget>(*w, name)->isEnabled()) << name;
        for (const char* name : {"GroupBox3", "GroupBox4", "GroupBox6", "GroupBox7", "GroupBox8"})
            EXPECT_FALSE(child<QWidget>(*w, name)->isEnabled()) << name;
    }
    // The spin edit sets the density (interpolation) or the Bezier degree.
    auto w = window(1);
    EXPECT_EQ(w->density(), 60);
    child<QSpinBox>(*w, "SpinEdit1")->setValue(5);
    EXPECT_EQ(w->density(), 100);
    w = window(3);
    child<QSpinBox>(*w, "SpinEdit1")->setValue(2);
    EXPECT_EQ(w->session().bezierDegree, 2);
    // A mode the window does not know: the bare window.
    w = window(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-Plot"));
    EXPECT_TRUE(child<QGroupBox>(*w, "GroupBox1")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(*w, "GroupBox9")->isHidden());
}

TEST_F(LandTest, ASurfaceFileIsSortedShownAndHandedBackUnderItsName) {
    auto w = window(1);
    readSurface(*w, surfaceFile);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("3D-Surface"));
    EXPECT_EQ(ui.openRequests.back().folder, progDir + QStringLiteral("Data/3D-Graphic/"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-Plot-Interpol - xyzTab, File: ") + surfaceFile);
    const LandSession& s = w->session();
    EXPECT_TRUE(s.sceneReady && s.surfaceShown && !s.pointsShown && !s.normalsFlipped);
    EXPECT_EQ(s.surface().x(1), 1);
    EXPECT_EQ(s.surface().y(1), 10);
    EXPECT_EQ(s.surface().z(1, 1), 11);
    EXPECT_EQ(s.displaySurface().z(3, 2), 0.5);
    EXPECT_EQ(label(*w), QStringLiteral("Draw"));
    for (const char* name : {"BitBtn2", "Button4", "Button8", "GroupBox3", "GroupBox8"})
        EXPECT_TRUE(child<QWidget>(*w, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QWidget>(*w, "Button6")->isEnabled()); // "Calculate" works on points

    // Closed now, the surface shown goes back under the name of the file it
    // came from.
    {
        auto shown = window(3);
        readSurface(*shown, surfaceFile);
        shown->reject(); // closing: the hand-back
        const auto [name, table] = handedBack();
        EXPECT_EQ(name, surfaceFile);
        EXPECT_EQ(table.cell(1, 0).trimmed(), QStringLiteral("1"));
        EXPECT_EQ(table.cell(0, 2).trimmed(), QStringLiteral("20"));
        EXPECT_EQ(table.cell(3, 2), QStringLiteral("23"));
    }

    // A later read that fails keeps the surface, no longer shown: a window
    // that shows nothing hands nothing back, and the main program keeps its
    // matrix.
    readSurface(*w, root.path(QStringLiteral("Data/3D-Graphic/missing.plt")));
    // The reader's message alone.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("missing.plt")))
        << ui.messages[0].text.toStdString();
    EXPECT_FALSE(w->session().sceneReady);
    w->reject(); // closing: the hand-back
    EXPECT_EQ(handedBack().first, QString());
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

// The bundled points of a hill (columns X, Y, Z, objects P1...) read where
// an xyz table belongs, by either reader: the message says the file is a
// data matrix, and the caption and the name an export gives stay those of
// the surface the window holds.
TEST_F(LandTest, ADataMatrixGivenAsAnXyzTableIsCalledOne) {
    const QString hill = TempRoot::sourceDir() + QStringLiteral("/package/Data/3D-Graphic/HillPointsXYZ.plt");
    for (const char* reader : {"Button1", "Button5"}) {
        SCOPED_TRACE(reader);
        auto w = window(3);
        readSurface(*w, surfaceFile);
        ui.messages.clear();
        ui.openAnswers.push_back(hill);
        click(*w, reader);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("'X' is not a valid floating point value\n") +
                                                 plot3d::kDataMatrixNotXyzText});
        EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-Plot-Aprox - xyzTab, File: ") + surfaceFile);
        EXPECT_EQ(w->inputFileName(), surfaceFile);
    }
    // Picked from, the same file is what it should be.
    auto w = window(4);
    ui.messages.clear();
    ui.openAnswers.push_back(hill);
    click(*w, "Button7");
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-Plot-Aprox, File: ") + hill);
}

TEST_F(LandTest, TablesWithoutHeadersOrNumbersAreRefused) {
    const QString noHeader = root.path(QStringLiteral("Data/3D-Graphic/NoHeader.plt"));
    writeMatrix(noHeader, {{"", "1", "  "}, {"10", "3", "4"}});
    const QString text = root.path(QStringLiteral("Data/3D-Graphic/Text.plt"));
    writeMatrix(text, {{"", "1", "2"}, {"10", "3", "abc"}});
    auto w = window(3);
    readSurface(*w, noHeader);
    ui.openAnswers.push_back(text);
    click(*w, "Button5");
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("Missing data in vectors X or Y"),
                                              QStringLiteral("'abc' is not a valid floating point value")}));
    EXPECT_FALSE(w->session().sceneReady);
    EXPECT_FALSE(child<QWidget>(*w, "BitBtn2")->isEnabled());
    // Nothing was read: nothing goes back.
    w->reject(); // closing: the hand-back
    EXPECT_EQ(handedBack().first, QString());
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

TEST_F(LandTest, PointsSetTheBezierLimitAndHandNothingBack) {
    // 26 points on a 6 x 5 grid with 4 gaps: degree 4 at most.
    std::vector<QStringList> rows{{"", "1", "2", "3", "4", "5", "6"}};
    int n = 0;
    for (int r = 1; r <= 5; ++r) {
        QStringList row{QString::number(10 * r)};
        for (int c = 1; c <= 6; ++c)
            row << (r == 5 && c > 2 ? QString() : QString::number(++n));
        rows.push_back(row);
    }
    ASSERT_EQ(n, 26);
    const QString points = root.path(QStringLiteral("Data/3D-Graphic/Points.plt"));
    writeMatrix(points, rows);
    auto w = window(3);
    ui.openAnswers.push_back(points);
    click(*w, "Button5");
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("3D-Point at surface"));
    EXPECT_TRUE(w->session().pointsShown && w->session().sceneReady && !w->session().surfaceShown);
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->maximum(), 4);
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->value(), 4);
    EXPECT_TRUE(child<QWidget>(*w, "GroupBox4")->isEnabled());
    w->reject(); // closing: the hand-back
    EXPECT_EQ(handedBack().first, QString());
}

TEST_F(LandTest, ThreeClicksPickXYAndZAndBuildThePointsTable) {
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/Data.dat"));
    writeMatrix(data, {{"", "Z", "X", "Y"},
                       {"a", "1", "0", "10"},
                       {"b", "2", "0", "20"},
                       {"c", "3", "0.0005", "10"},
                       {"d", "4", "1", ""},
                       {"e", "5", "1", "20"}});
    auto w = window(4);
    ui.openAnswers.push_back(data);
    click(*w, "Button7");
    auto* list = child<QListWidget>(*w, "ListBox1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("X"));
    EXPECT_EQ(label(*w), QStringLiteral("Select X"));
    w->pickColumn(1);
    EXPECT_EQ(label(*w), QStringLiteral("Select Y"));
    w->pickColumn(2);
    EXPECT_EQ(label(*w), QStringLiteral("Select Z"));
    EXPECT_FALSE(w->session().pointsShown);
    w->pickColumn(0);
    // Row d has no Y: the instruction says it was left out.
    EXPECT_EQ(label(*w), QStringLiteral("Select X\n1 row left out for an empty X, Y or Z cell: 4 points"));
    const LandSession& s = w->session();
    ASSERT_TRUE(s.pointsShown);
    // X: 0, 0.0005, 1; Y: 10, 20.
    ASSERT_EQ(s.points().nx(), 3);
    ASSERT_EQ(s.points().ny(), 2);
    EXPECT_EQ(s.points().z(1, 2), 2);
    EXPECT_EQ(s.points().z(2, 1), 3);
    EXPECT_TRUE(plot3d::isMissing(s.points().z(3, 1)));
    EXPECT_EQ(s.ranges().x.max, 1);
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->maximum(), 5); // 4 points
    EXPECT_TRUE(child<QWidget>(*w, "GroupBox3")->isEnabled());
}

TEST_F(LandTest, TheFormulaDrawsItsSurfaceWithTheViewReset) {
    auto w = window(1);
    readSurface(*w, surfaceFile);
    w->show();
    auto* view = child<QWidget>(*w, "View");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), view->mapToGlobal(QPointF(30, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(w->viewState().angleX, -40);
    EXPECT_EQ(w->viewState().angleY, 4);

    click(*w, "Button3");
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_GT(ui.maxBusyDepth, 0);
    const LandSession& s = w->session();
    EXPECT_TRUE(s.surfaceShown && s.sceneReady && s.normalsFlipped && !s.pointsShown);
    ASSERT_EQ(s.surface().nx(), 40);
    EXPECT_DOUBLE_EQ(s.surface().y(1), 3.8);
    EXPECT_EQ(w->viewState().angleX, -60);
    EXPECT_EQ(w->viewState().angleY, -1);
    EXPECT_EQ(label(*w), QStringLiteral("Examine"));
    EXPECT_TRUE(child<QRadioButton>(*w, "RadioButton2")->isChecked());
    // A computed surface goes back as "3D-Surface.dat" of the results
    // folder, never over the file read before.
    w->reject(); // closing: the hand-back
    const auto [name, table] = handedBack();
    EXPECT_EQ(name, progDir + QStringLiteral("Data/Results/3D-Surface.dat"));
    EXPECT_EQ(table.colCount(), 41);
    EXPECT_EQ(table.cell(1, 0).trimmed(), QStringLiteral("-3.8"));
}

// A refused field stops before anything; a formula that fails takes the
// surface shown before away and says why below the window's own message, with
// the stand-in library (its faults at chosen x) and with the real compiler
// and helper.
TEST_F(LandTest, FormulaErrorsStopWithTheirMessages) {
    const QString calculation = QStringLiteral("Error in calculation of function\n\n");
    const QString compilation = QStringLiteral("Error in compilation of function\n\n");
    const QString fake = QStringLiteral(FAKE_COMPILER), fpc = QStringLiteral("/usr/bin/fpc");
    const struct {
        const char* name;
        QString field; // "X div to"
        QString xBegin, memo;
        QString compiler;
        QStringList messages;
        bool surfaceLost; // the surface shown before is no longer shown
        bool failAtLoad = false;
    } cases[] = {
        {"field",
         QStringLiteral("4x"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=1;"),
         fake,
         {QStringLiteral("'4x' is not a valid integer value")},
         false},
        {"count",
         QStringLiteral("1001"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=1;"),
         fake,
         {plot3d::kDivisionsOutOfRangeText},
         false},
        {"syntax",
         QStringLiteral("40"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=SYNTAX;"),
         fake,
         {compilation + QStringLiteral("Line 1, column 9: Identifier not found \"SYNTAX\"")},
         true},
        {"no compiler",
         QStringLiteral("40"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=1;"),
         root.path(QStringLiteral("none")),
         {QStringLiteral("File DCC32.EXE was not found !"), plot3d::kCompileFailedText},
         true},
        // One division from x begin to x end 4: x = 4 alone.
        {"division by zero",
         QStringLiteral("1"),
         QStringLiteral("1001"),
         QStringLiteral("Result:=1;"),
         fake,
         {calculation +
          QStringLiteral("The function failed: arithmetic fault (such as an integer division by zero).")},
         true},
        {"deleting a file",
         QStringLiteral("1"),
         QStringLiteral("1011"),
         QStringLiteral("Result:=1;"),
         fake,
         {calculation + QStringLiteral("The function failed: a refused system call (a user function may not "
                                       "start programs, reach the network or change files).")},
         true},
        {"a reply of its own",
         QStringLiteral("1"),
         QStringLiteral("1012"),
         QStringLiteral("Result:=1;"),
         fake,
         {calculation + QStringLiteral("The function failed: the helper program answered badly.")},
         true},
        {"start-up code that fails",
         QStringLiteral("40"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=1;"),
         fake,
         {calculation + QStringLiteral("The library was built, but its own code failed while it was loaded: "
                                       "invalid memory access.")},
         true,
         true},
        {"an endless loop, compiled",
         QStringLiteral("40"),
         QStringLiteral("-4"),
         QStringLiteral("Result:=0;\nwhile Result<1 do\n  Result:=Result*x;"),
         fpc,
         {calculation + QStringLiteral("The function failed: no result within 1 s.")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        auto w = window(3);
        userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = c.compiler;
        settings.evaluationSeconds = 1;
        if (c.failAtLoad) settings.extraHelperEnvironment.insert(QStringLiteral("FORMULA_FAIL_AT_LOAD"), "1");
        w->setUserFunctionSettings(settings);
        readSurface(*w, surfaceFile);
        child<QLineEdit>(*w, "Edit4")->setText(c.field);
        child<QLineEdit>(*w, "Edit2")->setText(c.xBegin);
        child<QLineEdit>(*w, "Edit3")->setText(QStringLiteral("4"));
        child<QPlainTextEdit>(*w, "Memo1")->setPlainText(c.memo);
        click(*w, "Button3");
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(ui.busyDepth, 0);
        EXPECT_EQ(w->session().surfaceShown, !c.surfaceLost);
        EXPECT_EQ(w->session().surface().x(1), 1); // the table read stays
        // Closing hands back the surface shown, and nothing once none is.
        w->reject();
        EXPECT_EQ(handedBack().first, c.surfaceLost ? QString() : surfaceFile);
    }
}

// A computed surface, then an input the window refuses: it shows nothing,
// so closing hands back nothing, not "3D-Surface.dat" of the results in
// place of the user's matrix.
TEST_F(LandTest, AWindowThatShowsNothingHandsNothingBack) {
    auto w = window(1);
    click(*w, "Button3"); // the default formula
    ASSERT_TRUE(w->session().surfaceShown) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    ui.openAnswers.push_back(root.path(QStringLiteral("Data/3D-Graphic/missing.plt")));
    click(*w, "Button1"); // "InpSurf" refused
    EXPECT_FALSE(w->session().somethingShown());
    w->reject();
    EXPECT_EQ(handedBack().first, QString());
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

TEST_F(LandTest, CopyPutsTheSquarePictureOnTheClipboardAndInTheResults) {
    auto w = window(1);
    readSurface(*w, surfaceFile);
    w->resize(1400, 700);
    w->show();
    click(*w, "Button8");
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(renderer.targets.size(), 1u);
    const SceneTarget& t = renderer.targets[0];
    EXPECT_TRUE(t.offscreen);
    EXPECT_EQ(t.pointSize, 4); // 300 dpi
    EXPECT_EQ(t.lineWidth, 2);
    EXPECT_TRUE(renderer.surfaceDrawn[0]);
    const QSize view = w->viewPixelSize();
    const OffscreenLayout l =
        offscreenLayout(OffscreenKind::Copy, 300, view.width(), view.height(), w->coveredViewWidth());
    // The square of the picture is rendered as that band of the view.
    EXPECT_EQ(t.viewport, QSize(l.renderHeight, l.renderHeight));
    EXPECT_EQ(t.viewWidth, l.renderWidth);
    EXPECT_EQ(t.bandLeft, l.cropLeft - l.targetLeft);
    const QImage& picture = ui.clipboardImage;
    ASSERT_EQ(picture.size(), QSize(l.renderHeight, l.renderHeight));
    // The strip left of the block stays white, the block is the render.
    ASSERT_GT(l.targetLeft, 2);
    EXPECT_EQ(picture.pixelColor(l.targetLeft - 2, 5), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(l.targetLeft + 2, 5), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(Qt::red));
    QImageReader jpeg(root.path(QStringLiteral("Data/Results/3D-PlotTemp.jpg")));
    EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
    EXPECT_EQ(jpeg.size(), picture.size());
}

TEST_F(LandTest, PrintUsesThePrinterResolutionOnlyWhenPrintingIsAvailable) {
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("print"));
    for (const bool canPrint : {true, false}) {
        SCOPED_TRACE(canPrint);
        renderer.targets.clear();
        auto w = window(1, canPrint);
        readSurface(*w, surfaceFile);
        click(*w, "Button4");
        ASSERT_EQ(renderer.targets.size(), 1u);
        // The PDF printer of the tests has 1200 dpi: point size 1200 / 70.
        EXPECT_EQ(renderer.targets[0].pointSize, canPrint ? 17 : 4);
    }
    EXPECT_EQ(ui.printJobs.size(), 2u);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();

    ui.hasPrinter = false;
    auto w = window(1, false);
    readSurface(*w, surfaceFile);
    click(*w, "Button4");
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("There is no default printer currently selected")});
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(LandTest, ACancelledPrintSaysNothingAndAFailedOneSaysWhy) {
    auto w = window(1, true);
    readSurface(*w, surfaceFile);
    tabulo::testing::expectPrintFailuresTold(ui, root, QStringLiteral("The printer cannot be started."),
                                             [&] { click(*w, "Button4"); });
}

// The program's own services: the PDF file dialog, which the user cancels.
TEST_F(LandTest, CancellingTheRealPdfFileDialogSaysNothing) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here: the PDF file is the fallback without one";
    auto w = window(1, true);
    readSurface(*w, surfaceFile);
    QtUiServices real;
    UiServices* scripted = installUiServices(&real);
    const auto restore = qScopeGuard([scripted] { installUiServices(scripted); });
    QString dialogTitle;
    tabulo::testing::whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        dialogTitle = dialog.windowTitle();
        dialog.reject();
    });
    QStringList boxes;
    QTimer boxWatch;
    boxWatch.setInterval(10);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->done(0);
        }
    });
    boxWatch.start();
    click(*w, "Button4");
    boxWatch.stop();
    EXPECT_EQ(dialogTitle, QStringLiteral("Print to PDF file"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

TEST_F(LandTest, ExportWritesThePictureAndItsDescriptionThenCallsTheEditor) {
    auto w = window(1, true);
    readSurface(*w, surfaceFile);
    w->show();
    for (const bool userSaves : {false, true}) {
        SCOPED_TRACE(userSaves);
        presentation.userSaves = userSaves;
        click(*w, "BitBtn2");
    }
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(presentation.edits.size(), 2u);
    EXPECT_EQ(presentation.edits[0].pictSize, 2244);
    EXPECT_EQ(presentation.edits[0].pixelFormat, 6);
    EXPECT_TRUE(presentation.pictureFileAtEdit);
    EXPECT_EQ(presentation.channelAtEdit, QString::fromLatin1("\x01\x02\x03", 3));
    // The page composer only after the user saved the picture.
    ASSERT_EQ(presentation.pages.size(), 1u);
    EXPECT_FALSE(presentation.pages[0].fresh);
    EXPECT_TRUE(presentation.pages[0].pictReady);
    EXPECT_TRUE(presentation.pages[0].canPrint);
    EXPECT_EQ(presentation.pages[0].resultsDir, QStringLiteral("Results"));
    const QString folder = root.path(QStringLiteral("Data/Presentation/"));
    QImageReader bitmap(folder + QStringLiteral("IntPresent1.bmp"));
    EXPECT_EQ(bitmap.format(), QByteArray("bmp"));
    EXPECT_EQ(bitmap.read().depth(), 32); // read back as RGB32 from 24 bits
    const QStringList lines =
        QString::fromLatin1(root.readBytes(QStringLiteral("Data/Presentation/IntPresent.prs")))
            .split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("From Plot ") + surfaceFile);
    EXPECT_EQ(lines[7], QStringLiteral("1890"));
}

TEST_F(LandTest, ExportOpensTheRealEditorOnTheSurfaceAsRenderPictureDrawsIt) {
    ScopedPresentationLink realPresentation{nullptr};
    auto w = window(1);
    readSurface(*w, surfaceFile);
    auto trip = presentation::testing::driveEditorRoundTrip(root.path(QStringLiteral("Data/Presentation")));
    ui.messageAnswers.push_back(No); // "Save data ?"
    click(*w, "BitBtn2");
    presentation::testing::expectThePictureCameBack(*trip);
    // The picture is the bitmap alone (the stand-in renderer's red in the
    // middle of the square), no axis.
    EXPECT_FALSE(trip->axisAfterReopen);
    const int middle = trip->editorSide / 2;
    EXPECT_EQ(trip->shown.pixel(middle, middle), qRgb(255, 0, 0));
    EXPECT_GT(presentation::testing::pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), middle * middle);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

// A picture edited and saved in the editor, not packed, is not replaced by
// the next export without a question; the surface's bitmap stays object 1.
TEST_F(LandTest, ExportAsksBeforeReplacingAnEditedWorkingPicture) {
    auto w = window(1);
    readSurface(*w, surfaceFile);
    presentation::testing::expectExportAsksBeforeReplacingAnEditedPicture(
        ui, root.path(QStringLiteral("Data/Presentation")), 1, [&] { click(*w, "BitBtn2"); });
}

TEST_F(LandTest, AFailedRenderHandsNothingToThePresentation) {
    auto w = window(1);
    readSurface(*w, surfaceFile);
    renderer.error = QStringLiteral("3D-Plot, Cant create rendering context");
    HandoffChannel::instance().clear();
    click(*w, "BitBtn2");
    click(*w, "Button8");
    EXPECT_EQ(ui.messageTexts(), (QStringList{renderer.error, renderer.error}));
    EXPECT_TRUE(presentation.edits.empty());
    EXPECT_FALSE(HandoffChannel::instance().hasText());
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Presentation/IntPresent1.bmp"))));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Results/3D-PlotTemp.jpg"))));
    EXPECT_TRUE(ui.clipboardImage.isNull());
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(LandTest, TheExportedDescriptionMatchesTheDocumentedFileByteForByte) {
    // The golden file was written line by line from the documented layout.
    const QString path = root.path(QStringLiteral("IntPresent.prs"));
    ASSERT_EQ(writeViewerExport(path, QStringLiteral("/data/3D-Graphic/\r\nSurface.plt\n"), 1890), QString());
    QFile golden(TempRoot::sourceDir() + QStringLiteral("/plot3d/montaro/tests/golden/IntPresent.prs"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(root.readBytes(QStringLiteral("IntPresent.prs")), golden.readAll());
}

TEST_F(LandTest, EscInTheColumnListClosesTheWindow) {
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/Data.dat"));
    writeMatrix(data, {{"", "X", "Y", "Z"}, {"a", "1", "2", "3"}});
    auto w = window(2);
    w->show();
    ui.openAnswers.push_back(data);
    click(*w, "Button7");
    auto* list = child<QListWidget>(*w, "ListBox1");
    ASSERT_TRUE(list->isEnabled());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list, &esc);
    EXPECT_FALSE(w->isVisible());
}

// R's data set `trees` (girth, height and volume of 31 black cherry trees):
// two pairs of trees share girth and height (11.4, 76 and 18, 80), so the
// picked points are 29, and both picking windows say so where they show them.
TEST_F(LandTest, PickedRowsWithTheSameXAndYAreMergedAndTheWindowSaysHowMany) {
    const double trees[31][3] = {{8.3, 70, 10.3},  {8.6, 65, 10.3},  {8.8, 63, 10.2},  {10.5, 72, 16.4},
                                 {10.7, 81, 18.8}, {10.8, 83, 19.7}, {11.0, 66, 15.6}, {11.0, 75, 18.2},
                                 {11.1, 80, 22.6}, {11.2, 75, 19.9}, {11.3, 79, 24.2}, {11.4, 76, 21.0},
                                 {11.4, 76, 21.4}, {11.7, 69, 21.3}, {12.0, 75, 19.1}, {12.9, 74, 22.2},
                                 {12.9, 85, 33.8}, {13.3, 86, 27.4}, {13.7, 71, 25.7}, {13.8, 64, 24.9},
                                 {14.0, 78, 34.5}, {14.2, 80, 31.7}, {14.5, 74, 36.3}, {16.0, 72, 38.3},
                                 {16.3, 77, 42.6}, {17.3, 81, 55.4}, {17.5, 82, 55.7}, {17.9, 80, 58.3},
                                 {18.0, 80, 51.5}, {18.0, 80, 51.0}, {20.6, 87, 77.0}};
    std::vector<QStringList> rows{{"", "Girth", "Height", "Volume"}};
    for (int r = 0; r < 31; ++r)
        rows.push_back({QString::number(r + 1), QString::number(trees[r][0]), QString::number(trees[r][1]),
                        QString::number(trees[r][2])});
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/trees.dat"));
    writeMatrix(data, rows);
    const QString merged =
        QStringLiteral("2 of 31 rows merged into a later row with the same X and Y: 29 points");

    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        ui.messages.clear();
        auto w = pickingWindow(mode, data);
        EXPECT_EQ(label(*w), QStringLiteral("Select X"));
        for (const int column : {0, 1, 2})
            w->pickColumn(column);
        ASSERT_TRUE(w->session().pointsShown);
        EXPECT_EQ(w->session().points().presentCount(), 29);
        // The later tree of each pair is kept.
        const plot3d::XyzTable& p = w->session().points();
        for (int c = 1; c <= p.nx(); ++c)
            for (int r = 1; r <= p.ny(); ++r)
                if (p.x(c) == 18 && p.y(r) == 80) {
                    EXPECT_EQ(p.z(c, r), 51.0);
                }
        EXPECT_EQ(label(*w), QStringLiteral("Select X\n") + merged);
        if (mode == 4) {
            // The fit's report says it too. (The spline of mode 2 cannot
            // fill these scattered points.)
            click(*w, "Button6");
            EXPECT_EQ(label(*w), QStringLiteral("Examine\n") + merged);
            ASSERT_EQ(ui.messages.size(), 1u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Interpreted variability = ")));
            EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral(
                "\nFitted to 29 points (2 of 31 rows merged into a later row with the same X and Y)")))
                << ui.messages[0].text.toStdString();
        }
        // Picking columns without a shared pair says nothing more; a new
        // matrix starts without a word either.
        for (const int column : {0, 2, 1})
            w->pickColumn(column);
        EXPECT_EQ(label(*w), QStringLiteral("Select X"));
        w->pickColumn(0);
        w->pickColumn(1);
        w->pickColumn(2);
        ASSERT_EQ(label(*w), QStringLiteral("Select X\n") + merged);
        ui.openAnswers.push_back(data);
        click(*w, "Button7");
        EXPECT_EQ(label(*w), QStringLiteral("Select X"));
    }
}

// R's data set `quakes` (longitude, latitude and depth of 1000 earthquakes
// off Fiji), with three rows more that each lack one cell. The 0.1 % rule
// joins the 605 longitudes into 23 groups, so 596 rows merge into a later
// row although only two pairs share their place, and the fit sees 404
// points. The counts, the largest gaps joined and the interpreted
// variability of the degree-5 fit on those points come from R: the same
// chained grouping written in R, and lm.fit of the depths on the 36 products
// of Bernstein polynomials (45.6896 %; on all 1000 points it would be
// 90.82 %).
TEST_F(LandTest, PickedQuakesSayHowManyRowsMergedWereLeftOutAndFitted) {
    QFile file(TempRoot::sourceDir() + QStringLiteral("/plot3d/tests/data/quakes.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<QStringList> rows{{"", "long", "lat", "depth"}};
    const QStringList lines =
        QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1))
        rows.push_back(QStringList{QString::number(rows.size())} + line.split(QLatin1Char(' ')));
    ASSERT_EQ(rows.size(), 1001u);
    rows.push_back({"gap1", "", "-20", "100"});
    rows.push_back({"gap2", "180", "          ", "100"});
    rows.push_back({"gap3", "180", "-20", ""});
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/quakes.dat"));
    writeMatrix(data, rows);

    auto w = pickingWindow(4, data);
    for (const int column : {0, 1, 2})
        w->pickColumn(column);
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->session().points().nx(), 23);
    EXPECT_EQ(w->session().points().ny(), 324);
    EXPECT_EQ(w->session().points().presentCount(), 404);
    const QString note =
        QStringLiteral("596 of 1000 rows merged into a later row with X and Y within 0.1 % of a "
                       "neighbouring value (largest gap joined: X 0.16, Y 0.03); 3 rows left "
                       "out for an empty X, Y or Z cell");
    EXPECT_EQ(label(*w), QStringLiteral("Select X\n") + note + QStringLiteral(": 404 points"));
    ASSERT_EQ(child<QSpinBox>(*w, "SpinEdit1")->value(), 5);
    click(*w, "Button6");
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Interpreted variability = 45.69 %\nFitted to "
                                                            "404 points (") +
                                             note + QLatin1Char(')')});
    EXPECT_EQ(label(*w), QStringLiteral("Examine\n") + note + QStringLiteral(": 404 points"));
}

TEST_F(LandTest, CalculateFitsABezierSurfaceLoweringTheDegreeWithoutAWord) {
    // 18 points on y = 0 and y = 1: degree 3 at most, but only degree 1 fits
    // (the inner Bernstein functions of v vanish on both lines).
    std::vector<QStringList> rows{{""}, {"0"}, {"1"}};
    for (int c = 1; c <= 9; ++c) {
        rows[0] << QString::number(c);
        rows[1] << QString::number(c * c);
        rows[2] << QString::number(3 * c);
    }
    const QString points = root.path(QStringLiteral("Data/3D-Graphic/Lines.plt"));
    writeMatrix(points, rows);
    auto w = window(3);
    ui.openAnswers.push_back(points);
    click(*w, "Button5");
    auto* spin = child<QSpinBox>(*w, "SpinEdit1");
    EXPECT_EQ(spin->value(), 3);
    ASSERT_TRUE(child<QPushButton>(*w, "Button6")->isEnabled());
    click(*w, "Button6");
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Interpreted variability = ")));
    EXPECT_EQ(spin->value(), 1);
    const LandSession& s = w->session();
    EXPECT_TRUE(s.surfaceShown && s.pointsShown && !s.normalsFlipped);
    EXPECT_EQ(s.surface().nx(), 41);
    EXPECT_EQ(s.surface().ny(), 41);
    EXPECT_EQ(label(*w), QStringLiteral("Examine"));
    EXPECT_TRUE(child<QWidget>(*w, "BitBtn2")->isEnabled());
    w->reject(); // closing: the computed surface goes back under the results' name
    EXPECT_EQ(handedBack().first, progDir + QStringLiteral("Data/Results/3D-Surface.dat"));

    // Four points: every degree fails; only the last failure is reported.
    const QString four = root.path(QStringLiteral("Data/3D-Graphic/Four.plt"));
    writeMatrix(four, {{"", "1", "2"}, {"10", "3", "4"}, {"20", "5", "7"}});
    ui.messages.clear();
    auto v = window(3);
    ui.openAnswers.push_back(four);
    click(*v, "Button5");
    click(*v, "Button6");
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error in inversion matrix")});
    EXPECT_EQ(child<QSpinBox>(*v, "SpinEdit1")->value(), 1);
    EXPECT_FALSE(v->session().surfaceShown);
}

TEST_F(LandTest, CalculateInterpolatesThePointsOrSaysWhyNot) {
    // 4 x 3 points with one gap: density 60 (spin 3) gives 61 x 61 points.
    const QString points = root.path(QStringLiteral("Data/3D-Graphic/Gap.plt"));
    writeMatrix(points, {{"", "1", "2", "3", "4"},
                         {"10", "1", "2", "4", "3"},
                         {"20", "2", "", "5", "4"},
                         {"30", "3", "4", "6", "6"}});
    const QString lonely = root.path(QStringLiteral("Data/3D-Graphic/Lonely.plt"));
    writeMatrix(lonely,
                {{"", "1", "2", "3"}, {"10", "1", "2", "4"}, {"20", "2", "", ""}, {"30", "3", "4", "6"}});
    auto w = window(1);
    ui.openAnswers.push_back(points);
    click(*w, "Button5");
    click(*w, "Button6");
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const LandSession& s = w->session();
    EXPECT_TRUE(s.surfaceShown && s.pointsShown && !s.normalsFlipped);
    EXPECT_EQ(s.surface().nx(), 61);
    EXPECT_EQ(s.surface().ny(), 61);
    EXPECT_EQ(s.surface().z(1, 1), 1);   // the node (1, 10)
    EXPECT_EQ(s.surface().z(61, 61), 6); // the node (4, 30)

    ui.openAnswers.push_back(lonely);
    click(*w, "Button5");
    click(*w, "Button6");
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error in calculation of Splines No 1")});
    EXPECT_FALSE(w->session().surfaceShown);
}

// Picked columns of which no data row holds all three: nothing to show, and
// nothing to calculate, print, copy or export.
TEST_F(LandTest, APickWithoutACompleteRowSaysSoAndKeepsTheOutputsOff) {
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/Sparse.dat"));
    writeMatrix(data, {{"", "X", "Y", "Z", "Empty"},
                       {"a", "1", "10", "", ""},
                       {"b", "2", "", "7", ""},
                       {"c", "3", "30", "8", ""}});
    const auto outputs = [](TNLand& w) {
        std::vector<bool> on;
        for (const char* name : {"Button2", "Button4", "BitBtn2", "Button6"})
            on.push_back(child<QPushButton>(w, name)->isEnabled());
        return on;
    };
    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        ui.messages.clear();
        auto w = pickingWindow(mode, data);
        // X, Y and Z that row c holds: its point is shown.
        w->pickColumn(0);
        w->pickColumn(1);
        w->pickColumn(2);
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->session().pointsShown);
        EXPECT_EQ(outputs(*w), std::vector<bool>(4, true));

        // Z from the empty column: no row holds all three.
        w->pickColumn(0);
        w->pickColumn(1);
        w->pickColumn(3);
        EXPECT_EQ(ui.messageTexts(), QStringList{plot3d::kNoCompleteRowText});
        EXPECT_FALSE(w->session().pointsShown);
        EXPECT_EQ(w->session().points().presentCount(), 0);
        EXPECT_EQ(outputs(*w), std::vector<bool>(4, false));
        EXPECT_FALSE(child<QWidget>(*w, "GroupBox7")->isEnabled());
        EXPECT_EQ(label(*w), QStringLiteral("Select X"));
        click(*w, "Button6"); // "Calculate" does nothing now
        EXPECT_FALSE(w->session().surfaceShown);
        EXPECT_EQ(ui.messages.size(), 1u);

        // A good pick brings them back.
        w->pickColumn(0);
        w->pickColumn(1);
        w->pickColumn(2);
        EXPECT_EQ(outputs(*w), std::vector<bool>(4, true));
    }
}

// A formula without a finite value on the grid says so and draws nothing;
// the table read before is no longer shown, and nothing goes back.
TEST_F(LandTest, AFormulaWithoutAFiniteValueOnTheGridSaysSo) {
    auto w = window(3);
    readSurface(*w, surfaceFile);
    // The stand-in formula gives NaN at x = 1003, the only x of this grid.
    child<QLineEdit>(*w, "Edit2")->setText(QStringLiteral("1002"));
    child<QLineEdit>(*w, "Edit3")->setText(QStringLiteral("1003"));
    child<QLineEdit>(*w, "Edit4")->setText(QStringLiteral("1"));
    click(*w, "Button3");
    EXPECT_EQ(ui.messageTexts(), QStringList{plot3d::kNoFiniteValueText});
    EXPECT_FALSE(w->session().surfaceShown);
    EXPECT_NE(label(*w), QStringLiteral("Examine"));
    EXPECT_EQ(w->session().surface().z(1, 1), 11); // the table read stays
    w->reject();
    EXPECT_EQ(handedBack().first, QString());
}

// "Copy", "Print" and "Export and run" put out what the view shows. Before
// anything is drawn (a data matrix read, its columns not picked yet) and
// after every refusal that leaves nothing shown they are off, the
// instruction starts again, and none of them writes anything over the
// working picture or the clipboard.
TEST_F(LandTest, NothingShownNothingPrintedCopiedOrExported) {
    const QString data = root.path(QStringLiteral("Data/3D-Graphic/Data.dat"));
    writeMatrix(data, {{"", "X", "Y", "Z"}, {"a", "1", "10", "3"}, {"b", "2", "20", "4"}});
    const QString noHeader = root.path(QStringLiteral("Data/3D-Graphic/NoHeader.plt"));
    writeMatrix(noHeader, {{"", "1", "  "}, {"10", "3", "4"}});
    const auto drawFormula = [&](TNLand& w, const char* xFrom, const char* xTo, const char* xDivisions,
                                 const char* memo) {
        child<QLineEdit>(w, "Edit2")->setText(QString::fromLatin1(xFrom));
        child<QLineEdit>(w, "Edit3")->setText(QString::fromLatin1(xTo));
        child<QLineEdit>(w, "Edit4")->setText(QString::fromLatin1(xDivisions));
        child<QPlainTextEdit>(w, "Memo1")->setPlainText(QString::fromLatin1(memo));
        click(w, "Button3");
    };
    // The stand-in formula gives NaN at x = 1003 (the only x of this grid)
    // and does not compile "SYNTAX".
    const auto noFiniteValue = [&](TNLand& w) { drawFormula(w, "1002", "1003", "1", "Result:=1;"); };
    const auto syntax = [&](TNLand& w) { drawFormula(w, "-4", "4", "40", "Result:=SYNTAX;"); };
    const struct {
        const char* name;
        int mode;
        std::function<void(TNLand&)> before; // leaves something shown, or nothing
        std::function<void(TNLand&)> refused;
        QString label;
        QString reason;
    } cases[] = {
        {"a data matrix before its columns are picked", 2, [](TNLand&) {},
         [&](TNLand& w) {
             ui.openAnswers.push_back(data);
             click(w, "Button7");
         },
         QStringLiteral("Select X"), QStringLiteral("Nothing is plotted: select X, Y and Z")},
        {"a formula refused after a formula surface", 1,
         [&](TNLand& w) { drawFormula(w, "-4", "4", "40", "Result:=1;"); }, noFiniteValue,
         QStringLiteral("Prepare data"),
         QStringLiteral("Nothing is plotted: input a surface or points, or draw a formula")},
        {"a formula that does not compile after a surface read",
         3,
         [&](TNLand& w) { readSurface(w, surfaceFile); },
         syntax,
         QStringLiteral("Prepare data"),
         {}},
        {"a surface refused after a surface",
         1,
         [&](TNLand& w) { readSurface(w, surfaceFile); },
         [&](TNLand& w) { readSurface(w, noHeader); },
         QStringLiteral("Prepare data"),
         {}},
        {"points refused after a surface",
         3,
         [&](TNLand& w) { readSurface(w, surfaceFile); },
         [&](TNLand& w) {
             ui.openAnswers.push_back(noHeader);
             click(w, "Button5");
         },
         QStringLiteral("Prepare data"),
         {}},
        {"a matrix that cannot be read after picked points",
         4,
         [&](TNLand& w) {
             ui.openAnswers.push_back(data);
             click(w, "Button7");
             w.pickColumn(0);
             w.pickColumn(1);
             w.pickColumn(2);
         },
         [&](TNLand& w) {
             ui.openAnswers.push_back(root.path(QStringLiteral("Data/3D-Graphic/missing.dat")));
             click(w, "Button7");
         },
         QStringLiteral("Prepare data"),
         {}},
    };
    const QString working = QStringLiteral("Data/Presentation/");
    root.writeBytes(working + QStringLiteral("IntPresent.prs"), "the working picture");
    root.writeBytes(working + QStringLiteral("IntPresent1.bmp"), "its bitmap");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window(c.mode, true);
        w->show();
        c.before(*w);
        ui.messages.clear();
        c.refused(*w);
        EXPECT_FALSE(w->session().somethingShown());
        for (const char* name : {"BitBtn2", "Button4", "Button8", "Button2"})
            EXPECT_FALSE(child<QPushButton>(*w, name)->isEnabled()) << name;
        EXPECT_EQ(label(*w), c.label);
        const qsizetype messages = ui.messages.size();
        for (const char* name : {"BitBtn2", "Button4", "Button8", "Button2"})
            click(*w, name);
        EXPECT_EQ(ui.messages.size(), messages); // the buttons are off
        w->exportAndRun();
        w->copyPicture();
        w->printPicture();
        const QString reason = c.reason.isEmpty() ? w->session().nothingShownReason() : c.reason;
        EXPECT_EQ(ui.messageTexts().mid(messages), QStringList(3, reason));
        EXPECT_TRUE(renderer.targets.empty());
        EXPECT_TRUE(presentation.edits.empty());
        EXPECT_TRUE(ui.clipboardImage.isNull());
        EXPECT_TRUE(ui.printJobs.empty());
        EXPECT_EQ(root.readBytes(working + QStringLiteral("IntPresent.prs")),
                  QByteArray("the working picture"));
        EXPECT_EQ(root.readBytes(working + QStringLiteral("IntPresent1.bmp")), QByteArray("its bitmap"));
        EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Data/Results/3D-PlotTemp.jpg"))));
    }
}
