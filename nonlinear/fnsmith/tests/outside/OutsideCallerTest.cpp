// ShowDialogFunc as the programs it serves call it: a process of its own that
// loads libFnsmith.so with dlopen, links nothing of the package and installs
// no UiServices. Two kinds of caller: a Qt program (it has its QApplication)
// and a program without one (the entry makes one for the call). The real
// dialogs on the X server are answered as a user answers them: the name of a
// new function in "Vexa regression function Save as", the box of a missing
// compiler, the question before a file is replaced. A program without Qt
// whose DISPLAY names an X server that is not there (as a stale ssh session
// leaves it) is told that the editor needs the window system and goes on.
// Each test sets up and restores the settings it uses, so the tests pass in
// any order and in one process.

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
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>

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

// The user at the screen of a call from a program without a QApplication:
// started by the application that the entry makes. Qt keeps a start-up
// routine for every application made later in the process: it does
// something only while a test has set it up.
Seen* g_seen = nullptr;
QString g_functionPath;

void userComesToTheScreen() {
    if (!g_seen) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [seen = g_seen, path = g_functionPath] { new UserAtTheScreen(*seen, path); }, Qt::QueuedConnection);
}

// Sets up the user of the next application the entry makes, until the scope ends.
class UserOfTheCall {
public:
    UserOfTheCall(Seen& seen, const QString& functionPath) {
        static const bool added = [] {
            qAddPreRoutine(userComesToTheScreen);
            return true;
        }();
        Q_UNUSED(added);
        g_seen = &seen;
        g_functionPath = functionPath;
    }
    ~UserOfTheCall() { g_seen = nullptr; }
    UserOfTheCall(const UserOfTheCall&) = delete;
    UserOfTheCall& operator=(const UserOfTheCall&) = delete;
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

TEST_F(OutsideCallerTest, ProgramWithoutQtCompilesTheFunctionThroughTheRealDialogs) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Seen seen;
    UserOfTheCall user(seen, functionPath);
    const bool compiled = entry("", progDir.toUtf8().constData());
    // The application of the call is gone again.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(seen.editorShown);
    ASSERT_FALSE(seen.saveDialogs.isEmpty());
    EXPECT_EQ(seen.saveDialogs.first(), QStringLiteral("Vexa regression function Save as"));
    EXPECT_TRUE(compiled) << seen.messages.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(progDir + QStringLiteral("Data/Compile/Funkce.so")));
    EXPECT_TRUE(QFile::exists(functionPath));
}

// An X display that nobody serves: no socket and no lock of a server.
QByteArray unservedDisplay() {
    for (int n = 4000;; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QByteArrayLiteral(":") + QByteArray::number(n);
}

void setOrUnset(const char* name, const char* value) {
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

// In the process of one case: the editor, where it can be shown, is closed
// as soon as it is up.
bool g_editorShown = false;

void closeTheEditorWhenShown() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* timer = new QTimer(QCoreApplication::instance());
            QObject::connect(timer, &QTimer::timeout, [] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w || w->objectName() != QLatin1String("Form1")) return;
                g_editorShown = true;
                w->close();
            });
            timer->start(20);
        },
        Qt::QueuedConnection);
}

TEST_F(OutsideCallerTest, DisplayNobodyServesGetsTheMessageAndTheCallerGoesOn) {
    // Qt ends the whole process when its platform cannot start: each case
    // runs in a process of its own, which ends with 0 when the call returned
    // as expected.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray display = unservedDisplay();
    const struct {
        const char* name;
        const char* platform; // QT_QPA_PLATFORM
        const char* session;  // XDG_SESSION_TYPE
        bool editorShown;
    } cases[] = {
        {"X, the default platform", nullptr, nullptr, false},
        {"X named", "xcb", nullptr, false},
        {"a Wayland session without its compositor", nullptr, "wayland", false},
        {"Wayland named, without its compositor", "wayland", nullptr, false},
        // Platforms that need no display server start as before.
        {"offscreen", "offscreen", nullptr, true},
        {"X first, then offscreen", "xcb;offscreen", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                QTemporaryDir runtime; // holds no Wayland socket
                qputenv("DISPLAY", display);
                qputenv("WAYLAND_DISPLAY", "wayland-0");
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
                qunsetenv("WAYLAND_SOCKET");
                qunsetenv("XDG_CURRENT_DESKTOP");
                qunsetenv("XDG_SESSION_DESKTOP");
                setOrUnset("QT_QPA_PLATFORM", c.platform);
                setOrUnset("XDG_SESSION_TYPE", c.session);
                qAddPreRoutine(closeTheEditorWhenShown);
                const bool compiled = entry("", progDir.toUtf8().constData());
                const bool expected =
                    !compiled && !QCoreApplication::instance() && g_editorShown == c.editorShown;
                std::exit(expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.editorShown ? "" : "ShowDialogFunc needs the window system");
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The settings of this process only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return RUN_ALL_TESTS();
}
