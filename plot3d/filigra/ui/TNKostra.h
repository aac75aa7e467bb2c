#pragma once
// The shapes window of Filigra: a surface z = f(x, y), read from an xyz
// table ("Input") or sampled from a formula ("Draw" of " By Calculation "),
// drawn as wires, rings, a cage, plates, tiles or contour lines in an
// oblique projection. Every drawing also records its lines, shapes and
// texts, which "Export and run" hands to the presentation's picture editor.
// The window hands nothing back; on closing it leaves its last picture as
// "2D-MultiPlots.jpg" in the results folder.

#include "plot3d/core/ShapeInput.h"
#include "plot3d/core/numerics/ShapeDrawing.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tabulo {
class ControlColumn;
}
namespace tabulo::plot3d {
class FormulaGroup;
}

namespace tabulo::filigra {

class PictureView;

struct KostraOptions {
    // The client height the layout is computed from; 0: the window's own at
    // its first showing.
    int clientHeight = 0;
};

class TNKostra : public QDialog {
public:
    explicit TNKostra(const ModuleArgs& args, KostraOptions options = {});
    ~TNKostra() override;

    void setUserFunctionSettings(const userfn::UserFunctionSettings& settings) { m_settings = settings; }

    // Lays the window out and resets the display list, as its first showing
    // does (tests call it without showing the window).
    void activate();

    // The handlers of the buttons.
    void input();                               // "Input"
    void drawInput();                           // "Draw" of the input group
    void drawFormula();                         // "Draw" of " By Calculation "
    void exportAndRun();                        // "Export and run"
    void chooseBrushColour();                   // "BrushColor"
    void selectDrawType(plot3d::DrawType type); // a radio button

    plot3d::DrawType drawType() const { return m_drawType; }
    plot3d::Colour fillColour() const { return m_fillColour; }
    const plot3d::ShapeRecords& records() const { return m_records; }
    const plot3d::ShapeInput& shapeInput() const { return m_input; }
    const QImage& picture() const { return m_picture; }
    const QString& inputFileName() const { return m_inputFileName; }
    int surfaceSide() const { return m_picture.width(); }
    bool hasDrawing() const { return m_drawn; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layOut();
    void drawShapes(bool interpolationAllowed);
    void grayToggled(bool on);
    void updateBrushVisibility();
    QString presentPath() const;
    // The records of a drawing are there to export ("Export and run" on).
    void setRecorded(bool recorded);

    ModuleArgs m_args;
    KostraOptions m_options;
    userfn::UserFunctionSettings m_settings;
    plot3d::ShapeInput m_input;
    bool m_hasTable = false;
    plot3d::ShapeRecords m_records;
    QImage m_picture;
    bool m_drawn = false;
    bool m_recorded = false; // a drawing's records not exported yet
    bool m_activated = false;
    bool m_closed = false;
    plot3d::DrawType m_drawType = plot3d::DrawType::Tiles;
    plot3d::Colour m_fillColour = plot3d::kWhite;
    double m_viewAngle = 0.5235987755982988; // 30 degrees
    int m_plateCount = 0;                    // the levels of the last slicing
    QString m_inputFileName;
    QString m_compileDir;

    ControlColumn* m_panel = nullptr;
    QWidget* m_background = nullptr; // Image2
    PictureView* m_view = nullptr;   // Image1
    QLabel* m_instructions = nullptr;
    QPushButton* m_close = nullptr;
    QRadioButton* m_types[10] = {}; // by DrawType
    QCheckBox* m_gray = nullptr;
    QCheckBox* m_numbers = nullptr;
    QCheckBox* m_interpolation = nullptr;
    QLabel* m_plateLabel = nullptr;
    QSpinBox* m_plates = nullptr;
    QLabel* m_angleLabel = nullptr;
    QSpinBox* m_angle = nullptr;
    QPushButton* m_brush = nullptr;
    QPushButton* m_inputButton = nullptr;
    QPushButton* m_drawInput = nullptr;
    plot3d::FormulaGroup* m_formulaGroup = nullptr;
    QPushButton* m_drawFormula = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace tabulo::filigra
