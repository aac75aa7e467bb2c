// The windows that open maximised, on an X server without a window manager
// (xvfb-run): there nothing maximises a window that only asks for the state,
// so each must take the screen's available area itself. The module windows
// open through their exported entry points, as the program calls them; the
// drive-vector editor and the optimiser dialog as their openers show them,
// and the digitiser laid out for another screen.

#include "digitizer/ui/TNFromPlot.h"
#include "main/ui/LinkedEntryPoints.h"
#include "main/ui/TNRidVec.h"
#include "nonlinear/optimiser/tests/LineModel.h"
#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/QtPrinters.h"

#include "../MainFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <optional>

using namespace tabulo;

namespace {

class MaximisedWindows : public tabulo::testing::MainFixture {};

// Runs `open`, which returns once its modal window has closed, and gives
// where that window stood when it first showed. The window is closed as soon
// as it is seen, and again while it refuses (the optimiser dialog waits for
// its model first).
std::optional<QRect> geometryWhenShown(const std::function<void()>& open) {
    std::optional<QRect> shown;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (!shown) shown = w->geometry();
        w->close();
    });
    closer.start();
    open();
    return shown;
}

TEST_F(MaximisedWindows, FillTheAvailableScreenWithoutAWindowManager) {
    const QString progDir = root.path() + QLatin1Char('/');
    root.mkdir(QStringLiteral("Data/Results"));
    root.mkdir(QStringLiteral("Data/Presentation"));
    root.writeBytes(QStringLiteral("Data/Compile/RegFce.txt"),
                    "library Funkce;\r\n    f[k]:=p[1]+p[2]*x[1,k];\r\n");
    const QByteArray dir = progDir.toUtf8();
    const char* d = dir.constData();
    const QByteArray iris =
        (tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/Iris.dat")).toUtf8();
    int row = 1, col = 1;
    char shown[256] = {};
    unsigned char pictExists = 0, fromBmpSaved = 0;
    TextTable driveVector;
    QString driveVectorFile;
    bool driveVectorComplete = false;
    nonlinear::fixtures::LineModel::Switches model;

    const std::vector<std::pair<const char*, std::function<void()>>> windows = {
        {"regression", [&] { PrgMulreg(1, "", d, "Results", "MulReg", "Presentation", &row, &col, 1); }},
        {"best subsets", [&] { PrgMulVyber("", d, "Results", "miMulReg", "Presentation", &row, &col, 1); }},
        {"latent variables", [&] { PrgLatent("", d, "Results", "PCA", "Presentation", 1, &row, &col, 1); }},
        {"pattern models", [&] { PrgModLat("", d, "Results", "RivEzU", "Presentation", &row, &col, 1); }},
        {"classification", [&] { PrgClass(6, "", d, "Results", "Class", "Presentation", 1); }},
        {"factor modelling", [&] { PrgModFac("", d, "Results", "ModFac", "Presentation", &row, &col, 1); }},
        {"non-linear mapping", [&] { NelinMap("", d, "Results", "NLM", "Presentation", &row, &col, 1); }},
        {"optimiser dialog",
         [&] {
             nonlinear::OptimiserDialog dialog(
                 nonlinear::factorModelOptimiser(
                     progDir, QStringLiteral("Results"), QStringLiteral("data.dat"),
                     nonlinear::fixtures::lineModelData(), nonlinear::fixtures::lineModelRoles(), {2}, 2, 3,
                     {0.0, 0.5, 1.5}),
                 std::make_unique<nonlinear::fixtures::LineModel>(model));
             dialog.exec();
         }},
        {"matrix calculator",
         [&] { multiDNumer("", d, "Results", "2DNumCal", "Presentation", &row, &col, 1); }},
        // Laid out for a lower screen than this one, so that its layout's
        // 4:3 size differs from the screen.
        {"digitiser",
         [&] {
             ModuleArgs args;
             args.progDir = progDir;
             digitizer::TNFromPlot digitiser(args, 768);
             digitiser.exec();
         }},
        {"plot",
         [&] {
             Ploty(shown, sizeof shown, "", d, iris.constData(), "Results", "Presentation", &row, &col, 1, 1);
         }},
        {"implicit curves",
         [&] {
             ImplicKriv(shown, sizeof shown, "", d, iris.constData(), "Results", "Presentation", &row, &col,
                        1, 1);
         }},
        {"picture editor", [&] { PresPict("", d, "Presentation", 300, 6, &pictExists, &fromBmpSaved); }},
        {"3D plot", [&] { Turistika(6, "", d, "Results", "3D-Graphic", "Presentation", 3, 1); }},
        {"3D shapes", [&] { HadrNaDratech("", d, "Results", "3D->2DGraphic", "Presentation", 1); }},
        {"drive vector",
         [&] {
             TNRidVec editor(DriveVectorState{driveVector, driveVectorFile, driveVectorComplete}, progDir);
             editor.exec();
         }},
    };
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        const std::optional<QRect> geometry = geometryWhenShown(open);
        ClearHandoff(progDir);
        ASSERT_TRUE(geometry) << "no window opened";
        EXPECT_EQ(*geometry, available);
    }
}

} // namespace
