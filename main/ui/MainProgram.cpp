#include "main/ui/MainProgram.h"

#include "main/ui/CalculatorPanel.h"
#include "main/ui/DataMenu.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/ModuleLauncherMenu.h"
#include "main/ui/ResultsMenu.h"
#include "main/ui/SpreadsheetEditing.h"
#include "main/ui/TFormPrintBitmap.h"
#include "main/ui/TNVexa.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace tabulo {

int runTabulo(const MainWindowOptions& options) {
    TNVexa window(options);
    if (!window.start()) return 1;
    installDriVecMenu(window);
    installModuleLaunchers(window);
    installDataMenu(window);
    installResultsMenu(window);
    installSpreadsheetEditing(window);
    new CalculatorPanel(window);
    // Created with the main window, shown by no menu.
    TFormPrintBitmap printBitmap;
    // Maximized also where no window manager maximizes it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    window.activateWindow();
    return QApplication::exec();
}

} // namespace tabulo
