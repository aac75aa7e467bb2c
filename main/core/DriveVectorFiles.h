#pragma once
// The main program's side of drive vectors: the current vector it keeps, the
// ".riv" writer, the "Data/TempRiv.txt" listing, the name proposed when a
// vector is saved, and the enabled states of the "DriVec  " menu. Reading a
// ".riv" is shared with the modules (shared/core/DriveVectorFile.h).

#include "shared/core/TextTable.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace tabulo {

// The nine characters the editor and the writer accept (the reader also
// takes "m", "l", "v" and "h").
inline const QString kEditorDriveCharacters = QStringLiteral("xypw1obc-");
bool isEditorDriveCharacter(QChar c);
// True when `cell` is exactly one of the nine characters.
bool isEditorDriveCell(const QString& cell);

// The main window's drive vector, as references to the fields it keeps.
// `table` holds the label of data column r in (0, r) and its drive
// character in (1, r); row 0 is a heading row.
struct DriveVectorState {
    TextTable& table;
    QString& fileName; // the ".riv" file, or the source matrix after "NewData"
    bool& complete;    // every row had a character when the editor last closed
};

// Headings of the editor's table.
inline const QString kDriveVectorLabelHeading = QStringLiteral("  No    Name of Column");
inline const QString kDriveVectorCharHeading = QStringLiteral("@");

// The editor's table in its initial form: the headings and one empty row.
TextTable newDriveVectorEditorTable();

// The label of data column `column`: its number right-aligned in 5, five
// blanks and the column name in 20 characters.
QString driveVectorColumnLabel(int column, const QString& name);
// The label shown for a row whose label is blank: the row number in 5.
QString driveVectorRowNumberLabel(int row);

// `to` takes the row count of `from` and, for every row r >= 1, its label and
// character. Row 0 of `to` (its headings) stays.
void copyDriveVectorRows(const TextTable& from, TextTable& to);

// True when the table has at least one row and every row r >= 1 has a
// character.
bool driveVectorComplete(const TextTable& table);

// The drive characters of rows 1 and on, what tells one vector from another
// (the labels follow the matrix).
QStringList driveVectorCharacters(const TextTable& table);
// True when the vector in `table` holds typed work that `saved` (the
// characters a file held when it was last read or written) lacks: some
// character set, and the characters differ.
bool driveVectorUnsaved(const TextTable& table, const QStringList& saved);

// Writes `table` (label column 0, character column 1) to `fileName`: line 1
// the path, line 2 the row count, then per row the character, a blank and
// the label cut to 40 and padded to 20. A character that is not one of the
// nine gives the error box "Error of character in drive vector !" and false,
// but its line is written all the same (an empty character as a blank, a
// longer cell as its first character, so the label keeps its columns). A file that cannot be written gives
// an error box and false; the old file then stays whole.
bool WriteDriveVectorFile(const QString& fileName, const TextTable& table);

// "<progDir>/Data/TempRiv.txt".
QString driveVectorListingPath(const QString& progDir);
// The lines of the listing: the head with date and time (from the UiServices
// clock), the file name, then the data-column numbers grouped by character.
QStringList driveVectorListing(const TextTable& table, const QString& driveVectorFileName);

// Where "New" and "Edit" propose to save: a vector built from a data matrix
// goes to the "ridvec" folder beside that matrix; a vector that came from a
// ".riv" file stays in that file's own folder; a name without a folder
// (the fresh "New.riv") goes to "<progDir>/Data/".
struct DriveVectorSaveProposal {
    QString folder;   // ends with "/"
    QString fileName; // name + ".riv"
    QString path() const { return folder + fileName; }
};
DriveVectorSaveProposal driveVectorSaveProposal(const QString& driveVectorFileName, const QString& progDir);

// The items of the "DriVec  " menu and their enabled states.
enum class DriVecItem { New, Open, Save, SaveAs, Delete, Edit, Print };

struct DriVecMenuState {
    bool newItem = true;
    bool open = true;
    bool save = false;
    bool saveAs = false;
    bool deleteItem = true;
    bool edit = false;
    bool print = false;

    bool enabled(DriVecItem item) const;

    // A write was attempted: saving (and printing with a printer) follow a
    // good write and stay as they were after a bad one; "Edit" is enabled.
    void afterWrite(bool ok, bool printerAvailable);
    // A file was opened: saving and printing follow the read; "Edit" is enabled.
    void afterOpen(bool ok, bool printerAvailable);
    // A new vector was built.
    void afterNew();
    // The file was deleted: nothing is left to save, edit or print.
    void afterDelete();
};

} // namespace tabulo
