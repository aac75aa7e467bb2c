#include "presentation/core/PictureFile.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileText.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>
#include <limits>

namespace tabulo::presentation {

namespace {

// Cells that readers take as values are cut to the 255 characters of the
// strings they were read into.
constexpr int kValueCellLength = 255;
// No picture description comes near this; larger files are refused unread.
constexpr qint64 kMaxPictureFileBytes = qint64(1) << 30;

const QString kReadBeyondEnd = QStringLiteral("Read beyond end of file");

// Appends text and CR LF to `bytes` in `encoding`, noting whether every
// character had a form there.
class ByteLines {
public:
    ByteLines(QByteArray& bytes, FileEncoding encoding) : m_bytes(bytes), m_encoding(encoding) {}

    void line(QStringView text) { m_exact = appendFileLine(m_bytes, text, m_encoding) && m_exact; }
    // A cell of one line: line breaks inside it would break the layout.
    void cell(const QString& text) {
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
            line(text);
            return;
        }
        QString one = text;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        line(one);
    }
    // A text of any number of lines (an empty one is one empty line, a final
    // line end a final empty line).
    void multiLine(const QString& text) {
        for (const QString& p : splitCellLines(text))
            line(p);
    }
    bool exact() const { return m_exact; }

private:
    QByteArray& m_bytes;
    FileEncoding m_encoding;
    bool m_exact = true;
};

void writeTable(ByteLines& out, const TextTable& t, int rowsNegatedCell5 = 0) {
    out.line(QString::number(t.colCount()));
    out.line(QString::number(t.rowCount()));
    for (int r = 1; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c) {
            if (r <= rowsNegatedCell5 && c == 5) {
                const auto v = parseInteger(t.cell(c, r));
                out.cell(v ? QString::number(-static_cast<long long>(*v)) : t.cell(c, r));
            } else {
                out.cell(t.cell(c, r));
            }
        }
}

void writeTextTable(ByteLines& out, const TextTable& t) {
    out.line(QString::number(kTextColumns));
    out.line(QString::number(t.rowCount()));
    for (int r = 1; r < t.rowCount(); ++r) {
        for (int c = 0; c < 4; ++c)
            out.cell(t.cell(c, r));
        out.multiLine(t.cell(4, r));
        out.line(kTextEndMarker);
        out.cell(t.cell(5, r));
        out.cell(t.cell(6, r));
    }
}

// The lines of a decoded file, walked without copying them: a cell's text
// is made only when the cell is not empty.
class LineReader {
public:
    explicit LineReader(const QString& text) : m_text(text) {
        const char16_t* d = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (d[i] == u'\r') {
                ++m_total;
                if (i + 1 < n && d[i + 1] == u'\n') ++i;
            } else if (d[i] == u'\n') {
                ++m_total;
            }
        }
        if (n > 0 && d[n - 1] != u'\r' && d[n - 1] != u'\n') ++m_total; // a last line without its end
    }
    bool atEnd() const { return m_index >= m_total; }
    qsizetype remaining() const { return m_total - m_index; }
    // The number of the line read last (1-based).
    qsizetype lineNumber() const { return m_index; }
    // The next line; false at the end of the file.
    bool next(QStringView& line) {
        if (atEnd()) return false;
        const char16_t* d = reinterpret_cast<const char16_t*>(m_text.constData());
        const qsizetype n = m_text.size();
        qsizetype i = m_pos;
        while (i < n && d[i] != u'\r' && d[i] != u'\n')
            ++i;
        line = QStringView(d + m_pos, i - m_pos);
        if (i < n && d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
        m_pos = i + 1;
        ++m_index;
        return true;
    }
    bool take(QString& line) {
        QStringView v;
        if (!next(v)) return false;
        line = v.toString();
        return true;
    }
    QStringView peek() const {
        LineReader copy = *this;
        QStringView v;
        copy.next(v);
        return v;
    }

private:
    const QString& m_text;
    qsizetype m_total = 0;
    qsizetype m_index = 0;
    qsizetype m_pos = 0;
};

struct TableSize {
    int cols = 0;
    int rows = 0;
};

QString tableSizeError(long long cols, long long rows) {
    return QStringLiteral("The picture file declares a table of ") + QString::number(cols) +
           QStringLiteral(" columns and ") + QString::number(rows) +
           QStringLiteral(" rows; a table has at most ") + QString::number(kMaxTableColumns) +
           QStringLiteral(" columns and ") + QString::number(kMaxTableRows) + QStringLiteral(" rows.");
}

// Reads a count line as Readln reads an Integer.
QString readCount(LineReader& in, int& value) {
    QString line;
    if (!in.take(line)) return kReadBeyondEnd;
    if (!leadingInteger(line, value)) return integerConversionErrorText(line);
    return QString();
}

// Column and row count of a table, validated; `negativeColumnsAllowed` for
// the line table, whose sign marks a reversed x axis.
QString readTableSize(LineReader& in, TableSize& size, bool negativeColumnsAllowed = false,
                      bool* negative = nullptr) {
    int cols = 0, rows = 0;
    if (QString e = readCount(in, cols); !e.isEmpty()) return e;
    if (QString e = readCount(in, rows); !e.isEmpty()) return e;
    const bool neg = cols < 0;
    if (negative) *negative = neg && negativeColumnsAllowed;
    const long long c = neg && negativeColumnsAllowed ? -static_cast<long long>(cols) : cols;
    if (c < 0 || c > kMaxTableColumns || rows < 0 || rows > kMaxTableRows) return tableSizeError(cols, rows);
    size.cols = static_cast<int>(c);
    size.rows = rows;
    return QString();
}

QString valueCell(QStringView line) {
    return line.left(unitsOfCharacters(line, kValueCellLength)).toString();
}

// A table of plain cells; cells from `firstValueColumn` on are values.
QString readPlainCells(LineReader& in, const TableSize& size, TextTable& t, int firstValueColumn,
                       bool stripNames = false) {
    // The product is checked by division: the file must hold every cell.
    if (size.cols > 0 && size.rows > 1 && in.remaining() / size.cols < size.rows - 1) return kReadBeyondEnd;
    t.resize(size.cols, std::max(size.rows, 1));
    QStringView line;
    for (int r = 1; r < size.rows; ++r)
        for (int c = 0; c < size.cols; ++c) {
            in.next(line);
            if (line.isEmpty()) continue;
            if (c >= firstValueColumn)
                t.setCell(c, r, valueCell(line));
            else
                t.setCell(c, r, stripNames ? StripBlanks(line.toString()) : line.toString());
        }
    return QString();
}

QString readFunctionLines(LineReader& in, const TableSize& size, TextTable& t) {
    if (size.cols > 0 && size.rows > 1 && in.remaining() / size.cols < size.rows - 1) return kReadBeyondEnd;
    t.resize(size.cols, std::max(size.rows, 1));
    QStringView line;
    for (int r = 1; r < size.rows; ++r)
        for (int c = 0; c < size.cols; ++c) {
            if (!in.next(line)) return kReadBeyondEnd;
            // A marker where a row starts is passed over.
            if (c == 0 && line == kTextEndMarker && !in.next(line)) return kReadBeyondEnd;
            if (line.isEmpty()) continue; // an empty line leaves the (empty) cell
            t.setCell(c, r, c == 2 || c == 3 ? valueCell(line) : line.toString());
        }
    return QString();
}

QString readShapes(LineReader& in, TextTable& t, bool& signFlag) {
    // A marker where the column count is expected is passed over.
    if (!in.atEnd() && in.peek() == kTextEndMarker) {
        QStringView skipped;
        in.next(skipped);
    }
    TableSize size;
    if (QString e = readTableSize(in, size); !e.isEmpty()) return e;
    if (QString e = readPlainCells(in, size, t, 1); !e.isEmpty()) return e;
    signFlag = false;
    for (int r = 1; r < t.rowCount(); ++r) {
        if (const auto v = parseInteger(t.cell(5, r)); v && *v < 0) {
            t.setCell(5, r, QString::number(-static_cast<long long>(*v)));
            signFlag = true;
        }
        for (int c : {9, 10})
            if (t.cell(c, r).isEmpty()) t.setCell(c, r, QStringLiteral("1"));
    }
    t.setColCount(kShapeColumns);
    return QString();
}

QString readTexts(LineReader& in, TextTable& t, bool& pointNames) {
    TableSize size;
    if (QString e = readTableSize(in, size); !e.isEmpty()) return e;
    // Rows are taken as far as the file holds them: their length varies.
    t.resize(std::max(size.cols, kTextColumns), 1);
    int rowsRead = 0;
    QStringView line;
    for (int r = 1; r < size.rows && !in.atEnd(); ++r) {
        rowsRead = r;
        for (int c = 0; c < 4; ++c) {
            if (!in.next(line)) break;
            if (c == 0 && line == kPointNamesText) pointNames = true;
            t.setCell(c, r, c >= 2 ? valueCell(line) : line.toString());
        }
        // The RTF: every line up to the marker (the first always belongs to
        // it, and a text without its marker ends with the file).
        QString rtf;
        if (in.next(line)) {
            rtf = line.toString();
            while (in.next(line) && line != kTextEndMarker) {
                rtf += QLatin1String("\r\n");
                rtf += line;
            }
        }
        t.setCell(4, r, rtf);
        if (size.cols > 5) {
            if (in.next(line)) t.setCell(5, r, line.toString());
            if (in.next(line)) t.setCell(6, r, valueCell(line));
        }
    }
    t.resize(kTextColumns, rowsRead == size.rows - 1 ? std::max(size.rows, 1) : rowsRead + 1);
    if (t.rowCount() > 1 && t.cell(5, 1).isEmpty()) t.setCell(5, 1, QStringLiteral("1"));
    return QString();
}

} // namespace

