#pragma once
// The check of a user's text before it is pasted into a generated library
// source (the function lines, the 3D formulas, the regression function): the
// source puts a fixed head before the text and a fixed trailer after it, so a
// text that ends the library itself would make the compiler ignore the
// trailer and take the text's own library main block, which runs as soon as
// the library is loaded.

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

} // namespace tabulo::userfn
