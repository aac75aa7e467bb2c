// The shapes window driven through its controls and the scripted UiServices,
// with a recording presentation: the drawing types and their controls, the
// input and its messages, the formula with the stand-in compiler, grey
// contours on a hill and in a pit, the export to the presentation and the
// picture left on closing.

#include "plot3d/filigra/ui/TNKostra.h"

#include "plot2d/tests/PresentationRecorder.h"
#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/XyzText.h"
#include "plot3d/filigra/Filigra.h"
#include "presentation/core/PictureFile.h"
#include "presentation/tests/EditedPictureExport.h"
#include "presentation/tests/EditorRoundTrip.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextFile.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace tabulo;
using namespace tabulo::filigra;
using tabulo::plot2d::ScopedPresentationLink;
using tabulo::plot2d::testfix::PresentationRecorder;
using tabulo::plot3d::DrawType;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

constexpr int kClientHeight = 200; // a drawing surface of 190 x 190

// A matrix text file of an xyz table: x headers, then rows of y and z.
void writeTable(const QString& path, const std::vector<double>& xs, const std::vector<double>& ys,
                const std::function<QString(int c, int r)>& z) {
    TextTable t(int(xs.size()) + 1, int(ys.size()) + 1);
    for (int c = 1; c <= int(xs.size()); ++c)
        t.setCell(c, 0, QString::number(xs[std::size_t(c - 1)]));
    for (int r = 1; r <= int(ys.size()); ++r) {
        t.setCell(0, r, QString::number(ys[std::size_t(r - 1)]));
        for (int c = 1; c <= int(xs.size()); ++c)
            t.setCell(c, r, z(c, r));
    }
    ASSERT_TRUE(WriteMatrixFile(path, t, QStringLiteral("test")));
}

std::vector<double> steps(int n, double from, double to) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(from + (to - from) * i / (n - 1));
    return v;
}

// Picture description lines, CR LF removed.
QStringList prsLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The row count of the n-th table (0 bitmaps ... 5 texts) of a file's lines.
int tableRowCount(const QStringList& lines, int n) {
    int at = presentation::kHeaderLineCount;
    for (int t = 0; t < n; ++t) {
        const int cols = lines[at].toInt(), rows = lines[at + 1].toInt();
        at += 2 + cols * (rows - 1);
    }
    return lines[at + 1].toInt();
}

struct KostraTest : ::testing::Test {
    ScriptedUiServices ui;
    TempRoot root;
    PresentationRecorder presentation;
    ScopedPresentationLink link{&presentation};
    QString progDir;

    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        for (const char* folder : {"Data/3D->2DGraphic", "Data/Results", "Data/Presentation", "Data/Compile"})
            root.mkdir(QString::fromLatin1(folder));
        ClearHandoff(progDir);
        qputenv("FAKE_LIBRARY", FORMULA_FIXTURE);
    }
    void TearDown() override {
        ClearHandoff(progDir);
        qunsetenv("FAKE_LIBRARY");
    }

    QString dataFile(const char* name) const {
        return progDir + QStringLiteral("Data/3D->2DGraphic/") + QString::fromLatin1(name);
    }
    QString exported() const { return progDir + QStringLiteral("Data/Presentation/IntPresent.prs"); }

    ModuleArgs moduleArgs(bool canPrint = true) const {
        return ModuleArgs{QString(),
                          progDir,
                          QStringLiteral("Results"),
                          QStringLiteral("3D->2DGraphic"),
                          QStringLiteral("Presentation"),
                          1,
                          1,
                          canPrint};
    }
    std::unique_ptr<TNKostra> window() {
        auto w = std::make_unique<TNKostra>(moduleArgs(), KostraOptions{kClientHeight});
        userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral(FAKE_COMPILER);
        settings.evaluationSeconds = 2;
        w->setUserFunctionSettings(settings);
        w->activate();
        return w;
    }
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void input(TNKostra& w, const QString& file) {
        ui.openAnswers.push_back(file);
        child<QPushButton>(w, "Button1")->click();
    }
    void select(TNKostra& w, const char* radio) { child<QRadioButton>(w, radio)->click(); }
    // A hill (pit: upside down) on a 25 x 25 table of x 0..100, y 0..1.
    QString hillFile(bool pit) {
        const QString file = dataFile(pit ? "Pit.plt" : "Hill.plt");
        writeTable(file, steps(25, 0, 100), steps(25, 0, 1), [pit](int c, int r) {
            const double d = std::hypot((c - 13) / 12.0, (r - 13) / 12.0);
            const double z = std::exp(-2 * d * d);
            return QString::number(pit ? -z : z, 'g', 15);
        });
        return file;
    }
};

} // namespace

