// The 3D viewer on real OpenGL (Mesa under Xvfb): the default formula built
// by Free Pascal and drawn on screen (saved as PNG files in the build's test
// output for a look), the offscreen render behind "Copy", the picture of
// "Export and run" against the window's own drawing, the messages of an
// OpenGL that cannot serve the window, and the exported entry point.

#include "plot2d/tests/PresentationRecorder.h"
#include "plot3d/montaro/Montaro.h"
#include "plot3d/montaro/ui/LandView.h"
#include "plot3d/montaro/ui/TNLand.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::montaro;
using tabulo::plot2d::ScopedPresentationLink;
using tabulo::plot2d::testfix::PresentationRecorder;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Pixels that are clearly green: the surface's colour (0, 0.6, 0), lit.
int greenPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++n;
        }
    return n;
}

// Into the build's test output (TABULO_TEST_OUTPUT), to be looked at.
void saveScreenshot(const QImage& image, const QString& name) {
    QString folder = qEnvironmentVariable("TABULO_TEST_OUTPUT");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool isBackground(QRgb c) {
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230;
}

// A hill over a 21 x 21 grid, as an xyz table file.
void writeHill(const QString& path) {
    TextTable t(22, 22);
    for (int i = 1; i <= 21; ++i) {
        const double v = -2 + 0.2 * (i - 1);
        t.setCell(i, 0, QString::number(v));
        t.setCell(0, i, QString::number(v));
    }
    for (int r = 1; r <= 21; ++r)
        for (int c = 1; c <= 21; ++c) {
            const double x = t.cell(c, 0).toDouble(), y = t.cell(0, r).toDouble();
            t.setCell(c, r, QString::number(std::exp(-(x * x + (y - 0.5) * (y - 0.5))), 'g', 6));
        }
    ASSERT_TRUE(WriteMatrixFile(path, t, QStringLiteral("hill")));
}

struct LandGlTest : ::testing::Test {
    ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        for (const char* folder : {"Data/3D-Graphic", "Data/Results", "Data/Presentation", "Data/Compile"})
            root.mkdir(QString::fromLatin1(folder));
        ClearHandoff(progDir);
    }
    void TearDown() override { ClearHandoff(progDir); }
    ModuleArgs args() const {
        return ModuleArgs{QString(),
                          progDir,
                          QStringLiteral("Results"),
                          QStringLiteral("3D-Graphic"),
                          QStringLiteral("Presentation"),
                          1,
                          1,
                          false};
    }
};

} // namespace

TEST_F(LandGlTest, TheDefaultFormulaIsDrawnAndCopiedThroughOpenGL) {
    TNLand w(args(), HelpKind, 1);
    userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";
    w.setUserFunctionSettings(settings);
    w.resize(1200, 800);
    w.show();
    ASSERT_NE(w.glView(), nullptr);
    const QImage empty = w.glView()->grabFramebuffer();
    EXPECT_EQ(greenPixels(empty), 0);

    w.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const QImage frame = w.glView()->grabFramebuffer();
    saveScreenshot(frame, QStringLiteral("montaro-default-formula.png"));
    saveScreenshot(w.grab().toImage(), QStringLiteral("montaro-window.png"));
    ASSERT_EQ(frame.size(), w.glView()->pixelSize());
    EXPECT_GT(greenPixels(frame), frame.width() * frame.height() / 4 / 50)
        << "the surface covers part of the view";
    EXPECT_EQ(frame.pixelColor(2, 2), QColor(Qt::white));

    // "Cage" draws lines only: far fewer green pixels.
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setChecked(true);
    const QImage cage = w.glView()->grabFramebuffer();
    saveScreenshot(cage, QStringLiteral("montaro-default-formula-cage.png"));
    EXPECT_LT(greenPixels(cage), greenPixels(frame));
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);

    // The offscreen render of "Copy": the picture at 300 dpi, the surface in it.
    w.findChild<QPushButton*>(QStringLiteral("Button8"))->click();
    ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const QImage& picture = ui.clipboardImage;
    saveScreenshot(picture, QStringLiteral("montaro-default-formula-copy.png"));
    const QSize view = w.viewPixelSize();
    const OffscreenLayout l = offscreenLayout(OffscreenKind::Copy, 300, view.width(), view.height());
    EXPECT_EQ(picture.size(), QSize(l.renderHeight, l.renderHeight));
    EXPECT_GT(greenPixels(picture), picture.width() * picture.height() / 4 / 50);
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("Data/Results/3D-PlotTemp.jpg"))));
    // The window draws again afterwards.
    EXPECT_GT(greenPixels(w.glView()->grabFramebuffer()), 0);
    w.reject();
}

