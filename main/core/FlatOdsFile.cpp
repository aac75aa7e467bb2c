/*
 * Turns a text grid into a one-file XML spreadsheet and reads such a file back into rows of
 * strings. For writing, writeFods walks the grid and passes tags and cell texts through an XmlOut
 * buffer to a save file. For reading, one scanner is handed down from read to readRow, readCell
 * and readParagraph, and on success each leaves it behind the end tag of its own element, which
 * the caller's loop relies on. Rows go straight into the caller's sheet. Running totals of cells
 * and text are checked before repeats are expanded, and a refusal empties the sheet.
 */
#include "main/core/FlatOdsFile.h"

#include "shared/core/FileSizeLimit.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/RegularFile.h"
#include "shared/core/TextHelpers.h"

#include "main/core/XmlPullScanner.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <charconv>

namespace tabulo {

namespace {

// Both sides use this text: writeFods stores it and read() compares with it, so a changed value
// would make read() refuse files written before.
const char* const kSpreadsheetMime = "application/vnd.oasis.opendocument.spreadsheet";

// The XML goes out in pieces of about this size.
constexpr qsizetype kFlushBytes = 1 << 20;

// UTF-8 XML text written straight into a save file: a million cells would
// take seconds through a general XML writer.
class XmlOut {
public:
    // The buffer is flushed after an append has reached the limit, so it can overshoot; the extra
    // room takes small overshoots without a new allocation.
    explicit XmlOut(QSaveFile& file) : m_file(file) { m_buffer.reserve(kFlushBytes + 4096); }

