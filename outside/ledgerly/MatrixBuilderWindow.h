#pragma once
// The window that builds a new data matrix: its name, the numbers of rows
// (objects) and columns (variables) and how the rows and columns are named.
// The cells stay empty.

#include "shared/core/TextTable.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace tabulo::ledgerly {

class MatrixBuilderWindow : public QDialog {
    Q_OBJECT
public:
    explicit MatrixBuilderWindow(const QString& helpFile, const QString& progDir, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QSpinBox* rowsField() const { return m_rows; }
    QSpinBox* columnsField() const { return m_cols; }
    QLineEdit* rowPrefixField() const { return m_rowPrefix; }
    QLineEdit* columnPrefixField() const { return m_colPrefix; }

    // The proposed name is "New".
    QString matrixName() const;
    // The matrix as the fields describe it: names prefix + number, cell (0,0)
    // "Vexa", every other cell empty.
    TextTable builtTable() const;
    // Checks the fields; shows what is wrong and returns false.
    bool validate();

public slots:
    void accept() override;

private:
    QLineEdit* m_name = nullptr;
    QSpinBox* m_rows = nullptr;
    QSpinBox* m_cols = nullptr;
    QLineEdit* m_rowPrefix = nullptr;
    QLineEdit* m_colPrefix = nullptr;
};

} // namespace tabulo::ledgerly
