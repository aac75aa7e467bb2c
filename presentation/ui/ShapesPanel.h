#pragma once
// The shapes panel of the picture editor: the shape table in its grid, the
// shape selector, the kind, angle and size of the next shape, the mouse
// modes, the border, and the attributes of the selected shape (name,
// colour, fill style, zoom). Every change goes into the table at once; most
// end with a redraw. It is also the shapes panel's part of mouse editing: a
// press creates a shape where the selected row has none and picks the
// nearest vertex; a drag turns, moves or reshapes the shape.

#include "presentation/ui/MouseEditing.h"

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace tabulo::presentation {

class CodeButtons;
class PictureGrid;
class TNPres;

class ShapesPanel : public QObject, public MouseBranch {
    Q_OBJECT
public:
    enum class Mode { Modify, Rotation, Translation };

    ShapesPanel(TNPres& editor, QWidget* parent);

    QGroupBox* listBox() const { return m_listBox; }             // GroupBox6
    QGroupBox* attributesBox() const { return m_attributesBox; } // GroupBox17
    PictureGrid* grid() const { return m_grid; }                 // StringGrid6
    QSpinBox* numberSpin() const { return m_number; }            // SpinEdit12
    QSpinBox* kindSpin() const { return m_kind; }                // SpinEdit13
    QSpinBox* angleSpin() const { return m_angle; }              // SpinEdit14
    QSpinBox* sizeSpin() const { return m_size; }                // SpinEdit15
    Mode mode() const;
    int selectedRow() const; // the grid's current row

    // The "Shapes" switch: translation mode, the defaults pressed, shape 1
    // shown when it exists.
    void showPanel();
    // After the picture was reset or read: the grid follows the table and
    // the controls take their start values.
    void pictureReplaced();

    // Handlers (public, so tests reach them).
    void shapeChosen();  // the selector changed
    void deleteShape();  // "Del"
    void zoom();         // "Zoom"
    void colourDialog(); // the colour dialog's button
    void gridKeyUp(int key);
    void gridClicked();

    // Mouse editing.
    void leftPress(MouseEditing& m, const MousePoint& at) override;
    void move(MouseEditing& m, const MousePoint& at) override;

private:
    void colourChosen(int code);
    void fillChosen(int code);
    void borderToggled(bool on);
    void borderPenChanged();
    void kindChanged();
    void nameEdited();
    void nameKeyUp();
    // The cell of the current row, then a redraw when asked.
    void writeCurrent(int col, const QString& text, bool redraw);
    // A cell of every row of the selected shape.
    void writeShape(int col, const QString& text);
    void showShape(int row);
    void setCaption(int n);
    void tableChanged();
    void selectRow(int row);
    void redraw();

    TNPres& m_editor;
    QGroupBox* m_listBox = nullptr;
    QGroupBox* m_attributesBox = nullptr;
    QSpinBox* m_number = nullptr;          // SpinEdit12
    QSpinBox* m_kind = nullptr;            // SpinEdit13
    QSpinBox* m_angle = nullptr;           // SpinEdit14
    QSpinBox* m_size = nullptr;            // SpinEdit15
    QSpinBox* m_borderPen = nullptr;       // SpinEdit22
    QPushButton* m_delete = nullptr;       // Button9
    QPushButton* m_zoom = nullptr;         // Button10
    QRadioButton* m_modify = nullptr;      // RadioButton9
    QRadioButton* m_rotation = nullptr;    // RadioButton39
    QRadioButton* m_translation = nullptr; // RadioButton56
    QCheckBox* m_border = nullptr;         // CheckBox7
    QLineEdit* m_name = nullptr;           // Edit15
    QToolButton* m_colourDialog = nullptr; // ToolButton60
    CodeButtons* m_colours = nullptr;      // ToolBar7
    CodeButtons* m_fills = nullptr;        // ToolBar8
    PictureGrid* m_grid = nullptr;         // StringGrid6
};

} // namespace tabulo::presentation
