/*
 * Turns file names, dialog state, matrix tables and clipboard text into the answers the data and
 * results menus act on. The functions keep no state of their own beyond constant filter lists, so
 * nearly all of them depend on their arguments alone; file lookups, settings and the search for
 * installed programs are the exceptions. Names are split at the last "/" by folderOf and
 * fileNameOf, and the proposals and checks build on those two. Three tables share one order of
 * data types: the entries of dataFilters, the kinds in dataFilterIndex and the extensions in
 * dataFilterExtension.
 */
#include "main/core/DataMenuRules.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/Paths.h"
#include "shared/core/TextHelpers.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace tabulo {

QList<DataItemState> dataItemStates(bool enable, bool printerAvailable) {
    return {{kSaveItem, enable},
            {kSaveAsItem, enable},
            {kCopyItem, enable},
            {kEditItem, enable},
            {kPrintItem, enable && printerAvailable}};
}

QString fileCaption(const QString& name) {
    return QStringLiteral("Tabulo, File: ") + name;
}

// Qt reads the patterns from the last parentheses of an entry, so entries
// whose text holds other words end with the pattern. The program's file
// dialog lists names without an extension under "*.*", as Windows does.
const QStringList& dataFilters() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry's position is its filter index: ".csv" is 2 here, in dataFilterIndex and in
    // dataFilterExtension, so a new type must go into all three at the same place.
    static const QStringList filters = {
        QStringLiteral("Vexa Data (*.dat)"),
        QStringLiteral("Vexa Plot (*.plt)"),
        QStringLiteral("Text (*.csv with ';' as separator) (*.csv)"),
        QStringLiteral("Vexa Matrix of similarity (*.sim)"),
        QStringLiteral("All (*.*)"),
    };
    return filters;
}

const QStringList& datOnlyFilter() {
    static const QStringList filters = {QStringLiteral("Vexa Data (*.dat)")};
    return filters;
}

const QStringList& resultsFilters() {
    static const QStringList filters = {
        QStringLiteral("Vexa Results (*.txt)"),
        QStringLiteral("Text (*.txt)"),
        QStringLiteral("All (*.*)"),
    };
    return filters;
}

const QStringList& resultsCopyFilter() {
    static const QStringList filters = {QStringLiteral("Vexa Results (*.txt)")};
    return filters;
}

// The extension is compared with its dot and without regard to case: ".CSV" gives 2, while "csv"
// matches nothing and gives current.
int dataFilterIndex(const QString& ext, int current) {
    static const QString kinds[] = {QStringLiteral(".dat"), QStringLiteral(".plt"), QStringLiteral(".csv"),
                                    QStringLiteral(".sim")};
    for (int i = 0; i < 4; ++i)
        if (ext.compare(kinds[i], Qt::CaseInsensitive) == 0) return i;
    return current;
}

// An index outside 0..4 is answered like "All", so callers may pass an index that names no entry.
QString dataFilterExtension(int filterIndex) {
    static const QString extensions[] = {QStringLiteral(".dat"), QStringLiteral(".plt"),
                                         QStringLiteral(".csv"), QStringLiteral(".sim"),
                                         QStringLiteral(".*")};
    return filterIndex >= 0 && filterIndex < 5 ? extensions[filterIndex] : QStringLiteral(".*");
}

QString saveDialogTypeChange(FileDialogState& dialog) {
    const QString ext = dataFilterExtension(dialog.filterIndex);
    if (ext == QLatin1String(".*")) return ext;
    QString name = dialog.fileName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last "/": in "/a.b/run" the dot belongs to the folder, so the
    // name is kept whole and becomes "/a.b/run.csv" for type 2.
    if (dot >= 0 && dot > name.lastIndexOf(QLatin1Char('/'))) name.truncate(dot);
    dialog.fileName = name + ext;
    dialog.defaultSuffix = ext;
    dialog.filterIndex = dataFilterIndex(ext, dialog.filterIndex);
    return ext;
}

// The slash stays with the folder, so folderOf(path) + fileNameOf(path) gives the path back
// unchanged.
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.left(slash + 1) : QString();
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole text is the name.
QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The folder is cut off first, so a dot in it is not taken for an extension: "/data.old/run" gives
// "". With several dots the last one decides, "run.v2.dat" giving ".dat".
QString extensionOf(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot) : QString();
}

DialogProposal proposalFrom(const QString& path) {
    return {folderOf(path), fileNameOf(path), extensionOf(path)};
}

DialogProposal saveAsProposal(const QString& path) {
    DialogProposal p = proposalFrom(path);
    // The extension is by construction the tail of the name, so chopping its length removes
    // exactly that: "run.v2.dat" becomes "run.v2". An empty extension chops nothing.
    p.name.chop(p.ext.size());
    return p;
}

MatrixFileForm fileFormFor(const QString& path) {
    return hasExtension(fileNameOf(path), QStringLiteral("csv")) ? MatrixFileForm::Csv
                                                                 : MatrixFileForm::Matrix;
}

