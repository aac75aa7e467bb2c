#pragma once
// The encoding of a file written as it is made (a large report, plot or
// result file, never held whole), chosen before its first line from the
// texts beyond ASCII that it will carry: the user's names, cells, paths and
// typed texts (numbers and the package's own texts are ASCII). Windows-1250
// when it carries every one of them, byte for byte what the package has
// always written; otherwise UTF-8 after a byte-order mark (fileStart in
// TextFile.h), which every reader of the package takes, so that nothing
// typed turns into "?". A file held whole before it is written takes
// fileBytesKeepingText instead.

#include "shared/core/TextFile.h"
#include "shared/core/TextTable.h"

#include <QAnyStringView>
#include <QStringList>

namespace tabulo {

class FileEncodingChoice {
public:
    void add(QAnyStringView text);
    void add(const QStringList& texts);
    // Lines of the file as they will be written: the texts they carry, and
    // evidence for the reading rule, which decides from a file's lines with
    // bytes beyond ASCII whether Windows-1250 bytes read back as written
    // (readsAsCp1250). Given every such line of the file, the choice is
    // UTF-8 also where the rule would take the Windows-1250 bytes for UTF-8.
    void addLines(const QStringList& lines);
    // The names of the table: row 0 and column 0.
    void addNames(const TextTable& table);
    // The cells of rows 1 and on of column `col`.
    void addCells(const TextTable& table, int col);

    FileEncoding encoding() const;

private:
    void addCell(const TextTable& table, int col, int row);

    bool m_cp1250 = true;
    QByteArray m_lines; // the Windows-1250 bytes of the lines added
};

} // namespace tabulo
