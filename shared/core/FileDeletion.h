#pragma once
// Deleting a file the user chose, after asking.

#include <QString>

namespace tabulo {

// Asks "Delete <path>?" (Yes/No) and removes the file on Yes. Returns true
// when the file was removed; a failed removal shows an error.
bool confirmAndDeleteFile(const QString& path);

} // namespace tabulo