PictureTablesView tablesOf(const PictureDocument& doc) {
    return {doc.table(PictureTable::Bitmaps), doc.table(PictureTable::Points),
            doc.table(PictureTable::Lines),   doc.table(PictureTable::FunctionLines),
            doc.table(PictureTable::Shapes),  doc.table(PictureTable::Texts)};
}

QByteArray encodePictureDescription(const QStringList& header, const PictureTablesView& t,
                                    const PictureWriteOptions& options) {
    qsizetype cells = header.size();
    for (const TextTable* table : {&t.bitmaps, &t.points, &t.lines, &t.functionLines, &t.shapes, &t.texts})
        cells += qsizetype(table->colCount() + 1) * table->rowCount();
    // Texts, axis titles and point names Windows-1250 cannot carry make the
    // file UTF-8.
    return fileBytesKeepingText(cells * 4, [&](QByteArray& bytes, FileEncoding encoding) {
        ByteLines out(bytes, encoding);
        for (int i = 0; i < kHeaderLineCount; ++i)
            out.cell(i < header.size() ? header[i] : QString());
        writeTable(out, t.bitmaps);
        writeTable(out, t.points);
        writeTable(out, t.lines);
        writeTable(out, t.functionLines);
        writeTable(out, t.shapes, options.negateFirstShapeFillStyle ? 1 : 0);
        writeTextTable(out, t.texts);
        return out.exact();
    });
}