TEST_F(KostraTest, EachDrawTypeShowsItsControls) {
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("3D -> 2D-Shapes"));
    EXPECT_EQ(helpContext(w.get()), 12200);
    EXPECT_EQ(helpContext(child<QWidget>(*w, "RadioButton7")), 12200);
    EXPECT_EQ(helpContext(child<QWidget>(*w, "BitBtn4")), 13500);
    EXPECT_EQ(helpContext(child<QWidget>(*w, "GroupBox1")), 12100);
    EXPECT_TRUE(child<QRadioButton>(*w, "RadioButton3")->isChecked());
    EXPECT_EQ(w->drawType(), DrawType::Tiles);
    EXPECT_FALSE(child<QPushButton>(*w, "Button2")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*w, "CheckBox1")->isChecked());
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit2")->value(), 20);
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->value(), 30);
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->minimum(), -180);
    EXPECT_EQ(w->surfaceSide(), 190);

    const struct {
        const char* radio;
        DrawType type;
        bool angle, plates, gray, numbers, brush;
    } cases[] = {
        {"RadioButton2", DrawType::XzWires, true, false, false, false, false},
        {"RadioButton4", DrawType::YzWires, true, false, false, false, false},
        {"RadioButton8", DrawType::Rings, false, true, false, false, false},
        {"RadioButton1", DrawType::Cage, true, false, false, false, false},
        {"RadioButton5", DrawType::XzPlates, true, false, false, false, true},
        {"RadioButton9", DrawType::YzPlates, true, false, false, false, true},
        {"RadioButton6", DrawType::HorizontalPlates, false, true, true, false, false}, // Gray ticked
        {"RadioButton3", DrawType::Tiles, true, false, false, false, true},
        {"RadioButton7", DrawType::Contours, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        select(*w, c.radio);
        EXPECT_EQ(w->drawType(), c.type);
        EXPECT_EQ(!child<QWidget>(*w, "SpinEdit1")->isHidden(), c.angle);
        EXPECT_EQ(!child<QWidget>(*w, "Label8")->isHidden(), c.angle);
        EXPECT_EQ(!child<QWidget>(*w, "SpinEdit2")->isHidden(), c.plates);
        EXPECT_EQ(!child<QWidget>(*w, "Label9")->isHidden(), c.plates);
        EXPECT_EQ(!child<QWidget>(*w, "CheckBox1")->isHidden(), c.gray);
        EXPECT_EQ(!child<QWidget>(*w, "CheckBox2")->isHidden(), c.numbers);
        EXPECT_EQ(!child<QWidget>(*w, "BitBtn4")->isHidden(), c.brush);
    }
    // Horizontal plates without Gray offer the brush; ticking Gray takes the
    // chosen colour back to white. Nothing is drawn without a table.
    select(*w, "RadioButton6");
    ui.colorAnswers.push_back(0x0000FFu);
    child<QCheckBox>(*w, "CheckBox1")->setChecked(false);
    EXPECT_FALSE(child<QWidget>(*w, "BitBtn4")->isHidden());
    child<QPushButton>(*w, "BitBtn4")->click();
    EXPECT_EQ(w->fillColour(), 0x0000FFu);
    child<QCheckBox>(*w, "CheckBox1")->setChecked(true);
    EXPECT_EQ(w->fillColour(), 0xFFFFFFu);
    EXPECT_TRUE(child<QWidget>(*w, "BitBtn4")->isHidden());
    EXPECT_FALSE(w->hasDrawing());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(KostraTest, TheButtonsStayInPlaceWhenTheDrawingTypeChanges) {
    // On a 1600 x 1200 screen: each drawing type hides some conditions; the
    // other controls and the buttons below them must not move.
    auto w = window();
    w->resize(1600, 1200);
    w->show();
    const char* const kept[] = {"Button1", "Button2", "Button3", "BitBtn2", "CheckBox3", "RadioButton7"};
    const auto places = [&] {
        std::vector<QRect> at;
        for (const char* name : kept) {
            QWidget* c = child<QWidget>(*w, name);
            at.emplace_back(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        }
        return at;
    };
    QApplication::processEvents();
    const std::vector<QRect> first = places();
    for (const char* radio :
         {"RadioButton7", "RadioButton2", "RadioButton6", "RadioButton8", "RadioButton3"}) {
        SCOPED_TRACE(radio);
        select(*w, radio);
        QApplication::processEvents();
        const std::vector<QRect> now = places();
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], first[i]) << kept[i];
    }
    // Ticking Gray off and on shows and hides BrushColor: nothing moves.
    select(*w, "RadioButton6");
    child<QCheckBox>(*w, "CheckBox1")->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(places(), first);
}

