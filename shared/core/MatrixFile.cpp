#include "shared/core/MatrixFile.h"

#include "shared/core/FileText.h"
#include "shared/core/MatrixReadCache.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tabulo {

namespace {

// Cells a file may declare beyond the lines it holds (a file that ends early
// reads as empty cells); larger counts are taken as damage, not as a request
// to allocate gigabytes.
constexpr qint64 kMaxCellsBeyondFile = 1'000'000;
constexpr int kMaxReportedProblems = 2;

QString notAnInteger(const QString& text) {
    return integerConversionErrorText(text);
}

// A count of line 2 or 3 that is no number: the file is no matrix file (a
// ";"-separated table, say, picked in a module's window).
QString notAMatrixFile(const QString& text, const QString& fileName) {
    QString message =
        notAnInteger(text) +
        QStringLiteral("\nThis window reads matrix files (\".dat\"), whose lines 2 and 3 hold the "
                       "numbers of columns and rows; ") +
        fileName + QStringLiteral(" is not one.");
    if (hasExtension(fileName, QStringLiteral("csv")))
        message += QStringLiteral("\nA \";\"-separated \".csv\" file is opened with Data > Open File in the "
                                  "main window.");
    return message;
}

// A cell that looks numeric but is no number; a decimal comma (R's
// write.csv2, a spreadsheet of a comma locale) gets its own word.
QString notANumber(const QString& cell, const QString& fileName) {
    QString message = conversionErrorText(cell);
    if (!fileName.isEmpty()) message += QStringLiteral("\n") + fileName;
    if (cell.contains(QLatin1Char(',')))
        message += fileName.isEmpty() ? QStringLiteral("\nThe decimal separator must be \".\"")
                                      : QStringLiteral(": the decimal separator must be \".\"");
    return message;
}

// A table may have empty cells (a ragged ".csv", LINE blocks of different
// lengths), but not many times more cells than its file has lines or bytes
// to fill: a few damaged lines must not ask for gigabytes.
constexpr qint64 kCellsAnyFileMayHold = 8'000'000;
constexpr qint64 kCellsPerFileUnit = 16;

bool tableFitsFile(qint64 cols, qint64 rows, qint64 fileUnits) {
    // Both counts are below 2^31, so the product cannot overflow.
    return cols * rows <= std::max(kCellsAnyFileMayHold, kCellsPerFileUnit * fileUnits);
}

QString notEnoughMemory(const QString& fileName) {
    return QStringLiteral("Not enough memory to read ") + fileName;
}

QString emptyFile(const QString& fileName) {
    return QStringLiteral("The file ") + fileName + QStringLiteral(" is empty.");
}

bool hasNul(const QString& text) {
    return text.contains(QChar(0));
}

// The text of ShowReadError's box.
QString readErrorText(int code, const QString& name, int row, const QString& text) {
    if (code == 1)
        return QStringLiteral("Column ") + printableText(name) + QStringLiteral("    Row ") +
               QString::number(row) + QStringLiteral(" ") + printableText(text);
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral("   ") + printableText(text);
}

// The problems of one read: all are counted, the first ones reported (shown
// unless quiet), and the first one's text kept for the caller.
struct ProblemCounter {
    int count = 0;
    bool quiet = false;
    std::function<void(int code, const QString& name, int row, const QString& text)> show;
    QString first;
    // Counts a problem; true when it is one of those to report.
    bool shouldReport() { return ++count <= kMaxReportedProblems; }
    void report(int code, const QString& name, int row, const QString& text) {
        if (first.isEmpty()) first = readErrorText(code, name, row, text);
        if (!quiet) show(code, name, row, text);
    }
    void reportMessage(const QString& message) {
        ++count;
        showMessage(message);
    }
    // The file ended before a part it declares: counted once, shown as one of
    // the reported problems.
    bool endedEarly = false;
    void reportEarlyEnd(const QString& message) {
        if (std::exchange(endedEarly, true)) return;
        if (shouldReport()) showMessage(message);
    }

private:
    void showMessage(const QString& message) {
        if (first.isEmpty()) first = message;
        if (!quiet) showError(message);
    }
};

QString endsEarlyText(const QString& fileName, const QString& where, const QString& part) {
    return where + QStringLiteral(": the file ") + fileName +
           QStringLiteral(" ends here, before the end of ") + part + QLatin1Char('.');
}

// Pascal's Readln of an integer: leading blanks, then the number; the rest of
// the line is ignored.
std::optional<int> leadingInteger(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    qsizetype j = i;
    if (j < line.size() && (line[j] == QLatin1Char('+') || line[j] == QLatin1Char('-'))) ++j;
    while (j < line.size() && line[j].isDigit())
        ++j;
    return parseInteger(line.mid(i, j - i));
}

} // namespace

