#include "regression/ui/RegressionPickWindow.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/SourceMatrixDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::regression {

RegressionPickWindow::RegressionPickWindow(const ModuleArgs& args, bool withWeight, int helpContext,
                                           QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_picks(withWeight),
      m_services(defaultRegressionWindowServices()), m_helpContext(helpContext) {}

void RegressionPickWindow::registerControl(QWidget* w) {
    setHelpContext(w, m_helpContext);
}

void RegressionPickWindow::buildControls(const QString& calculationTitle) {
    maximizeWindow(*this);
    setHelpContext(this, m_helpContext);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        registerControl(b);
        return b;
    };

    auto* layout = new QVBoxLayout(this);
    m_instructions = new QGroupBox(QStringLiteral(" Inctructions "), this);
    m_instructions->setObjectName(QStringLiteral("GroupBox1"));
    auto* top = new QHBoxLayout(m_instructions);
    m_instruction = new QLabel(QStringLiteral(" Read data "), m_instructions);
    m_instruction->setObjectName(QStringLiteral("Label1"));
    m_close = button("BitBtn1", "Close");
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    top->addWidget(m_instruction, 1);
    top->addWidget(m_close);
    layout->addWidget(m_instructions);

    m_mainLayout = new QHBoxLayout;
    auto list = [this](const char* name, const char* labelName, const char* caption) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->viewport()->installEventFilter(this);
        registerControl(l);
        column->addWidget(label);
        column->addWidget(l, 1);
        m_mainLayout->addLayout(column, 1);
        return l;
    };
    m_sourceList = list("ListBox1", "Label2", "Source Set");
    m_regressionList = list("ListBox2", "Label3", "Regression Set");

    m_calculation = new QGroupBox(calculationTitle, this);
    m_calculation->setObjectName(QStringLiteral("GroupBox2"));
    m_calculationLayout = new QVBoxLayout(m_calculation);
    m_newData = button("Button2", "NewData");
    m_run = button("Button3", "Run");
    m_list = button("Button4", "List");
    m_printList = button("Button5", "PrintList");
    for (QPushButton* b : {m_newData, m_run, m_list, m_printList})
        m_calculationLayout->addWidget(b);
    m_mainLayout->addWidget(m_calculation);
    layout->addLayout(m_mainLayout, 1);

    connect(m_newData, &QPushButton::clicked, this, [this] { newDataClicked(); });
    connect(m_run, &QPushButton::clicked, this, [this] { runClicked(); });
    connect(m_list, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(m_printList, &QPushButton::clicked, this, [this] { printListClicked(); });

    setInstruction(QStringLiteral(" Read data "));
    m_run->setEnabled(false);
    setResultButtonsEnabled(false);
}

void RegressionPickWindow::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

void RegressionPickWindow::setResultButtonsEnabled(bool on) {
    m_list->setEnabled(on);
    m_printList->setEnabled(on && m_args.canPrint);
}

void RegressionPickWindow::refreshLists() {
    m_sourceList->clear();
    m_sourceList->addItems(m_picks.sourceList());
    m_regressionList->clear();
    m_regressionList->addItems(m_picks.regressionList());
}

void RegressionPickWindow::updateRun() {
    m_run->setEnabled(m_picks.runEnabled());
}

void RegressionPickWindow::resetChoice() {
    m_picks.reset(true);
    refreshLists();
    updateRun();
    m_sourceList->setFocus();
    m_instruction->show();
    setInstruction(analyseInstruction());
}

void RegressionPickWindow::newDataClicked() {
    beforeLoad();
    m_picks.reset(false);
    refreshLists();
    m_run->setEnabled(false);
    setResultButtonsEnabled(false);

    // A read that fails keeps the matrix loaded before and its name.
    if (std::optional<LoadedMatrix> loaded =
            openSourceMatrix(QStringLiteral("Source Data"), m_args, m_sourceFile)) {
        m_xymat = std::move(loaded->table);
        m_sourceFile = loaded->path;
        setWindowTitle(baseCaption() + QStringLiteral(", File: ") + m_sourceFile);
        QStringList names;
        for (int j = 1; j < m_xymat.colCount(); ++j)
            names << m_xymat.cell(j, 0);
        m_picks.setColumns(names);
        m_picks.reset(true);
        refreshLists();
        m_sourceList->setFocus();
    }
    setInstruction(selectInstruction());
}

void RegressionPickWindow::sourceClicked(int index) {
    const int column = m_picks.pick(index);
    if (!column) return;
    afterPick();
    if (m_picks.role(column) == ColumnRole::Y) m_args.pointCol = column;
    refreshLists();
    updateRun();
}

void RegressionPickWindow::sourceDoubleClicked() {
    if (!m_picks.takeAll()) return;
    refreshLists();
    updateRun();
}

void RegressionPickWindow::regressionClicked(int index) {
    if (index < 0 || index >= m_picks.pickCount()) return;
    m_picks.takeBack(index);
    refreshLists();
    updateRun();
}

void RegressionPickWindow::listClicked() {
    if (m_services.showReport)
        m_services.showReport(m_args.helpFile, m_args.progDir,
                              m_args.resultsPath() + QStringLiteral("TempResult.txt"));
}

void RegressionPickWindow::printListClicked() {
    if (m_services.printReport)
        m_services.printReport(m_args.helpFile, m_args.progDir,
                               m_args.resultsPath() + QStringLiteral("TempResult.txt"));
}

bool RegressionPickWindow::eventFilter(QObject* watched, QEvent* event) {
    // Picks happen on the release of the left button; a double-click on the
    // Source Set takes the remaining columns, and its second release picks
    // nothing. Qt still sees every event.
    const bool source = m_sourceList && watched == m_sourceList->viewport();
    const bool regression = m_regressionList && watched == m_regressionList->viewport();
    if ((source || regression) && event->type() == QEvent::MouseButtonDblClick) {
        if (source) {
            m_swallowRelease = true;
            sourceDoubleClicked();
        }
    } else if ((source || regression) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            QListWidget* list = source ? m_sourceList : m_regressionList;
            const QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
            const int row = item ? list->row(item) : -1;
            if (source && m_swallowRelease)
                m_swallowRelease = false;
            else if (row >= 0)
                source ? sourceClicked(row) : regressionClicked(row);
        }
    }
    return HandBackDialog::eventFilter(watched, event);
}

void RegressionPickWindow::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::regression