TEST_F(KostraTest, InputSortsNormalisesAndRefusesWhatCannotBeDrawn) {
    const QString good = dataFile("Good.plt");
    writeTable(good, {3, 1, 2}, {20, 10}, [](int c, int r) { return QString::number(10 * r + c); });
    const QString noHeader = dataFile("NoHeader.plt");
    writeTable(noHeader, {1, 2}, {10, 20}, [](int, int) { return QStringLiteral("1"); });
    {
        TextTable t;
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(noHeader, t, lines).ok);
        t.setCell(2, 0, QStringLiteral("  "));
        ASSERT_TRUE(WriteMatrixFile(noHeader, t, QStringLiteral("test")));
    }
    const QString gaps = dataFile("Gaps.plt");
    writeTable(gaps, {1, 2, 3, 4}, {10, 20, 30, 40},
               [](int c, int r) { return c == 2 && r == 2 ? QString() : QString::number(c * c + r); });

    auto w = window();
    input(*w, good);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("3D->2D Shapes"));
    EXPECT_EQ(ui.openRequests.back().folder, progDir + QStringLiteral("Data/3D->2DGraphic/"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("3D->2D Shapes, File: ") + good);
    EXPECT_TRUE(child<QPushButton>(*w, "Button2")->isEnabled());
    const plot3d::XyzTable& t = w->shapeInput().table;
    EXPECT_EQ(t.x(1), 0); // 1 of 1..3
    EXPECT_EQ(t.x(3), 1);
    EXPECT_EQ(t.z(3, 2), 0);           // 11 at x = 3, y = 20: the lowest value
    EXPECT_EQ(t.z(1, 1), 11.0 / 12.0); // 22 of 11..23
    EXPECT_EQ(w->shapeInput().frame.left, 1 - 0.2);

    input(*w, dataFile("missing.plt"));
    input(*w, noHeader);
    ui.messageAnswers.push_back(Cancel);
    input(*w, gaps);
    // The reader's own message alone, then the refusals of the window.
    ASSERT_EQ(ui.messages.size(), 3u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("missing.plt")));
    EXPECT_EQ(ui.messageTexts().mid(1),
              (QStringList{QStringLiteral("Missing any x or y in xyzTab"),
                           QStringLiteral("Missing any data in xyzTab, interpolation started")}));
    EXPECT_EQ(ui.messages.back().buttons, MsgButtons(Yes | Cancel));
    // The table read before stays.
    EXPECT_EQ(w->shapeInput().table.nx(), 3);

    // Yes: the gaps are filled on the grid of the last slicing (none yet:
    // 61 x 21), the frame stays that of the table as read.
    ui.messages.clear();
    ui.messageAnswers.push_back(Yes);
    input(*w, gaps);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Missing any data in xyzTab, interpolation started")});
    EXPECT_EQ(w->shapeInput().table.nx(), 61);
    EXPECT_EQ(w->shapeInput().table.ny(), 21);
    EXPECT_EQ(w->shapeInput().frame.x.min, 1);
    EXPECT_EQ(w->shapeInput().frame.y.max, 40);
    EXPECT_TRUE(child<QPushButton>(*w, "Button2")->isEnabled());
}

