// The program tabulo.
#include "main/ui/MainProgram.h"
#include "main/ui/SplashView.h"
#include "shared/core/LargeBuffer.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/QtUiServices.h"

#include <QApplication>
#include <QSurfaceFormat>

int main(int argc, char** argv) {
    tabulo::returnLargeBuffersWhenFreed();
    // The splash draws with the fixed-function pipeline.
    QSurfaceFormat::setDefaultFormat(tabulo::splashSurfaceFormat());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Program Vexa"));
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    tabulo::QtUiServices services;
    tabulo::installUiServices(&services);
    tabulo::installHelpHandler();
    tabulo::MainWindowOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    const int status = tabulo::runTabulo(options);
    tabulo::installUiServices(nullptr);
    return status;
}