TEST_F(LandGlTest, TheOffscreenRendererDrawsAtTheRequestedSize) {
    // A tilted plane over the whole cube.
    plot3d::XyzTable display(2, 2);
    display.x(1) = display.y(1) = -0.5;
    display.x(2) = display.y(2) = 0.5;
    display.body() = {-0.5, 0, 0, 0.5};
    const MeshArrays surface = surfaceMesh(display, 1.0, false, false);
    SceneInput scene;
    scene.sceneReady = true;
    scene.view.shiftX = 0; // centred
    scene.surface = &surface;
    SceneTarget target;
    target.viewport = QSize(640, 480);
    target.offscreen = true;
    GlOffscreenRenderer renderer;
    const OffscreenResult r = renderer.render(scene, target);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(640, 480));
    EXPECT_EQ(r.image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_GT(greenPixels(r.image), 1000);
    saveScreenshot(r.image, QStringLiteral("montaro-offscreen-plane.png"));
    // A size no bitmap can have.
    target.viewport = QSize(0, 480);
    EXPECT_EQ(renderer.render(scene, target).error, QStringLiteral("3D-Plot, Cant create DIBBitmap"));
}

// The picture handed to the presentation is the view as the window shows it,
// right of the panel, its height filling the picture: a blank 12 % strip,
// then the view from where the panel ends (or, in a wide window, from 95 % of
// the view's height left of its right edge), at the scale that makes the
// view's height the picture's side. Checked pixel by pixel against the
// window's own drawing, for a window as tall as the one the program opened
// without a window manager, a square one, and the maximised one.
TEST_F(LandGlTest, TheExportedPictureShowsTheViewAsTheWindowDoes) {
    const QString hill = root.path(QStringLiteral("Data/3D-Graphic/Hill.plt"));
    writeHill(hill);
    PresentationRecorder presentation;
    ScopedPresentationLink link{&presentation};
    for (const QSize size : {QSize(640, 992), QSize(1000, 1000), QSize(1600, 1170)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        TNLand w(args(), HelpKind, 1);
        w.resize(size);
        w.show();
        waitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
        ui.openAnswers.push_back(hill);
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        const QImage frame = w.glView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(frame.size(), size);
        w.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        const QImage picture = QImage(root.path(QStringLiteral("Data/Presentation/IntPresent1.bmp")))
                                   .convertToFormat(QImage::Format_RGB32);
        const QString tag = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        saveScreenshot(frame, QStringLiteral("montaro-export-window") + tag);
        saveScreenshot(picture, QStringLiteral("montaro-export-picture") + tag);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.width(), picture.height());

        const int side = picture.width();
        const int blank = int(std::lround(0.12 * side));
        const double scale = double(size.height()) / side; // view pixels per picture pixel
        const int panel = w.coveredViewWidth();
        ASSERT_GT(panel, 100);
        const double viewLeft = std::max(size.width() - 0.95 * size.height(), double(panel));
        int compared = 0, differing = 0, surface = 0;
        for (int q = 1; q < side; q += 3)
            for (int p = 1; p < side; p += 3) {
                if (p < blank - 1) {
                    differing += !isBackground(picture.pixel(p, q));
                    continue;
                }
                if (p <= blank + 1) continue;
                const int vx = int(viewLeft + (p - blank) * scale), vy = int(q * scale);
                if (vx >= size.width() - 1 || vy >= size.height() - 1) continue;
                const bool inWindow = !isBackground(frame.pixel(vx, vy));
                ++compared;
                surface += inWindow;
                differing += inWindow != !isBackground(picture.pixel(p, q));
            }
        // Most of the picture shows the window's view, the hill a good part of it.
        EXPECT_GT(compared, (side / 3) * (side / 3) / 4);
        EXPECT_GT(surface, compared / 10);
        EXPECT_LT(differing, compared / 50) << differing << " of " << compared << " differ";
    }
}

TEST_F(LandGlTest, AnOpenGLThatCannotServeTheWindowClosesItAfterItsMessage) {
    LandOptions options;
    options.openGlProbe = [] {
        return QStringLiteral("Orbiscope Viewer, Cant create a GL rendering context");
    };
    TNLand w(args(), HelpKind, 2, options);
    w.show();
    waitUntil([&] { return !w.isVisible(); });
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Orbiscope Viewer, Cant create a GL rendering context")});
}