// A data matrix where an xyz table belongs: the message says what the file
// is, and the window keeps the table it had under that table's name (in the
// caption and in what an export names). So do gaps left unfilled.
TEST_F(KostraTest, AFileNotTakenLeavesTheTableAndItsNameAsTheyWere) {
    const QString good = dataFile("Good.plt");
    writeTable(good, {1, 2, 3}, {10, 20}, [](int c, int r) { return QString::number(10 * r + c); });
    // Named columns, objects without names.
    const QString unnamed = dataFile("Unnamed.plt");
    {
        TextTable t(3, 3);
        const char* const cells[3][3] = {{"", "X", "Z"}, {"", "1", "2"}, {"", "3", "4"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                t.setCell(c, r, QString::fromLatin1(cells[r][c]));
        ASSERT_TRUE(WriteMatrixFile(unnamed, t, QStringLiteral("test")));
    }
    const QString gaps = dataFile("Gaps.plt");
    writeTable(gaps, {1, 2, 3}, {10, 20, 30},
               [](int c, int r) { return c == 2 && r == 2 ? QString() : QString::number(c + r); });
    const struct {
        QString file;
        QString message;
    } cases[] = {
        // The bundled points of a hill: columns X, Y, Z and objects P1...
        {TempRoot::sourceDir() + QStringLiteral("/package/Data/3D-Graphic/HillPointsXYZ.plt"),
         QStringLiteral("'X' is not a valid floating point value\n") + plot3d::kDataMatrixNotXyzText},
        {unnamed, QStringLiteral("Missing any x or y in xyzTab\n") + plot3d::kDataMatrixNotXyzText},
        {gaps, QStringLiteral("Missing any data in xyzTab, interpolation started")}, // answered Cancel
    };
    auto w = window();
    input(*w, good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui.messages.clear();
        ui.messageAnswers.push_back(Cancel);
        input(*w, c.file);
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_EQ(w->windowTitle(), QStringLiteral("3D->2D Shapes, File: ") + good);
        EXPECT_EQ(w->inputFileName(), good);
        EXPECT_EQ(w->shapeInput().table.nx(), 3);
        EXPECT_EQ(w->shapeInput().table.ny(), 2);
        EXPECT_TRUE(child<QPushButton>(*w, "Button2")->isEnabled());
    }
}

TEST_F(KostraTest, InterpolationRefinesTheInputButNotAFormula) {
    const QString file = dataFile("Four.plt");
    writeTable(file, {1, 2, 3, 4}, {10, 20, 30, 40}, [](int c, int r) { return QString::number(c * r); });
    auto w = window();
    input(*w, file);
    child<QCheckBox>(*w, "CheckBox3")->setChecked(true);
    child<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(w->records().shapes.size(), 60u * 20u); // tiles of the 61 x 21 grid
    child<QPushButton>(*w, "Button3")->click();       // the formula: its own 60 x 60 table
    EXPECT_EQ(w->records().shapes.size(), 59u * 59u);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KostraTest, ExportWritesTheRecordsOnceAndCallsTheEditor) {
    const QString file = dataFile("Three.plt");
    writeTable(file, {0, 1, 2}, {0, 1, 2}, [](int c, int r) { return QString::number(c * r); });
    auto w = window();
    input(*w, file);
    child<QPushButton>(*w, "Button2")->click();
    ASSERT_TRUE(w->hasDrawing());
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    presentation.userSaves = false;
    child<QPushButton>(*w, "BitBtn2")->click();
    QStringList lines = prsLines(exported());
    ASSERT_GT(lines.size(), presentation::kHeaderLineCount);
    EXPECT_EQ(lines[0], QStringLiteral("From Plot ") + file);
    EXPECT_EQ(lines[2], QStringLiteral("0"));     // lines
    EXPECT_EQ(lines[4], QStringLiteral("4"));     // tiles
    EXPECT_EQ(lines[6], QStringLiteral("-9.5"));  // -0.05 W
    EXPECT_EQ(lines[7], QStringLiteral("199.5")); // 1.05 W
    EXPECT_EQ(lines[8], QStringLiteral("1"));
    EXPECT_EQ(lines[16], QStringLiteral("16777215"));
    EXPECT_EQ(lines[20], QStringLiteral("23")); // a = round(190 * 0.12) = round(22.8)
    EXPECT_EQ(lines[25], QStringLiteral("29")); // a + 190 div 31
    EXPECT_EQ(tableRowCount(lines, 4), 41);     // 4 tiles of 5 rows, row 0 and 20 spare rows
    ASSERT_EQ(presentation.edits.size(), 1u);
    EXPECT_TRUE(presentation.edits[0].pictExists);
    EXPECT_FALSE(presentation.edits[0].fromBmpSaved);
    EXPECT_EQ(presentation.edits[0].pictSize, 2244);
    EXPECT_TRUE(presentation.pictureFileAtEdit);
    EXPECT_EQ(presentation.channelAtEdit, presentation::kNoPictureMarker);
    EXPECT_TRUE(presentation.pages.empty()); // the user did not save

    // The records went with the first export: nothing to export until the
    // next drawing, which exports again.
    presentation.userSaves = true;
    const QByteArray first = root.readBytes(QStringLiteral("Data/Presentation/IntPresent.prs"));
    EXPECT_FALSE(child<QPushButton>(*w, "BitBtn2")->isEnabled());
    child<QPushButton>(*w, "BitBtn2")->click();
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Presentation/IntPresent.prs")), first);
    EXPECT_EQ(presentation.edits.size(), 1u);
    child<QPushButton>(*w, "Button2")->click();
    child<QPushButton>(*w, "BitBtn2")->click();
    lines = prsLines(exported());
    EXPECT_EQ(lines[4], QStringLiteral("4"));
    EXPECT_EQ(tableRowCount(lines, 4), 41);
    ASSERT_EQ(presentation.pages.size(), 1u);
    EXPECT_FALSE(presentation.pages[0].fresh);
    EXPECT_TRUE(presentation.pages[0].pictReady);
    EXPECT_TRUE(presentation.pages[0].canPrint);
    EXPECT_EQ(presentation.pages[0].resultsDir, QStringLiteral("Results"));

    // Closing leaves the picture.
    w->reject();
    QImageReader picture(progDir + QStringLiteral("Data/Results/2D-MultiPlots.jpg"));
    EXPECT_EQ(picture.size(), QSize(190, 190));
    EXPECT_FALSE(HandoffChannel::instance().hasText() &&
                 HandoffChannel::instance().peek() != presentation::kNoPictureMarker);
}

// A picture edited and saved in the editor, not packed, is not replaced by
// the next export without a question. Every export needs a drawing.
TEST_F(KostraTest, ExportAsksBeforeReplacingAnEditedWorkingPicture) {
    auto w = window();
    input(*w, hillFile(false));
    presentation::testing::expectExportAsksBeforeReplacingAnEditedPicture(
        ui, progDir + QStringLiteral("Data/Presentation"), 0, [&] {
            child<QPushButton>(*w, "Button2")->click();
            child<QPushButton>(*w, "BitBtn2")->click();
        });
}

TEST_F(KostraTest, ExportOpensTheRealEditorOnTheShapesAsRenderPictureDrawsThem) {
    ScopedPresentationLink realPresentation{nullptr};
    auto w = window();
    input(*w, hillFile(false));
    child<QPushButton>(*w, "Button2")->click();
    ASSERT_TRUE(w->hasDrawing());
    auto trip = presentation::testing::driveEditorRoundTrip(progDir + QStringLiteral("Data/Presentation"));
    ui.messageAnswers.push_back(No); // "Save data ?"
    child<QPushButton>(*w, "BitBtn2")->click();
    presentation::testing::expectThePictureCameBack(*trip);
    EXPECT_TRUE(trip->axisAfterReopen);
    EXPECT_GT(presentation::testing::pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), 1000)
        << "the exported tiles show";
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

TEST_F(KostraTest, ContourLinesAreExportedInTheUnitsOfTheTable) {
    auto w = window();
    input(*w, hillFile(false));
    select(*w, "RadioButton7");
    child<QCheckBox>(*w, "CheckBox1")->setChecked(false); // redraws: lines
    child<QCheckBox>(*w, "CheckBox2")->setChecked(true);  // redraws with labels
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const plot3d::ShapeRecords records = w->records();
    ASSERT_GT(records.lineCount, 0);
    child<QPushButton>(*w, "BitBtn2")->click();
    const QStringList lines = prsLines(exported());
    EXPECT_EQ(lines[2], QString::number(records.lineCount));
    EXPECT_EQ(lines[4], QStringLiteral("0"));
    EXPECT_EQ(lines[5], QString::number(2 + records.lineCount)); // the axis letters and a label a chain
    EXPECT_EQ(lines[16], QStringLiteral("0"));                   // frame colour
    EXPECT_EQ(lines[8], QStringLiteral("12"));
    EXPECT_EQ(lines[9], QStringLiteral("88"));
    // x 0..100 and y 0..1: frames -10..110 and -0.1..1.1, axes 5 % beyond.
    EXPECT_EQ(lines[6].toDouble(), -16);
    EXPECT_EQ(lines[7].toDouble(), 116);
    EXPECT_NEAR(lines[10].toDouble(), -0.16, 1e-12);
    EXPECT_NEAR(lines[11].toDouble(), 1.16, 1e-12);
    // Every contour point lies on the table, not on the frame.
    for (const plot3d::LinePointRecord& p : records.linePoints) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 100);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 1);
    }
}

