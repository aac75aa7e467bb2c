// ShowDialogFunc as the programs it serves call it: a process of its own that
// loads libFnsmith.so with dlopen, links nothing of the package and installs
// no UiServices. Two kinds of caller: a Qt program (it has its QApplication)
// and a program without one (the entry makes one for the call). The real
// dialogs on the X server are answered as a user answers them: the name of a
// new function in "Vexa regression function Save as", the box of a missing
// compiler, the question before a file is replaced.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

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

class OutsideCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    }

    void* library = nullptr;
    ShowDialogFuncEntry entry = nullptr;
    QTemporaryDir root;
    QString progDir;
    QString functionPath;
};

// The user at the screen of a call from a program without a QApplication:
// started by the application that the entry makes.
Seen* g_seen = nullptr;
QString g_functionPath;

void userComesToTheScreen() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { new UserAtTheScreen(*g_seen, g_functionPath); },
        Qt::QueuedConnection);
}

TEST_F(OutsideCallerTest, QtProgramSeesTheSaveDialogAndTheMissingCompilerBox) {
    int argc = 1;
    char name[] = "outside-qt-program";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    {
        QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
        settings.setValue(QStringLiteral("UserFunctions/CompilerPath"),
                          progDir + QStringLiteral("no-compiler"));
    }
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
    g_seen = &seen;
    g_functionPath = functionPath;
    qAddPreRoutine(userComesToTheScreen);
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

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The settings of this process only (the first test changes the compiler).
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return RUN_ALL_TESTS();
}
