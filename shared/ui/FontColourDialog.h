#pragma once
// The font dialog of the running program: Qt's font panel (family, style,
// size, underline, strike-out) with the colour of the text beside it, as the
// font dialogs of the package's documents offer it. A family that is not
// installed ("Arial" on a Linux desktop) is shown as the installed family
// that stands for it, and comes back unchanged when the user keeps it.

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace tabulo {

class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    // The font the dialog holds now, with the initial family while the user
    // kept the family shown for it.
    QFont chosenFont() const;
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    // The installed family shown for the initial one.
    QString shownFamily() const { return m_shownFamily; }

    QFontDialog* fontPanel() const { return m_fonts; }
    QPushButton* colourButton() const { return m_colourButton; }

private:
    void pickColour();

    QString m_initialFamily;
    QString m_shownFamily;
    QColor m_colour;
    QFontDialog* m_fonts = nullptr;
    QPushButton* m_colourButton = nullptr;
};

// The installed family that draws `family`: the family itself when it is
// installed, else the one the font configuration puts in its place.
QString installedFamilyFor(const QString& family);

} // namespace tabulo
