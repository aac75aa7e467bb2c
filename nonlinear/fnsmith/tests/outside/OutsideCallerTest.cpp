// ShowDialogFunc as the programs it serves call it: a process of its own that
// loads libFnsmith.so with dlopen, links nothing of the package and installs
// no UiServices. Two kinds of caller: a Qt program (it has its QApplication
// and gets the editor in its process) and a program without one (it gets the
// editor in the package's program tabulo-fnsmith). The real dialogs on the X
// server are answered as a user answers them: the name of a new function in
// "Vexa regression function Save as", the box of a missing compiler, the
// question before a file is replaced. Each test sets up and restores the
// settings it uses, so the tests pass in any order and in one process.

#include "shared/testing/ResettingXServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using ShowDialogFuncEntry = bool (*)(const char* helpFile, const char* progDir);

// What the user saw and did during one call.
struct Seen {
    QStringList saveDialogs; // titles
    QStringList messages;    // texts of the message boxes
    bool editorShown = false;
};

// Answers the modal windows of the call as they come up: types a blank into
// the editor and presses "Compile func" once, gives `functionPath` to every
// save dialog, answers every message box with Yes or OK; with
// `closeAfterMessage`, closes the editor when it is back after a message.
class UserAtTheScreen : public QObject {
public:
    UserAtTheScreen(Seen& seen, QString functionPath, bool closeAfterMessage = false)
        : m_seen(seen), m_functionPath(std::move(functionPath)), m_closeAfterMessage(closeAfterMessage) {
        m_clock.start();
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [this] { look(); });
        timer->start();
    }

private:
    void look() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_handled) return;
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            m_handled = w;
            m_seen.saveDialogs << files->windowTitle();
            files->selectFile(m_functionPath);
            // selectFile() leaves a name box that has the focus as it is; a
            // user types the name there.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(m_functionPath);
            // As the Save button does; later, since it may ask before replacing a file.
            QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            m_handled = w;
            m_seen.messages << box->text();
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().first())->click();
        } else if (w->objectName() != QLatin1String("Form1")) {
            return;
        } else if (m_seen.editorShown) {
            // A user who sees nothing happen gives up after a while.
            const bool givesUp = m_clock.elapsed() > 60000;
            if ((m_closeAfterMessage && !m_seen.messages.isEmpty()) || givesUp) {
                m_handled = w;
                QTimer::singleShot(0, w, &QWidget::close); // closing saves: a dialog again
            }
        } else {
            m_seen.editorShown = true;
            QWidget* editor = w->findChild<QWidget*>(QStringLiteral("mProgram"));
            ASSERT_NE(editor, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(editor, &press);
            QCoreApplication::sendEvent(editor, &release);
            // Later: the compile opens dialogs, which this look must not wait for.
            QTimer::singleShot(0, w->findChild<QPushButton*>(QStringLiteral("BitBtn4")), &QPushButton::click);
        }
    }

    Seen& m_seen;
    QString m_functionPath;
    bool m_closeAfterMessage;
    QPointer<QWidget> m_handled;
    QElapsedTimer m_clock;
};

const QString kCompilerPathKey = QStringLiteral("UserFunctions/CompilerPath");

class OutsideCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the default compiler and leaves the setting as it found it.
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        if (settings.contains(kCompilerPathKey)) savedCompilerPath = settings.value(kCompilerPathKey);
        settings.remove(kCompilerPathKey);
        ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "needs an X server (xvfb-run)";
        library = ::dlopen(FNSMITH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        entry = reinterpret_cast<ShowDialogFuncEntry>(::dlsym(library, "ShowDialogFunc"));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(root.isValid());
        progDir = root.path() + QLatin1Char('/');
        QDir().mkpath(progDir + QStringLiteral("Data/Compile"));
        QDir().mkpath(progDir + QStringLiteral("Data/RegFce"));
        functionPath = progDir + QStringLiteral("Data/RegFce/Exponential.fun");
    }
    void TearDown() override {
        if (library) ::dlclose(library);
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        if (savedCompilerPath)
            settings.setValue(kCompilerPathKey, *savedCompilerPath);
        else
            settings.remove(kCompilerPathKey);
    }

    std::optional<QVariant> savedCompilerPath;
    void* library = nullptr;
    ShowDialogFuncEntry entry = nullptr;
    QTemporaryDir root;
    QString progDir;
    QString functionPath;
};

