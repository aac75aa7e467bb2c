#pragma once
// The matrices read from files that some table of the program still holds,
// by the identity of the file they were read from. A second read of a file
// that has not changed since (the main program's matrix opened again by a
// module) gives a table that shares the first read's cells instead of a
// second copy of them. Only reads that found no problem, no LINE section and
// no settings trailer are remembered: their result is the table, the title
// and the axis fields alone; and only files that had settled when they were
// read (`settledFileIdentity`), whose identity tells every later change.

#include "shared/core/FileIdentity.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <optional>

namespace tabulo {

struct RememberedMatrix {
    TextTable table;
    QString title;
    QString axisFields;
};

// The matrix read from the file in this state, while a table still holds it.
std::optional<RememberedMatrix> rememberedRead(const FileIdentity& file);
// Remembers `table` (its cells frozen) as what the file in this state holds.
void rememberRead(const FileIdentity& file, TextTable& table, const QString& title,
                  const QString& axisFields);

} // namespace tabulo
