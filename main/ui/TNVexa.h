#pragma once
// The main window of Tabulo: start-up from the settings and "StructLib.txt",
// the menu bar, the about panel, the splash animation, pause and resume
// around every menu action, the version check, Esc and the close.
//
// Later parts of the main program plug in through menus().setHandler(...)
// (items stay disabled until then), state() and config(), setTickHook(...),
// setCalculatorEntry(...) and setDoubleClickHandler(...).

#include "main/core/SplashAnimation.h"
#include "main/core/StructLib.h"
#include "main/ui/MainMenus.h"
#include "shared/core/TextTable.h"

#include <QMainWindow>
#include <QSize>
#include <functional>
#include <initializer_list>
#include <map>

class QLabel;
class QTimer;

namespace tabulo {

class AboutPanel;
class SplashView;

struct MainWindowOptions {
    QString programFolder;                    // where the program lies (first start)
    bool splash = true;                       // the OpenGL splash (off on platforms without OpenGL)
    std::function<double()> cpuMHz;           // default: estimateCpuMHz
    std::function<bool()> connectionPossible; // default: networkConnectionPossible
    QSize screenSize;                         // default: the primary screen
};

// The configuration read at start-up; fixed for the run.
struct MainConfig {
    QString packageRoot; // folders end with "/"
    QString progDir;
    QString helpFolder;
    QString helpFile;
    int helpKind = 0;
    QStringList folders; // FolderCount names from "StructLib.txt"
    bool configComplete = false;
    bool printingOn = true;
    bool printerAvailable = false;

    QString folder(FolderIndex index) const { return folders.value(index); }
    QString resultsDir() const { return folder(ResultsFolder); }
    QString presentDir() const { return folder(PresentationFolder); }
};

// What the main window keeps between menu actions.
struct MainState {
    TextTable matrix;      // the current data matrix
    TextTable driveVector; // the current drive vector
    QString dataFileName;
    QString driveVectorFileName;
    QString resultsFileName;
    int pointRow = 1;
    int pointCol = 1;
    bool driveVectorComplete = false;
    QString dialogFolder;
    QString dialogName;
    QString dialogExt;
    // The matrix holds changes that no file has: edited and not saved, or
    // handed back under a name that no file holds.
    bool matrixUnsaved = false;
};

// Work of the main program that a file may not hold yet: the matrix, the
// drive vector (also while it is being typed).
enum class MainWork { Matrix, DriveVector };

struct UnsavedWork {
    std::function<bool()> pending; // true while the work holds changes that no file has
    std::function<bool()> save;    // saves it through its usual dialog; false when nothing was saved
};

class TNVexa : public QMainWindow {
    Q_OBJECT
public:
    explicit TNVexa(MainWindowOptions options, QWidget* parent = nullptr);
    ~TNVexa() override;

    // The start sequence. False when the program must end; its message has
    // then been shown.
    bool start();
    bool started() const { return m_started; }

    const MainConfig& config() const { return m_config; }
    MainState& state() { return m_state; }
    MainMenus& menus() { return *m_menus; }

    // Stops the animation and restarts the about panel's tick count.
    void pauseMain();
    void resumeMain();
    bool paused() const { return m_paused; }
    // While another program edits the data: paused, menus disabled, the
    // notice shown at the window's foot, and neither a click nor an
    // activation resumes.
    void setHeld(bool held, const QString& notice = QString());
    bool held() const { return m_held; }
    // The notice shown while held ("" when none).
    QString heldNotice() const;
    bool timerActive() const;

    // One tick of the timer: the hook, then the animation.
    void timerTick();
    // Runs first at every tick (the deferred save after editing in Excel).
    void setTickHook(std::function<void()> hook) { m_tickHook = std::move(hook); }
    const SplashAnimation& animation() const { return m_animation; }
    double cpuMHz() const { return m_cpuMHz; }

    // The calculator panel (hidden at each activation) and its entry field,
    // which takes the focus on a key typed in the window.
    QWidget* calculatorPanel() const { return m_calculatorPanel; }
    void setCalculatorEntry(QWidget* entry) { m_calculatorEntry = entry; }
    // Runs on a double click on the window's free area (the splash).
    void setDoubleClickHandler(std::function<void()> handler) { m_doubleClick = std::move(handler); }
    AboutPanel* aboutPanel() const { return m_aboutPanel; }
    SplashView* splashView() const { return m_splash; }

    // Sets the caption (the data menus show the current file in it).
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Registers how `kind` of work tells that it is unsaved and saves it.
    void setUnsavedWork(MainWork kind, UnsavedWork work);
    // Before work is given up (the program ends, another matrix takes the
    // matrix's place): when some work of `kinds` is unsaved, asks "Save
    // data ?" (Yes / No / Cancel). True when it may go: nothing unsaved, No,
    // or Yes and every piece saved.
    bool mayGiveUp(std::initializer_list<MainWork> kinds);
    bool mayReplaceMatrix() { return mayGiveUp({MainWork::Matrix}); }

    // The "ActInfo" command.
    void versionCheck();
    // What activation does (also run by the WindowActivate event).
    void activate();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int screenHeight() const;
    void installOwnHandlers();
    void deleteIfExists(const QString& path) const;

    MainWindowOptions m_options;
    MainConfig m_config;
    MainState m_state;
    MainMenus* m_menus = nullptr;
    QWidget* m_calculatorPanel = nullptr;
    QWidget* m_calculatorEntry = nullptr;
    AboutPanel* m_aboutPanel = nullptr;
    SplashView* m_splash = nullptr;
    QTimer* m_timer = nullptr;
    QLabel* m_heldNotice = nullptr;
    SplashAnimation m_animation;
    double m_cpuMHz = 3000.0;
    std::function<void()> m_tickHook;
    std::function<void()> m_doubleClick;
    std::map<MainWork, UnsavedWork> m_unsavedWork;
    QString m_savedHelpFile;
    bool m_started = false;
    bool m_paused = false;
    bool m_held = false;
    bool m_shownOnce = false;
    std::int64_t m_lastFrame = 0;
};

} // namespace tabulo
