#pragma once
// A digitiser window on a temporary package root, laid out for a 600-pixel
// screen unless a test says otherwise, with helpers that act as the user's
// mouse and keyboard would.

#include "digitizer/ui/TNFromPlot.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace tabulo::digitizer::testing {

// A plot as a scan would show it: white paper, two axes with ticks every
// tenth of the inner width, and a sine curve of dots.
inline QImage plotPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect inner(width / 10, height / 10, width * 8 / 10, height * 8 / 10);
    painter.setPen(QPen(Qt::black, std::max(1, width / 400)));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.bottomLeft(), inner.topLeft());
    for (int i = 0; i <= 10; ++i) {
        const int x = inner.left() + inner.width() * i / 10;
        const int y = inner.bottom() - inner.height() * i / 10;
        painter.drawLine(x, inner.bottom(), x, inner.bottom() + height / 60);
        painter.drawLine(inner.left() - width / 60, y, inner.left(), y);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const QPointF p(inner.left() + t * inner.width(),
                        inner.center().y() - 0.4 * inner.height() * std::sin(2 * M_PI * t));
        painter.drawEllipse(p, width / 150.0, width / 150.0);
    }
    return image;
}

class FromPlotFixture : public ::testing::Test {
protected:
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    QString progDir;
    std::unique_ptr<TNFromPlot> window;

    // The screen height the window is laid out for.
    virtual int screenHeight() const { return 600; }

    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        root.mkdir(QStringLiteral("Data"));
        ClearHandoff(progDir);
        openWindow();
    }
    // A new window in place of the one open, shown.
    void openWindow() {
        ModuleArgs args;
        args.progDir = progDir;
        window = std::make_unique<TNFromPlot>(args, screenHeight());
        window->setWindowState(Qt::WindowNoState);
        window->resize(screenHeight() * 4 / 3, screenHeight());
        window->show();
        window->activateWindow();
    }
    void TearDown() override {
        window.reset();
        ClearHandoff(progDir);
    }

    template <typename W = QWidget> W* child(const char* name) const {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QWidget* view() const { return child("Image1"); }
    QWidget* panel() const { return child("Panel1"); }
    QTableView* grid() const { return child<QTableView>("StringGrid1"); }

    QString savePicture(const QString& relative, const QImage& image, const char* format) const {
        const QString path = root.path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, format)) << relative.toStdString();
        return path;
    }
    void load(const QString& path) {
        ui.openAnswers.push_back(path);
        window->loadPlotPicture();
    }
    void loadPlot() { load(savePicture(QStringLiteral("Data/plot.png"), plotPicture(800, 600), "PNG")); }

    static void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint local) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A press, moves and a release on one widget, in its own coordinates.
    static void drag(QWidget* target, Qt::MouseButton button, std::initializer_list<QPoint> path) {
        const QPoint* p = path.begin();
        mouse(target, QEvent::MouseButtonPress, button, *p);
        for (++p; p != path.end(); ++p)
            mouse(target, QEvent::MouseMove, button, *p);
        mouse(target, QEvent::MouseButtonRelease, button, *(path.end() - 1));
    }
    // Drags a marker; positions in panel pixels, as the marker would see
    // them from where it stands at each step.
    void dragMarker(const char* name, std::initializer_list<QPoint> panelPath) {
        QWidget* marker = child(name);
        const QPoint* p = panelPath.begin();
        mouse(marker, QEvent::MouseButtonPress, Qt::LeftButton, *p - marker->pos());
        for (++p; p != panelPath.end(); ++p)
            mouse(marker, QEvent::MouseMove, Qt::LeftButton, *p - marker->pos());
        mouse(marker, QEvent::MouseButtonRelease, Qt::LeftButton, *(panelPath.end() - 1) - marker->pos());
    }

    static void type(QLineEdit* target, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    static void enter(QLineEdit* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Values for the marks at their start positions (41 and 371 of 412):
    // x 0 .. 100 left to right, y 100 .. 0 top to bottom.
    void calibrate(const QString& top = QStringLiteral("100"), const QString& bottom = QStringLiteral("0"),
                   const QString& left = QStringLiteral("0"), const QString& right = QStringLiteral("100")) {
        edit("TopEdit")->setText(top);
        edit("BottomEdit")->setText(bottom);
        edit("LeftEdit")->setText(left);
        edit("RightEdit")->setText(right);
    }
    // Names the current row and picks a point pressed and released at
    // view pixels.
    void pick(const QString& rowName, QPoint press, QPoint release) {
        edit("Edit3")->setText(rowName);
        drag(view(), Qt::LeftButton, {press, release});
    }
    void clickRow(int tableRow) const { grid()->setCurrentIndex(grid()->model()->index(tableRow - 1, 1)); }
};

} // namespace tabulo::digitizer::testing
