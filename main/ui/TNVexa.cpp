/*
 * Runs the main window: it starts the program, drives the splash animation from a timer and
 * decides whether unsaved work may be given up. start() has to succeed first; it fills m_config
 * and m_state and sets m_started, on which activation, the timer and the closing question depend.
 * pauseMain and resumeMain stop and restart the timer, and a hold set by setHeld outranks both
 * resumeMain and activate. Closing and the desktop's logout both go through mayGiveUp, which
 * consults the work registered by setUnsavedWork.
 */
#include "main/ui/TNVexa.h"

#include "main/core/StartSettings.h"
#include "main/core/VersionPage.h"
#include "main/ui/AboutPanel.h"
#include "main/ui/InfoDownload.h"
#include "main/ui/SplashView.h"
#include "shared/core/Paths.h"
#include "shared/core/SaveDataQuestion.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <chrono>

namespace tabulo {

namespace {

const QString kCaption = QStringLiteral("Tabulo");

std::int64_t steadyNanoseconds() {
    // The steady clock is used because frame times are differences; a change of the system time
    // would distort them.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void information(const QString& text, MsgButtons buttons = Ok) {
    ui().message(text, QStringLiteral("Information"), buttons, MsgIcon::Information);
}

} // namespace

TNVexa::TNVexa(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setWindowTitle(kCaption);
    setHelpContext(this, 10);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(178, 90, 178));
    setPalette(p);
    setAutoFillBackground(true);

    m_menus = new MainMenus(
        menuBar(), [this] { pauseMain(); }, [this] { resumeMain(); });

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_calculatorPanel = new QWidget(central);
    m_calculatorPanel->setObjectName(QStringLiteral("Panel1"));
    m_calculatorPanel->hide();
    layout->addWidget(m_calculatorPanel);
    if (m_options.splash) {
        m_splash = new SplashView(&m_animation, central);
        if (!m_options.screenSize.isEmpty()) m_splash->setScreenSize(m_options.screenSize);
        layout->addWidget(m_splash, 1);
    } else {
        layout->addStretch(1);
    }
    m_aboutPanel = new AboutPanel(central);
    m_aboutPanel->setObjectName(QStringLiteral("Panel2"));
    m_aboutPanel->setFixedWidth(screenHeight() * 40 / 100);
    layout->addWidget(m_aboutPanel);
    setCentralWidget(central);

    m_timer = new QTimer(this);
    // The package asks for a 1 ms timer, which Windows delivers at its clock
    // tick of about 15.6 ms; the about panel's tick count and the frame rate
    // are tuned to that rate, so the timer runs at it here too.
    m_timer->setInterval(16);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TNVexa::timerTick);

    m_state.matrix.resize(2, 2);
    installOwnHandlers();

    // The desktop's logout closes no window in Qt 6: it asks the program to
    // commit its data, and unsaved work is asked about then, as on every
    // other way of ending, when the session manager lets the program ask.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (!m_started || !manager.allowsInteraction()) return;
            const bool mayEnd = mayGiveUp({MainWork::Matrix, MainWork::DriveVector});
            // Granted interaction has to be given back so that other programs can ask their
            // questions; only then does a refusal cancel the logout.
            manager.release();
            if (!mayEnd) manager.cancel();
        });
}

TNVexa::~TNVexa() {
    if (m_started) setHelpFile(m_savedHelpFile);
}

int TNVexa::screenHeight() const {
    // A size given in the options outranks the real screen, and 600 stands in when there is
    // neither.
    if (!m_options.screenSize.isEmpty()) return m_options.screenSize.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().height();
    return 600;
}

void TNVexa::deleteIfExists(const QString& path) const {
    // File names in the package may differ in case from those used here, which matters on
    // case-sensitive file systems. A missing file, or a folder of that name, is passed over.
    const QString existing = resolveCaseInsensitive(path);
    if (QFileInfo(existing).isFile()) QFile::remove(existing);
}