TEST_F(KostraTest, GreyContoursRecordEachAreaOnceInTheGreyOfTheGroundInsideIt) {
    // Grey of level k of 5: round((k - 1) 125 / 5 + 130); below level 1 white.
    const auto grey = [](int k) {
        return k == 0 ? plot3d::kWhite : plot3d::greyColour(int(std::nearbyint((k - 1) * 125.0 / 5 + 130)));
    };
    for (const bool pit : {false, true}) {
        SCOPED_TRACE(pit ? "pit" : "hill");
        auto w = window();
        input(*w, hillFile(pit));
        child<QSpinBox>(*w, "SpinEdit2")->setValue(5);
        select(*w, "RadioButton7");
        child<QPushButton>(*w, "Button2")->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        const plot3d::LevelChains chains = plot3d::SliceLevels(w->shapeInput().table, 5, false, 0);
        // Nested rings, one a level, the largest first: on the hill level 1,
        // in the pit level 4.
        ASSERT_EQ(chains.chains.size(), 4u);
        const plot3d::ShapeRecords& r = w->records();
        EXPECT_EQ(r.lineCount, 0);
        // (vertices, colour) of each shape in recording order.
        std::vector<std::pair<std::size_t, plot3d::Colour>> expected;
        if (!pit) {
            // Level k holds the ground above it.
            for (std::size_t i = 0; i < 4; ++i)
                expected.emplace_back(chains.chains[i].points.size(), grey(chains.chains[i].level));
        } else {
            // The table's ground is above level 4; each ring of level k holds
            // the ground below it.
            expected.emplace_back(4, grey(4));
            for (std::size_t i = 4; i-- > 0;)
                expected.emplace_back(chains.chains[i].points.size(), grey(chains.chains[i].level - 1));
        }
        ASSERT_EQ(r.shapes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(r.shapes[i].offsets.size(), expected[i].first) << i;
            EXPECT_EQ(r.shapes[i].colour, expected[i].second) << i;
            EXPECT_EQ(r.shapes[i].fillStyle, -1);
        }
        // What the screen shows: the top of the hill or the bottom of the
        // pit in the middle of the table, the ground outside at its corner.
        const QImage& picture = w->picture();
        const auto screen = [&](int u, int v) { return gdi::fromRgb(picture.pixel(u, v)); };
        EXPECT_EQ(screen(95, 95), pit ? grey(0) : grey(4));
        EXPECT_EQ(screen(3, 3), pit ? grey(4) : grey(0));
    }
}

