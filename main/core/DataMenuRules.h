#pragma once
// The rules behind the "Data  " and "Results  " menus that need no window:
// the enabled states of the five data items, the file dialogs' filters and
// proposals, the file form chosen by a name, the clipboard table text, the
// results copy, and the outside programs that open a results file.

#include "shared/core/TextTable.h"
#include "shared/core/UiServices.h"

#include <QString>
#include <QStringList>

namespace tabulo {

// The five data items that follow the current matrix, by handler name.
inline const QString kSaveItem = QStringLiteral("Save1Click");
inline const QString kSaveAsItem = QStringLiteral("Saveas1Click");
inline const QString kCopyItem = QStringLiteral("CopytoClipboard1Click");
inline const QString kEditItem = QStringLiteral("EditaceClick");
inline const QString kPrintItem = QStringLiteral("DatPrintClick");

struct DataItemState {
    QString id;
    bool enabled = false;
};

// Enabling means every item but "Print", which also needs a printer;
// disabling means all five.
QList<DataItemState> dataItemStates(bool enable, bool printerAvailable);

// "Tabulo, File: " + name.
QString fileCaption(const QString& name);

// The data filter ("Vexa Data", "Vexa Plot", the ";" text, "Vexa Matrix of
// similarity", "All") in Qt's form; each entry ends with the pattern Qt reads.
const QStringList& dataFilters();
// "Vexa Data" only (the save after a paste).
const QStringList& datOnlyFilter();
const QStringList& resultsFilters();
// "Vexa Results" only (the results copy).
const QStringList& resultsCopyFilter();

// The filter entry (0-based) for an extension such as ".DAT"; an extension
// of no data type gives `current`.
int dataFilterIndex(const QString& ext, int current);
// The extension of a data filter entry: ".dat", ".plt", ".csv", ".sim", and
// ".*" for "All".
QString dataFilterExtension(int filterIndex);

// The save dialog's answer to a change of file type: the name in its box
// takes the type's extension (for "All" it stays as it is), and so do the
// default extension and the filter index. Returns the new DialogExt.
QString saveDialogTypeChange(FileDialogState& dialog);

// The extension with its dot (".dat"), "" when the name has none.
QString extensionOf(const QString& path);
// The folder with its "/", "" for a bare name.
QString folderOf(const QString& path);
QString fileNameOf(const QString& path);

struct DialogProposal {
    QString folder; // ends with "/"
    QString name;   // file name, for save-as without its extension
    QString ext;    // ".dat"; the dialog's default extension
};
DialogProposal proposalFrom(const QString& path);
DialogProposal saveAsProposal(const QString& path);

enum class MatrixFileForm {
    Csv,    // ";"-separated
    Matrix, // the matrix text form, also for names of no data type
};
MatrixFileForm fileFormFor(const QString& path);

// After `table` was saved to the matrix text file `target`: one warning
// naming the names and cells that were longer than their fields, and to
// how many characters they were cut; nothing when none was.
void sayWhatTheFieldsCut(const TextTable& table, const QString& target);

// True when a name cannot be written as it stands: empty, a bare name such
// as "New", a pattern such as "*.dat", or a folder. Saving it asks for a name.
bool needsFileName(const QString& path);

// True when a file of that name exists, so the matrix handed back under it
// is one that a file holds; a name that names no file (a built matrix, a
// computed surface) leaves the matrix unsaved.
bool fileExistsFor(const QString& name);

// The table as clipboard text: every row from row 0, cells separated by TAB,
// each row ended by CR; the first "." of a body cell written as ",".
QString clipboardTableText(const TextTable& table);

// A table read from clipboard text: rows end at CR LF, LF or CR (a last row
// without an end counts, empty lines at the end do not); cells end at TAB.
// The table is sized to exactly the rows and the widest row; the first ","
// of a body cell becomes ".". `ok` is false when no cell holds anything
// but blanks.
struct ClipboardTable {
    bool ok = false;
    TextTable table;
};
ClipboardTable parseClipboardTable(const QString& text);

// The proposed name of a results copy: the data file name with its ".dat"
// extension removed, followed by ".txt".
QString resultsCopyProposal(const QString& dataFileName);
// Every line cut to 80 characters.
QStringList cutLinesTo80(const QStringList& lines);

// A program that opens a results file: the program and the arguments that
// precede the file's path.
struct ExternalProgram {
    QString program;
    QStringList arguments;
};
// From the settings ("Programs/TextEditor", "Programs/WordProcessor": the
// program followed by its arguments); by default the desktop's handler
// ("xdg-open") and LibreOffice Writer when it is installed.
ExternalProgram textEditorProgram();
ExternalProgram wordProcessorProgram();

} // namespace tabulo
