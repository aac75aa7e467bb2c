/*
 * Edits a two-column table in which each data row carries a label and one typed character.
 * activate fills the table from m_state and close writes the rows back with the completeness flag,
 * so typing in between changes m_table alone; newData, however, sets the state's file name at
 * once. A keystroke takes two calls: keyPress writes the cell and judges the key, and keyUp acts
 * on that judgement through m_badKey.
 */
#include "main/core/DriveVectorEditor.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <Qt>
#include <algorithm>

namespace tabulo {

void DriveVectorEditor::setCurrentRow(int row) {
    // With no data rows the upper bound is still 1, which keeps the range valid for clamp.
    m_currentRow = std::clamp(row, 1, std::max(rowCount(), 1));
}

void DriveVectorEditor::activate() {
    m_caption = m_state.fileName.isEmpty() ? QStringLiteral("DriVec")
                                           : QStringLiteral("DriVec, File: ") + m_state.fileName;
    m_table = newDriveVectorEditorTable();
    const TextTable& main = m_state.table;
    // The main vector counts as present only when its first data row has a character; otherwise
    // the new table keeps its single empty row, labelled 1.
    if (main.rowCount() > 1 && !main.cell(1, 1).isEmpty()) {
        copyDriveVectorRows(main, m_table);
        for (int r = 1; r < m_table.rowCount(); ++r)
            if (RemoveBlanks(m_table.cell(0, r)).isEmpty())
                m_table.setCell(0, r, driveVectorRowNumberLabel(r));
    } else {
        m_table.setCell(0, 1, driveVectorRowNumberLabel(1));
    }
    m_currentRow = 1;
    m_edited = false;
    m_badKey = false;
}

void DriveVectorEditor::copyFromMain() {
    copyDriveVectorRows(m_state.table, m_table);
}

void DriveVectorEditor::close() {
    copyDriveVectorRows(m_table, m_state.table);
    m_state.complete = driveVectorComplete(m_table);
}

void DriveVectorEditor::keyPress(QChar key) {
    if (rowCount() < 1) return;
    // Starts from the present character, so a key that is neither Backspace nor printable leaves
    // it as it was.
    QString cell = cutToWidth(m_table.cell(1, m_currentRow), 1);
    m_badKey = !isEditorDriveCharacter(key) && key != QChar(0x08);
    if (key == QChar(0x08))
        cell.clear();
    else if (key.isPrint())
        cell = QString(key); // a typed key replaces the character
    m_table.setCell(1, m_currentRow, cell);
}

// Modifiers are left out because Shift, released after a letter, would otherwise move the row a
// second time. After a bad key the row stays current, ready for another try.
void DriveVectorEditor::keyUp(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return;
    default:
        break;
    }
    m_edited = true;
    if (rowCount() < 1) return;
    if (m_badKey)
        m_table.setCell(1, m_currentRow, QString());
    else if (m_currentRow < rowCount())
        ++m_currentRow;
}

void DriveVectorEditor::doubleClick() {
    if (m_table.rowCount() < 2) return;
    for (int r = 1; r < m_table.rowCount(); ++r)
        m_table.setCell(1, r, QStringLiteral("x"));
}

bool DriveVectorEditor::newData(const QString& dataFolder) {
    FileDialogRequest request;
    request.title = QStringLiteral("File Open");
    request.folder = dataFolder;
    request.filters = {QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("Vexa Plot (*.plt)"),
                       QStringLiteral("All (*.*)")};
    const QString path = ui().openFileName(request);
    // Until a source matrix has been read, the vector being edited, its
    // state and the caption stay as they were: a cancelled or failed NewData
    // loses nothing.
    if (path.isEmpty()) return false;
    TextTable matrix;
    TextTable lineSection;
    // Reads into local tables, so a failure here leaves the members untouched.
    if (!ReadMatrixFile(path, matrix, lineSection).ok) return false; // the reader has said why
    const int columns = matrix.colCount() - 1;
    if (columns < 1) {
        showError(path + QStringLiteral(" has no data columns."));
        return false;
    }

    m_edited = true;
    // The proposed ".riv" name is later derived from the source matrix.
    m_state.fileName = path;
    m_caption = QStringLiteral("Drivec, File: ") + path;
    m_matrix = std::move(matrix);
    m_lineSection = std::move(lineSection);
    m_table.resize(2, columns + 1);
    for (int c = 1; c <= columns; ++c) {
        // The names come from m_matrix because the local matrix has been moved from. Row c of the
        // editor stands for matrix column c; column 0 of the matrix is not counted.
        m_table.setCell(0, c, driveVectorColumnLabel(c, m_matrix.cell(c, 0)));
        m_table.setCell(1, c, QString());
    }
    m_currentRow = 1;
    return true;
}

} // namespace tabulo
