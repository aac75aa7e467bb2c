#include "shared/core/FileEncodingChoice.h"

#include "shared/core/Cp1250Codec.h"

namespace tabulo {

void FileEncodingChoice::add(QAnyStringView text) {
    m_cp1250 = m_cp1250 && cp1250Carries(text);
}

void FileEncodingChoice::add(const QStringList& texts) {
    for (const QString& t : texts)
        add(t);
}

void FileEncodingChoice::addLines(const QStringList& lines) {
    for (const QString& line : lines) {
        bool exact = true;
        m_lines += encodeCp1250(line, &exact);
        m_lines += '\n';
        m_cp1250 = m_cp1250 && exact;
    }
}

FileEncoding FileEncodingChoice::encoding() const {
    return m_cp1250 && readsAsCp1250(m_lines) ? FileEncoding::Cp1250 : FileEncoding::Utf8;
}

void FileEncodingChoice::addCell(const TextTable& table, int col, int row) {
    if (!m_cp1250) return;
    // Nearly every cell is a number: its stored bytes are looked at only.
    if (const std::optional<std::string_view> bytes = table.cellLatin1(col, row)) {
        bool ascii = true;
        for (const char c : *bytes)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) return;
    }
    add(table.cellView(col, row));
}

void FileEncodingChoice::addNames(const TextTable& table) {
    for (int c = 1; c < table.colCount(); ++c)
        addCell(table, c, 0);
    for (int r = 1; r < table.rowCount(); ++r)
        addCell(table, 0, r);
}

void FileEncodingChoice::addCells(const TextTable& table, int col) {
    for (int r = 1; r < table.rowCount() && m_cp1250; ++r)
        addCell(table, col, r);
}

} // namespace tabulo
