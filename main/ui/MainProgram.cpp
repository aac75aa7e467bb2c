#include "main/ui/MainProgram.h"

#include "main/ui/CalculatorPanel.h"
#include "main/ui/DataMenu.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/ModuleLauncherMenu.h"
#include "main/ui/ResultsMenu.h"
#include "main/ui/SpreadsheetEditing.h"
#include "main/ui/TFormPrintBitmap.h"
#include "main/ui/TNVexa.h"
#include "shared/ui/FormControls.h"

#include <QApplication>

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
    maximizeWindow(window);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

} // namespace tabulo