void TNVexa::installOwnHandlers() {
    m_menus->setHandler(QStringLiteral("Av1Click"), [this] { versionCheck(); });
    m_menus->setHandler(QStringLiteral("Help1Click"), [] { showHelp(10); });
    m_menus->setHandler(QStringLiteral("Exit1Click"), [this] { close(); });
}

// The roots are read first because the paths below are built on them. Returns false, after showing
// an error, when OpenGL, the Compile folder or StructLib.txt fails; m_started then stays false, so
// activate() does nothing and closing asks no question.
bool TNVexa::start() {
    m_savedHelpFile = helpFile();

    // Where the package lies: from the settings, or at first start from the
    // program's own folder.
    const StartRoots roots = readStartRoots(m_options.programFolder);
    if (roots.firstStart && roots.settingsWriteFailed)
        information(QStringLiteral("Error in Opening Created Key"));
    m_config.packageRoot = roots.packageRoot;
    m_config.progDir = roots.progDir;
    m_config.helpFolder = joinPath(m_config.packageRoot, QStringLiteral("ExeS/"));

    // A missing or unreadable splash picture costs only the texture.
    const QString texturePath =
        resolveCaseInsensitive(joinPath(m_config.packageRoot, QStringLiteral("IkonaVexa.BMP")));
    QString textureError;
    const QImage texture = loadSplashTexture(texturePath, &textureError);
    if (texture.isNull())
        showError(QStringLiteral("Cannot read the splash picture ") + texturePath + QStringLiteral(": ") +
                  textureError);

    m_config.helpKind = HelpKind;
    m_config.helpFile = helpFileForPackageRoot(m_config.packageRoot);
    setHelpFile(m_config.helpFile);
    installHelpHandler();
    showHelp(0);

    if (m_splash) {
        const QString glProblem = probeSplashOpenGL();
        if (!glProblem.isEmpty()) {
            showError(glProblem);
            return false;
        }
        m_splash->setTexture(texture);
    }

    m_state.driveVectorFileName = joinPath(m_config.progDir, QStringLiteral("Data/*.riv"));
    // Ticks begin in activate() or resumeMain(), both of which check m_started, so no tick meets a
    // half-filled state.
    m_timer->stop();

    const QString compile =
        resolveCaseInsensitive(joinPath(m_config.progDir, QStringLiteral("Data/Compile")));
    if (!QFileInfo(compile).isDir()) {
        showError(QStringLiteral("Library ...\\Program Vexa\\Data\\Compile was not found"));
        return false;
    }
    // closeEvent removes this file as well; doing it here clears one left by a run that ended
    // without it.
    deleteIfExists(joinPath(compile, QStringLiteral("LastPathRegFce.txt")));

    const QString structLib =
        resolveCaseInsensitive(joinPath(m_config.packageRoot, QStringLiteral("ExeS/StructLib.txt")));
    if (!QFileInfo(structLib).isFile()) {
        showError(QStringLiteral("File ...\\Program Vexa\\ExeS\\StructLib.txt was not found"));
        return false;
    }
    const TextReadResult read = readTextLines(structLib, qint64(1) << 20);
    if (!read.ok) {
        showError(read.error);
        return false;
    }
    const PackageConfig package = parseStructLib(read.lines);
    m_config.folders = package.folders;
    m_config.configComplete = package.configComplete;
    m_config.printingOn = package.printingOn;
    // The printer is looked for only if the package has printing switched on.
    m_config.printerAvailable = package.printingOn && ui().printerAvailable();
    m_menus->setPrinterAvailable(m_config.printerAvailable);

    deleteIfExists(joinPath(m_config.packageRoot, QStringLiteral("VexaInfo.txt")));
    m_state.resultsFileName = joinPath(m_config.progDir, QStringLiteral("Data"), m_config.resultsDir(),
                                       QStringLiteral("TempResult.txt"));
    m_state.matrix.resize(2, 2);
    m_state.pointRow = 1;
    m_state.pointCol = 1;
    m_state.dataFileName.clear();

    m_cpuMHz = m_options.cpuMHz ? m_options.cpuMHz() : estimateCpuMHz();
    // Set last, after each check that can fail, because the other methods take it to mean that
    // m_config and m_state are filled.
    m_started = true;
    return true;
}