void ShowReadError(int code, const QString& name, int row, const QString& text) {
    ui().message(readErrorText(code, name, row, text), QStringLiteral("Error"), Ok, MsgIcon::Error);
}

namespace {

template <typename View> bool viewHasNul(View text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() == 0) return true;
    return false;
}

// A value cell as the table keeps it: every blank removed, the first ","
// made "." (and, in a LINE line, the first "#" removed). Built in a small
// buffer, so that no string is made for the millions of cells of a large
// file.
template <typename View> class CellScratch {
public:
    using Char = std::conditional_t<std::is_same_v<View, QStringView>, char16_t, char>;

    View clean(View text, bool dropFirstHash) {
        m_buffer.resize(text.size());
        qsizetype n = 0;
        bool comma = false;
        bool hash = !dropFirstHash;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char16_t c = text[i].unicode();
            if (c == u' ') continue;
            if (c == u'#' && !hash) {
                hash = true;
                continue;
            }
            if (c == u',' && !comma) {
                comma = true;
                c = u'.';
            }
            m_buffer[n++] = static_cast<Char>(c);
        }
        return View(m_buffer.data(), n);
    }

private:
    std::vector<Char> m_buffer;
};

// Bytes enough for `text` in UTF-8 (exact for ASCII), to reserve room for it.
template <typename View> qsizetype utf8SizeBound(View text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes += text[i].unicode() < 0x80 ? 1 : 3;
    return bytes;
}

// The lines left, one a cell of column 0.
template <typename View> TextTable linesAsColumn(TextLines<View> lines) {
    TextTable column(1, int(std::min<qsizetype>(lines.remaining(), std::numeric_limits<int>::max())));
    for (int i = 0; i < column.rowCount(); ++i)
        column.setCell(0, i, lines.next());
    return column;
}