TEST_F(OutsideCallerTest, QtProgramSeesTheSaveDialogAndTheMissingCompilerBox) {
    int argc = 1;
    char name[] = "outside-qt-program";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QSettings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"))
        .setValue(kCompilerPathKey, progDir + QStringLiteral("no-compiler"));
    Seen seen;
    // The compile stops at the missing compiler and the editor stays open
    // until the user closes it (saving the function again).
    UserAtTheScreen user(seen, functionPath, true);
    const bool compiled = entry("", progDir.toUtf8().constData());
    EXPECT_FALSE(compiled);
    EXPECT_TRUE(seen.editorShown);
    ASSERT_FALSE(seen.saveDialogs.isEmpty());
    EXPECT_EQ(seen.saveDialogs.first(), QStringLiteral("Vexa regression function Save as"));
    EXPECT_TRUE(seen.messages.contains(QStringLiteral("Missing DCC32.Exe")))
        << seen.messages.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(functionPath));
    EXPECT_FALSE(QFile::exists(progDir + QStringLiteral("Data/Compile/Funkce.so")));
}

#ifdef FNSMITH_C_HOST
// Callers without Qt: a plain C program and a Python script (ctypes), each
// a process of its own that calls the entry twice in a row, under every
// platform setting and display state in the table. The caller lives every
// time; where the X server serves the display, the editor works end to end
// with the real compiler, driven by a user at that X server; elsewhere the
// caller is told "ShowDialogFunc needs the window system." and gets false.

// A Wayland socket that takes every connection and drops it at once: live
// for a look at it, useless to a client.
class LiveWaylandSocket {
public:
    explicit LiveWaylandSocket(const QString& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_fd, 16) != 0)
            return;
        m_listening = true;
        m_acceptor = std::thread([fd = m_fd] {
            for (int client; (client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                ::close(client);
        });
    }
    ~LiveWaylandSocket() {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_acceptor.joinable()) m_acceptor.join();
        ::close(m_fd);
    }
    LiveWaylandSocket(const LiveWaylandSocket&) = delete;
    LiveWaylandSocket& operator=(const LiveWaylandSocket&) = delete;

    bool listening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
    std::thread m_acceptor;
};

QProcessEnvironment xClientEnvironment(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("XAUTHORITY")); // the test run's server's, not this one's
    return env;
}

// xdotool on the display: a client that connects for one command and leaves
// (the server resets after it when nobody else is there). False when the
// command failed, as it does while the server resets.
bool xdotool(const QString& display, const QStringList& arguments, QStringList* lines = nullptr) {
    QProcess tool;
    tool.setProcessEnvironment(xClientEnvironment(display));
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    if (lines)
        *lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The visible windows whose name matches `pattern` (ids, or names with `names`).
QStringList visibleWindows(const QString& display, const QString& pattern, bool names = false) {
    QStringList found;
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), pattern};
    if (names) arguments << QStringLiteral("getwindowname") << QStringLiteral("%@");
    xdotool(display, arguments, &found);
    return found;
}

// Asks the window to close, as its close box does (WM_DELETE_WINDOW), from a
// client that connects for this and leaves.
bool askToClose(const QString& display, const QString& window) {
    bool isNumber = false;
    const xcb_window_t id = window.toUInt(&isNumber);
    xcb_connection_t* x = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool sent = false;
    if (isNumber && xcb_connection_has_error(x) == 0) {
        const auto atom = [x](const char* name) {
            xcb_intern_atom_reply_t* reply =
                xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
            const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return a;
        };
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // A round trip: the message is there before the client leaves.
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
        sent = xcb_connection_has_error(x) == 0;
    }
    xcb_disconnect(x);
    return sent;
}

const QString kEditorWindow = QStringLiteral("^Vexa regression function(, File package: .*)?$");
const QString kSaveDialog = QStringLiteral("^Vexa regression function Save as$");

// The user at the X server during a host's two calls. First call: a blank
// typed into the text, F9 (the compile saves, builds the library and the
// editor closes, saving once more). Second call: a fault typed into the
// text, F9 (the compiler's messages stand under the line), then the editor's
// close box (saving once more). Every save dialog gets the next of `names`.
// What came too early (before the editor was ready, while the wait window
// held it) is done again.
class UserAtTheXServer {
public:
    UserAtTheXServer(QString display, QStringList names)
        : m_display(std::move(display)), m_names(std::move(names)) {}