void TNVexa::pauseMain() {
    m_timer->stop();
    m_animation.pause();
    m_paused = true;
}

void TNVexa::resumeMain() {
    // While held, menu actions, clicks and activations leave the timer stopped; setHeld(false) has
    // to come first.
    if (m_held) return;
    if (m_started) m_timer->start();
    m_paused = false;
}

// Ending a hold enables the menus and hides the notice but does not start the timer; that takes a
// later resumeMain() or activation. The label is built when the first notice with text comes;
// until then the early return also avoids creating a status bar, which statusBar() does on first
// use.
void TNVexa::setHeld(bool held, const QString& notice) {
    m_held = held;
    if (held) pauseMain();
    menuBar()->setEnabled(!held);
    const QString shown = held ? notice : QString();
    if (!m_heldNotice) {
        if (shown.isEmpty()) return;
        m_heldNotice = new QLabel(this);
        m_heldNotice->setObjectName(QStringLiteral("HeldNotice"));
        m_heldNotice->setMargin(4);
        statusBar()->addWidget(m_heldNotice, 1);
    }
    m_heldNotice->setText(shown);
    statusBar()->setVisible(!shown.isEmpty());
}

QString TNVexa::heldNotice() const {
    return m_heldNotice ? m_heldNotice->text() : QString();
}

bool TNVexa::timerActive() const {
    return m_timer->isActive();
}

void TNVexa::timerTick() {
    if (!m_timer->isActive()) return; // a tick queued before the pause
    if (m_tickHook) m_tickHook();
    m_animation.measureFrame(steadyNanoseconds(), 1'000'000'000);
    // A true result from tick() is the signal to take the about panel away; the second test spares
    // a panel that is already hidden.
    if (m_animation.tick(m_cpuMHz) && !m_aboutPanel->isHidden()) m_aboutPanel->hide();
    // The state advances at every tick; a software renderer redraws at most
    // ten times a second, which keeps an idle program from taking every core.
    const std::int64_t now = steadyNanoseconds();
    // Times are in nanoseconds, so 100'000'000 is a tenth of a second. With ticks 16 ms apart the
    // sixth comes after 96 ms, too early, and the seventh redraws at 112 ms, about nine frames a
    // second. With a gap of 0 the splash is redrawn at each tick.
    const std::int64_t frameGap = m_splash && m_splash->softwareRenderer() ? 100'000'000 : 0;
    if (m_splash && now - m_lastFrame >= frameGap) {
        m_lastFrame = now;
        m_splash->update();
    }
}

void TNVexa::activate() {
    if (!m_started) return;
    m_calculatorPanel->hide();
    const int height = screenHeight();
    m_aboutPanel->setFixedWidth(height * 40 / 100);
    m_aboutPanel->redraw(height / 800.0);
    // Switching back to the window during a hold must not set the timer going.
    if (!m_held) {
        m_timer->start();
        m_paused = false;
    }
    m_menus->setConfigComplete(m_config.configComplete);
    // A module may have pointed the help at its own file.
    setHelpFile(m_config.helpFile);
    showHelp(0);
}

bool TNVexa::event(QEvent* event) {
    // The first showing counts as an activation even where no window manager
    // reports one.
    if (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !m_shownOnce)) {
        // Also set by an activation that comes first, so the showing after it does not activate a
        // second time.
        m_shownOnce = true;
        activate();
    }
    return QMainWindow::event(event);
}

