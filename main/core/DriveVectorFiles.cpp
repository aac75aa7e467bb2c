/*
 * Supplies what surrounds the editing of a drive vector: its table layout, the checks on its
 * characters, the saved file, the printed listing, the proposed save name and the enabled state of
 * its menu items. All table functions rely on the same layout, with headings in row 0, labels in
 * column 0 and characters in column 1, and so start at row 1. The vector file and the listing are
 * both built as lists of lines; only the file is written here, while the listing goes back to the
 * caller. DriVecMenuState holds flags that change according to how an operation ended.
 */
#include "main/core/DriveVectorFiles.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <algorithm>

namespace tabulo {

bool isEditorDriveCharacter(QChar c) {
    // A null QChar is refused before the lookup, so it can't count as a drive character.
    return !c.isNull() && kEditorDriveCharacters.contains(c);
}

bool isEditorDriveCell(const QString& cell) {
    return cell.size() == 1 && isEditorDriveCharacter(cell[0]);
}

TextTable newDriveVectorEditorTable() {
    TextTable table(2, 2);
    table.setCell(0, 0, kDriveVectorLabelHeading);
    table.setCell(1, 0, kDriveVectorCharHeading);
    return table;
}

QString driveVectorColumnLabel(int column, const QString& name) {
    // The number takes five places, right-aligned, and five blanks follow: column 12 gives three
    // blanks, "12", five blanks and then the name.
    return padLeftTo(QString::number(column), 5) + QString(5, QLatin1Char(' ')) + PadTo20(name);
}

QString driveVectorRowNumberLabel(int row) {
    return padLeftTo(QString::number(row), 5);
}

void copyDriveVectorRows(const TextTable& from, TextTable& to) {
    // The target takes the source's row count, but keeps at least the heading row and two columns.
    // Row 0 is not copied, so the target's headings are not overwritten by the source's.
    to.resize(std::max(to.colCount(), 2), std::max(from.rowCount(), 1));
    for (int r = 1; r < from.rowCount(); ++r) {
        to.setCell(0, r, from.cell(0, r));
        to.setCell(1, r, from.cell(1, r));
    }
}

bool driveVectorComplete(const TextTable& table) {
    // A table with only the heading row is not complete, although no row lacks a character.
    if (table.rowCount() < 2) return false;
    for (int r = 1; r < table.rowCount(); ++r)
        if (table.cell(1, r).isEmpty()) return false;
    return true;
}

QStringList driveVectorCharacters(const TextTable& table) {
    QStringList characters;
    for (int r = 1; r < table.rowCount(); ++r)
        characters << table.cell(1, r);
    return characters;
}

bool driveVectorUnsaved(const TextTable& table, const QStringList& saved) {
    const QStringList characters = driveVectorCharacters(table);
    const bool typed = std::any_of(characters.begin(), characters.end(),
                                   [](const QString& c) { return !c.trimmed().isEmpty(); });
    // A vector without a single typed character is not worth asking about, even if it differs from
    // the saved one. Otherwise the lists must agree in length, order and content, so an added row
    // counts as a change too.
    return typed && characters != saved;
}

// A wrong character does not stop the writing: each such row raises a message, the file is still
// written with all rows, and the result is false. A false result therefore does not mean that no
// file was written.
bool WriteDriveVectorFile(const QString& fileName, const TextTable& table) {
    bool ok = true;
    const int rows = std::max(table.rowCount() - 1, 0);
    QStringList lines;
    lines.reserve(rows + 2);
    // Two lines precede the rows, the file name and the row count, so a vector of 12 rows makes 14
    // lines.
    lines << fileName << QString::number(rows);
    for (int r = 1; r <= rows; ++r) {
        const QString& character = table.cell(1, r);
        if (!isEditorDriveCell(character)) {
            ui().message(QStringLiteral("Error of character in drive vector !"), QStringLiteral("Error"), Yes,
                         MsgIcon::Error);
            ok = false;
        }
        // The character field is one character wide whatever the cell holds, so
        // the label stays in its columns and reads back whole.
        const QString field = character.isEmpty() ? QStringLiteral(" ") : cutToWidth(character, 1);
        const QString label = cutToWidth(table.cell(0, r), 40);
        // The label field is at least 20 characters and at most 40: a label of 12 is padded to 20,
        // one of 30 keeps its length.
        lines << field + QLatin1Char(' ') + padRightTo(label, std::max(20, int(characterCount(label))));
    }
    // The labels carry the column names: a name Windows-1250 cannot carry
    // makes the file UTF-8 rather than "?".
    QString error;
    if (!writeTextLinesKeepingText(fileName, lines, &error)) {
        showError(error);
        return false;
    }
    return ok;
}

QString driveVectorListingPath(const QString& progDir) {
    return joinPath(resolveCaseInsensitive(joinPath(progDir, QStringLiteral("Data"))),
                    QStringLiteral("TempRiv.txt"));
}

QStringList driveVectorListing(const TextTable& table, const QString& driveVectorFileName) {
    const QString stars(78, QLatin1Char('*'));
    // The date line is the one every listing of the program carries.
    const QString dateLine = reportHead(QString()).value(2);
    QStringList out;
    out << QString() << QString() << dateLine << QString() << stars
        << QString(35, QLatin1Char(' ')) + QStringLiteral("DRIVE VECTOR") << stars << QString()
        << QStringLiteral("FileName: ") + driveVectorFileName << QString();

    struct Group {
        const char* title;
        QChar character;
    };
    // The order here is the order of the sections in the listing. A row whose character is in none
    // of these groups, an empty one included, appears in no section.
    static const Group groups[] = {
        {"Columns  y", QLatin1Char('y')}, {"Columns  x", QLatin1Char('x')},
        {"Columns  p", QLatin1Char('p')}, {"Columns  w", QLatin1Char('w')},
        {"Columns  o", QLatin1Char('o')}, {"Columns  b", QLatin1Char('b')},
        {"Columns  c", QLatin1Char('c')}, {"Columns Without", QLatin1Char('-')},
    };
    constexpr int perLine = 15;
    for (const Group& group : groups) {
        out << QString::fromLatin1(group.title) << QString();
        QString line;
        int onLine = 0;
        for (int r = 1; r < table.rowCount(); ++r) {
            if (RemoveBlanks(table.cell(1, r)) != QString(group.character)) continue;
            // A full line is written only when another number follows, so the line after the loop
            // is the last one: 30 matches give two lines of 15, and 32 give 15, 15 and 2. A group
            // without matches still gets its title and an empty line.
            if (onLine == perLine) {
                out << line;
                line.clear();
                onLine = 0;
            }
            line += padLeftTo(QString::number(r), 5);
            ++onLine;
        }
        out << line << QString();
    }
    out << stars << stars;
    return out;
}

// The name supplies the base and the folder decides the place: "/d/abc.dat" proposes "abc.riv" in
// the "ridvec" folder under "/d/", and "/d/ridvec/abc.riv" stays in its folder.
DriveVectorSaveProposal driveVectorSaveProposal(const QString& driveVectorFileName, const QString& progDir) {
    const QString path = driveVectorFileName.trimmed();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString folder = slash >= 0 ? path.left(slash + 1) : QString();
    const QString name = slash >= 0 ? path.mid(slash + 1) : path;
    // The base ends at the first dot, unlike extensionOf, which looks for the last.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;

    DriveVectorSaveProposal proposal;
    proposal.fileName = base + QStringLiteral(".riv");
    if (folder.isEmpty()) {
        // A bare name would land wherever the program happens to run.
        proposal.folder = asFolder(resolveCaseInsensitive(joinPath(progDir, QStringLiteral("Data"))));
    } else if (hasExtension(name, QStringLiteral("riv"))) {
        // Already a drive-vector file: keep it where it is, not in a "ridvec"
        // folder inside its own "ridvec" folder.
        proposal.folder = folder;
    } else {
        proposal.folder = asFolder(resolveCaseInsensitive(joinPath(folder, QStringLiteral("ridvec"))));
    }
    return proposal;
}

bool DriVecMenuState::enabled(DriVecItem item) const {
    switch (item) {
    case DriVecItem::New:
        return newItem;
    case DriVecItem::Open:
        return open;
    case DriVecItem::Save:
        return save;
    case DriVecItem::SaveAs:
        return saveAs;
    case DriVecItem::Delete:
        return deleteItem;
    case DriVecItem::Edit:
        return edit;
    case DriVecItem::Print:
        return print;
    }
    // Reached only for a value outside the listed items, which then counts as disabled.
    return false;
}

// A failed write leaves save, saveAs and print as they were, and a missing printer does not switch
// print off. Edit is enabled either way, since the vector is still there to be corrected.
void DriVecMenuState::afterWrite(bool ok, bool printerAvailable) {
    if (ok) {
        save = true;
        saveAs = true;
        if (printerAvailable) print = true;
    }
    edit = true;
}

// Unlike afterWrite, this sets the flags both ways: a failed open switches save, saveAs and print
// off, while edit stays available.
void DriVecMenuState::afterOpen(bool ok, bool printerAvailable) {
    edit = true;
    save = ok;
    saveAs = ok;
    print = ok && printerAvailable;
}

void DriVecMenuState::afterNew() {
    edit = true;
}

// New, Open and Delete keep their states; only the items that need a current vector are switched
// off.
void DriVecMenuState::afterDelete() {
    save = false;
    saveAs = false;
    edit = false;
    print = false;
}

} // namespace tabulo