template <typename View>
MatrixReadResult readMatrix(TextLines<View> lines, qint64 fileBytes, const QString& fileName,
                            TextTable& table, LineTable& lineTable, MatrixFileExtras* extras,
                            const MatrixReadOptions& options,
                            const std::function<MatrixReadResult(const QString&)>& fail) {
    MatrixReadResult result;
    if (fileBytes == 0) return fail(emptyFile(fileName));
    const qsizetype lineCount = lines.remaining();
    qsizetype next = 0;
    auto hasLine = [&] { return next < lineCount; };
    auto nextLine = [&] {
        ++next;
        return lines.next();
    };

    int n = 5;
    int m = 5;
    if (hasLine()) {
        const View title = nextLine();
        if (extras) extras->title = title.toString();
    }
    if (hasLine()) {
        const View line2 = nextLine();
        const qsizetype countEnd = unitsOfCharacters(line2, 10);
        const QString countText = RemoveBlanks(line2.left(countEnd).toString());
        const auto parsed = parseInteger(countText);
        if (!parsed) return fail(notAMatrixFile(countText, fileName));
        n = *parsed;
        if (extras && line2.size() > countEnd) extras->axisFields = line2.sliced(countEnd).toString();
    }
    if (hasLine()) {
        const QString line3 = nextLine().toString();
        const auto parsed = leadingInteger(line3);
        if (!parsed) return fail(notAMatrixFile(line3.trimmed(), fileName));
        m = *parsed;
    }
    if (n < 0 || m < 0)
        return fail(QStringLiteral("Bad number of columns or rows (") + QString::number(n) +
                    QStringLiteral(", ") + QString::number(m) + QStringLiteral(") in file ") + fileName);
    const qint64 needed = qint64(n) * (qint64(m) + 1) + m;
    const qint64 available = lineCount - next;
    if (needed > available && (qint64(n) + 1) * (qint64(m) + 1) > kMaxCellsBeyondFile)
        return fail(QStringLiteral("The counts of columns and rows (") + QString::number(n) +
                    QStringLiteral(", ") + QString::number(m) + QStringLiteral(") do not fit the file ") +
                    fileName);

    table.resize(n + 1, m + 1);
    table.setCell(0, 0, kValidDataMarker);
    ProblemCounter problems{0,
                            options.quiet,
                            options.reportProblem ? options.reportProblem
                                                  : decltype(options.reportProblem)(ShowReadError),
                            {}};
    CellScratch<View> scratch;

    for (int j = 1; j <= n; ++j) {
        if (!hasLine()) {
            if (options.endsEarlyIsProblem)
                problems.reportEarlyEnd(
                    endsEarlyText(fileName, QStringLiteral("Column %1").arg(j),
                                  QStringLiteral("its values (%1 columns of %2 rows)").arg(n).arg(m)));
            break;
        }
        const QString name = padRightTo(nextLine().toString(), 20);
        // A NUL is no character of a name or value: such a cell is bad.
        if (hasNul(name)) {
            if (problems.shouldReport()) problems.report(1, QString::number(j), 0, name);
        } else {
            table.setCell(j, 0, name);
        }
        // Where the values end early: the row that is missing or cut short.
        const auto valuesEndEarly = [&](int i) {
            problems.reportEarlyEnd(endsEarlyText(
                fileName,
                QStringLiteral("Column %1    Row %2").arg(printableText(table.cell(j, 0).trimmed())).arg(i),
                QStringLiteral("its values (%1 columns of %2 rows)").arg(n).arg(m)));
        };
        for (int i = 1; i <= m; ++i) {
            if (!hasLine()) {
                if (options.endsEarlyIsProblem) valuesEndEarly(i);
                break;
            }
            const View line = nextLine();
            const qsizetype valueEnd = unitsOfCharacters(line, 10);
            const View value = line.left(valueEnd);
            const bool marked = valueEnd < line.size() && line[valueEnd] == QLatin1Char('#');
            if (!marked || viewHasNul(value)) {
                if (options.endsEarlyIsProblem && !hasLine())
                    valuesEndEarly(i);
                else if (problems.shouldReport())
                    problems.report(1, table.cell(j, 0), i, value.toString());
                continue;
            }
            table.setCell(j, i, scratch.clean(value, false));
        }
    }

    if (!hasLine()) {
        for (int i = 1; i <= m; ++i)
            table.setCell(0, i, QString::number(i));
    } else {
        const auto namesEndEarly = [&](int i) {
            problems.reportEarlyEnd(endsEarlyText(fileName, QStringLiteral("Row %1").arg(i),
                                                  QStringLiteral("its %1 row names").arg(m)));
        };
        for (int i = 1; i <= m; ++i) {
            if (!hasLine()) {
                if (options.endsEarlyIsProblem) namesEndEarly(i);
                break;
            }
            const View line = nextLine();
            const qsizetype nameEnd = unitsOfCharacters(line, 20);
            const View name = line.left(nameEnd);
            if (nameEnd < line.size() && line[nameEnd] == QLatin1Char('#') && !viewHasNul(name)) {
                table.setCell(0, i, name);
            } else if (options.endsEarlyIsProblem && !hasLine()) {
                namesEndEarly(i);
            } else if (problems.shouldReport()) {
                problems.report(2, QString(), i, name.toString());
            }
        }
    }

    if (hasLine()) {
        const TextLines<View> sectionStart = lines;
        const qsizetype firstSectionLine = next;
        const View first = nextLine();
        if (!first.startsWith(QLatin1String("LINE"))) {
            if (extras) {
                extras->trailer = linesAsColumn(sectionStart);
            }
        } else {
            result.lineSectionLines = lineCount - firstSectionLine;
            if (extras && options.keepLineSection) extras->lineSection = linesAsColumn(sectionStart);
            // The blocks are walked twice: once to check them and find what
            // the table will hold (blocks, cells and their bytes), once to
            // fill the table, which is allocated once. Nothing is kept per
            // block between the walks: a plot's section can have hundreds of
            // thousands of blocks.
            struct Header {
                QString countText;
                bool marked = false;
                bool skipped() const { return !marked || countText.startsWith(QLatin1String("NewLine")); }
            };
            const auto readHeader = [](View header) {
                Header h;
                const qsizetype hash = header.indexOf(QLatin1Char('#'));
                const View upToHash = hash >= 0 ? header.left(hash + 1) : header;
                h.countText = RemoveBlanks(upToHash.left(unitsOfCharacters(upToHash, 10)).toString());
                const auto markerAt = [&header](qsizetype characters) {
                    const qsizetype at = unitsOfCharacters(header, characters);
                    return at < header.size() && header[at] == QLatin1Char('#');
                };
                h.marked = markerAt(10) || markerAt(20);
                return h;
            };
            const TextLines<View> firstHeader = lines;
            const qsizetype firstHeaderLine = next;
            int blockCount = 0;
            int largest = 0;
            // What the blocks will hold, so that the table is allocated once.
            qsizetype cellCount = 0;
            qsizetype textBytes = 0;
            while (hasLine()) {
                const int block = ++blockCount;
                const Header h = readHeader(nextLine());
                if (!h.marked) {
                    if (problems.shouldReport()) problems.report(2, QString(), 1, h.countText);
                    continue;
                }
                if (h.skipped()) continue;
                const auto count = parseInteger(h.countText);
                if (!count) return fail(notAnInteger(h.countText) + QStringLiteral("\n") + fileName);
                if (*count < 0) {
                    // A count below 1 reads no lines: the block stays empty and
                    // the rest of the file is read as usual.
                    if (result.negativeLineBlocks++ == 0) result.firstNegativeLineBlock = block;
                    continue;
                }
                // A block never reads past the end of the file: a count larger than
                // the lines left is one problem, and the lines that are there are read.
                const int present = static_cast<int>(std::min<qint64>(*count, lineCount - next));
                if (present < *count && options.endsEarlyIsProblem)
                    problems.reportEarlyEnd(endsEarlyText(
                        fileName, QStringLiteral("LINE block %1    Row %2").arg(block).arg(present + 1),
                        QStringLiteral("the block's %1 lines").arg(*count)));
                else if (present < *count && problems.shouldReport())
                    problems.report(1, QString::number(block), present + 1, QString());
                largest = std::max(largest, present);
                cellCount += 1 + present;
                textBytes += utf8SizeBound(QStringView(h.countText));
                for (int row = 1; row <= present; ++row) {
                    const View line = nextLine();
                    if (line.indexOf(QLatin1Char('#')) >= 0)
                        textBytes += utf8SizeBound(scratch.clean(line, true));
                    else if (problems.shouldReport())
                        problems.report(1, QString::number(block), row, line.toString());
                }
            }
            // Every header line is a column, and the table is as long as the
            // longest block (the plot windows add rows for labels): many short
            // or bad headers next to one long block would ask for a table that
            // the section's lines cannot fill.
            const qint64 sectionLines = lineCount - firstSectionLine;
            if (!tableFitsFile(qint64(blockCount) + 1, qint64(largest) + 7, sectionLines)) {
                problems.reportMessage(QStringLiteral("The LINE section of ") + fileName +
                                       QStringLiteral(" has ") + QString::number(blockCount) +
                                       QStringLiteral(" blocks of up to ") + QString::number(largest) +
                                       QStringLiteral(" lines in its ") + QString::number(sectionLines) +
                                       QStringLiteral(" lines: too many to draw, so it was not read."));
            } else {
                lineTable.start(options.lineTableSpareRows, blockCount, cellCount, textBytes);
                TextLines<View> walk = firstHeader;
                qsizetype at = firstHeaderLine;
                for (int b = 1; b <= blockCount; ++b) {
                    const Header h = readHeader(walk.next());
                    ++at;
                    lineTable.appendBlock();
                    if (h.skipped()) continue;
                    // The first walk has checked every count.
                    const int count = parseInteger(h.countText).value_or(0);
                    lineTable.appendCell(QStringView(h.countText));
                    const int present = static_cast<int>(std::min<qint64>(count, lineCount - at));
                    for (int row = 1; row <= present; ++row, ++at) {
                        const View line = walk.next();
                        // A line without its "#" is an empty cell.
                        if (line.indexOf(QLatin1Char('#')) >= 0)
                            lineTable.appendCell(scratch.clean(line, true));
                        else
                            lineTable.appendCell(View());
                    }
                }
            }
        }
    }

    result.problemCount = problems.count;
    result.firstProblem = problems.first;
    result.ok = problems.count == 0;
    return result;
}

