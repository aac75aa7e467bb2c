#include "main/ui/ModuleLauncherMenu.h"

#include "main/core/DataMenuRules.h"
#include "main/ui/LinkedEntryPoints.h"
#include "main/ui/TNVexa.h"

namespace tabulo {

LauncherHost mainWindowLauncherHost(TNVexa& window) {
    TNVexa* w = &window;
    LauncherHost host;
    host.pauseMain = [w] { w->pauseMain(); };
    host.resumeMain = [w] { w->resumeMain(); };
    host.mayReplaceMatrix = [w] { return w->mayReplaceMatrix(); };
    host.showHandedBackMatrix = [w](const QString& name, const TextTable& table) {
        MainState& state = w->state();
        state.matrix = table;
        state.dataFileName = name;
        // A computed or built matrix comes back under a name no file holds.
        state.matrixUnsaved = !fileExistsFor(name);
        w->setCaption(name.isEmpty() ? QStringLiteral("Tabulo") : QStringLiteral("Tabulo, File: ") + name);
        const bool valid = table.hasValidData();
        for (const char* id : {"Save1Click", "Saveas1Click", "CopytoClipboard1Click", "EditaceClick"})
            w->menus().setEnabled(QString::fromLatin1(id), valid);
        w->menus().setEnabled(QStringLiteral("DatPrintClick"), valid && w->config().printerAvailable);
    };
    return host;
}

void installModuleLaunchers(TNVexa& window) {
    TNVexa* w = &window;
    const LauncherHost host = mainWindowLauncherHost(window);
    const auto config = [w] {
        const MainConfig& c = w->config();
        return LaunchConfig{c.helpFile, c.progDir, c.folders, c.helpKind, c.printerAvailable};
    };
    registerModuleLaunchers(
        [w](const QString& id, std::function<void()> handler) {
            w->menus().setHandler(id, std::move(handler));
        },
        config, &w->state().pointRow, &w->state().pointCol, host, linkedEntryPoints());
    registerPlotLaunchers(
        [w](const QString& id, std::function<void()> handler) {
            w->menus().setHandler(id, std::move(handler));
        },
        config, &w->state().pointRow, &w->state().pointCol, host, linkedPlotEntryPoints());
}

} // namespace tabulo