// The share of the unit square where z (normalised by its extremes `low`
// and `high`) lies between level k and level k + 1 of L, for k = 0..L - 1
// (white below level 1): the midpoint rule on a 1500 x 1500 grid of the
// function itself, independent of the level lines and their areas.
std::vector<double> exactGreyShares(const std::function<double(double, double)>& z, double low, double high,
                                    int L) {
    constexpr int kCells = 1500;
    std::vector<double> shares(std::size_t(L), 0.0);
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const double h = (z((i + 0.5) / kCells, (j + 0.5) / kCells) - low) / (high - low);
            const int band = std::clamp(int(std::ceil(h * L)) - 1, 0, L - 1);
            shares[std::size_t(band)] += 1.0 / (double(kCells) * kCells);
        }
    return shares;
}

// The share of each grey of level k = 0..L - 1 (k 0 white) among the
// painted pixels of the table, which fills pixels 0..side - 2 of the
// surface; black outlines belong to no area, and any other colour counts
// as a grey of no level.
std::vector<double> drawnGreyShares(const QImage& picture, int L) {
    std::map<int, int> counts;
    int filled = 0;
    const int side = picture.width() - 1;
    for (int v = 0; v < side; ++v)
        for (int u = 0; u < side; ++u) {
            const QRgb p = picture.pixel(u, v);
            if (p == qRgb(0, 0, 0)) continue;
            ++counts[qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) ? qRed(p) : -1];
            ++filled;
        }
    std::vector<double> shares;
    for (int k = 0; k < L; ++k) {
        const int grey = k == 0 ? 255 : int(std::nearbyint((k - 1) * 125.0 / L + 130));
        shares.push_back(double(counts[grey]) / filled);
    }
    return shares;
}

QString sharesText(const std::vector<double>& shares) {
    QStringList parts;
    for (double s : shares)
        parts << QString::number(s, 'f', 3);
    return parts.join(QStringLiteral(" / "));
}

TEST_F(KostraTest, EachGreyCoversTheGroundBetweenItsLevelsWhereverItsLinesRun) {
    // Surfaces on the unit square, sampled on a 61 x 61 table and drawn as
    // grey contours of 5 plates: each grey must cover the share of the
    // table where the surface lies between its level and the next.
    struct Case {
        const char* what;
        std::function<double(double, double)> z;
    };
    const auto on44 = [](double u) { return -4 + 8 * u; }; // the unit square as -4..4
    const Case cases[] = {
        {"cone off the middle, its low lines off the table",
         [](double x, double y) { return -std::hypot(x - 0.34, y - 0.41); }},
        {"saddle", [](double x, double y) { return (x - 0.45) * (x - 0.45) - (y - 0.55) * (y - 0.55); }},
        {"valley (x - 1)^2 on -4..4, all lines off the table",
         [=](double x, double) { return (on44(x) - 1) * (on44(x) - 1); }},
        {"pit off the middle on -4..4: rings inside, lines off the table outside",
         [=](double x, double y) { return std::hypot(on44(x) - 1.5, on44(y) - 1); }},
        {"pit in the middle: rings only", [](double x, double y) { return std::hypot(x - 0.5, y - 0.5); }},
        {"tilted plane", [](double x, double y) { return x + 2 * y; }},
    };
    constexpr int kLevels = 5, kNodes = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dataFile("Surface.plt");
        double low = 1e30, high = -1e30;
        writeTable(file, steps(kNodes, 0, 1), steps(kNodes, 0, 1), [&](int col, int row) {
            const double z = c.z((col - 1) / double(kNodes - 1), (row - 1) / double(kNodes - 1));
            low = std::min(low, z);
            high = std::max(high, z);
            return QString::number(z, 'g', 15);
        });
        // A large surface: the black outlines, which count as no grey, take
        // less of it.
        TNKostra w(moduleArgs(false), KostraOptions{1280});
        w.activate();
        input(w, file);
        child<QSpinBox>(w, "SpinEdit2")->setValue(kLevels);
        select(w, "RadioButton7");
        ASSERT_TRUE(child<QCheckBox>(w, "CheckBox1")->isChecked());
        child<QPushButton>(w, "Button2")->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();

        const std::vector<double> drawn = drawnGreyShares(w.picture(), kLevels);
        const std::vector<double> exact = exactGreyShares(c.z, low, high, kLevels);
        for (int k = 0; k < kLevels; ++k)
            EXPECT_NEAR(drawn[std::size_t(k)], exact[std::size_t(k)], 0.005)
                << "grey of level " << k << "; drawn " << sharesText(drawn).toStdString() << ", exact "
                << sharesText(exact).toStdString();
    }
}

TEST_F(KostraTest, TheContourFileMatchesItsGoldenCopyAndReadsBack) {
    const QString file = dataFile("Small.plt");
    writeTable(file, steps(7, 0, 6), steps(7, 0, 6), [](int c, int r) {
        const double d = std::hypot(c - 4, r - 4);
        return QString::number(std::max(0.0, 3 - d), 'g', 15);
    });
    auto w = window();
    input(*w, file);
    child<QSpinBox>(*w, "SpinEdit2")->setValue(3);
    select(*w, "RadioButton7");
    child<QPushButton>(*w, "Button2")->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const int shapes = int(w->records().shapes.size());
    ASSERT_GT(shapes, 0);
    child<QPushButton>(*w, "BitBtn2")->click();
    const QString golden =
        TempRoot::sourceDir() + QStringLiteral("/plot3d/filigra/tests/golden/IntPresent.prs");
    tabulo::testing::expectMatchesGolden(exported(), golden, [&](const QString& line) {
        return QString(line).replace(progDir, QStringLiteral("{ROOT}/"));
    });
    const presentation::PictureReadResult read = presentation::readPictureDescription(exported(), {});
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.document.header.shapeCount, shapes);
    EXPECT_EQ(read.document.header.textCount, 2);
}

