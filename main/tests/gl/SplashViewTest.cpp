// The splash on real OpenGL (Mesa under Xvfb): the context it needs, the
// cleared background and a sphere where the animation puts it.
#include "main/ui/SplashView.h"
#include "main/core/SplashAnimation.h"
#include "main/ui/CalculatorPanel.h"
#include "main/ui/TNVexa.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

QString shippedTexture() {
    return tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/IkonaVexa.BMP");
}

// Compares red, green and blue separately and ignores alpha. The default tolerance of 3 absorbs
// rounding: 0.7 * 255 is 178.5, so a cleared channel may come back as 178 or 179 and both match.
bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(SplashGL, TheSystemOpenGLCanRunTheSplash) {
    // The probe reports a problem as text, so an empty string is the success value.
    EXPECT_EQ(probeSplashOpenGL(), QString());
}

TEST(SplashGL, ShippedTextureLoadsAs256SquareBottomUp) {
    QString error;
    const QImage texture = loadSplashTexture(shippedTexture(), &error);
    ASSERT_FALSE(texture.isNull()) << error.toStdString();
    EXPECT_EQ(texture.size(), QSize(256, 256));
    EXPECT_EQ(texture.format(), QImage::Format_RGB888);
    // 256 pixels of 3 bytes give 768, already a multiple of four, so the rows carry no padding.
    EXPECT_EQ(texture.bytesPerLine(), 768);
    EXPECT_TRUE(loadSplashTexture(QStringLiteral("/nonexistent/IkonaVexa.BMP"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(SplashGL, DrawsTheSphereOverTheBackground) {
    // The view gets a pointer to this state, so the state is declared first and outlives it;
    // changing a field here affects the next frame drawn.
    SplashAnimation state;
    state.x = 0.0; // centred in the viewport
    state.y = 0.0;
    SplashView view(&state);
    view.resize(400, 300);
    // The same size as the widget, which puts the sphere's centre at pixel (200, 150).
    view.setScreenSize(QSize(400, 300));
    view.setTexture(loadSplashTexture(shippedTexture()));
    view.show();
    const QImage frame = view.grabFramebuffer();
    ASSERT_FALSE(frame.isNull());
    ASSERT_GE(view.framesDrawn(), 1);
    const QColor background(178, 89, 178); // clear colour (0.7, 0.35, 0.7)
    EXPECT_TRUE(near(frame.pixelColor(5, 5), background)) << frame.pixelColor(5, 5).name().toStdString();
    EXPECT_TRUE(near(frame.pixelColor(395, 295), background));
    // The wider tolerance makes the negated check stricter: at least one channel must differ from
    // the background by more than 20.
    EXPECT_FALSE(near(frame.pixelColor(200, 150), background, 20))
        << frame.pixelColor(200, 150).name().toStdString();

    // The radius factor scales the sphere: at r = 0.2 a point 60 pixels off
    // the centre is background again, at r = 1 it is on the sphere.
    EXPECT_FALSE(near(frame.pixelColor(260, 150), background, 20));
    state.r = 0.2f;
    // Grabbing renders again, so this image already uses the new radius.
    const QImage small = view.grabFramebuffer();
    EXPECT_TRUE(near(small.pixelColor(260, 150), background));
}

TEST(SplashGL, MainWindowStartsWithTheSplash) {
    tabulo::testing::TempRoot root;
    tabulo::testing::ScriptedUiServices ui;
    // Must come before the window is created, since the path applies only to QSettings objects
    // made afterwards; it keeps the user's own settings out of the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.mkdir(QStringLiteral("config")));
    root.mkdir(QStringLiteral("pkg/Data/Compile"));
    root.mkdir(QStringLiteral("pkg/ExeS"));
    QFile::copy(shippedTexture(), root.path(QStringLiteral("pkg/IkonaVexa.BMP")));
    QFile::copy(tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/ExeS/StructLib.txt"),
                root.path(QStringLiteral("pkg/ExeS/StructLib.txt")));
    MainWindowOptions options;
    options.programFolder = root.path(QStringLiteral("pkg/ExeS"));
    // A fixed value keeps the start independent of the machine running the test.
    options.cpuMHz = [] { return 3000.0; };
    TNVexa w(options);
    ASSERT_TRUE(w.start()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.config().configComplete);
    ASSERT_NE(w.splashView(), nullptr);
    w.resize(800, 600);
    w.show();
    w.activate();
    // Ticks are called directly, so the animation advances without waiting for the event loop.
    for (int i = 0; i < 3; ++i)
        w.timerTick();
    const QImage frame = w.splashView()->grabFramebuffer();
    EXPECT_FALSE(frame.isNull());
    EXPECT_GE(w.splashView()->framesDrawn(), 1);

    // A double click on the splash reaches the window: the calculator opens.
    new CalculatorPanel(w);
    const QPointF centre(w.splashView()->width() / 2.0, w.splashView()->height() / 2.0);
    QMouseEvent click(QEvent::MouseButtonDblClick, centre, w.splashView()->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the effects can be checked at once and the event
    // can live on the stack.
    QApplication::sendEvent(w.splashView(), &click);
    EXPECT_FALSE(w.calculatorPanel()->isHidden());
    EXPECT_FALSE(w.timerActive());
}

} // namespace