MatrixReadResult readMatrix(const QString& fileName, TextTable& table, LineTable& lineTable,
                            MatrixFileExtras* extras, const MatrixReadOptions& options,
                            const std::function<MatrixReadResult(const QString&)>& fail) {
    const FileText file = readFileText(fileName);
    if (!file.ok) return fail(file.error);
    return visitLines(file, [&](auto lines) {
        return readMatrix(lines, file.bytes, fileName, table, lineTable, extras, options, fail);
    });
}

} // namespace

namespace {

// A read that failed as a whole: nothing of it reaches the caller.
MatrixReadResult failedRead(const QString& message, TextTable& table, MatrixFileExtras* extras,
                            const MatrixReadOptions& options) {
    MatrixReadResult result;
    result.fatal = true;
    result.error = message;
    table.clear();
    if (extras) *extras = MatrixFileExtras{};
    if (!options.quiet) showError(message);
    return result;
}

} // namespace

MatrixReadResult ReadMatrixFile(const QString& fileName, TextTable& table, LineTable& lineTable,
                                MatrixFileExtras* extras, const MatrixReadOptions& options) {
    table.clear();
    lineTable.clear();
    if (extras) *extras = MatrixFileExtras{};
    const auto fail = [&](const QString& message) {
        lineTable.clear();
        return failedRead(message, table, extras, options);
    };
    // A file read before, unchanged since, and whose table some window
    // still holds, is not read again: the table shares those cells. (Its
    // identity is taken before the read: any change after it shows.)
    const std::optional<FileIdentity> file = settledFileIdentity(fileName);
    if (file) {
        if (auto remembered = rememberedRead(*file)) {
            table = std::move(remembered->table);
            if (extras) {
                extras->title = remembered->title;
                extras->axisFields = remembered->axisFields;
            }
            MatrixReadResult result;
            result.ok = true;
            return result;
        }
    }
    // The extras tell whether the read can be remembered, also when the
    // caller does not want them (then without a copy of a LINE section).
    MatrixFileExtras ownExtras;
    MatrixReadOptions readOptions = options;
    if (!extras) readOptions.keepLineSection = false;
    MatrixFileExtras& read = extras ? *extras : ownExtras;
    try {
        MatrixReadResult result = readMatrix(fileName, table, lineTable, &read, readOptions, fail);
        if (file && result.ok && result.lineSectionLines == 0 && read.trailer.isEmpty() &&
            fileIdentity(fileName) == file)
            rememberRead(*file, table, read.title, read.axisFields);
        return result;
    } catch (const std::bad_alloc&) {
        return fail(notEnoughMemory(fileName));
    }
}

