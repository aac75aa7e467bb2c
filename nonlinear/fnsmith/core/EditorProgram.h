#pragma once
// The editor's own program "tabulo-fnsmith" in ExeS, beside the library. A
// caller without a QApplication gets the editor there rather than in its own
// process: Qt ends a process whose platform cannot start or whose display
// goes away, and no look at the window system beforehand can tell for sure
// what Qt will do. Whatever happens in the program, the caller learns it
// from the program's end and goes on.
//
//   tabulo-fnsmith HELPFILE PROGDIR
//
// The program's exit code is the entry's result (EditorExit).

#include <QByteArray>
#include <QString>

namespace tabulo::nonlinear {

inline const QString kEditorProgramName = QStringLiteral("tabulo-fnsmith");

// The editor program's exit codes. Qt itself ends a program with 1 when its
// display connection breaks, so neither result uses it.
enum EditorExit : int {
    kEditorCompiled = 0,        // the last compile built the library
    kEditorNotCompiled = 10,    // the editor closed without that
    kEditorNoWindowSystem = 11, // no window system that shows the editor to a person
    kEditorUsage = 12,          // not started with HELPFILE and PROGDIR
};

enum class EditorOutcome { Compiled, NotCompiled, Failed };

struct EditorRun {
    EditorOutcome outcome = EditorOutcome::Failed;
    // Why the program did not start ("" when it ran, whatever its end).
    QString startError;
};

// Runs `program` with `helpFile` and `progDir` as its two arguments (no shell
// sees them) and waits for its end: Compiled and NotCompiled from its own
// exit codes, Failed for any other end (Qt's abort, a lost display, no window
// system, a signal). The program gets the caller's environment, working
// folder and standard streams, and no other open descriptor of the caller.
EditorRun runEditorProgram(const QString& program, const QByteArray& helpFile, const QByteArray& progDir);

} // namespace tabulo::nonlinear
