#include "main/core/PlotLaunchers.h"

#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"

#include <QByteArray>
#include <vector>

namespace tabulo {

namespace {

constexpr int kShownFileBuffer = 4096;

// Pauses the main window for the call and resumes it on every path out.
class Paused {
public:
    explicit Paused(const LauncherHost& host) : m_host(host) {
        if (m_host.pauseMain) m_host.pauseMain();
    }
    ~Paused() {
        if (m_host.resumeMain) m_host.resumeMain();
    }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

private:
    const LauncherHost& m_host;
};

PlotWindowEntry plotWindowEntry(const PlotEntryPoints& points, const char* name) {
    const QLatin1String n(name);
    if (n == QLatin1String("Ploty")) return points.Ploty;
    if (n == QLatin1String("ImplicKriv")) return points.ImplicKriv;
    return nullptr;
}

bool isLinked(const PlotEntryPoints& points, const PlotLauncher& launcher) {
    if (QLatin1String(launcher.entryPoint) == QLatin1String("Present")) return points.Present != nullptr;
    return plotWindowEntry(points, launcher.entryPoint) != nullptr;
}

} // namespace

const std::vector<PlotLauncher>& plotLaunchers() {
    static const std::vector<PlotLauncher> table = {
        {"N2DPlot1Click", "2D-Inspector, 2D-Plots,  y = f(x)", 12100, "Ploty", "Corvane", "Plot",
         "Vexa Plot (*.plt)|*.plt|Vexa Data (*.dat)|*.dat|All (*.*)|*.*"},
        {"N2DIndpector2DImplicitcurve1Click", "2D-Inspector, 2D-Implicit curves,  f(x,y) = const ", 0,
         "ImplicKriv", "Veldrin", "2D-Implicit curve",
         "Vexa 2D-Implicit curve(*.plt)|*.plt|Vexa Data (*.dat)|*.dat|All (*.*)|*.*"},
        {"Presentation1Click", "Presentation", 13000, "Present", "Folioset", nullptr, nullptr},
    };
    return table;
}

QStringList dialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& label = parts[i];
        const QString& pattern = parts[i + 1];
        QString entry = label;
        if (!label.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            entry += QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << entry;
    }
    return filters;
}

LaunchOutcome runPlotLauncher(const PlotLauncher& launcher, const PlotEntryPoints& points,
                              const LaunchConfig& config, int& pointRow, int& pointCol,
                              const LauncherHost& host) {
    if (!isLinked(points, launcher)) {
        showError(QStringLiteral("The entry point ") + QString::fromLatin1(launcher.entryPoint) +
                  QStringLiteral(" of ") + QString::fromLatin1(launcher.library) +
                  QStringLiteral(" is not available."));
        return LaunchOutcome::EntryMissing;
    }
    const QString resultsDir = config.folders.value(ResultsFolder);
    const QByteArray helpFile = config.helpFile.toUtf8();
    const QByteArray progDir = config.progDir.toUtf8();
    const QByteArray results = resultsDir.toUtf8();
    const QByteArray presentDir = config.folders.value(PresentationFolder).toUtf8();
    const unsigned char canPrint = config.canPrint ? 1 : 0;

    const HandoffMark beforeCall = markHandoffs();
    if (!launcher.dialogTitle) {
        {
            Paused paused(host);
            points.Present(helpFile.constData(), progDir.constData(), results.constData(),
                           presentDir.constData(), 1, 0, canPrint);
        }
        return reloadMatrixAfterModule(config.progDir, host, beforeCall) ? LaunchOutcome::Reloaded
                                                                         : LaunchOutcome::KeptCurrent;
    }

    Paused paused(host);
    FileDialogRequest request;
    request.title = QString::fromLatin1(launcher.dialogTitle);
    request.filters = dialogFilters(QString::fromLatin1(launcher.dialogFilter));
    request.filterIndex = 0;
    request.folder = asFolder(joinPath(config.progDir, QStringLiteral("Data"), resultsDir));
    request.defaultSuffix = QStringLiteral("plt");
    const QString chosen = ui().openFileName(request);
    if (!chosen.isEmpty()) {
        const QByteArray fileName = chosen.toUtf8();
        std::vector<char> shown(kShownFileBuffer, '\0');
        plotWindowEntry(points, launcher.entryPoint)(
            shown.data(), kShownFileBuffer, helpFile.constData(), progDir.constData(), fileName.constData(),
            results.constData(), presentDir.constData(), &pointRow, &pointCol, 1, canPrint);
    }
    // Nothing handed over (a cancelled dialog, a window that read nothing)
    // keeps the current matrix.
    return reloadMatrixAfterModule(config.progDir, host, beforeCall) ? LaunchOutcome::Reloaded
                                                                     : LaunchOutcome::KeptCurrent;
}

void registerPlotLaunchers(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                           std::function<LaunchConfig()> config, int* pointRow, int* pointCol,
                           LauncherHost host, PlotEntryPoints points) {
    for (const PlotLauncher& launcher : plotLaunchers()) {
        if (!isLinked(points, launcher)) continue;
        setHandler(QString::fromLatin1(launcher.handler),
                   [launcher, config, pointRow, pointCol, host, points] {
                       int row = pointRow ? *pointRow : 1;
                       int col = pointCol ? *pointCol : 1;
                       runPlotLauncher(launcher, points, config(), row, col, host);
                       if (pointRow) *pointRow = row;
                       if (pointCol) *pointCol = col;
                   });
    }
}

} // namespace tabulo