TEST_F(KostraTest, TheFormulaIsDrawnWithBothBoundsAndItsErrorsAreShown) {
    auto w = window();
    child<QPushButton>(*w, "Button3")->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const plot3d::XyzTable& t = w->shapeInput().table;
    ASSERT_EQ(t.nx(), 60);
    ASSERT_EQ(t.ny(), 60);
    // Both bounds sampled: -4 and 4 on both axes, normalised to 0 and 1.
    EXPECT_EQ(w->shapeInput().frame.x.min, -4);
    EXPECT_EQ(w->shapeInput().frame.y.max, 4);
    EXPECT_TRUE(w->hasDrawing());
    EXPECT_EQ(w->records().shapes.size(), 59u * 59u); // tiles
    // Draw of the input group stays off: no table was read.
    EXPECT_FALSE(child<QPushButton>(*w, "Button2")->isEnabled());

    child<QLineEdit>(*w, "Edit4")->setText(QStringLiteral("1"));
    child<QPushButton>(*w, "Button3")->click();
    child<QLineEdit>(*w, "Edit4")->setText(QStringLiteral("60"));
    child<QLineEdit>(*w, "Edit2")->setText(QStringLiteral("1001"));
    child<QLineEdit>(*w, "Edit3")->setText(QStringLiteral("1001"));
    child<QPushButton>(*w, "Button3")->click();
    EXPECT_EQ(
        ui.messageTexts(),
        (QStringList{QStringLiteral("Number of divisions out of range"),
                     QStringLiteral("Error in calculation of function\n\nThe function failed: arithmetic "
                                    "fault (such as an integer division by zero).")}));
}

// Why a formula failed, below the window's own message: with the stand-in
// library (its faults at chosen x) and with the real compiler and helper.
TEST_F(KostraTest, AFailedFormulaSaysWhy) {
    const QString calculation = QStringLiteral("Error in calculation of function\n\n");
    const QString compilation = QStringLiteral("Error in compilation of function\n\n");
    const struct {
        const char* what;
        QString compiler, memo, x;
        bool failAtLoad;
        QString message;
    } cases[] = {
        {"a compile error", QStringLiteral(FAKE_COMPILER), QStringLiteral("Result:=SYNTAX;"),
         QStringLiteral("-4"), false,
         compilation + QStringLiteral("Line 1, column 9: Identifier not found \"SYNTAX\"")},
        {"a compile error of the real compiler", QStringLiteral("/usr/bin/fpc"),
         QStringLiteral("Result:=sin(x/100"), QStringLiteral("-4"), false,
         compilation + QStringLiteral("Line 1, column 18: Syntax error, \")\" expected but \"END\" found")},
        {"an endless loop", QStringLiteral(FAKE_COMPILER), QStringLiteral("Result:=x;"),
         QStringLiteral("1002"), false,
         calculation + QStringLiteral("The function failed: no result within 2 s.")},
        {"deleting a file", QStringLiteral(FAKE_COMPILER), QStringLiteral("Result:=x;"),
         QStringLiteral("1011"), false,
         calculation +
             QStringLiteral("The function failed: a refused system call (a user function may not start "
                            "programs, reach the network or change files).")},
        {"a reply of its own", QStringLiteral(FAKE_COMPILER), QStringLiteral("Result:=x;"),
         QStringLiteral("1012"), false,
         calculation + QStringLiteral("The function failed: the helper program answered badly.")},
        {"start-up code that fails", QStringLiteral(FAKE_COMPILER), QStringLiteral("Result:=x;"),
         QStringLiteral("-4"), true,
         calculation + QStringLiteral("The library was built, but its own code failed while it was loaded: "
                                      "invalid memory access.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = window();
        userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = c.compiler;
        settings.evaluationSeconds = 2;
        if (c.failAtLoad) settings.extraHelperEnvironment.insert(QStringLiteral("FORMULA_FAIL_AT_LOAD"), "1");
        w->setUserFunctionSettings(settings);
        child<QPlainTextEdit>(*w, "Memo1")->setPlainText(c.memo);
        child<QLineEdit>(*w, "Edit2")->setText(c.x);
        child<QLineEdit>(*w, "Edit3")->setText(c.x);
        ui.messages.clear();
        child<QPushButton>(*w, "Button3")->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_FALSE(w->hasDrawing());
    }
}

TEST_F(KostraTest, ScreenshotsOfTilesAndGreyContours) {
    const QString file = dataFile("Hills.plt");
    writeTable(file, steps(41, 0, 1), steps(41, 0, 1), [](int c, int r) {
        const double x = (c - 1) / 40.0, y = (r - 1) / 40.0;
        const double z = std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.3) * (y - 0.3)) / 0.02) +
                         0.6 * std::exp(-((x - 0.7) * (x - 0.7) + (y - 0.6) * (y - 0.6)) / 0.03);
        return QString::number(z, 'g', 15);
    });
    const ModuleArgs args = moduleArgs(false);
    // Laid out from its own height, as on the screen.
    TNKostra w(args);
    w.resize(1300, 960);
    w.show();
    input(w, file);
    const QString folder = qEnvironmentVariable("TABULO_TEST_OUTPUT");
    for (const char* radio : {"RadioButton3", "RadioButton7"}) {
        select(w, radio);
        child<QPushButton>(w, "Button2")->click();
        EXPECT_EQ(w.surfaceSide(), qRound(0.95 * w.height()));
        const QImage shot = w.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            EXPECT_TRUE(
                shot.save(folder + QStringLiteral("/filigra-") + QString::fromLatin1(radio) + ".png"));
        }
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(KostraTest, HadrNaDratechOpensTheWindowAndHandsNothingBack) {
    const QByteArray dir = progDir.toUtf8();
    const auto call = tabulo::testing::callEntryWindow(progDir, [&](int*, int*) {
        HadrNaDratech("", dir.constData(), "Results", "3D->2DGraphic", "Presentation", 0);
    });
    ASSERT_TRUE(call.seen);
    EXPECT_EQ(call.title, QStringLiteral("3D -> 2D-Shapes"));
    EXPECT_EQ(call.helpContext, 12200);
    EXPECT_FALSE(call.openAfterEsc);
    QString name;
    TextTable table;
    EXPECT_FALSE(GetMatrix(name, progDir, table));
    // Nothing was drawn: no picture is left.
    EXPECT_FALSE(QFile::exists(progDir + QStringLiteral("Data/Results/2D-MultiPlots.jpg")));
}

