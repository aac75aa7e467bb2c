// Exported entry points of Reportview. Each copies its text arguments, does
// its work and returns; no exception leaves an entry point.

#include "outside/reportview/ReportPrinter.h"
#include "outside/reportview/ReportViewer.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QGuiApplication>
#include <exception>

namespace tabulo::reportview {

namespace {

QString fromC(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

bool haveWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void showReport(const QString& helpFile, const QString& progDir, const QString& fileName) {
    if (!haveWindows()) {
        showError(QStringLiteral("The results viewer needs the window system."));
        return;
    }
    HelpFileScope help(helpFile);
    ReportViewer viewer(helpFile, progDir, fileName);
    QString error;
    {
        BusyGuard busy;
        if (!viewer.load(&error)) {
            showError(error);
            return;
        }
    }
    viewer.exec();
}

bool printReport(const QString&, const QString&, const QString& fileName) {
    return printTextFile(fileName);
}

} // namespace tabulo::reportview

extern "C" void VyslMan(const char* helpFile, const char* progDir, const char* fileName) {
    using namespace tabulo::reportview;
    try {
        showReport(fromC(helpFile), fromC(progDir), fromC(fileName));
    } catch (const std::exception& e) {
        tabulo::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        tabulo::showError(QStringLiteral("Unexpected error in the results viewer."));
    }
}

extern "C" void VysTisk(const char* helpFile, const char* progDir, const char* fileName) {
    using namespace tabulo::reportview;
    try {
        printReport(fromC(helpFile), fromC(progDir), fromC(fileName));
    } catch (const std::exception& e) {
        tabulo::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        tabulo::showError(QStringLiteral("Unexpected error while printing."));
    }
}
