#include "shared/ui/FontColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo {

QString installedFamilyFor(const QString& family) {
    if (family.isEmpty() || QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return family;
    return QFontInfo(QFont(family)).family();
}

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), m_initialFamily(font.family()), m_shownFamily(installedFamilyFor(font.family())),
      m_colour(colour) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));

    // Qt's own dialog would show a missing family as whichever family it
    // finds first: it is given the installed one that stands for it.
    QFont shown = font;
    shown.setFamilies({m_shownFamily});
    m_fonts = new QFontDialog(this);
    m_fonts->setObjectName(QStringLiteral("FontPanel"));
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(shown);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Colour:"), this));
    m_colourButton = new QPushButton(QStringLiteral("Colour..."), this);
    m_colourButton->setObjectName(QStringLiteral("ColourButton"));
    m_colourButton->setAutoDefault(false);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();
    connect(m_colourButton, &QPushButton::clicked, this, [this] { pickColour(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    setColour(colour);
}

void FontColourDialog::setColour(const QColor& colour) {
    m_colour = colour;
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    m_colourButton->setIcon(QIcon(swatch));
}

void FontColourDialog::pickColour() {
    QColorDialog dialog(m_colour, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
        setColour(dialog.selectedColor());
}

QFont FontColourDialog::chosenFont() const {
    QFont font = m_fonts->currentFont();
    if (font.family().compare(m_shownFamily, Qt::CaseInsensitive) == 0) font.setFamilies({m_initialFamily});
    return font;
}

} // namespace tabulo
