// tabulo-fnsmith: the regression-function editor for a caller of
// ShowDialogFunc that has no QApplication of its own (see EditorProgram.h).
//
//   tabulo-fnsmith HELPFILE PROGDIR
//
// Makes the application the editor needs, where the window system shows it
// to a person, and calls the entry in this process; the exit code says how
// the call ended.

#include "nonlinear/fnsmith/Fnsmith.h"
#include "nonlinear/fnsmith/core/EditorProgram.h"
#include "shared/ui/WindowSystemProbe.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

using namespace tabulo;
using namespace tabulo::nonlinear;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tabulo-fnsmith HELPFILE PROGDIR\n");
        return kEditorUsage;
    }
    // The caller's texts go to the entry alone: Qt would take one that looks
    // like its own option ("-platform", "-display") for one.
    const std::string helpFile = argv[1];
    const std::string progDir = argv[2];
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};

    std::unique_ptr<QApplication> application;
    {
        // Qt connects to the display while the probe's connection still
        // holds it, so a server that resets when its last client leaves
        // cannot reset in between.
        const WindowSystemProbe probe;
        if (!probe.reachable()) return kEditorNoWindowSystem;
        application = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    // A platform Qt fell back to may show nothing, and nobody could close
    // an editor there.
    if (!platformShowsWindows(QGuiApplication::platformName())) return kEditorNoWindowSystem;
    QApplication::setOrganizationName(QStringLiteral("Program Vexa"));
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    return ShowDialogFunc(helpFile.c_str(), progDir.c_str()) ? kEditorCompiled : kEditorNotCompiled;
}
