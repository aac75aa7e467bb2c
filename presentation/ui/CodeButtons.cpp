/*
 * Builds one checkable button per description and numbers them from 1, so a button's place in the
 * list is the code it reports. A click passes through setPressed before chosen is emitted, so a
 * listener that asks for pressedCode already gets the new state. Table cells reach the buttons
 * through cellCode, whose 0 releases them all.
 */
#include "presentation/ui/CodeButtons.h"

#include "presentation/core/PictureStyles.h"
#include "shared/gui/GdiCanvas.h"

#include <QPixmap>
#include <QToolButton>
#include <cmath>

namespace tabulo::presentation {

CodeButtons::CodeButtons(const char* name, const std::vector<CodeButton>& buttons, QWidget* parent)
    : QToolBar(parent) {
    setObjectName(QString::fromLatin1(name));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const CodeButton& b = buttons[i];
        auto* t = new QToolButton(this);
        t->setObjectName(b.name);
        t->setCheckable(true);
        t->setToolTip(b.hint);
        if (b.colour != 0xFFFFFFFF) {
            QPixmap swatch(14, 14);
            swatch.fill(gdi::toQColor(b.colour));
            t->setIcon(swatch);
        } else {
            t->setText(b.text);
        }
        addWidget(t);
        const int code = int(i) + 1;
        connect(t, &QToolButton::clicked, this, [this, code] {
            // The click has already toggled the button, so a second click on a pressed one would
            // release it; setting it again keeps it down.
            setPressed(code);
            emit chosen(code);
        });
        m_buttons.push_back(t);
    }
}

void CodeButtons::setPressed(int code) {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(int(i) + 1 == code);
}

int CodeButtons::pressedCode() const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked()) return int(i) + 1;
    return 0;
}

int cellCode(const TextTable& table, int col, int row) {
    const auto v = table.number(col, row);
    // 3 gives 3 and 2.5 gives 0. The bound keeps the cast within int; negative whole numbers pass
    // through.
    return v && *v == std::floor(*v) && std::abs(*v) < 1e9 ? static_cast<int>(*v) : 0;
}

std::vector<CodeButton> colourCodeButtons(int firstNumber) {
    static const char* const kHints[] = {"white", "yellow",  "red",  "blue",
                                         "lime",  "fuchsia", "aqua", "black"};
    std::vector<CodeButton> buttons;
    for (int i = 0; i < 8; ++i) {
        buttons.push_back({QStringLiteral("ToolButton%1").arg(firstNumber + i), QString(),
                           QString::fromLatin1(kHints[i]), colourOfCode(i + 1).value_or(0)});
    }
    return buttons;
}

} // namespace tabulo::presentation
