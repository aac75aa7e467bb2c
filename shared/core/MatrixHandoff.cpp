#include "shared/core/MatrixHandoff.h"

#include "shared/core/FileText.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <QFile>

#include <new>

namespace tabulo {

namespace {

const QString kHandoffMarker = QStringLiteral("#Vexa#");
constexpr int kNameWidth = 255;
constexpr qsizetype kHeaderLength = 6 + kNameWidth + 10 + 10; // 281

qint64 handoffSizeMeasure(const TextTable& table) {
    const qint64 r = table.rowCount();
    const qint64 c = table.colCount();
    return 10 * r * c + 40 * r;
}

qint64 expectedTextLength(qint64 cols, qint64 rows) {
    const qint64 bodyRows = std::max<qint64>(rows - 1, 0);
    const qint64 bodyCols = std::max<qint64>(cols - 1, 0);
    return kHeaderLength + 10 * bodyRows * bodyCols + 20 * bodyRows + 20 * bodyCols;
}

// Whether a text of `length` characters holds exactly the fields of a table
// of these counts. Checked by division: the product of two counts read from
// the text can pass any integer type.
bool lengthFitsCounts(qint64 length, qint64 cols, qint64 rows) {
    const qint64 bodyRows = std::max<qint64>(rows - 1, 0);
    const qint64 bodyCols = std::max<qint64>(cols - 1, 0);
    qint64 body = length - kHeaderLength - 20 * (bodyRows + bodyCols);
    if (body < 0 || body % 10 != 0) return false;
    body /= 10;
    if (bodyRows == 0 || bodyCols == 0) return body == 0;
    return body % bodyCols == 0 && body / bodyCols == bodyRows;
}

// A table either has no cells at all (0 x 0) or both counts are at least 1.
bool countsMakeATable(int cols, int rows) {
    return (cols == 0) == (rows == 0) && cols >= 0 && rows >= 0;
}

// A body cell of the hand-off text: 10 characters, blank-padded. A number
// too long for them is written with fewer digits, never cut, so that its
// value survives the trip (and the next save); only text is cut.
QString handoffCellField(const QString& cell) {
    return padRightTo(characterCount(cell) > 10 ? fitNumberText(cell, 10) : cell, 10);
}

void reportDamagedHandoff(const QString& what) {
    showError(QStringLiteral("The matrix handed over is damaged and was not taken (") + what +
              QStringLiteral(")."));
}

// The fields of a hand-off text one after the other, each so many
// characters long (a character of two UTF-16 units counts once).
class FieldReader {
public:
    explicit FieldReader(const QString& text) : m_text(text) {}
    QString next(int characters) {
        const QStringView rest = QStringView(m_text).sliced(m_pos);
        const qsizetype units = unitsOfCharacters(rest, characters);
        m_pos += units;
        return rest.left(units).toString();
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Parses a hand-off text into `table`; false when it is damaged.
bool parseHandoffText(const QString& text, QString& name, TextTable& table, QString& problem) {
    const qsizetype length = characterCount(text);
    if (length < kHeaderLength) {
        problem = QStringLiteral("text too short");
        return false;
    }
    FieldReader fields(text);
    fields.next(6);
    QString rawName = fields.next(kNameWidth);
    // Only the padding at the end is removed: an "=" inside a path stays.
    qsizetype end = rawName.size();
    while (end > 0 && rawName[end - 1] == QLatin1Char('='))
        --end;
    rawName.truncate(end);
    const auto cols = parseInteger(RemoveBlanks(fields.next(10)));
    const auto rows = parseInteger(RemoveBlanks(fields.next(10)));
    // An empty grid (no rows and no columns) is a valid hand-off of nothing.
    if (!cols || !rows || !countsMakeATable(*cols, *rows)) {
        problem = QStringLiteral("bad counts");
        return false;
    }
    if (!lengthFitsCounts(length, *cols, *rows)) {
        problem = QStringLiteral("length does not match the counts");
        return false;
    }
    TextTable parsed(*cols, *rows);
    for (int r = 1; r < *rows; ++r)
        for (int c = 1; c < *cols; ++c)
            parsed.setCell(c, r, StripBlanks(fields.next(10)));
    for (int r = 1; r < *rows; ++r)
        parsed.setCell(0, r, fields.next(20));
    for (int c = 1; c < *cols; ++c)
        parsed.setCell(c, 0, fields.next(20));
    if (*cols > 0 && *rows > 0) parsed.setCell(0, 0, kValidDataMarker);
    name = rawName;
    table = std::move(parsed);
    return true;
}

template <typename View>
bool parseWorkingFile(TextLines<View> lines, QString& name, TextTable& table, QString& problem) {
    const qsizetype lineCount = lines.remaining();
    if (lineCount < 3) {
        problem = QStringLiteral("working file too short");
        return false;
    }
    const QString fileName = lines.next().toString();
    const auto cols = parseInteger(lines.next().toString());
    const auto rows = parseInteger(lines.next().toString());
    if (!cols || !rows || !countsMakeATable(*cols, *rows)) {
        problem = QStringLiteral("bad counts in the working file");
        return false;
    }
    const qint64 cells = qint64(*cols) * *rows;
    if (cells > lineCount - 3) {
        problem = QStringLiteral("working file shorter than its counts");
        return false;
    }
    TextTable parsed(*cols, *rows);
    for (int r = 0; r < *rows; ++r)
        for (int c = 0; c < *cols; ++c)
            parsed.setCell(c, r, lines.next());
    name = fileName;
    table = std::move(parsed);
    return true;
}

// The working file: the name, the counts, then one line per cell. It is
// written in Windows-1250, as the package writes files, wherever that reads
// back as written; otherwise (a character that Windows-1250 lacks, or bytes
// that the reader would take for UTF-8) in UTF-8 after a byte-order mark. The
// matrix must come back as it went: the name is the path a later save
// writes, and a name that came back shorter could fit the hand-off text on
// the next trip, which cuts the cells that this trip kept.
QByteArray workingFileBytes(const QString& fileName, const TextTable& table) {
    const qsizetype capacity = fileName.size() + 30 + qsizetype(table.rowCount()) * table.colCount() * 12;
    return fileBytesKeepingText(capacity, [&](QByteArray& bytes, FileEncoding encoding) {
        bool exact = appendFileLine(bytes, fileName, encoding);
        appendFileLine(bytes, QString::number(table.colCount()));
        appendFileLine(bytes, QString::number(table.rowCount()));
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.colCount(); ++c)
                exact = appendFileLine(bytes, table.cellView(c, r), encoding) && exact;
        return exact;
    });
}

// Whether the working file at `path` is still the one written with `kept`
// (no other writer has replaced it since).
bool isTheWorkingFileOf(const HandoffChannel::KeptMatrix& kept, const QString& path) {
    return kept.workingFile == path && fileIdentity(path) == kept.written;
}

} // namespace

QString workingFilePath(const QString& progDir) {
    return joinPath(progDir, QStringLiteral("Data/@PracSoub"));
}

bool handoffNeedsWorkingFile(const QString& fileName, const TextTable& table) {
    return handoffSizeMeasure(table) >= 500000 || characterCount(fileName) > kNameWidth;
}

QString buildHandoffText(const QString& fileName, const TextTable& table) {
    const int rows = table.rowCount();
    const int cols = table.colCount();
    QString text;
    text.reserve(expectedTextLength(cols, rows));
    text += kHandoffMarker;
    text += padRightTo(fileName, kNameWidth, QLatin1Char('='));
    text += PadTo10(QString::number(cols));
    text += PadTo10(QString::number(rows));
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            text += handoffCellField(table.cell(c, r));
    for (int r = 1; r < rows; ++r)
        text += PadTo20(table.cell(0, r));
    for (int c = 1; c < cols; ++c)
        text += PadTo20(table.cell(c, 0));
    return text;
}

void ClearHandoff(const QString& progDir) {
    HandoffChannel::instance().clear();
    HandoffChannel::instance().forgetKept();
    QFile::remove(workingFilePath(progDir));
}

bool PutMatrix(const QString& progDir, const QString& fileName, const TextTable& matrix) {
    BusyGuard busy;
    ClearHandoff(progDir);
    // A table without rows or without columns holds no cells: it goes as the
    // empty table, whose counts (0 and 0) every receiver accepts.
    const TextTable none;
    const TextTable& table = matrix.isEmpty() ? none : matrix;
    if (!handoffNeedsWorkingFile(fileName, table)) {
        HandoffChannel::instance().put(buildHandoffText(fileName, table));
        HandoffChannel::instance().countMatrix();
        return true;
    }
    QString error;
    const QString path = workingFilePath(progDir);
    if (!writeFileAtomically(path, workingFileBytes(fileName, table), &error)) {
        showError(error);
        return false;
    }
    // A working file that cannot be looked at is read back as before.
    if (const auto written = fileIdentity(path))
        HandoffChannel::instance().keep({path, *written, fileName, table});
    HandoffChannel::instance().countMatrix();
    return true;
}

bool GetMatrix(QString& name, const QString& progDir, TextTable& table) {
    BusyGuard busy;
    name.clear();
    bool taken = false;
    if (auto text = HandoffChannel::instance().take(); text && text->startsWith(kHandoffMarker)) {
        QString problem;
        try {
            if (parseHandoffText(*text, name, table, problem))
                taken = true;
            else
                reportDamagedHandoff(problem);
        } catch (const std::bad_alloc&) {
            showError(QStringLiteral("Not enough memory to read the matrix handed over"));
        }
    }
    const QString path = workingFilePath(progDir);
    auto kept = HandoffChannel::instance().takeKept();
    if (QFile::exists(path)) {
        if (kept && isTheWorkingFileOf(*kept, path)) {
            // The file holds what the kept table holds: it is not read back.
            name = kept->name;
            table = std::move(kept->table);
            QFile::remove(path);
            return true;
        }
        try {
            const FileText file = readFileText(path);
            QString problem = file.error;
            QString fileName;
            if (file.ok && visitLines(file, [&](auto lines) {
                    return parseWorkingFile(lines, fileName, table, problem);
                })) {
                name = fileName;
                taken = true;
            } else {
                reportDamagedHandoff(problem);
            }
        } catch (const std::bad_alloc&) {
            showError(QStringLiteral("Not enough memory to read ") + path);
        }
        QFile::remove(path);
    }
    return taken;
}

} // namespace tabulo