    // Takes finished markup or digits only, since nothing is escaped here. A failed flush is
    // remembered, not reported; the caller learns of it from its own last flush().
    void raw(std::string_view s) {
        m_buffer.append(s.data(), qsizetype(s.size()));
        if (m_buffer.size() >= kFlushBytes) flush();
    }
    // Text or an attribute value; characters XML 1.0 cannot hold become "?".
    void escaped(QStringView text, bool attribute) {
        // Going byte by byte is enough: in UTF-8 every byte of a character beyond ASCII is 0x80 or
        // more and cannot be mistaken for markup.
        const QByteArray utf8 = text.toUtf8();
        for (const char c : utf8) {
            switch (c) {
            case '&':
                m_buffer.append("&amp;");
                break;
            case '<':
                m_buffer.append("&lt;");
                break;
            case '>':
                m_buffer.append("&gt;");
                break;
            case '"':
                m_buffer.append(attribute ? "&quot;" : "\"");
                break;
            case '\t':
                // An XML parser turns a literal tab or line end in an attribute value into a
                // blank; a character reference survives.
                m_buffer.append(attribute ? "&#9;" : "\t");
                break;
            case '\n':
                m_buffer.append(attribute ? "&#10;" : "\n");
                break;
            default:
                // The cast matters where char is signed: without it the bytes of "é" would count
                // as below 0x20 and become "?". A carriage return also ends here as "?", so
                // writeStringCell replaces it beforehand.
                m_buffer.append(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
            }
        }
        if (m_buffer.size() >= kFlushBytes) flush();
    }
    // A long long needs at most 20 characters with its sign, so the conversion cannot run out of
    // room.
    void number(long long n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        raw(std::string_view(digits, size_t(end - digits)));
    }
    // The shortest text that reads back as exactly `x`.
    void number(double x) {
        // The shortest form of a double takes at most 24 characters, and std::to_chars writes a
        // point whatever the locale.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, x).ptr;
        raw(std::string_view(digits, size_t(end - digits)));
    }
    // A failure sticks: later pieces are dropped, yet the buffer is still emptied, so it does not
    // grow on a full disk. Must be called once more at the end, or the last piece is lost.
    bool flush() {
        if (!m_failed && m_file.write(m_buffer) != m_buffer.size()) m_failed = true;
        m_buffer.resize(0); // keeps the capacity
        return !m_failed;
    }

private:
    QSaveFile& m_file;
    QByteArray m_buffer;
    bool m_failed = false;
};

// One paragraph as an ODF reader rebuilds it: blanks that XML white-space
// handling would fold (at the start, after another blank) go as text:s,
// tabs as text:tab.
void writeParagraph(XmlOut& out, QStringView text) {
    out.raw("<text:p>");
    // Start of the text not yet written. Ordinary characters only move i; they go out in one piece
    // when blanks or a tab interrupt them, or at the end.
    qsizetype literalStart = 0;
    bool afterCharacter = false;
    qsizetype i = 0;
    auto flushLiteral = [&](qsizetype upTo) {
        if (upTo > literalStart) out.escaped(text.mid(literalStart, upTo - literalStart), false);
    };
    while (i < text.size()) {
        const QChar c = text[i];
        // For "a  b" the run spans 1 to 3 and first is 2: "a " goes out as text, the second blank
        // as one text:s. For "  b" at the start first is 0, so both blanks go into a text:s with
        // count 2.
        if (c == QLatin1Char(' ')) {
            qsizetype end = i;
            while (end < text.size() && text[end] == QLatin1Char(' '))
                ++end;
            // A single blank after a character stays in the text.
            const qsizetype first = afterCharacter ? i + 1 : i;
            flushLiteral(first);
            const qsizetype run = end - first;
            if (run == 1) out.raw("<text:s/>");
            if (run > 1) {
                out.raw("<text:s text:c=\"");
                out.number(static_cast<long long>(run));
                out.raw("\"/>");
            }
            literalStart = end;
            afterCharacter = false;
            i = end;
        } else if (c == QLatin1Char('\t')) {
            flushLiteral(i);
            out.raw("<text:tab/>");
            literalStart = ++i;
            afterCharacter = false;
        } else {
            afterCharacter = true;
            ++i;
        }
    }
    flushLiteral(text.size());
    out.raw("</text:p>");
}

// Each line becomes a paragraph of its own, and readCell joins paragraphs with "\n", so line ends
// of any kind come back as "\n".
void writeStringCell(XmlOut& out, const QString& text) {
    out.raw("<table:table-cell office:value-type=\"string\">");
    QString lines = text;
    // The pair has to go first: replacing "\r" alone would turn "a\r\nb" into "a\n\nb" and add an
    // empty paragraph.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QStringView line : QStringView(lines).split(QLatin1Char('\n')))
        writeParagraph(out, line);
    out.raw("</table:table-cell>");
}

// A count of 0 writes nothing, so callers need not test for it; a run of 3 becomes one element
// repeated 3 times.
void writeEmptyCells(XmlOut& out, int count) {
    if (count <= 0) return;
    if (count == 1) {
        out.raw("<table:table-cell/>");
        return;
    }
    out.raw("<table:table-cell table:number-columns-repeated=\"");
    out.number(static_cast<long long>(count));
    out.raw("\"/>");
}

// A count that no sheet writes: a whole number beyond INT_MAX.
constexpr long long kRepeatRefused = -1;

// A row's or cell's repeat count: 1 when absent, not a number or not above
// 1; kRepeatRefused for a whole number beyond INT_MAX, which would otherwise
// read as 1.
long long repeatCount(const XmlPullScanner& xml, std::string_view name) {
    // Reads the start tag the scanner stands on, so callers take the count before they move on to
    // the children.
    const std::string text = xml.attribute(XmlNs::Table, name);
    if (const auto n = parseInteger(QString::fromStdString(text))) return *n > 1 ? *n : 1;
    // Text that parseInteger refuses is sorted here: "99999999999" is all digits and gives
    // kRepeatRefused, while "", "12a" and "-99999999999" give 1.
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const bool whole = !digits.empty() &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    return whole ? kRepeatRefused : 1;
}

// The sheet totals and the row position are never reset, so one object serves one read().
class FodsReader {
public:
    FodsReader(QByteArrayView bytes, SheetCells& sheet) : m_xml(bytes), m_rows(sheet.rows()) {}