    // One look at the screen, and what the user does about it; `callsEnded`:
    // how many calls the host has said the results of.
    void look(int callsEnded) {
        const QStringList dialogs = visibleWindows(m_display, kSaveDialog);
        for (const QString& dialog : dialogs) {
            // A window's id may come again in the next call, after the server's reset.
            const QString key = QString::number(callsEnded) + QLatin1Char(':') + dialog;
            if (m_answered.contains(key) || m_nextName >= m_names.size()) continue;
            if (xdotool(m_display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog,
                                    QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                                    QStringLiteral("--args"), QStringLiteral("1"), m_names[m_nextName],
                                    QStringLiteral("key"), QStringLiteral("Return")})) {
                m_answered.insert(key);
                ++m_nextName;
            }
            return;
        }
        if (!dialogs.isEmpty()) return;
        const QStringList editors = visibleWindows(m_display, kEditorWindow);
        if (editors.size() != 1) return;
        m_editor = editors.first();
        if (callsEnded + 1 != m_call) {
            m_call = callsEnded + 1;
            m_stage = Stage::Compile;
            m_acted = false;
        }
        switch (m_stage) {
        case Stage::Compile:
            if (m_acted && m_nextName > m_namesAtAct) {
                m_stage = m_call == 1 ? Stage::Done : Stage::Close;
                m_acted = false;
                look(callsEnded);
                return;
            }
            againWhenNothingCame([&] {
                return xdotool(m_display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_editor,
                                           QStringLiteral("key"),
                                           m_call == 1 ? QStringLiteral("space") : QStringLiteral("x"),
                                           QStringLiteral("key"), QStringLiteral("F9")});
            });
            break;
        case Stage::Close:
            if (m_acted && m_nextName > m_namesAtAct) {
                m_stage = Stage::Done;
                return;
            }
            againWhenNothingCame([&] { return askToClose(m_display, m_editor); });
            break;
        case Stage::Done:
            break;
        }
    }

    int namesGiven() const { return m_nextName; }

private:
    enum class Stage { Compile, Close, Done };

    void againWhenNothingCame(const std::function<bool()>& act) {
        if (m_acted && m_sinceAct.elapsed() < 3000) return;
        if (!act()) return;
        m_acted = true;
        m_namesAtAct = m_nextName;
        m_sinceAct.start();
    }

    QString m_display;
    QStringList m_names;
    qsizetype m_nextName = 0;
    QSet<QString> m_answered;
    QString m_editor;
    int m_call = 0;
    Stage m_stage = Stage::Done;
    bool m_acted = false;
    qsizetype m_namesAtAct = 0;
    QElapsedTimer m_sinceAct;
};

struct HostEnd {
    bool finished = false; // else killed after the time allowed
    bool exitedNormally = false;
    int exitCode = -1;
    QStringList out;
    QString err;
    QString screen; // the windows on the screen when it was killed
};