MatrixReadResult ReadMatrixFile(const QString& fileName, TextTable& table, TextTable& lineTable,
                                MatrixFileExtras* extras, const MatrixReadOptions& options) {
    lineTable.clear();
    LineTable blocks;
    const MatrixReadResult result = ReadMatrixFile(fileName, table, blocks, extras, options);
    try {
        lineTable = blocks.toTextTable();
    } catch (const std::bad_alloc&) {
        lineTable.clear();
        return failedRead(notEnoughMemory(fileName), table, extras, options);
    }
    return result;
}

namespace {

template <typename View> bool viewLooksNumeric(View cell) {
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const char16_t u = cell[i].unicode();
        if (!(u == ' ' || u == '+' || u == ',' || u == '-' || u == '.' || (u >= '0' && u <= '9') ||
              u == 'E' || u == 'e'))
            return false;
    }
    return true;
}

} // namespace

bool looksNumeric(const QString& cell) {
    return viewLooksNumeric(QStringView(cell));
}

namespace {

// The text a numeric body cell keeps (`text` is the cell without its
// blanks): its own where it fits the 10-character field of the matrix files,
// else as many digits as the field holds (fitNumberText); a value of at most
// 1e-30 is "0". Its digits are never rounded to fewer than the field holds:
// spectra differ in their fourth to sixth digits.
QString numberCellText(const QString& text, double x) {
    if (std::abs(x) <= 1e-30) return QStringLiteral("0");
    return fitNumberText(text, 10);
}

const QString kTextInDataArea = QStringLiteral("Text in data area,\ris not Vexa format");

// R's write.csv and every comma list: the first line holds a "," outside
// double quotes and no ";" outside them (a ";" inside a quoted name, say
// "Mazda;RX4 Wag", is no separator).
template <typename View> bool headerSeparatedByCommas(View header) {
    bool quoted = false;
    bool comma = false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const char16_t c = header[i].unicode();
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u';') {
            return false;
        } else if (!quoted && c == u',') {
            comma = true;
        }
    }
    return comma;
}

QString notSemicolonSeparated(const QString& why) {
    return why + QStringLiteral(
                     ": the cells of a \".csv\" file must be separated by \";\". The file was not read.");
}

QString cutCellsWarning(qint64 cells, const QString& fileName) {
    return QStringLiteral("%1 cells of %2 held more than %3 characters; their texts were cut")
        .arg(cells)
        .arg(fileName)
        .arg(kLongestCellText);
}

} // namespace

