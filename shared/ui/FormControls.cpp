#include "shared/ui/FormControls.h"

#include <QGuiApplication>
#include <QScreen>

#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tabulo {

QPushButton* formButton(QWidget* parent, const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* formGroup(QWidget* parent, const char* objectName, const QString& caption) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(objectName));
    return g;
}

void setGaugeColour(QProgressBar* gauge, const char* colour) {
    // A style sheet for the bar takes the whole gauge: its frame and its
    // centred text are given again.
    gauge->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; text-align: center; }"
                                        " QProgressBar::chunk { background: %1; }")
                             .arg(QLatin1String(colour)));
}

QLineEdit* formEdit(QWidget* parent, const char* objectName) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    return e;
}

InstructionBar addInstructionBar(QDialog* window, QBoxLayout* layout, const char* labelName) {
    InstructionBar bar;
    bar.group = formGroup(window, "GroupBox1", QStringLiteral(" Inctructions "));
    auto* row = new QHBoxLayout(bar.group);
    bar.label = new QLabel(bar.group);
    bar.label->setObjectName(QString::fromLatin1(labelName));
    bar.close = formButton(bar.group, "BitBtn1", QStringLiteral("Close"));
    QObject::connect(bar.close, &QPushButton::clicked, window, &QDialog::close);
    row->addWidget(bar.label, 1);
    row->addWidget(bar.close);
    layout->addWidget(bar.group);
    return bar;
}

int primaryScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

void maximizeWindow(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace tabulo
