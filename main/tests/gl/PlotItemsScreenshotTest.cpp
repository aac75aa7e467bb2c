// The implicit-curve item of the main menu as a user sees it on an X server
// (xvfb-run): the bundled Iris data, petal width against petal length with
// the implicit curve and the density curves, then "Export and run" into the
// picture editor. The windows are saved as "ImplicitCurves.png" and
// "ImplicitExport.png" in the folder named by TABULO_TEST_OUTPUT (the build's
// test output).

#include "main/ui/ModuleLauncherMenu.h"
#include "plot2d/window/PlotWindowBase.h"
#include "shared/core/MatrixHandoff.h"

#include "../MainFixture.h"
#include "ModalScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tabulo;

namespace {

class PlotItemsScreenshot : public tabulo::testing::MainFixture {};

using tabulo::testing::onNextModal;
using tabulo::testing::saveShot;

TEST_F(PlotItemsScreenshot, ImplicitCurvesOfIrisThenExportAndRun) {
    makeCompletePackage();
    storeRoots();
    const QString iris = root.path(QStringLiteral("pkg/Data/F0/Iris.dat"));
    root.mkdir(QStringLiteral("pkg/Data/F0"));
    root.mkdir(QStringLiteral("pkg/Data/F24"));
    ASSERT_TRUE(QFile::copy(
        tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/Iris.dat"), iris));
    auto window = startedWindow();
    installModuleLaunchers(*window);
    window->show();
    ui.openAnswers.push_back(iris);
    ui.messageAnswers.push_back(No); // the editor's "Save data ?"

    bool plotSeen = false, editorSeen = false;
    std::unique_ptr<QTimer> editorWatch;
    const auto plotWatch = onNextModal(
        nullptr,
        [&](QWidget* plot) {
            plot->setWindowState(Qt::WindowNoState);
            plot->resize(1400, 1000);
            auto* w = dynamic_cast<tabulo::plot2d::PlotWindowBase*>(plot);
            ASSERT_NE(w, nullptr);
            w->pickColumn(2); // X: PetalLength
            w->pickColumn(3); // Y: PetalWidth
            plot->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->setChecked(true); // 128
            plot->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->setValue(40);
            QApplication::processEvents();
            saveShot(plot, QStringLiteral("ImplicitCurves.png"));

            editorWatch = onNextModal(
                plot,
                [&](QWidget* editor) {
                    editor->setWindowState(Qt::WindowNoState);
                    editor->resize(1500, 1150);
                    QApplication::processEvents();
                    saveShot(editor, QStringLiteral("ImplicitExport.png"));
                },
                &editorSeen);
            plot->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        },
        &plotSeen);
    window->menus().trigger(QStringLiteral("N2DIndpector2DImplicitcurve1Click"));
    EXPECT_TRUE(plotSeen);
    EXPECT_TRUE(editorSeen);
    EXPECT_TRUE(QFile::exists(root.path(QStringLiteral("pkg/Data/F24/IntPresent.prs"))));
    // The window handed Iris back: it is the current matrix now.
    EXPECT_EQ(window->state().dataFileName, iris);
}

} // namespace
