#pragma once
// The editor's grid: Enter moves down as in a spreadsheet (and never reaches
// the dialog's default button), Delete empties the selected cells.

#include <QTableView>

namespace tabulo::ledgerly {

class MatrixTableView : public QTableView {
    Q_OBJECT
public:
    explicit MatrixTableView(QWidget* parent = nullptr);

signals:
    void clearRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveDown();
};

} // namespace tabulo::ledgerly