namespace {

template <typename View>
MatrixReadResult readCsv(TextLines<View> lines, qint64 fileBytes, const QString& fileName, TextTable& table,
                         const MatrixReadOptions& options,
                         const std::function<MatrixReadResult(const QString&)>& fail) {
    MatrixReadResult result;
    if (fileBytes == 0) return fail(emptyFile(fileName));

    // The lines are walked twice: once for the table's size, once to fill it.
    const TextLines<View> firstLine = lines;
    // A file whose cells are separated otherwise (R's write.csv, a comma
    // list) would read as a wrong table, and saving that over it would
    // destroy it. Its first line tells, also where a quoted name holds a ";".
    if (TextLines<View> header = firstLine; !header.atEnd() && headerSeparatedByCommas(header.next()))
        return fail(notSemicolonSeparated(QStringLiteral("The first line of ") + fileName +
                                          QStringLiteral(" separates its cells by \",\"")));
    qsizetype rowCount = 0;
    qsizetype cols = 0;
    while (!lines.atEnd()) {
        const View line = lines.next();
        qsizetype fields = 1;
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] == QLatin1Char(';')) ++fields;
        cols = std::max(cols, fields);
        ++rowCount;
    }
    if (cols < 2)
        return fail(notSemicolonSeparated(QStringLiteral("No line of ") + fileName +
                                          QStringLiteral(" holds a \";\"")));
    // One long line among many short ones would make a table of mostly
    // empty cells that the file's bytes cannot fill.
    if (!tableFitsFile(cols, rowCount, fileBytes))
        return fail(QStringLiteral("The table in ") + fileName + QStringLiteral(" would have ") +
                    QString::number(rowCount) + QStringLiteral(" rows of ") + QString::number(cols) +
                    QStringLiteral(" cells, far more than its ") + QString::number(fileBytes) +
                    QStringLiteral(" bytes can fill; it was not read."));
    table.resize(static_cast<int>(cols), static_cast<int>(rowCount));
    lines = firstLine;
    qint64 cutCells = 0;
    for (int r = 0; r < rowCount; ++r) {
        const View line = lines.next();
        qsizetype start = 0;
        for (int c = 0; start <= line.size(); ++c) {
            qsizetype end = line.indexOf(QLatin1Char(';'), start);
            if (end < 0) end = line.size();
            const View field = line.sliced(start, end - start);
            const qsizetype kept = unitsOfCharacters(field, kLongestCellText);
            if (kept < field.size()) ++cutCells;
            table.setCell(c, r, field.left(kept));
            start = end + 1;
        }
    }
    if (table.isEmpty()) table.resize(1, 1);
    table.setCell(0, 0, kValidDataMarker);

    bool textFound = false;
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.colCount(); ++c) {
            const auto cell = table.cellLatin1(c, r);
            if (!cell || !viewLooksNumeric(QLatin1StringView(cell->data(), qsizetype(cell->size())))) {
                textFound = true;
                continue;
            }
            if (cell->find_first_not_of(' ') == std::string_view::npos) continue;
            const auto value = table.number(c, r);
            if (!value) return fail(notANumber(table.cell(c, r), fileName));
            // Most cells are numbers that fit as they stand.
            if (cell->size() > 10 || cell->find(' ') != std::string_view::npos || std::abs(*value) <= 1e-30)
                table.setCell(c, r, numberCellText(RemoveBlanks(table.cell(c, r)), *value));
        }
    }
    if (textFound) result.warnings << kTextInDataArea;
    if (cutCells > 0) result.warnings << cutCellsWarning(cutCells, fileName);
    if (!options.quiet)
        for (const QString& warning : result.warnings)
            ui().message(warning, QStringLiteral("Warning"), Ok, MsgIcon::Warning);
    result.ok = true;
    return result;
}

MatrixReadResult readCsv(const QString& fileName, TextTable& table, const MatrixReadOptions& options,
                         const std::function<MatrixReadResult(const QString&)>& fail) {
    // Lines without markers: a file of valid UTF-8 is UTF-8 (R, LibreOffice).
    const FileText file = readFileText(fileName, kMaxTextFileBytes, Utf8Evidence::ValidUtf8);
    if (!file.ok) return fail(file.error);
    return visitLines(file,
                      [&](auto lines) { return readCsv(lines, file.bytes, fileName, table, options, fail); });
}

} // namespace

MatrixReadResult ReadCsvFile(const QString& fileName, TextTable& table, const MatrixReadOptions& options) {
    table.clear();
    const auto fail = [&](const QString& message) {
        MatrixReadResult result;
        result.fatal = true;
        result.error = message;
        table.clear();
        if (!options.quiet) showError(message);
        return result;
    };
    try {
        return readCsv(fileName, table, options, fail);
    } catch (const std::bad_alloc&) {
        return fail(notEnoughMemory(fileName));
    }
}