TEST_F(LandGlTest, TuristikaOpensTheWindowOfItsModeAndHandsNothingBackWithoutASurface) {
    const QByteArray dir = progDir.toUtf8();
    const auto call = tabulo::testing::callEntryWindow(progDir, [&](int*, int*) {
        Turistika(6, "", dir.constData(), "Results", "3D-Graphic", "Presentation", 3, 1);
    });
    ASSERT_TRUE(call.seen);
    EXPECT_EQ(call.title, QStringLiteral("3D-Plot-Aprox - xyzTab"));
    EXPECT_EQ(call.helpContext, 12800);
    EXPECT_FALSE(call.openAfterEsc);
    // Maximised, also without a window manager to maximise it: the offscreen
    // pictures take their shape from the view. On a screen lower than its
    // panel the panel scrolls, so the window always fits the screen.
    EXPECT_EQ(call.geometry, QGuiApplication::primaryScreen()->availableGeometry());
    QString name;
    TextTable table;
    EXPECT_FALSE(GetMatrix(name, progDir, table));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

// The window offers only what it can do with what it shows: after another
// "Input" in the picking modes nothing is shown until the columns are
// picked, so the view's controls and "Calculate" are off; the picked points
// turn them on again.
TEST_F(LandGlTest, AnotherInputTurnsOffWhatWorksOnlyOnShownPoints) {
    const QString hill = TempRoot::sourceDir() + QStringLiteral("/package/Data/3D-Graphic/HillPointsXYZ.plt");
    TNLand w(args(), HelpKind, 4);
    w.resize(1200, 800);
    w.show();
    waitUntil([&] { return w.windowHandle()->isExposed(); });
    const auto on = [&](const char* name) { return w.findChild<QWidget*>(QLatin1String(name))->isEnabled(); };
    const char* const viewControls[] = {"GroupBox3", "GroupBox6", "GroupBox7", "GroupBox8", "Button6"};
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ui.openAnswers.push_back(hill);
        w.findChild<QPushButton*>(QStringLiteral("Button7"))->click();
        ASSERT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w.session().somethingShown());
        for (const char* name : viewControls)
            EXPECT_FALSE(on(name)) << name;
        for (const int column : {0, 1, 2})
            w.pickColumn(column);
        EXPECT_TRUE(w.session().pointsShown);
        for (const char* name : viewControls)
            EXPECT_TRUE(on(name)) << name;
        w.calculate(); // the Bezier surface over the hill's points
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Interpreted variability = ")));
        EXPECT_TRUE(w.session().surfaceShown);
        ui.messages.clear();
    }
}

// A file the reader refuses says so once, in the reader's own words: no
// second box follows it. Before, a surface was shown; afterwards nothing is.
TEST_F(LandGlTest, AFileTheReaderRefusesGivesOneMessage) {
    const QString surface = root.path(QStringLiteral("Data/3D-Graphic/Hill.plt"));
    writeHill(surface);
    // The same table with the marker of its first value missing, and a file
    // that is not there.
    const QString unmarked = root.path(QStringLiteral("Data/3D-Graphic/Unmarked.plt"));
    QFile in(surface);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes[bytes.indexOf('#')] = ' ';
    root.writeBytes(QStringLiteral("Data/3D-Graphic/Unmarked.plt"), bytes);
    const QString missing = root.path(QStringLiteral("Data/3D-Graphic/Missing.plt"));
    for (const QString& file : {unmarked, missing})
        for (const char* reader : {"Button1", "Button5"}) {
            SCOPED_TRACE(file.toStdString() + " " + reader);
            TNLand w(args(), HelpKind, 3);
            w.resize(1200, 800);
            w.show();
            ui.openAnswers.push_back(surface);
            w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            ASSERT_TRUE(w.session().surfaceShown);
            ui.messages.clear();
            ui.openAnswers.push_back(file);
            w.findChild<QPushButton*>(QLatin1String(reader))->click();
            TextTable table, lines;
            MatrixReadOptions quiet;
            quiet.quiet = true;
            const MatrixReadResult read = ReadMatrixFile(file, table, lines, nullptr, quiet);
            ASSERT_FALSE(read.ok);
            EXPECT_EQ(ui.messageTexts(), QStringList{read.fatal ? read.error : read.firstProblem});
            EXPECT_FALSE(w.session().somethingShown());
            EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("BitBtn2"))->isEnabled());
        }
}
