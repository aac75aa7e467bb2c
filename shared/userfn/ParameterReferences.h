#pragma once
// The parameter references of a Pascal model text: every "P[" (any case, also
// at the end of a longer name such as "MAP[") with the text up to the next "]"
// on its line. A "P[" without a "]" on its line is no reference. Comments
// "{ }" and "(* *)" (both lasting across lines) and "//" (to the end of the
// line) can be skipped; a closing "}" or "*)" also ends a "//" comment.
//
// Callers read the index text by their own rule: the optimiser counts the
// largest index, the regression-function editor checks that 1..n are all
// used.

#include <QList>
#include <QString>
#include <QStringList>

namespace tabulo::userfn {

struct ParameterReference {
    qsizetype line = 0; // index into the scanned lines
    QString index;      // the text between "[" and "]", upper case
};

enum class CommentRule { Skip, Scan };

// The references of lines[firstLine..], in order.
QList<ParameterReference> parameterReferences(const QStringList& lines, qsizetype firstLine,
                                              CommentRule comments);

} // namespace tabulo::userfn
