/*
 * Runs the editor as a child process and turns its end into an EditorOutcome. runEditorProgram
 * prepares the descriptors through SpawnActions, spawns, waits, and lets outcomeOfEnd read the
 * exit status; the outcome stays Failed unless the child ends with one of the two result codes.
 */
#include "nonlinear/fnsmith/core/EditorProgram.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// Declared outside the namespace, where it names the C library's variable and not a new one.
extern char** environ;

namespace tabulo::nonlinear {

namespace {

// Frees the spawn's file actions on every path.
class SpawnActions {
public:
    SpawnActions() { m_ok = ::posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions() {
        if (m_ok) ::posix_spawn_file_actions_destroy(&m_actions);
    }
    // A copy would destroy the same file actions twice.
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // Every descriptor but the standard streams closed in the program.
    int closeAllButStandardStreams() {
        return m_ok ? ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) : ENOMEM;
    }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

EditorOutcome outcomeOfEnd(int status) {
    if (!WIFEXITED(status)) return EditorOutcome::Failed;
    switch (WEXITSTATUS(status)) {
    case kEditorCompiled:
        return EditorOutcome::Compiled;
    case kEditorNotCompiled:
        return EditorOutcome::NotCompiled;
    default:
        return EditorOutcome::Failed;
    }
}

} // namespace

EditorRun runEditorProgram(const QString& program, const QByteArray& helpFile, const QByteArray& progDir) {
    EditorRun run;
    QByteArray path = QFile::encodeName(program);
    QByteArray help = helpFile;
    QByteArray dir = progDir;
    // The argument array takes pointers to non-const char, hence the local copies, which must live
    // until the spawn.
    char* argv[] = {path.data(), help.data(), dir.data(), nullptr};

    SpawnActions actions;
    pid_t pid = -1;
    int error = actions.closeAllButStandardStreams();
    // posix_spawn returns its error number, so errno is not consulted; the path is used as given,
    // without a PATH search.
    if (error == 0) error = ::posix_spawn(&pid, path.constData(), actions.get(), nullptr, argv, environ);
    if (error != 0) {
        run.startError = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        return run;
    }
    int status = 0;
    pid_t ended = -1;
    // A signal handler in the caller can interrupt the wait, which is then taken up again.
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    // A caller that reaps its children itself (SIGCHLD ignored) leaves no end to read.
    if (ended == pid) run.outcome = outcomeOfEnd(status);
    return run;
}

} // namespace tabulo::nonlinear