void sayWhatTheFieldsCut(const TextTable& table, const QString& target) {
    const QString notice = fieldCutNotice(
        table, QStringLiteral("Names and cells longer than their fields were saved shortened in ") + target +
                   QLatin1Char(':'));
    if (!notice.isEmpty()) showWarning(notice);
}

// The tests are textual and do not look at the disk. A relative path with a folder, such as
// "sub/a.dat", also needs a name, because only absolute paths pass the last test.
bool needsFileName(const QString& path) {
    if (RemoveBlanks(path).isEmpty()) return true;
    if (path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'))) return true;
    if (path.endsWith(QLatin1Char('/'))) return true;
    return !QFileInfo(path).isAbsolute();
}

bool fileExistsFor(const QString& name) {
    // needsFileName comes first so that a bare name is not looked up in the working directory,
    // where an unrelated file could match. isFile rejects a folder of that name.
    return !needsFileName(name) && QFileInfo(resolveCaseInsensitive(name)).isFile();
}

QString clipboardTableText(const TextTable& table) {
    QString text;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.colCount(); ++c) {
            QString cell = table.cell(c, r);
            // Row 0 and column 0 hold headings and labels, whose points are part of the names and
            // stay. A body cell "1.5" goes out as "1,5".
            if (r >= 1 && c >= 1) {
                const qsizetype point = cell.indexOf(QLatin1Char('.'));
                if (point >= 0) cell[point] = QLatin1Char(',');
            }
            text += cell;
            text += c + 1 < table.colCount() ? QLatin1Char('\t') : QLatin1Char('\r');
        }
    }
    return text;
}

// Works in two passes: the text is first split into rows of cells, then the table is sized and
// filled, since the widest row is known only at the end. For example, TAB "A" CR LF "r1" TAB "1,5"
// gives a 2 by 2 table whose body cell is "1.5".
ClipboardTable parseClipboardTable(const QString& text) {
    // Rows: CR LF, LF and CR each end one row; the text after the last end
    // is a row of its own.
    QList<QStringList> rows;
    QString row;
    auto endRow = [&] {
        rows.append(row.split(QLatin1Char('\t')));
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r')) {
            endRow();
            // The LF of a CR LF pair is skipped here; otherwise it would end a second, empty row.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (ch == QLatin1Char('\n')) {
            endRow();
        } else {
            row += ch;
        }
    }
    if (!row.isEmpty()) endRow();
    // An empty line splits into one empty cell, which is what is dropped here. A line of tabs has
    // several cells and stays, as does an empty line between filled rows, so later rows keep their
    // positions.
    while (!rows.isEmpty() && rows.last().size() == 1 && rows.last().first().isEmpty())
        rows.removeLast();

    ClipboardTable result;
    bool anything = false;
    qsizetype cols = 0;
    for (const QStringList& cells : rows) {
        cols = std::max(cols, cells.size());
        for (const QString& cell : cells)
            if (!cell.trimmed().isEmpty()) anything = true;
    }
    // Leaves before the table is sized, so the caller gets ok false and a default table.
    if (!anything) return result;
    result.table.resize(int(cols), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        // Runs over the row's own cells, not over cols: a row shorter than the widest one sets
        // nothing in its remaining columns.
        for (int c = 0; c < cells.size(); ++c)
            result.table.setCell(c, r, r >= 1 && c >= 1 ? firstCommaToPoint(cells.at(c)) : cells.at(c));
    }
    result.ok = true;
    return result;
}

QString resultsCopyProposal(const QString& dataFileName) {
    QString name = dataFileName;
    // chop(4) matches the length of ".dat". Another extension stays in the name: "run.plt" becomes
    // "run.plt.txt".
    if (hasExtension(fileNameOf(name), QStringLiteral("dat"))) name.chop(4);
    return name + QStringLiteral(".txt");
}

QStringList cutLinesTo80(const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out << cutToWidth(line, 80);
    return out;
}

namespace {

ExternalProgram configuredProgram(const QString& key, const QStringList& fallback) {
    QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
    QStringList parts = settings.value(QStringLiteral("Programs/") + key).toStringList();
    // Empty entries go first so that the first remaining one is the program. If nothing usable is
    // left, the fallback replaces the whole list, arguments included; it must hold at least one
    // entry because takeFirst needs one.
    parts.removeAll(QString());
    if (parts.isEmpty() || parts.first().trimmed().isEmpty()) parts = fallback;
    ExternalProgram p;
    // takeFirst also removes the program from the list, so this must run before the rest is taken
    // as the arguments.
    p.program = parts.takeFirst();
    p.arguments = parts;
    return p;
}

} // namespace

ExternalProgram textEditorProgram() {
    return configuredProgram(QStringLiteral("TextEditor"), {QStringLiteral("xdg-open")});
}

ExternalProgram wordProcessorProgram() {
    // The search for LibreOffice only selects the fallback; a program named in the settings is
    // used whether or not it is found here.
    const bool writer = !QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty();
    return configuredProgram(QStringLiteral("WordProcessor"),
                             writer ? QStringList{QStringLiteral("libreoffice"), QStringLiteral("--writer")}
                                    : QStringList{QStringLiteral("xdg-open")});
}

} // namespace tabulo
