// Every window of the package on the X server's screen, opened as the
// program opens it (the module windows through their exported entry points):
// it stands inside the screen's free area, and every control in it can be
// reached, whole and at the size it needs, directly or by scrolling. The
// windows that open maximised fill that area, also without a window manager
// (xvfb-run has none): there nothing maximises a window that only asks for
// the state, so each must take the area itself. CTest runs this on a 1600 x
// 1200 screen and again on the laptop screens of 1366 x 768 and 1024 x 768;
// each window is saved as "<width>x<height>-<window>.png" into the folder
// named by TABULO_TEST_OUTPUT.

#include "digitizer/ui/TNFromPlot.h"
#include "main/ui/CalculatorPanel.h"
#include "main/ui/DataMenu.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/LinkedEntryPoints.h"
#include "main/ui/ModuleLauncherMenu.h"
#include "main/ui/ResultsMenu.h"
#include "main/ui/SpreadsheetEditing.h"
#include "main/ui/TFormPrintBitmap.h"
#include "main/ui/TNRidVec.h"
#include "nonlinear/fnsmith/Fnsmith.h"
#include "nonlinear/optimiser/tests/LineModel.h"
#include "nonlinear/optimiser/ui/OptimiserDialog.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/WindowReach.h"
#include "shared/ui/FontColourDialog.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpWindow.h"

#include "../MainFixture.h"
#include "ModalScreenshots.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace tabulo;

namespace {

class WindowsOnScreen : public tabulo::testing::MainFixture {
protected:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QString screenName() const {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }

    // What cannot be reached of `w` as it stands now; its picture is saved.
    void look(QWidget* w, const QString& name) {
        QApplication::processEvents();
        const QStringList faults = tabulo::testing::unreachableParts(*w, available());
        tabulo::testing::saveShot(w, screenName() + QLatin1Char('-') + name + QStringLiteral(".png"));
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << " on " << screenName().toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
};

// Runs `open`, which returns once its modal window has closed; on that
// window, once shown, runs `states` (which puts it into the states to look
// at), then closes it, again while it refuses.
bool whenOpened(const std::function<void()>& open, const std::function<void(QWidget*)>& states) {
    bool seen = false;
    QPointer<QWidget> window;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (!seen) {
            seen = true;
            window = w;
            QDeadlineTimer exposed(3000);
            while (!w->windowHandle()->isExposed() && !exposed.hasExpired())
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            states(w);
        }
        if (w == window) w->close();
    });
    watch.start();
    open();
    return seen;
}