    FodsResult read();

private:
    // "" or why the sheet is refused.
    QString readRow(long long repeat);
    QString readCell();
    void readParagraph(QString& out);
    // Appends `count` times `c` to a cell's text, up to the longest text a
    // cell keeps (in characters: the second half of a character of two
    // UTF-16 units goes where its first half went).
    void append(QString& out, QChar c, qsizetype count = 1) {
        // The second half is not counted, as the first half already stood for the whole character.
        // If the first half was cut, the second is dropped too, so a cut never splits a pair.
        if (c.isLowSurrogate()) {
            if (m_keptHighHalf) out += c;
            m_keptHighHalf = false;
            return;
        }
        // Cutting the count before the string is built keeps a text:s that claims two billion
        // blanks from allocating them. With room for 2 and a count of 5, two are kept and the cell
        // is marked as cut.
        const qsizetype room = kLongestCellText - m_cellCharacters;
        if (count > room) {
            m_cellCut = true;
            count = std::max<qsizetype>(room, 0);
        }
        if (count == 1)
            out += c;
        else if (count > 1)
            out += QString(count, c);
        m_cellCharacters += count;
        m_keptHighHalf = count > 0 && c.isHighSurrogate();
    }
    // Rows read so far are dropped, so a refused file never leaves part of a sheet behind.
    FodsResult fail(const QString& error) {
        m_rows.clear();
        return {false, error, QString()};
    }