bool NormalizeNumericCells(TextTable& table, bool* ok, const TextTable* before) {
    bool textFound = false;
    if (ok) *ok = true;
    // Whether cell (c, r) held the same value before.
    const auto unchanged = [before](int c, int r, double x) {
        if (!before || c >= before->colCount() || r >= before->rowCount()) return false;
        const QString& old = before->cell(c, r);
        if (!looksNumeric(old)) return false;
        const auto value = parseNumber(RemoveBlanks(old));
        return value && *value == x;
    };
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.colCount(); ++c) {
            const QString cell = table.cell(c, r);
            if (!looksNumeric(cell)) {
                textFound = true;
                continue;
            }
            const QString stripped = RemoveBlanks(cell);
            if (stripped.isEmpty()) continue;
            const auto value = parseNumber(stripped);
            if (!value) {
                showError(notANumber(cell, QString()));
                if (ok) *ok = false;
                return textFound;
            }
            table.setCell(c, r,
                          unchanged(c, r, *value) ? before->cell(c, r) : numberCellText(stripped, *value));
        }
    }
    if (textFound) ui().message(kTextInDataArea, QStringLiteral("Warning"), Ok, MsgIcon::Warning);
    return textFound;
}

QString matrixValueField(const QString& cell) {
    QString value = firstCommaToPoint(cell);
    if (characterCount(value) > 10) {
        const QString trimmed = value.trimmed();
        if (characterCount(trimmed) <= 10)
            value = trimmed;
        else if (parseNumber(trimmed))
            value = fitNumberText(trimmed, 10);
        else
            value = cutToWidth(value, 10);
    }
    return padLeftTo(value, 10);
}

QString fieldCutNotice(const TextTable& table, const QString& heading) {
    constexpr int kShown = 10;
    QStringList lines;
    qint64 more = 0;
    const auto note = [&](const QString& line) {
        if (lines.size() < kShown)
            lines << line;
        else
            ++more;
    };
    const auto quoted = [](const QString& text) {
        return QLatin1Char('"') + printableText(text) + QLatin1Char('"');
    };
    const auto nameCut = [&](const QString& name, const QString& which) {
        qsizetype end = name.size();
        while (end > 0 && name[end - 1] == QLatin1Char(' '))
            --end;
        const QString text = name.left(end);
        if (end > 20 && characterCount(text) > 20)
            note(which + QStringLiteral(" name ") + quoted(text) + QStringLiteral(" to 20 characters"));
    };
    for (int c = 1; c < table.colCount(); ++c)
        nameCut(table.cell(c, 0), QStringLiteral("column ") + QString::number(c));
    for (int r = 1; r < table.rowCount(); ++r)
        nameCut(table.cell(0, r), QStringLiteral("row ") + QString::number(r));
    for (int r = 1; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.colCount(); ++c) {
            // Nearly every cell fits its field as it is stored.
            if (const auto stored = table.cellLatin1(c, r); stored && stored->size() <= 10) continue;
            const QString cell = table.cell(c, r);
            const QString kept = matrixValueField(cell).trimmed();
            if (kept == firstCommaToPoint(cell).trimmed()) continue;
            note(QStringLiteral("column %1, row %2: ").arg(c).arg(r) + quoted(cell) +
                 QStringLiteral(" to 10 characters, ") + quoted(kept));
        }
    }
    if (lines.isEmpty()) return QString();
    if (more > 0) lines << QStringLiteral("and %1 more").arg(more);
    return heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

namespace {

// The value field of a cell and its "#": an ASCII cell of up to 10
// characters (every number the package writes) is copied straight from the
// table's bytes. Returns whether the cell had a form in `encoding`.
bool appendValueLine(QByteArray& bytes, const TextTable& table, int col, int row, FileEncoding encoding) {
    const auto stored = table.cellLatin1(col, row);
    bool plain = stored && stored->size() <= 10;
    if (plain)
        for (char c : *stored)
            plain = plain && static_cast<unsigned char>(c) < 0x80;
    bool exact = true;
    if (plain) {
        bytes.append(10 - qsizetype(stored->size()), ' ');
        const qsizetype at = bytes.size();
        bytes.append(stored->data(), qsizetype(stored->size()));
        const qsizetype comma = bytes.indexOf(',', at);
        if (comma >= 0) bytes[comma] = '.';
    } else {
        exact = appendEncoded(bytes, matrixValueField(table.cell(col, row)), encoding);
    }
    bytes += "#\r\n";
    return exact;
}

} // namespace

