#pragma once
// The data editor window: a spreadsheet-like grid over one data matrix with
// its row and column names. The window edits a copy; the caller decides what
// to hand back (the edited matrix on OK, the original on cancel).

#include "outside/ledgerly/MatrixTableModel.h"
#include "shared/core/TextTable.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;

namespace tabulo::ledgerly {

class MatrixTableView;

struct DataEditorSetup {
    QString helpFile;
    QString progDir;
    QString resultsDir;
    QString presentDir;
    bool canPrint = false;
};

class DataEditorWindow : public QDialog {
    Q_OBJECT
public:
    // `pointRow`/`pointCol` are table coordinates (names at 0); the editor
    // starts there, clipped to the body.
    DataEditorWindow(TextTable table, QString name, int pointRow, int pointCol, DataEditorSetup setup,
                     QWidget* parent = nullptr);

    MatrixTableModel* model() const { return m_model; }
    MatrixTableView* view() const { return m_view; }
    const TextTable& table() const { return m_model->table(); }
    const TextTable& originalTable() const { return m_original; }
    const QString& matrixName() const { return m_name; }
    // True when a cell, a name or the size differs from the matrix given.
    bool isChanged() const { return m_model->table() != m_original; }

    // The current cell in table coordinates (1 and up; 1 when the body is empty).
    int currentTableRow() const;
    int currentTableCol() const;
    // Body coordinates (0-based).
    void setCurrentCell(int row, int column);
    // Selects the body rectangle and makes its top-left cell current.
    void selectRect(int row, int column, int rows, int columns);

    // The commands of the tool bar (also callable by tests).
    bool copySelection(bool withNames = false);
    bool cutSelection();
    bool paste();
    void clearSelection();
    void insertRowsAtSelection();
    void deleteSelectedRows();
    void insertColumnsAtSelection();
    void deleteSelectedColumns();
    bool renameRow(int row);       // body row, asks for the name
    bool renameColumn(int column); // body column, asks for the name
    void transposeMatrix();
    bool printMatrix();
    bool undo();

public slots:
    void reject() override;

private:
    struct Rect {
        int row = 0, column = 0, rows = 0, columns = 0;
        bool valid() const { return rows > 0 && columns > 0; }
    };
    Rect selectionRect() const;
    void buildActions();
    void updateStatus();

    TextTable m_original;
    QString m_name;
    DataEditorSetup m_setup;
    MatrixTableModel* m_model = nullptr;
    MatrixTableView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_undoAction = nullptr;
};

} // namespace tabulo::ledgerly
