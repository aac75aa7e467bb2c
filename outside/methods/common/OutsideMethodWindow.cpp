#include "outside/methods/common/OutsideMethodWindow.h"

#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo::outside {

QString OutsideMethodWindow::noticeText(const OutsideMethod& method) {
    const QString description = QString::fromUtf8(method.description);
    const QString caption = QString::fromUtf8(method.caption);
    QString text = description;
    if (caption != description) text += QStringLiteral(" (") + caption + QLatin1Char(')');
    return text + QStringLiteral(" is provided by a separate package, ") + QString::fromUtf8(method.library) +
           QStringLiteral(", which is not part of Tabulo.");
}

OutsideMethodWindow::OutsideMethodWindow(const OutsideMethod& method, QWidget* parent)
    : QDialog(parent), m_method(method) {
    setWindowTitle(QString::fromUtf8(method.caption));
    setHelpContext(this, method.helpContext);
    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(noticeText(method), this);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void runOutsideMethod(const OutsideMethod& method, const char* helpFile) noexcept {
    runModuleEntry(method.entryPoint, [&] {
        HelpFileScope help(entryText(helpFile));
        OutsideMethodWindow window(method);
        window.exec();
    });
}

} // namespace tabulo::outside
