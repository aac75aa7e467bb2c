#include "outside/ledgerly/MatrixBuilderWindow.h"

#include "outside/ledgerly/Ledgerly.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::ledgerly {

namespace {
// Bigger matrices would take gigabytes as text.
constexpr qint64 kMaxBuiltCells = 10'000'000;
} // namespace

MatrixBuilderWindow::MatrixBuilderWindow(const QString&, const QString&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Build Matrix"));
    setHelpContext(this, kBuilderHelpContext);

    m_name = new QLineEdit(QStringLiteral("New"), this);
    m_rows = new QSpinBox(this);
    m_rows->setRange(1, 1'000'000);
    m_rows->setValue(10);
    m_cols = new QSpinBox(this);
    m_cols->setRange(1, 100'000);
    m_cols->setValue(2);
    m_rowPrefix = new QLineEdit(this);
    m_colPrefix = new QLineEdit(this);
    m_rowPrefix->setPlaceholderText(QStringLiteral("names 1, 2, 3, ..."));
    m_colPrefix->setPlaceholderText(QStringLiteral("names 1, 2, 3, ..."));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Matrix name:"), m_name);
    form->addRow(QStringLiteral("Rows (objects):"), m_rows);
    form->addRow(QStringLiteral("Columns (variables):"), m_cols);
    form->addRow(QStringLiteral("Row names begin with:"), m_rowPrefix);
    form->addRow(QStringLiteral("Column names begin with:"), m_colPrefix);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &MatrixBuilderWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString MatrixBuilderWindow::matrixName() const {
    return m_name->text().trimmed();
}

TextTable MatrixBuilderWindow::builtTable() const {
    const int rows = m_rows->value();
    const int cols = m_cols->value();
    TextTable table(cols + 1, rows + 1);
    table.setCell(0, 0, kValidDataMarker);
    const QString rowPrefix = m_rowPrefix->text().trimmed();
    const QString colPrefix = m_colPrefix->text().trimmed();
    for (int r = 1; r <= rows; ++r)
        table.setCell(0, r, rowPrefix + QString::number(r));
    for (int c = 1; c <= cols; ++c)
        table.setCell(c, 0, colPrefix + QString::number(c));
    return table;
}

bool MatrixBuilderWindow::validate() {
    if (matrixName().isEmpty()) {
        ui().message(QStringLiteral("Enter a name for the matrix."), windowTitle(), Ok, MsgIcon::Warning);
        m_name->setFocus();
        return false;
    }
    if (qint64(m_rows->value()) * m_cols->value() > kMaxBuiltCells) {
        ui().message(QStringLiteral("The matrix is too large: at most ") + QString::number(kMaxBuiltCells) +
                         QStringLiteral(" cells."),
                     windowTitle(), Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

void MatrixBuilderWindow::accept() {
    if (validate()) QDialog::accept();
}

} // namespace tabulo::ledgerly