QString writePictureDescription(const QString& path, const QStringList& header, const PictureTablesView& t,
                                const PictureWriteOptions& options) {
    QString error;
    if (!writeFileAtomically(path, encodePictureDescription(header, t, options), &error)) return error;
    return QString();
}

QStringList editorHeaderLines(const QString& path, const PictureDocument& doc) {
    return headerLines(doc.header, path);
}

PictureWriteOptions editorWriteOptions(const PictureDocument& doc) {
    PictureWriteOptions o;
    o.negateFirstShapeFillStyle = doc.shapeSignFlag;
    return o;
}

QString writePictureFile(const QString& path, const PictureDocument& doc) {
    return writePictureDescription(path, editorHeaderLines(path, doc), tablesOf(doc),
                                   editorWriteOptions(doc));
}

namespace {

PictureReadResult parseDescription(const QString& text, const PictureHeader& base) {
    PictureReadResult result;
    LineReader in(text);
    QStringList header;
    QString line;
    while (header.size() < kHeaderLineCount && in.take(line))
        header << line;
    PictureDocument& doc = result.document;
    doc.header = base;
    if (QString e = readHeaderLines(header, doc.header, HeaderScope::All, &result.errorLine); !e.isEmpty()) {
        result.error = e;
        return result;
    }
    const PictureHeader& h = doc.header;
    const int counts[] = {h.bitmapCount, h.lineCount, h.functionLineCount, h.shapeCount, h.textCount};
    for (int i = 0; i < 5; ++i)
        if (counts[i] < 0) {
            result.error = QStringLiteral("The picture file declares a negative number of objects (") +
                           QString::number(counts[i]) + QStringLiteral(").");
            result.errorLine = 2 + i;
            return result;
        }
    const auto fail = [&](const QString& e) {
        result.error = e;
        // A count that is wrong is the line just read; cells beyond the end have none.
        if (!e.isEmpty() && e != kReadBeyondEnd) result.errorLine = int(in.lineNumber());
        return !e.isEmpty();
    };

    TableSize size;
    if (fail(readTableSize(in, size))) return result;
    if (fail(readPlainCells(in, size, doc.edit(PictureTable::Bitmaps), 1))) return result;
    result.bitmapFileColumns = size.cols;
    // Bitmap objects need all 17 cells, also after a plot's export of 7.
    doc.edit(PictureTable::Bitmaps).setColCount(std::max(size.cols, kBitmapColumns));

    if (fail(readTableSize(in, size))) return result;
    TextTable& points = doc.edit(PictureTable::Points);
    if (fail(readPlainCells(in, size, points, 1, true))) return result;
    int complete = 0, lastComplete = 0;
    for (int r = 1; r < points.rowCount(); ++r)
        if (filled(points, r, {1, 2, 3, 4, 5, 6})) {
            ++complete;
            lastComplete = r;
        }
    doc.pointCount = complete;
    // Rows up to the last complete point and one more, at least as many as
    // the complete points need.
    points.setRowCount(std::max(complete + 2, lastComplete + 1));

    bool reversed = false;
    if (fail(readTableSize(in, size, true, &reversed))) return result;
    doc.reversedX = reversed;
    TextTable& lines = doc.edit(PictureTable::Lines);
    if (fail(readPlainCells(in, size, lines, 1))) return result;
    int lineCount = 0;
    for (int r = 1; r < lines.rowCount(); ++r) {
        if (!filled(lines, r, {1, 2})) continue;
        const auto n = parseInteger(lines.cell(1, r));
        if (!n) {
            result.error = integerConversionErrorText(lines.cell(1, r));
            return result;
        }
        lineCount = std::max(lineCount, *n);
    }
    doc.header.lineCount = lineCount;

    if (fail(readTableSize(in, size))) return result;
    if (fail(readFunctionLines(in, size, doc.edit(PictureTable::FunctionLines)))) return result;
    if (fail(readShapes(in, doc.edit(PictureTable::Shapes), doc.shapeSignFlag))) return result;
    if (fail(readTexts(in, doc.edit(PictureTable::Texts), doc.pointNamesShown))) return result;
    // The file does not store the headings: the grids show those of a new picture.
    for (const PictureTable t :
         {PictureTable::Points, PictureTable::Lines, PictureTable::FunctionLines, PictureTable::Shapes})
        setColumnHeadings(t, doc.edit(t));
    return result;
}

} // namespace

