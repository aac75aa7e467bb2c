#include "shared/ui/PlaceholderModule.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextTable.h"
#include "shared/ui/HelpRouter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <stdexcept>

namespace tabulo {

const std::vector<PlaceholderWindow>& placeholderWindows() {
    // Every module has its window now; a module added later starts here.
    static const std::vector<PlaceholderWindow> rows = {};
    return rows;
}

const PlaceholderWindow* findPlaceholderWindow(const char* entryPoint, int mode) {
    for (const PlaceholderWindow& row : placeholderWindows())
        if (std::strcmp(row.entryPoint, entryPoint) == 0 && (row.mode == mode || row.mode == kAnyMode))
            return &row;
    return nullptr;
}

PlaceholderModuleWindow::PlaceholderModuleWindow(const PlaceholderWindow& row, const ModuleArgs& args,
                                                 QWidget* parent)
    : HandBackDialog(parent), m_row(row), m_args(args) {
    setWindowTitle(QString::fromUtf8(row.caption));
    setHelpContext(this, row.helpContext);
    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(kMethodsNotBuiltText, this);
    notice->setObjectName(QStringLiteral("methodsNotBuilt"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void PlaceholderModuleWindow::handBack() {
    if (m_row.handsBackEmptyMatrix) PutMatrix(m_args.progDir, QString(), TextTable(2, 2));
}

void PlaceholderModuleWindow::keyPressEvent(QKeyEvent* event) {
    if (!m_row.escCloses && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    HandBackDialog::keyPressEvent(event);
}

void runPlaceholderEntry(const char* entryPoint, int mode, const char* helpFile, const char* progDir,
                         const char* resultsDir, const char* moduleFolder, const char* presentDir,
                         int* pointRow, int* pointCol, unsigned char canPrint) noexcept {
    runModuleEntry(entryPoint, [&] {
        const PlaceholderWindow* row = findPlaceholderWindow(entryPoint, mode);
        if (!row) throw std::logic_error(std::string("No window for ") + entryPoint);
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        PlaceholderModuleWindow window(*row, args);
        window.exec();
        writeBackInteger(pointRow, row->pointsBackToOne ? 1 : args.pointRow);
        writeBackInteger(pointCol, row->pointsBackToOne ? 1 : args.pointCol);
    });
}

} // namespace tabulo