TEST_F(WindowsOnScreen, EveryWindowStandsInsideTheScreenWithEveryControlReachable) {
    makeCompletePackage();
    storeRoots();
    const QString progDir = root.path(QStringLiteral("pkg/"));
    for (const char* folder : {"Data/Results", "Data/Presentation", "Data/PracRidVec"})
        root.mkdir(QStringLiteral("pkg/") + QLatin1String(folder));
    root.writeBytes(QStringLiteral("pkg/Data/Compile/RegFce.txt"),
                    "library Funkce;\r\n    f[k]:=p[1]+p[2]*x[1,k];\r\n");
    root.writeBytes(QStringLiteral("pkg/Data/Results/TempResult.txt"), "A report\r\n");
    const QByteArray dir = progDir.toUtf8();
    const char* d = dir.constData();
    const QString irisPath =
        tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/Iris.dat");
    const QByteArray iris = irisPath.toUtf8();
    const QByteArray report = (progDir + QStringLiteral("Data/Results/TempResult.txt")).toUtf8();
    const QString plotPicture = root.path(QStringLiteral("pkg/Data/plot.png"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(plotPicture, "PNG"));
    int row = 1, col = 1;
    char shown[256] = {};
    unsigned char pictExists = 0, fromBmpSaved = 0, modified = 0;

    // The main window as the program starts it, then with its calculator.
    {
        auto main = startedWindow();
        installDriVecMenu(*main);
        installModuleLaunchers(*main);
        installDataMenu(*main);
        installResultsMenu(*main);
        installSpreadsheetEditing(*main);
        auto* calculator = new CalculatorPanel(*main);
        maximizeWindow(*main);
        main->show();
        EXPECT_EQ(main->geometry(), available());
        look(main.get(), QStringLiteral("main"));
        calculator->showCalculator();
        look(main.get(), QStringLiteral("main-calculator"));
        calculator->closeCalculator();
        main->close();
    }
    {
        TFormPrintBitmap printBitmap;
        printBitmap.show();
        look(&printBitmap, QStringLiteral("print-bitmap"));
    }
    {
        HelpWindow help;
        help.show();
        look(&help, QStringLiteral("help"));
    }

    const auto same = [this](const QString& name) { return [this, name](QWidget* w) { look(w, name); }; };
    // The states a window shows after its opening, each looked at in turn.
    const auto modes = [this](const QString& name, const char* radioPrefix, int count) {
        return [this, name, radioPrefix, count](QWidget* w) {
            look(w, name);
            for (int n = 1; n <= count; ++n)
                if (auto* b = w->findChild<QRadioButton*>(QLatin1String(radioPrefix) + QString::number(n))) {
                    b->click();
                    look(w, name + QStringLiteral("-") + QLatin1String(radioPrefix) + QString::number(n));
                }
        };
    };

    struct Window {
        QString name;
        bool maximised;
        std::function<void()> open;
        std::function<void(QWidget*)> states = {};
    };
    std::vector<Window> windows = {
        {"regression", true,
         [&] { PrgMulreg(1, "", d, "Results", "MulReg", "Presentation", &row, &col, 1); }},
        {"weighted regression", true,
         [&] { PrgMulreg(2, "", d, "Results", "MulReg", "Presentation", &row, &col, 1); }},
        {"best subsets", true,
         [&] { PrgMulVyber("", d, "Results", "miMulReg", "Presentation", &row, &col, 1); }},
        {"pattern models", true,
         [&] { PrgModLat("", d, "Results", "RivEzU", "Presentation", &row, &col, 1); }},
        {"classification", true, [&] { PrgClass(6, "", d, "Results", "Class", "Presentation", 1); }},
        {"factor modelling", true,
         [&] { PrgModFac("", d, "Results", "ModFac", "Presentation", &row, &col, 1); }},
        {"non-linear mapping", true,
         [&] { NelinMap("", d, "Results", "NLM", "Presentation", &row, &col, 1); }},
        {"optimiser dialog", true,
         [&] {
             nonlinear::fixtures::LineModel::Switches model;
             nonlinear::OptimiserDialog dialog(
                 nonlinear::factorModelOptimiser(
                     progDir, QStringLiteral("Results"), QStringLiteral("data.dat"),
                     nonlinear::fixtures::lineModelData(), nonlinear::fixtures::lineModelRoles(), {2}, 2, 3,
                     {0.0, 0.5, 1.5}),
                 std::make_unique<nonlinear::fixtures::LineModel>(model));
             dialog.exec();
         }},
        {"regression function", true, [&] { ShowDialogFunc("", d); }},
        {"matrix calculator", true,
         [&] { multiDNumer("", d, "Results", "2DNumCal", "Presentation", &row, &col, 1); }},
        {"digitiser", true, [&] { FromPlot("", d, "Results", &row, &col); },
         [&](QWidget* w) {
             look(w, QStringLiteral("digitiser"));
             // With a picture: the markers, their values, the sliders, the
             // names and the table.
             ui.openAnswers.push_back(plotPicture);
             dynamic_cast<digitizer::TNFromPlot&>(*w).loadPlotPicture();
             look(w, QStringLiteral("digitiser-picture"));
         }},
        {"plot", true,
         [&] {
             Ploty(shown, sizeof shown, "", d, iris.constData(), "Results", "Presentation", &row, &col, 1, 1);
         }},
        {"implicit curves", true,
         [&] {
             ImplicKriv(shown, sizeof shown, "", d, iris.constData(), "Results", "Presentation", &row, &col,
                        1, 1);
         }},
        {"picture editor", true,
         [&] { PresPict("", d, "Presentation", 300, 6, &pictExists, &fromBmpSaved); }},
        {"page composer", false, [&] { Present("", d, "Results", "Presentation", 1, 0, 1); }},
        {"3D shapes", true, [&] { HadrNaDratech("", d, "Results", "3D->2DGraphic", "Presentation", 1); }},
        {"3D implicit surfaces", false, [&] { Planety(6, "", d, "Results", "3V", "Presentation", 1); }},
        {"outside method", false,
         [&] { PrgAnoVa("", d, "Results", "Anova", "Presentation", &row, &col, 1); }},
        {"results viewer", false, [&] { VyslMan("", d, report.constData()); }},
        {"data manager", false,
         [&] {
             TextTable table, lines;
             ASSERT_TRUE(ReadMatrixFile(irisPath, table, lines).ok);
             PutMatrix(progDir, irisPath, table);
             EditaceDat("", d, "Results", "Presentation", &row, &col, 1, &modified);
         }},
        {"matrix builder", false, [&] { StaveniMatic("", d); }},
        {"font and colour", false,
         [&] {
             FontColourDialog dialog(QFont(QStringLiteral("Arial"), 12), Qt::red);
             dialog.exec();
         }},
        {"drive vector", true,
         [&] {
             TextTable driveVector;
             QString driveVectorFile;
             bool complete = false;
             TNRidVec editor(DriveVectorState{driveVector, driveVectorFile, complete}, progDir);
             editor.exec();
         }},
    };
    for (int mode = 1; mode <= 7; ++mode)
        windows.push_back({QStringLiteral("latent-mode%1").arg(mode), true, [&, mode] {
                               PrgLatent("", d, "Results", "PCA", "Presentation", mode, &row, &col, 1);
                           }});
    for (int mode = 1; mode <= 4; ++mode)
        windows.push_back({QStringLiteral("3D-plot-mode%1").arg(mode), true, [&, mode] {
                               Turistika(6, "", d, "Results", "3D-Graphic", "Presentation", mode, 1);
                           }});

    // The digitiser laid out for a lower screen than this one, so that its
    // layout's 4:3 size differs from the screen.
    windows.push_back({QStringLiteral("digitiser for a lower screen"), true, [&] {
                           ModuleArgs args;
                           args.progDir = progDir;
                           digitizer::TNFromPlot digitiser(args, available().height() * 2 / 3);
                           digitiser.exec();
                       }});

    for (Window& w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        if (!w.states) w.states = same(w.name);
        if (w.maximised)
            w.states = [this, states = w.states](QWidget* window) {
                EXPECT_EQ(window->geometry(), available()) << "not maximised";
                states(window);
            };
        if (w.name == QLatin1String("3D shapes"))
            w.states = [&, shapes = modes(w.name, "RadioButton", 9)](QWidget* window) {
                shapes(window);
                // The drawing surface too stands inside the window.
                const QWidget* surface = window->findChild<QWidget*>(QStringLiteral("Image1"));
                ASSERT_NE(surface, nullptr);
                EXPECT_TRUE(window->rect().contains(surface->geometry()))
                    << surface->geometry().right() << " of " << window->width();
            };
        if (w.name == QLatin1String("picture editor")) w.states = modes(w.name, "RadioButton", 6);
        EXPECT_TRUE(whenOpened(w.open, w.states)) << "no window opened";
        ClearHandoff(progDir);
    }
}

} // namespace
