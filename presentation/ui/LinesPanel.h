#pragma once
// The lines panel of the picture editor. In its two point-line modes
// ("PictPoints ", "HidePoints ") it edits the line table through its grid:
// one row per point, the rows of a line found by its number; "Del" deletes
// the selected line. In its "Function" mode it edits the function lines: the
// formula memo, the x range, and "Calc", which samples the formula into the
// function-line table. The attributes chosen below the list (name, pen,
// colour, pen style, line kind) go at once into every row of the selected
// line.

#include "presentation/core/PictureHeader.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QObject>
#include <QStringList>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace tabulo::presentation {

class CodeButtons;
class PictureGrid;
class TNPres;

class LinesPanel : public QObject {
    Q_OBJECT
public:
    LinesPanel(TNPres& editor, QWidget* parent);

    QGroupBox* listBox() const { return m_listBox; }              // GroupBox7
    QGroupBox* attributesBox() const { return m_attributesBox; }  // GroupBox13
    PictureGrid* grid() const { return m_grid; }                  // StringGrid4
    QSpinBox* lineSpin() const { return m_line; }                 // SpinEdit9
    QSpinBox* functionSpin() const { return m_function; }         // SpinEdit20
    QSpinBox* penSpin() const { return m_pen; }                   // SpinEdit11
    QLineEdit* nameField() const { return m_name; }               // Edit11
    QPlainTextEdit* memo() const { return m_memo; }               // Memo1
    QRadioButton* pictPointsMode() const { return m_pictPoints; } // RadioButton21
    QRadioButton* hidePointsMode() const { return m_hidePoints; } // RadioButton22
    QRadioButton* functionMode() const { return m_functionMode; } // RadioButton23
    CodeButtons* colours() const { return m_colours; }            // ToolBar4
    CodeButtons* styles() const { return m_styles; }              // ToolBar5
    CodeButtons* kinds() const { return m_kinds; }                // ToolBar6

    // Function mode is told by the visible selector.
    bool inFunctionMode() const;
    // The colour of the last pressed colour button (codes 1 to 8; 5 is green).
    TColor linePenColour() const { return m_linePenColour; }

    // The "Lines" switch: "HidePoints " chosen, the selected line's row shown,
    // then all three mode buttons released.
    void showPanel();
    // After the picture was reset or read.
    void pictureReplaced();

    // Handlers (public, so mouse editing and tests reach them).
    void gridKeyUp(int key);
    void gridClicked();
    void lineChanged();
    void pointModeChosen(bool pictPoints);
    void functionModeChosen();
    void nameEdited();
    void nameKeyUp(int key);
    void penChanged();
    void colourChosen(int code);
    void styleChosen(int code);
    void kindChosen(int code);
    void functionChanged();
    void memoEdited();
    void rangeEdited(int col);
    void deleteLine();        // "Del"
    void calculateFunction(); // "Calc"
    void buttonClicked();     // Button8

    // The memo's lines as a memo control counts them (no line when empty,
    // a last line break opens no line).
    QStringList memoLines() const;
    // The compiler and time limits "Calc" uses (the program's settings unless set).
    void setUserFunctionSettings(const userfn::UserFunctionSettings& s) { m_settings = s; }

    // After the line table changed in code: the grid follows.
    void lineTableChanged();
    // Shows the attributes of line-table row `row` (controls only).
    void showLineAttributes(int row);

private:
    void setCaption(int number);
    // Makes line n's first row current (or the first free row, the table
    // given `extraRows` more when n reaches its end) and shows its attributes.
    void selectLine(int n, int extraRows, bool grow);
    // The controls from function line n's first row and formula.
    void loadFunctionFields(int n);
    void loadFunctionText(int line);
    void storeFunctionText(int line);
    void setMemoText(const QString& text);
    void showFunctionLine(int n);
    void recountFunctionLines();
    // The selected line's table and number: the line table and `SpinEdit9`,
    // or the function-line table and `SpinEdit20`.
    void setSelectedLineCells(int col, const QString& text);

    TNPres& m_editor;
    TColor m_linePenColour = 0;
    std::optional<userfn::UserFunctionSettings> m_settings;

    QGroupBox* m_listBox = nullptr;
    QGroupBox* m_attributesBox = nullptr;
    QSpinBox* m_line = nullptr;     // SpinEdit9
    QSpinBox* m_function = nullptr; // SpinEdit20
    QRadioButton* m_pictPoints = nullptr;
    QRadioButton* m_hidePoints = nullptr;
    QRadioButton* m_functionMode = nullptr;
    QPushButton* m_button = nullptr; // Button8
    PictureGrid* m_grid = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QLabel* m_xBeginLabel = nullptr;
    QLabel* m_xEndLabel = nullptr;
    QLineEdit* m_xBegin = nullptr; // Edit12
    QLineEdit* m_xEnd = nullptr;   // Edit13
    QLineEdit* m_name = nullptr;   // Edit11
    QSpinBox* m_pen = nullptr;     // SpinEdit11
    QSpinBox* m_size = nullptr;    // SpinEdit10, hidden
    CodeButtons* m_colours = nullptr;
    CodeButtons* m_styles = nullptr;
    CodeButtons* m_kinds = nullptr;
    QWidget* m_kindPanel = nullptr; // Panel6
};

} // namespace tabulo::presentation
