#pragma once
// What the drive-vector window does, without the widgets: its table (label
// column 0, character column 1, headings in row 0), the current row, the
// key handling, "NewData" and the hand-back to the main window's vector.
// The window shows this state and forwards its events here.

#include "main/core/DriveVectorFiles.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo {

class DriveVectorEditor {
public:
    explicit DriveVectorEditor(DriveVectorState state) : m_state(state) {}

    const TextTable& table() const { return m_table; }
    int currentRow() const { return m_currentRow; } // 1 .. rowCount - 1
    void setCurrentRow(int row);
    int rowCount() const { return m_table.rowCount() - 1; } // data rows, without the heading
    QString character(int row) const { return m_table.cell(1, row); }
    QString label(int row) const { return m_table.cell(0, row); }
    const QString& caption() const { return m_caption; }
    bool edited() const { return m_edited; }
    bool badKey() const { return m_badKey; }

    // Rebuilds the table from the main window's vector (or one empty row when
    // that vector has no character in row 1) and clears the flags.
    void activate();
    // The editor's table takes the main window's vector (the menu's copy step).
    void copyFromMain();
    // The main window's vector takes the table; it is complete when every row
    // has a character.
    void close();

    // A character typed in the table. Backspace (U+0008) clears the
    // character; any other key that is not a drive character marks the key as
    // bad, and its release clears the row's character.
    void keyPress(QChar key);
    // A key released. Arrow keys and lone modifier keys change nothing; any
    // other key counts as an edit and, after a good key, moves to the next row
    // (the last row stays current).
    void keyUp(int qtKey);
    // Every row becomes "x" (when there is at least one row).
    void doubleClick();

    // "NewData": the user picks the source matrix in `dataFolder`; when it
    // reads well the table gets one empty row per data column and the caption
    // and the vector's file name name the matrix. A cancelled dialog or a
    // matrix that does not read leaves the table, the flags and the caption
    // as they were. Returns true when a matrix was loaded.
    bool newData(const QString& dataFolder);

private:
    DriveVectorState m_state;
    TextTable m_table = newDriveVectorEditorTable();
    TextTable m_matrix;      // the source matrix of "NewData"
    TextTable m_lineSection; // its LINE section
    int m_currentRow = 1;
    bool m_edited = false;
    bool m_badKey = false;
    QString m_caption = QStringLiteral("DriVec");
};

} // namespace tabulo
