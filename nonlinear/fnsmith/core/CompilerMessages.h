#pragma once
// The compiler's messages as the editor shows them. "Error.txt" holds them one
// a line in the form "Funkce.dpr(L) Error: text" (also "Warning:" and
// "Hint:"), L a line of the generated source; the editor places each message
// directly under the user's line it concerns.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tabulo::nonlinear {

// At most this many messages are read from one compile.
inline constexpr int kMaxCompilerMessages = 100;

// The lines of "Error.txt" from the output of Free Pascal: each message as
// "<file>(L) <kind>: text" ("Fatal" read as "Error", "Note" as "Hint"), a
// message without a place as "<kind>: text"; the banner, progress and summary
// lines are left out.
QStringList errorFileLines(const QString& compilerOutput);

struct EditorMessage {
    QString text; // " Error: ..." after a source place, else the whole line
    // The user's code line (source line - 12); none when the message names no
    // line of "Funkce.dpr" (a linker message, a message about another unit).
    std::optional<int> codeLine;
};

// The messages of "Error.txt": one per line that holds "Error:", "Warning:"
// or "Hint:" (the first of them in the line is the message's kind), at most
// kMaxCompilerMessages.
QList<EditorMessage> readCompilerMessages(const QStringList& errorLines);

struct MessagePlacement {
    QStringList lines;             // the user's lines with the messages under them
    QList<qsizetype> messageLines; // which of `lines` are messages
    bool placed = false;           // some message stands under a code line
    QStringList pane;              // the summary line, then the other messages
};

// Each message under its code line (code lines are the lines that hold a
// non-blank character); messages about the 12 header lines are not shown;
// those beyond the last code line, and those without a line, are listed in the
// pane after ", other errors:".
MessagePlacement placeMessages(const QStringList& functionLines, const QList<EditorMessage>& messages,
                               bool compileFailed);

} // namespace tabulo::nonlinear
