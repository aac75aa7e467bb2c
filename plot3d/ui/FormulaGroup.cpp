/*
 * Builds the input panel for a formula in x and y: a memo for the text, bounds and division counts
 * for both axes, and a draw button. The constructor creates and presets the widgets, and two
 * readers hand their contents back as plain text. Nothing is parsed or checked here, so callers
 * receive exactly what was typed.
 */
#include "plot3d/ui/FormulaGroup.h"

#include "shared/ui/FormControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tabulo::plot3d {

FormulaGroup::FormulaGroup(QWidget* parent, const QStringList& memoLines, int divisions)
    : QGroupBox(QStringLiteral(" By Calculation "), parent) {
    setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setPlainText(memoLines.join(QLatin1Char('\n')));
    m_memo->setMaximumHeight(80);
    grid->addWidget(m_memo, 0, 0, 1, 4);
    const QString count = QString::number(divisions);
    const struct {
        const char* label;
        const char* name;
        QString text;
    } fields[] = {
        {"X begin", "Edit2", QStringLiteral("-4")},
        {"X end", "Edit3", QStringLiteral("4")},
        {"X div to", "Edit4", count},
        {"Y begin", "Edit5", QStringLiteral("-4")},
        {"Y end", "Edit6", QStringLiteral("4")},
        {"Y div to", "Edit7", count},
    };
    for (int i = 0; i < 6; ++i) {
        QLineEdit* field = formEdit(this, fields[i].name);
        field->setText(fields[i].text);
        field->setMaximumWidth(60);
        // The first three fields fill the left half and the last three the right: i = 4 gives row
        // 2 and col 1, so its label is in grid column 2 and its edit in column 3.
        const int row = 1 + i % 3, col = i / 3;
        grid->addWidget(new QLabel(QString::fromLatin1(fields[i].label), this), row, col * 2);
        grid->addWidget(field, row, col * 2 + 1);
        m_fields[i] = field;
    }
    m_draw = formButton(this, "Button3", QStringLiteral("Draw"));
    grid->addWidget(m_draw, 4, 0, 1, 4);
}

QStringList FormulaGroup::memoLines() const {
    QStringList lines = m_memo->toPlainText().split(QLatin1Char('\n'));
    // An empty memo still yields one empty line, because the size test keeps a lone entry.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

GridFieldTexts FormulaGroup::fieldTexts() const {
    return {m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(),
            m_fields[3]->text(), m_fields[4]->text(), m_fields[5]->text()};
}

} // namespace tabulo::plot3d
