#pragma once
// Controls of the module windows. Each carries its form's component name
// (Button1, Edit3, GroupBox2) as its object name, so tests and help find it.

#include <QString>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tabulo {

// A push button that Enter in a field does not press.
QPushButton* formButton(QWidget* parent, const char* objectName, const QString& caption);
QGroupBox* formGroup(QWidget* parent, const char* objectName, const QString& caption);
QLineEdit* formEdit(QWidget* parent, const char* objectName);

// Fills the bar of a gauge with a named colour ("red", "yellow", ...): the
// windows tell the phase of a long step by it.
void setGaugeColour(QProgressBar* gauge, const char* colour);

// The instruction line of the analysis windows: the group " Inctructions "
// ("GroupBox1") with the label `labelName` and the close button "BitBtn1",
// added to `layout`.
struct InstructionBar {
    QGroupBox* group = nullptr;
    QLabel* label = nullptr;
    QPushButton* close = nullptr;
};
InstructionBar addInstructionBar(QDialog* window, QBoxLayout* layout, const char* labelName);

// The primary screen's height in pixels (600 without a screen): the module
// windows size their layouts from it.
int primaryScreenHeight();

// Maximised, also where no window manager maximises it: the window first
// takes the primary screen's available area.
void maximizeWindow(QWidget& window);

} // namespace tabulo
