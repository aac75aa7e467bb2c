#pragma once
// The points panel of the picture editor: the point table in its grid, the
// point selector, the names of the points on the picture, and the attributes
// of the current point (name, size, pen, colour, marker). Every change goes
// into the table at once; most end with a redraw.

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace tabulo::presentation {

class CodeButtons;
class PictureGrid;
class TNPres;

class PointsPanel : public QObject {
    Q_OBJECT
public:
    PointsPanel(TNPres& editor, QWidget* parent);

    QGroupBox* listBox() const { return m_listBox; }             // GroupBox8
    QGroupBox* attributesBox() const { return m_attributesBox; } // GroupBox10
    PictureGrid* grid() const { return m_grid; }                 // StringGrid3
    QSpinBox* numberSpin() const { return m_number; }            // SpinEdit19
    QLineEdit* nameField() const { return m_name; }              // Edit10
    QSpinBox* sizeSpin() const { return m_size; }                // SpinEdit7

    // The "Points" switch: the grid sized to the points, the current point
    // shown. False when there are no points (nothing more is done then).
    bool showPanel();
    // After the picture was reset or read: the grid follows the table, the
    // names box follows the picture.
    void pictureReplaced();

    // Handlers (public, so mouse editing and tests reach them).
    void gridKeyUp(int key);
    void gridClicked();
    void numberChanged();
    void nameEdited();
    void nameKeyUp(int key);
    void namesToggled(bool shown);
    // Selects point row `row` as a press near it does.
    void selectPoint(int row);

private:
    void showAttributes(int row);
    void writeCurrent(int col, const QString& text, bool redraw);
    void setCaption(const QString& name);
    int currentRow() const;

    TNPres& m_editor;
    QGroupBox* m_listBox = nullptr;
    QGroupBox* m_attributesBox = nullptr;
    QSpinBox* m_number = nullptr; // SpinEdit19
    PictureGrid* m_grid = nullptr;
    QCheckBox* m_names = nullptr;     // CheckBox3
    QLineEdit* m_name = nullptr;      // Edit10
    QSpinBox* m_size = nullptr;       // SpinEdit7
    QSpinBox* m_pen = nullptr;        // SpinEdit8
    CodeButtons* m_colours = nullptr; // ToolBar2
    CodeButtons* m_markers = nullptr; // ToolBar3
};

} // namespace tabulo::presentation
