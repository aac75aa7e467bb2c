// Exported entry point of Fnsmith.

#include "nonlinear/fnsmith/Fnsmith.h"
#include "nonlinear/fnsmith/core/EditorProgram.h"
#include "nonlinear/fnsmith/ui/TForm1.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/ui/OutsideCaller.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <memory>

using namespace tabulo;

namespace {

// The folder of this library (ExeS), found when it is loaded: a caller may
// load it by a relative path and change its working folder afterwards.
const QString g_libraryFolder = [] {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ShowDialogFunc), &info) == 0 || !info.dli_fname) return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}();

QByteArray argumentBytes(const char* text) {
    return text ? QByteArray(text) : QByteArray();
}

// The editor in the package's program beside this library (never one that
// the caller's ProgDir names); the caller hears of any failure and goes on.
bool editInEditorProgram(const char* helpFile, const char* progDir) noexcept {
    try {
        const QString program = g_libraryFolder + QLatin1Char('/') + nonlinear::kEditorProgramName;
        const nonlinear::EditorRun run =
            nonlinear::runEditorProgram(program, argumentBytes(helpFile), argumentBytes(progDir));
        if (run.outcome != nonlinear::EditorOutcome::Failed)
            return run.outcome == nonlinear::EditorOutcome::Compiled;
        const QString name = QStringLiteral("ShowDialogFunc");
        showError(run.startError.isEmpty() ? windowSystemNeededText(name)
                                           : name + QStringLiteral(" cannot start ") + run.startError);
    } catch (...) {
    }
    return false;
}

} // namespace

extern "C" bool ShowDialogFunc(const char* helpFile, const char* progDir) {
    // Its callers are programs outside the package. Qt ends the process whose
    // platform cannot start or whose display is lost: a caller without a
    // QApplication of its own gets the editor in a program of the package.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return editInEditorProgram(helpFile, progDir);
    // A Qt program keeps the editor in its process, with its dialogs.
    OutsideCallerScope outside;
    std::unique_ptr<nonlinear::TForm1> window;
    runModuleEntry("ShowDialogFunc", [&] {
        HelpFileScope help(entryText(helpFile));
        window = std::make_unique<nonlinear::TForm1>(entryText(progDir));
        window->exec();
    });
    // The success flag also when the window ended with an error.
    return window && window->success();
}