bool WriteMatrixFile(const QString& fileName, const TextTable& table, const QString& title,
                     const MatrixFileExtras* extras, QString* error) {
    const int n = std::max(table.colCount() - 1, 0);
    const int m = std::max(table.rowCount() - 1, 0);
    const qsizetype capacity =
        title.size() + 120 + qsizetype(n) * (qsizetype(m) * 13 + 22) + qsizetype(m) * 23;
    // Names or cells that Windows-1250 cannot carry make the whole file
    // UTF-8, so that nothing typed turns into "?".
    const QByteArray bytes = fileBytesKeepingText(capacity, [&](QByteArray& b, FileEncoding encoding) {
        bool exact = appendFileLine(b, title, encoding);
        if (extras && !extras->axisFields.isEmpty())
            exact =
                appendFileLine(b, padRightTo(QString::number(n), 10) + extras->axisFields, encoding) && exact;
        else
            appendFileLine(b, QString::number(n));
        appendFileLine(b, QString::number(m));
        for (int j = 1; j <= n; ++j) {
            exact = appendPaddedRight(b, table.cellView(j, 0), 20, encoding) && exact;
            b += "\r\n";
            for (int i = 1; i <= m; ++i)
                exact = appendValueLine(b, table, j, i, encoding) && exact;
        }
        for (int i = 1; i <= m; ++i) {
            exact = appendPaddedRight(b, table.cellView(0, i), 20, encoding) && exact;
            b += "#\r\n";
        }
        if (extras) {
            const TextTable& after = extras->lineSection.isEmpty() ? extras->trailer : extras->lineSection;
            for (int i = 0; i < after.rowCount(); ++i)
                exact = appendFileLine(b, after.cellView(0, i), encoding) && exact;
        }
        return exact;
    });
    return writeFileAtomically(fileName, bytes, error);
}

bool WriteCsvFile(const QString& fileName, const TextTable& table, QString* error) {
    QStringList lines;
    lines.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        cells.reserve(table.colCount());
        for (int c = 0; c < table.colCount(); ++c)
            cells << table.cell(c, r);
        lines << cells.join(QLatin1Char(';'));
    }
    // Read back by the rule of ".csv" files: Windows-1250 bytes that happen
    // to be valid UTF-8 would come back as other text, so such a file is
    // written in UTF-8 after a byte-order mark.
    return writeTextLinesKeepingText(fileName, lines, error, Utf8Evidence::ValidUtf8);
}

QString reportDateText(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString reportTimeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QStringList reportHead(const QString& indentedTitle) {
    return reportHead(indentedTitle, ui().now());
}

QStringList reportHead(const QString& indentedTitle, const QDateTime& now) {
    const QString stars(77, QLatin1Char('*'));
    return {QString(),
            QString(),
            QStringLiteral("Date: ") + reportDateText(now.date()) + QStringLiteral(" Time: ") +
                reportTimeText(now.time()),
            QString(),
            stars,
            indentedTitle,
            stars,
            QString(),
            QString()};
}

bool ListData(const QString& listingPath, const TextTable& table, const QString& dataFileName,
              QString* error) {
    QStringList out = reportHead(QString(32, QLatin1Char(' ')) + QStringLiteral("DATA LISTING"));
    out << QStringLiteral("File Name:") + dataFileName << QString()
        << QStringLiteral("    Columns                             Rows") << QString();
    const int rows = table.rowCount();
    const int cols = table.colCount();
    for (int k = 1; k <= std::max(rows, cols); ++k) {
        QString line;
        if (k < cols)
            line +=
                padLeftTo(QString::number(k), 5) + QStringLiteral("  ") + padRightTo(table.cell(k, 0), 20);
        else
            line += QString(27, QLatin1Char(' '));
        if (k < rows)
            line += QString(9, QLatin1Char(' ')) + padLeftTo(QString::number(k), 5) + QStringLiteral("  ") +
                    padRightTo(table.cell(0, k), 20);
        out << line;
    }
    const QString stars(77, QLatin1Char('*'));
    out << QString() << stars << QString() << QStringLiteral("Matrix of data") << QString();
    for (int first = 1; first < cols; first += 5) {
        const int last = std::min(first + 4, cols - 1);
        QString header = QStringLiteral("   ");
        for (int c = first; c <= last; ++c)
            header += padLeftTo(QString::number(c), 13);
        out << header << QString();
        for (int r = 1; r < rows; ++r) {
            QString line = QStringLiteral("  ") + padLeftTo(QString::number(r), 5);
            for (int c = first; c <= last; ++c)
                line += padLeftTo(table.cell(c, r), 13);
            out << line;
        }
        out << QString();
    }
    out << stars << stars;
    return writeTextLinesKeepingText(listingPath, out, error);
}

} // namespace tabulo
