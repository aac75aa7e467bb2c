#pragma once
// The files that the result writers of a fit wrote into the results folder.
// The factor-modelling and non-linear-mapping windows offer a result file
// (List, the plot buttons) only when the last run wrote it, so a file left
// there by an earlier run, or by another module, is never shown as this
// run's.

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

struct WrittenResults {
    QStringList files; // names in the results folder, in the order written
    QString error;     // why a file could not be written ("" when all were)

    bool wrote(const QString& name) const { return files.contains(name); }
};

// Writes `lines` into folder + name (keeping the user's texts, see
// writeTextLinesKeepingText) and notes it, unless an earlier file of the
// same results failed (the later ones are then not written either).
void writeResultFile(const QString& folder, const QString& name, const QStringList& lines,
                     WrittenResults& out);

} // namespace tabulo::nonlinear