    XmlPullScanner m_xml;
    std::vector<std::vector<QString>>& m_rows;
    long long m_row = 0; // sheet row of the next row element (0-based)
    // Cells kept so far, repeats counted, including the empty ones that fill gaps before a filled
    // cell.
    long long m_cells = 0;
    long long m_text = 0;           // characters of the cells kept, repeats counted
    bool m_cellCut = false;         // the cell being read was cut
    qsizetype m_cellCharacters = 0; // characters kept of the cell being read
    bool m_keptHighHalf = false;    // its last unit kept is the first half of a character
    // Counts cell elements: a cut cell that is repeated counts once.
    long long m_cutCells = 0;
};

const QString kRepeatTooLarge = QStringLiteral("The sheet repeats a row or cell more than 2147483647 times");

// Built only when a sheet goes over a limit, not on every row.
QString tooManyCells() {
    return QStringLiteral("The sheet holds more than %1 cells").arg(kSheetMaxCells);
}
QString tooMuchText() {
    return QStringLiteral("The sheet holds more than %1 characters of text").arg(kSheetMaxText);
}

// Looks at start tags at any depth below the table, so rows inside header rows or row groups are
// found as well. The scan stops at the first table's end tag; what follows is not read.
FodsResult FodsReader::read() {
    using Token = XmlPullScanner::Token;
    bool sawRoot = false;
    bool inSpreadsheet = false;
    bool inTable = false;
    bool tableDone = false;
    while (!tableDone) {
        const Token t = m_xml.next();
        if (t == Token::EndDocument || t == Token::Invalid) break;
        if (t == Token::StartElement) {
            if (!sawRoot) {
                if (!m_xml.is(XmlNs::Office, "document"))
                    return fail(QStringLiteral("The file is no flat OpenDocument spreadsheet"));
                // A missing type is accepted; only a different one is refused.
                const std::string mime = m_xml.attribute(XmlNs::Office, "mimetype");
                if (!mime.empty() && mime != kSpreadsheetMime)
                    return fail(QStringLiteral("The file is no spreadsheet but ") +
                                QString::fromStdString(mime));
                sawRoot = true;
            } else if (m_xml.is(XmlNs::Office, "spreadsheet")) {
                inSpreadsheet = true;
            } else if (inSpreadsheet && m_xml.is(XmlNs::Table, "table")) {
                inTable = true;
            } else if (inTable && m_xml.is(XmlNs::Table, "table-row")) {
                // The count is taken from the row's start tag before readRow moves the scanner
                // through the row.
                if (const QString e = readRow(repeatCount(m_xml, "number-rows-repeated")); !e.isEmpty())
                    return fail(e);
            }
        } else if (t == Token::EndElement && inTable && m_xml.is(XmlNs::Table, "table")) {
            tableDone = true; // only the first table counts
        }
    }
    // The methods below simply return when the scanner stops on damage, as if their element had
    // ended. This test turns that into a failure, so it must come before any success is reported.
    if (m_xml.hasError()) return fail(QStringLiteral("The file is damaged (%1)").arg(m_xml.errorString()));
    if (!inTable) return fail(QStringLiteral("The file holds no sheet"));
    FodsResult done{true, QString(), QString()};
    if (m_cutCells > 0)
        done.warning =
            QStringLiteral("%1 cells of the sheet held more than %2 characters; their texts were cut")
                .arg(m_cutCells)
                .arg(kLongestCellText);
    return done;
}

// Builds the row once, then stores it as often as it repeats. With an empty cell repeated 3 times
// and then "x" repeated twice, col is 3 and end is 5: the row grows to 5 cells and "x" fills 3 and
// 4. Empty cells at the end only move col and are never stored.
QString FodsReader::readRow(long long repeat) {
    if (repeat == kRepeatRefused) return kRepeatTooLarge;
    std::vector<QString> cells;
    // Rows of a sheet are mostly as long as the one before.
    if (!m_rows.empty()) cells.reserve(m_rows.back().size());
    long long col = 0;
    long long rowText = 0;
    while (m_xml.readNextStartElement()) {
        if (!m_xml.is(XmlNs::Table, "table-cell") && !m_xml.is(XmlNs::Table, "covered-table-cell")) {
            m_xml.skipCurrentElement();
            continue;
        }
        const long long columns = repeatCount(m_xml, "number-columns-repeated");
        if (columns == kRepeatRefused) return kRepeatTooLarge;
        // Read even when the column lies beyond the limit, because the scanner has to get past the
        // cell.
        const QString text = readCell();
        if (!text.isEmpty() && col < kSheetMaxColumns) {
            const long long end = std::min<long long>(col + columns, kSheetMaxColumns);
            // Counts the gap before the cell as well, and is tested before the resize so that an
            // oversized row is not allocated first.
            if ((m_cells += end - static_cast<long long>(cells.size())) > kSheetMaxCells)
                return tooManyCells();
            rowText += text.size() * (end - col);
            if ((m_text += text.size() * (end - col)) > kSheetMaxText) return tooMuchText();
            cells.resize(size_t(end));
            std::fill(cells.begin() + col, cells.end(), text);
        }
        col += columns;
    }
    // The row's cells had to be scanned to reach its end tag, but a row below the last sheet row
    // is not kept.
    if (m_row >= kSheetMaxRows) return QString();
    const long long rows = std::min<long long>(repeat, kSheetMaxRows - m_row);
    // An empty row only moves m_row. If row 0 is filled and an empty row repeats 3 times, the next
    // filled row has m_row 4, and the resize below adds rows 1 to 3 as empty ones. Empty rows at
    // the end, often repeated to the bottom of a sheet, thus cost nothing.
    if (!cells.empty()) {
        // The first copy was counted cell by cell above, hence rows - 1: 5 cells repeated over 3
        // rows add 10. The products fit easily, as the column, row and text limits bound their
        // factors.
        if ((m_cells += (rows - 1) * static_cast<long long>(cells.size())) > kSheetMaxCells)
            return tooManyCells();
        if ((m_text += (rows - 1) * rowText) > kSheetMaxText) return tooMuchText();
        m_rows.resize(size_t(m_row));
        // Copies of a QString share their text, so repeated rows cost far less than their counted
        // characters.
        for (long long k = 1; k < rows; ++k)
            m_rows.push_back(cells);
        m_rows.push_back(std::move(cells));
    }
    m_row += rows;
    return QString();
}

QString FodsReader::readCell() {
    const std::string type = m_xml.attribute(XmlNs::Office, "value-type");
    // A numeric cell is taken from its value, not its display: a percentage shown as "50%" with
    // value 0.5 gives FloatToStr of 0.5. Without a readable value it falls back to the paragraphs,
    // as dates, times and booleans do.
    if (type == "float" || type == "percentage" || type == "currency") {
        if (const auto value = parseNumberChars(m_xml.attribute(XmlNs::Office, "value"))) {
            m_xml.skipCurrentElement();
            return FloatToStr(*value);
        }
    }
    // Fetched now, because the loop below moves the scanner off the cell's start tag.
    const std::string stringValue =
        type == "string" ? m_xml.attribute(XmlNs::Office, "string-value") : std::string();
    QString text;
    m_cellCut = false;
    m_cellCharacters = 0;
    m_keptHighHalf = false;
    bool firstParagraph = true;
    while (m_xml.readNextStartElement()) {
        if (m_xml.is(XmlNs::Text, "p")) {
            // The line end goes through append() too, so it counts toward the longest cell text.
            if (!firstParagraph) append(text, QLatin1Char('\n'));
            firstParagraph = false;
            readParagraph(text);
        } else {
            m_xml.skipCurrentElement(); // comments, frames
        }
    }
    // The attribute serves only a cell without any paragraph; an empty paragraph is enough to rule
    // it out. This text bypasses append(), so it is cut here.
    if (firstParagraph && !stringValue.empty()) {
        text = QString::fromStdString(stringValue);
        const qsizetype kept = unitsOfCharacters(text, kLongestCellText);
        if (kept < text.size()) {
            text.truncate(kept);
            m_cellCut = true;
        }
    }
    if (m_cellCut) ++m_cutCells;
    return text;
}

// White space as ODF readers fold it: a run of blanks, tabs and line ends in
// the text is one blank, and none at the start; text:s, text:tab and
// text:line-break stand for the characters themselves.
void FodsReader::readParagraph(QString& out) {
    using Token = XmlPullScanner::Token;
    // Kept across tokens, so blanks on both sides of a span's tag still fold into one.
    bool ignoreSpace = true;
    // Open elements inside the paragraph whose text is shown. Skipped elements consume their own
    // end tags and are not counted, so an end tag at depth 0 is the paragraph's.
    int depth = 0;
    for (;;) {
        switch (m_xml.next()) {
        case Token::Characters:
            for (QChar c : QString::fromStdString(m_xml.text())) {
                if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                    c == QLatin1Char('\r')) {
                    // The first blank of a run is kept and the rest dropped: "a", a line end, two
                    // blanks and "b" give "a b".
                    if (!ignoreSpace) append(out, QLatin1Char(' '));
                    ignoreSpace = true;
                } else {
                    append(out, c);
                    ignoreSpace = false;
                }
            }
            break;
        case Token::StartElement: {
            const bool textElement = m_xml.ns() == XmlNs::Text;
            const std::string_view name = m_xml.localName();
            if (textElement && name == "s") {
                const auto n = parseInteger(QString::fromStdString(m_xml.attribute(XmlNs::Text, "c")));
                // A missing count, or one below 2, means one blank. The flag is cleared
                // afterwards, so an ordinary blank that follows is kept as well.
                append(out, QLatin1Char(' '), n && *n > 1 ? *n : 1);
                ignoreSpace = false;
                m_xml.skipCurrentElement();
            } else if (textElement && name == "tab") {
                append(out, QLatin1Char('\t'));
                ignoreSpace = false;
                m_xml.skipCurrentElement();
            } else if (textElement && name == "line-break") {
                append(out, QLatin1Char('\n'));
                ignoreSpace = false;
                m_xml.skipCurrentElement();
            } else if (textElement && name != "note" && name != "ruby-text") {
                ++depth; // spans, links and fields show their text
            } else {
                m_xml.skipCurrentElement();
            }
            break;
        }
        case Token::EndElement:
            if (depth == 0) return;
            --depth;
            break;
        default:
            // Damage or the end of the document also stops here; read() then checks for the error.
            return;
        }
    }
}

} // namespace

// Rows differ in length, so a position beyond a row's end, or outside the sheet, gives a shared
// empty string. A reference to a stored cell holds only until the rows change.
const QString& SheetCells::cell(int col, int row) const {
    static const QString empty;
    if (row < 0 || col < 0 || row >= rowCount()) return empty;
    const std::vector<QString>& cells = m_rows[size_t(row)];
    return size_t(col) < cells.size() ? cells[size_t(col)] : empty;
}

// Repeats what writeFods and readCell do to a cell between them: parseNumber decides on a number,
// FloatToStr spells it. It must change along with them.
QString sheetRoundTripText(const QString& cell) {
    const auto value = parseNumber(cell);
    return value ? FloatToStr(*value) : cell;
}

FodsResult writeFods(const QString& path, const TextTable& grid, const QString& title) {
    // The target is replaced only by commit(); every return before that leaves an existing file as
    // it was.
    QSaveFile file(path);
    auto failed = [&] {
        return FodsResult{false,
                          QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString(),
                          QString()};
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    XmlOut out(file);
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\" office:mimetype=\"");
    out.raw(kSpreadsheetMime);
    out.raw("\"><office:meta><dc:title>");
    out.escaped(title, false);
    out.raw("</dc:title></office:meta><office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
            "<table:table-column table:number-columns-repeated=\"");
    // A repeat count must be positive, so a grid without columns still declares one; its rows get
    // one empty cell for the same reason, as a row element needs a cell.
    out.number(static_cast<long long>(std::max(grid.colCount(), 1)));
    out.raw("\"/>\n");
    for (int r = 0; r < grid.rowCount(); ++r) {
        out.raw("<table:table-row>");
        // Empty cells waiting to be written. For "", "" and "5" the count reaches 2 and goes out
        // as one repeated cell just before the number.
        int empties = 0;
        for (int c = 0; c < grid.colCount(); ++c) {
            const QString& text = grid.cell(c, r);
            if (text.isEmpty()) {
                ++empties;
                continue;
            }
            writeEmptyCells(out, empties);
            empties = 0;
            // The value is stored, not its spelling: "1.50" goes out as 1.5 and comes back as
            // FloatToStr writes it.
            if (const auto value = parseNumber(text)) {
                out.raw("<table:table-cell office:value-type=\"float\" office:value=\"");
                out.number(*value);
                out.raw("\"/>");
            } else {
                writeStringCell(out, text);
            }
        }
        writeEmptyCells(out, std::max(empties, grid.colCount() == 0 ? 1 : 0));
        out.raw("</table:table-row>\n");
    }
    out.raw("</table:table></office:spreadsheet></office:body></office:document>\n");
    // The one place where a write error from any earlier piece shows, so it must precede commit();
    // otherwise a truncated file could replace the old one.
    if (!out.flush()) {
        file.cancelWriting();
        return failed();
    }
    if (!file.commit()) return failed();
    return {true, QString(), QString()};
}

FodsResult readFods(const QString& path, SheetCells& sheet) {
    // Emptied first, so a file that cannot be opened also leaves an empty sheet.
    sheet.rows().clear();
    QFile file(path);
    QString error;
    if (!openRegularFile(file, &error)) return {false, error, QString()};
    // A file that cannot be mapped is read whole, up to the limit of the text readers.
    QByteArray bytes;
    // Points into the mapping or into bytes, so both file and bytes must stay alive until the
    // reader is done.
    QByteArrayView view;
    if (!mapOrReadAtMost(file, kMaxTextFileBytes, bytes, view))
        return {false, QStringLiteral("File is too large: ") + path, QString()};
    FodsResult result = FodsReader(view, sheet).read();
    // The reader does not know the path, so it is put in front of the message here.
    if (!result.ok) result.error = path + QStringLiteral(": ") + result.error;
    return result;
}

} // namespace tabulo