// A formula without a finite value on the grid says so, not that an empty
// cell is no number, and the drawing before stays.
TEST_F(KostraTest, AFormulaWithoutAFiniteValueOnTheGridSaysSo) {
    auto w = window();
    child<QPushButton>(*w, "Button3")->click();
    ASSERT_TRUE(w->hasDrawing());
    const std::size_t shapes = w->records().shapes.size();
    // The stand-in formula gives NaN at x = 1003, the only x of this grid.
    child<QLineEdit>(*w, "Edit2")->setText(QStringLiteral("1003"));
    child<QLineEdit>(*w, "Edit3")->setText(QStringLiteral("1003"));
    child<QPushButton>(*w, "Button3")->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{plot3d::kNoFiniteValueText});
    EXPECT_EQ(w->shapeInput().table.nx(), 60);
    EXPECT_EQ(w->records().shapes.size(), shapes);
}

// Before anything is drawn, and after a drawing's records were exported,
// "Export and run" is off and writes nothing over the working picture; a
// refused input or formula leaves the drawing shown and its export as they were.
TEST_F(KostraTest, NothingDrawnNothingExported) {
    root.writeBytes(QStringLiteral("Data/Presentation/IntPresent.prs"), "the working picture");
    const QString file = dataFile("Three.plt");
    writeTable(file, {0, 1, 2}, {0, 1, 2}, [](int c, int r) { return QString::number(c + r); });
    auto w = window();
    auto* exportButton = child<QPushButton>(*w, "BitBtn2");
    const auto working = [&] { return root.readBytes(QStringLiteral("Data/Presentation/IntPresent.prs")); };
    EXPECT_FALSE(exportButton->isEnabled());
    exportButton->click();
    input(*w, file); // read, not drawn yet
    EXPECT_FALSE(exportButton->isEnabled());
    exportButton->click();
    EXPECT_EQ(working(), QByteArray("the working picture"));
    EXPECT_TRUE(presentation.edits.empty());
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    w->exportAndRun(); // called while off: says why
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Nothing is plotted: draw the shapes first")});
    EXPECT_EQ(working(), QByteArray("the working picture"));

    child<QPushButton>(*w, "Button2")->click();
    EXPECT_TRUE(exportButton->isEnabled());
    // A formula that is refused keeps the drawing shown, and its export.
    ui.messages.clear();
    child<QLineEdit>(*w, "Edit2")->setText(QStringLiteral("1003"));
    child<QLineEdit>(*w, "Edit3")->setText(QStringLiteral("1003"));
    child<QPushButton>(*w, "Button3")->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{plot3d::kNoFiniteValueText});
    EXPECT_TRUE(exportButton->isEnabled());
    exportButton->click();
    EXPECT_EQ(prsLines(exported()).value(4), QStringLiteral("4")); // the four tiles shown
    EXPECT_FALSE(exportButton->isEnabled());
}
