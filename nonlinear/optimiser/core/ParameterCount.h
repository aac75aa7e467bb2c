#pragma once
// The number of parameters of a model function, found in its source text
// ("RegFce.txt"): the largest index n of the references "P[n]" (any case).

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

enum class ParameterScan {
    // Comments ("{ }", "(* *)", "//") are skipped; a block comment lasts
    // across lines (factor modelling).
    CommentAware,
    // Every "P[" counts, comments included (non-linear mapping).
    EveryReference,
};

struct ParameterCount {
    int count = 0;         // the largest index (0 when none)
    bool badIndex = false; // an index that is not a whole number
};

// Indices above this are refused as bad: they could only come from a
// hand-edited source, and the arrays of a fit are sized by the count.
inline constexpr int kMaxParameterIndex = 100000;

// The first line is skipped. In each later line, "P[" starts an index: the
// characters up to the next "]" on the line, blanks dropped, must form a whole
// number; the scan goes on after that "]". Without a "]" on the line nothing
// is taken.
ParameterCount CountFunctionParameters(const QStringList& sourceLines, ParameterScan scan);

} // namespace tabulo::nonlinear
