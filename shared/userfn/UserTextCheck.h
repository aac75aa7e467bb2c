#pragma once
// The check of a user's text before it is pasted into a generated library
// source (the function lines, the 3D formulas, the regression function): the
// source puts a fixed head before the text and a fixed trailer after it, so a
// text that ends the library itself would make the compiler ignore the
// trailer and take the text's own library main block, which runs as soon as
// the library is loaded. Compiler directives that define macros or bring in
// other files could end the library out of sight of this check (a macro
// that stands for "end."), or put any file's text into the library; a plain
// formula never needs them.

#include <QString>
#include <QStringList>

namespace tabulo::userfn {

inline const QString kEndsLibraryText = QStringLiteral("The function text must not end the library");

// True when the text, read as Pascal (Delphi mode), holds the end of a
// library: the word `end` followed by "." (blanks, line ends and comments
// between them count as nothing), or the word `exports`. Comments ({ }, (* *),
// //), strings ('...') and escaped identifiers (&end) are skipped, so "end;"
// of a block, "exportsX", or the words in a comment or a string pass.
bool endsLibraryEarly(const QStringList& lines);

// The first compiler directive ({$...} or (*$...*), any case) that defines
// macros ($MACRO, $DEFINE, $DEFINEC, $SETC), brings in other files ($I and
// $INCLUDE but the switches $I+ and $I-, $L and $LINK but $L+ and $L-, $R and
// $RESOURCE but $R+ and $R-, $LINKLIB, $LINKFRAMEWORK and the search paths),
// or changes how the text is read ($MODE, $MODESWITCH), by its name in upper
// case ("DEFINE"); "" when there is none. The other directives ($IFDEF,
// $R+, $MESSAGE, ...) pass. A switch may have blanks between its letter and
// its sign ("{$I -}", "{$R +}") but nothing after the sign.
QString refusedDirective(const QStringList& lines);

// "" when the text may go into a library source, else the message that says
// why not.
QString userTextProblem(const QStringList& lines);

// The same for a whole library text that the user may edit (the model of the
// factor-modelling and mapping windows): it ends the library by right, so
// only its directives are checked.
QString libraryTextProblem(const QStringList& lines);

// The text as the compiler must read it: Free Pascal takes "{$I -}" for the
// file "-" to bring in and "{$R +}" for the resource "+.res", so the blanks
// between a switch's letter and its sign move behind the sign ("{$I- }").
// Every line keeps its length, so the compiler's columns stay those of the
// text as typed.
QStringList withSwitchSignsClosedUp(const QStringList& lines);

} // namespace tabulo::userfn