void TNVexa::keyPressEvent(QKeyEvent* event) {
    if (m_calculatorPanel->isVisible() && m_calculatorEntry) m_calculatorEntry->setFocus();
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TNVexa::mousePressEvent(QMouseEvent* event) {
    resumeMain();
    m_animation.pause();
    QMainWindow::mousePressEvent(event);
}

void TNVexa::mouseDoubleClickEvent(QMouseEvent* event) {
    // The free area is what the panels leave: the splash, or the window
    // itself without one.
    const QWidget* hit = childAt(event->position().toPoint());
    // Double clicks that a child widget leaves unhandled arrive here too, so the widget under the
    // pointer decides: those on the about panel or the calculator panel do not run m_doubleClick.
    if (m_doubleClick && (!hit || hit == centralWidget() || (m_splash && hit == m_splash))) {
        m_doubleClick();
        return;
    }
    QMainWindow::mouseDoubleClickEvent(event);
}

void TNVexa::setUnsavedWork(MainWork kind, UnsavedWork work) {
    m_unsavedWork[kind] = std::move(work);
}

// Collects the kinds with something pending, in the order given, so for both callers here the
// matrix is saved before the drive vector. Kinds without an entry count as having nothing to lose;
// if none is pending, no question is asked.
bool TNVexa::mayGiveUp(std::initializer_list<MainWork> kinds) {
    std::vector<const UnsavedWork*> unsaved;
    for (MainWork kind : kinds) {
        const auto it = m_unsavedWork.find(kind);
        if (it != m_unsavedWork.end() && it->second.pending && it->second.pending())
            unsaved.push_back(&it->second);
    }
    if (unsaved.empty()) return true;
    // The callback asks pending() again, so an entry settled in the meantime is not saved twice.
    // The first one that has no save function or fails to save ends it with false, and later
    // entries are not tried.
    return mayGiveUpUnsaved([&unsaved] {
        for (const UnsavedWork* work : unsaved)
            if (work->pending() && !(work->save && work->save())) return false;
        return true;
    });
}

void TNVexa::closeEvent(QCloseEvent* event) {
    // Every way of ending comes here ("Close", Esc, the window's close
    // button; the logout asks at its commit request). Unsaved work is asked
    // about first.
    if (m_started && !mayGiveUp({MainWork::Matrix, MainWork::DriveVector})) {
        event->ignore();
        return;
    }
    // Reached only once closing is certain; a refused close leaves the timer as it was.
    m_timer->stop();
    if (m_started)
        deleteIfExists(joinPath(m_config.progDir, QStringLiteral("Data/Compile/LastPathRegFce.txt")));
    event->accept();
}

void TNVexa::versionCheck() {
    const bool connection =
        m_options.connectionPossible ? m_options.connectionPossible() : networkConnectionPossible();
    if (!connection) {
        showMessage(QStringLiteral("Connection is not possible"), kCaption);
        resumeMain();
        return;
    }
    pauseMain();
    // Its destructor calls resumeMain() at each return below, so the error paths need no call of
    // their own.
    struct Resume {
        TNVexa* window;
        ~Resume() { window->resumeMain(); }
    } resume{this};

    const QString infoFile = joinPath(m_config.packageRoot, QStringLiteral("VexaInfo.txt"));
    // Removing the old copy first means the page read below can only come from this download.
    deleteIfExists(infoFile);
    const QString url = versionPageUrl();
    bool loaded = false;
    {
        BusyGuard busy;
        loaded = downloadInfoFile(url, infoFile);
    }
    if (!loaded) {
        showMessage(QStringLiteral("Error in loading of InfoFile"), kCaption);
        return;
    }
    const TextReadResult page = readTextLines(infoFile, qint64(16) << 20);
    const VersionPageResult version = page.ok ? parseVersionPage(page.lines) : VersionPageResult{};
    if (!version.ok) {
        showMessage(QStringLiteral("Error on Vexa page"), kCaption);
        return;
    }
    if (isLatestVersion(version.date)) {
        information(versionMessage(version.date));
        return;
    }
    if (ui().message(versionMessage(version.date), QStringLiteral("Information"), Yes | No,
                     MsgIcon::Information) == Yes) {
        // The page is opened before close(), which asks about unsaved work like any other ending;
        // a refusal there keeps the window open.
        ui().openUrl(url);
        close();
    }
}

} // namespace tabulo