PictureReadResult readPictureDescription(const QString& path, const PictureHeader& base) {
    const FileText file = readFileText(path, kMaxPictureFileBytes);
    if (!file.ok) {
        PictureReadResult result;
        result.error = file.error;
        return result;
    }
    return parseDescription(file.ascii ? QString::fromLatin1(file.asciiText) : file.text, base);
}

PictureReadResult parsePictureDescription(const QByteArray& bytes, const PictureHeader& base) {
    if (bytes.size() > kMaxPictureFileBytes) {
        PictureReadResult result;
        result.error = QStringLiteral("The picture file is too large");
        return result;
    }
    return parseDescription(decodeFileText(bytes), base);
}

QString writeDefaultAxisFile(const QString& path, const PictureHeader& header) {
    QString error;
    if (!writeTextLinesKeepingText(path, headerLines(header, path), &error)) return error;
    return QString();
}

QString readDefaultAxisFile(const QString& path, PictureHeader& header) {
    const TextReadResult file = readTextLines(path, qint64(1) << 20);
    if (!file.ok) return file.error;
    return readHeaderLines(file.lines, header, HeaderScope::DefaultAxis);
}

void fillOldBitmapRow(TextTable& bitmaps, int row) {
    static const char* const kCells[] = {"100", "100", "0", "0", "0", "128", "128", "16777215", "True"};
    for (int i = 0; i < 9; ++i)
        bitmaps.setCell(8 + i, row, QString::fromLatin1(kCells[i]));
}

} // namespace tabulo::presentation
