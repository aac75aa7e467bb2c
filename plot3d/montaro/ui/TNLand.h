#pragma once
// The 3D plot window of Montaro: a surface z = f(x, y) and scattered points
// in an OpenGL view that the user shifts, turns, zooms and restyles. Modes 1
// and 3 read xyz tables ("InpSurf", "InpPoints") or draw a formula; modes 2
// and 4 pick three columns of a data matrix ("Input"). "Print", "Copy" and
// "Export and run" draw the scene again offscreen at print size.
//
// On closing, the surface goes back to the main program under the name of
// the file it was read from, or as "3D-Surface.dat" of the results folder
// when it was computed; without a surface nothing goes back.

#include "plot3d/montaro/core/LandModes.h"
#include "plot3d/montaro/core/LandSession.h"
#include "plot3d/montaro/core/numerics/OffscreenLayout.h"
#include "plot3d/montaro/core/numerics/ViewGeometry.h"
#include "plot3d/montaro/ui/OffscreenRenderer.h"
#include "shared/ui/HandBackDialog.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QImage>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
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

namespace tabulo::montaro {

class LandView;

struct LandOptions {
    // false: a plain widget stands in for the OpenGL view (tests without a
    // display); offscreen pictures then need a renderer from the test.
    bool openGl = true;
    // Checks the OpenGL the view needs; "" or the "Orbiscope Viewer, ..."
    // message. Empty: the real check.
    std::function<QString()> openGlProbe;
};

class TNLand : public HandBackDialog {
public:
    TNLand(const ModuleArgs& args, int helpKind, int mode, LandOptions options = {});
    ~TNLand() override;

    void setUserFunctionSettings(const userfn::UserFunctionSettings& settings) { m_settings = settings; }
    // Installs the renderer of the offscreen pictures (not owned); null
    // restores the OpenGL one.
    void setOffscreenRenderer(OffscreenRenderer* renderer);

    const LandSession& session() const { return m_session; }
    const ViewState& viewState() const { return m_view; }
    const QString& inputFileName() const { return m_inputFileName; }
    int density() const { return m_density; }
    LandView* glView() const { return m_glView; }
    // The scene as the next drawing gets it.
    SceneInput sceneInput();

    // The handlers of the buttons and the list.
    void inputSurface();            // "InpSurf"
    void inputPoints();             // "InpPoints" / "Input"
    void pickColumn(int listIndex); // a click in the column list
    void drawFormula();             // "Draw"
    void calculate();               // "Calculate"
    void copyPicture();             // "Copy"
    void printPicture();            // "Print"
    void exportAndRun();            // "Export and run"

    // The size of the view, which the offscreen pictures take their aspect from.
    QSize viewPixelSize() const;
    // The pixels of the view's left part that the panel covers.
    int coveredViewWidth() const;

protected:
    void handBack() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyMode();
    void paintScene();
    void setViewGroupsEnabled(bool on);
    void setOutputsEnabled(bool on);
    void afterTableRead();
    void afterRefusal(const QString& instruction);
    // "Nothing is plotted: ..." when nothing is shown (true: said so).
    bool refuseOutputOfNothing();
    // `text`, followed by what the picking did to the rows while its points
    // are shown.
    void setInstruction(const QString& text);
    QString presentPath() const;
    // The square picture of an offscreen render, or nothing (the error shown).
    std::optional<QImage> renderPicture(OffscreenKind kind, int dpi, OffscreenLayout* layout = nullptr);

    ModuleArgs m_args;
    LandMode m_mode;
    LandOptions m_options;
    LandSession m_session;
    ViewState m_view;
    userfn::UserFunctionSettings m_settings;
    GlOffscreenRenderer m_glOffscreen;
    OffscreenRenderer* m_offscreen = nullptr;
    QString m_inputFileName;
    QString m_compileDir;
    int m_density = 60;
    int m_pickState = 1;
    int m_picked[3] = {0, 0, 0};
    bool m_activated = false;
    bool m_dragging = false;
    QPoint m_last;

    // The meshes of the display tables and what they were built for.
    MeshArrays m_surfaceMesh, m_pointsMesh;
    struct MeshKey {
        int revision = -1;
        double scale = 0;
        bool contour = false;
        bool flipped = false;
        bool operator==(const MeshKey&) const = default;
    } m_meshKey;

    LandView* m_glView = nullptr;
    QWidget* m_viewWidget = nullptr;
    ControlColumn* m_panel = nullptr;
    QLabel* m_instructions = nullptr;
    QPushButton* m_close = nullptr;
    QGroupBox* m_tableInputGroup = nullptr;
    QPushButton* m_inputSurface = nullptr;
    QPushButton* m_inputPoints = nullptr;
    QPushButton* m_tableCopy = nullptr;
    plot3d::FormulaGroup* m_formulaGroup = nullptr;
    QPushButton* m_drawFormula = nullptr;
    QGroupBox* m_pickInputGroup = nullptr;
    QPushButton* m_inputMatrix = nullptr;
    QPushButton* m_pickCopy = nullptr;
    QListWidget* m_columns = nullptr;
    QGroupBox* m_translation = nullptr;
    QGroupBox* m_fitGroup = nullptr;
    QSpinBox* m_spin = nullptr;
    QPushButton* m_calculate = nullptr;
    QGroupBox* m_printBox = nullptr;
    QPushButton* m_print = nullptr;
    QGroupBox* m_style = nullptr;
    QRadioButton* m_cage = nullptr;
    QRadioButton* m_tile = nullptr;
    QRadioButton* m_point = nullptr;
    QRadioButton* m_tilePoint = nullptr;
    QCheckBox* m_contour = nullptr;
    QGroupBox* m_zoom = nullptr;
    QGroupBox* m_presentation = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace tabulo::montaro
