#pragma once
// The editor's grid: Enter moves down as in a spreadsheet (and never reaches
// the dialog's default button), Delete empties the selected cells, and every
// column is at least as wide as its name.

#include <QTableView>

namespace tabulo::ledgerly {

class MatrixTableView : public QTableView {
    Q_OBJECT
public:
    explicit MatrixTableView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

signals:
    void clearRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveDown();
    // Widens the columns first..last whose names do not fit.
    void fitColumnsToNames(int first, int last);

    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace tabulo::ledgerly