// Runs a host in a process group of its own (the editor's program included),
// calling `look` with what it has said so far while it runs; the group is
// killed when it overstays.
HostEnd runHost(const QStringList& command, const QProcessEnvironment& env, int seconds,
                const std::function<void(const QStringList&)>& look, const std::function<QString()>& screen) {
    QProcess host;
    host.setProcessEnvironment(env);
    host.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    host.start(command.first(), command.mid(1));
    HostEnd end;
    if (!host.waitForStarted(10000)) return end;
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    const auto lines = [&] {
        said += host.readAllStandardOutput();
        return QString::fromUtf8(said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    while (!(end.finished = host.waitForFinished(300))) {
        if (clock.elapsed() > seconds * 1000) {
            end.screen = screen();
            ::kill(-static_cast<pid_t>(host.processId()), SIGKILL);
            host.waitForFinished();
            break;
        }
        look(lines());
    }
    end.exitedNormally = host.exitStatus() == QProcess::NormalExit;
    end.exitCode = host.exitCode();
    end.out = lines();
    end.err = QString::fromUtf8(host.readAllStandardError());
    return end;
}

enum class XDisplay { Served, Unserved, Garbage };

struct HostCase {
    const char* name;
    XDisplay display;
    const char* platform; // QT_QPA_PLATFORM; "%1" stands for a folder of the case
    bool liveWaylandSocket;
};

const HostCase kHostCases[] = {
    {"X served, resetting when its last client leaves", XDisplay::Served, nullptr, false},
    {"X that nobody serves", XDisplay::Unserved, nullptr, false},
    {"a DISPLAY that names no display", XDisplay::Garbage, nullptr, false},
    {"Wayland without its socket", XDisplay::Served, "wayland", false},
    {"Wayland's socket live, no Wayland plugin of Qt", XDisplay::Served, "wayland", true},
    {"offscreen", XDisplay::Served, "offscreen", false},
    {"minimal", XDisplay::Served, "minimal", false},
    {"a misspelt platform", XDisplay::Served, "xbc", false},
    {"eglfs", XDisplay::Served, "eglfs", false},
    {"linuxfb on a framebuffer that is not there", XDisplay::Served, "linuxfb:fb=%1/fb0", false},
};

// Every case of the table from one host (its command line before the
// entry's library, help file, data root and number of calls).
void runTheTable(const QStringList& hostCommand) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    int argc = 1;
    char name[] = "outside-host-driver";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const tabulo::testing::ResettingXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const QString library = QStringLiteral(FNSMITH_LIBRARY);
    const QString message = QStringLiteral("ShowDialogFunc needs the window system.");

    for (const HostCase& c : kHostCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, runtime;
        ASSERT_TRUE(root.isValid() && runtime.isValid());
        const QString progDir = root.path() + QLatin1Char('/');
        const QString folder = progDir + QStringLiteral("Data/RegFce/");
        QDir().mkpath(progDir + QStringLiteral("Data/Compile"));
        QDir().mkpath(folder);

        QProcessEnvironment env = xClientEnvironment(
            c.display == XDisplay::Served     ? server.display()
            : c.display == XDisplay::Unserved ? QString::fromLatin1(tabulo::testing::unservedXDisplay())
                                              : QStringLiteral("garbage:x"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        for (const char* unset :
             {"WAYLAND_SOCKET", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(unset));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QString::fromLatin1(c.platform).arg(runtime.path()));
        std::optional<LiveWaylandSocket> wayland;
        if (c.liveWaylandSocket) {
            wayland.emplace(runtime.path() + QStringLiteral("/wayland-0"));
            ASSERT_TRUE(wayland->listening());
        }

        const bool served = c.display == XDisplay::Served && !c.platform;
        const QStringList names = {folder + QStringLiteral("Kappa.fun"),
                                   folder + QStringLiteral("Lambda.fun"), folder + QStringLiteral("Mu.fun"),
                                   folder + QStringLiteral("Nu.fun")};
        UserAtTheXServer user(server.display(), names);
        const HostEnd end = runHost(
            hostCommand + QStringList{library, QString(), progDir, QStringLiteral("2")}, env,
            served ? 240 : 60,
            [&](const QStringList& said) {
                if (served) user.look(int(said.filter(QStringLiteral("ShowDialogFunc")).size()));
            },
            [&] {
                return visibleWindows(server.display(), QStringLiteral("."), true).join(QLatin1Char('|'));
            });
        ASSERT_TRUE(end.finished) << "the host did not end; on the screen: " << end.screen.toStdString();
        // The caller lives, and goes on after each call.
        EXPECT_TRUE(end.exitedNormally && end.exitCode == 0) << end.err.toStdString();
        const QStringList results =
            served ? QStringList{QStringLiteral("ShowDialogFunc 1: 1"), QStringLiteral("ShowDialogFunc 2: 0"),
                                 QStringLiteral("host goes on")}
                   : QStringList{QStringLiteral("ShowDialogFunc 1: 0"), QStringLiteral("ShowDialogFunc 2: 0"),
                                 QStringLiteral("host goes on")};
        EXPECT_EQ(end.out, results) << end.err.toStdString();
        EXPECT_EQ(end.err.count(message), served ? 0 : 2) << end.err.toStdString();
        if (!served) {
            EXPECT_TRUE(QDir(folder).isEmpty());
            continue;
        }
        // What the editor wrote: each function the user named, the last of
        // them for the next call, the second call's failed compile.
        EXPECT_EQ(user.namesGiven(), names.size());
        for (const QString& function : names)
            EXPECT_TRUE(QFile::exists(function)) << function.toStdString();
        QFile last(progDir + QStringLiteral("Data/Compile/LastPathRegFce.txt"));
        ASSERT_TRUE(last.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(last.readLine()).trimmed(), names.last());
        QFile errors(progDir + QStringLiteral("Data/Compile/Error.txt"));
        ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
        EXPECT_TRUE(errors.readAll().contains("Error:"));
        EXPECT_FALSE(QFile::exists(progDir + QStringLiteral("Data/Compile/Funkce.so")));
    }
}

TEST_F(OutsideCallerTest, CHostLivesThroughEveryPlatformAndDisplay) {
    runTheTable({QStringLiteral(FNSMITH_C_HOST)});
}

TEST_F(OutsideCallerTest, PythonHostLivesThroughEveryPlatformAndDisplay) {
    const QString python = QStringLiteral(TABULO_PYTHON3);
    ASSERT_FALSE(python.endsWith(QLatin1String("NOTFOUND"))) << "python3 is missing: run scripts/setup.sh";
    runTheTable({python, QStringLiteral(FNSMITH_PYTHON_HOST)});
}
#endif
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The settings of this process only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return RUN_ALL_TESTS();
}
