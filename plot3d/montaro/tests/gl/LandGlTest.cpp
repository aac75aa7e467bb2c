// The 3D viewer on real OpenGL (Mesa under Xvfb): the default formula built
// by Free Pascal and drawn on screen (saved as PNG files in the build's test
// output for a look), the offscreen render behind "Copy", the messages of an OpenGL
// that cannot serve the window, and the exported entry point.

#include "plot3d/montaro/Montaro.h"
#include "plot3d/montaro/ui/LandView.h"
#include "plot3d/montaro/ui/TNLand.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::montaro;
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
    QString name;
    TextTable table;
    EXPECT_FALSE(GetMatrix(name, progDir, table));
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}
