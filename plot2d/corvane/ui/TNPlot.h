#pragma once
// The 2D plot window: a ".plt" or data file shown as a scatter plot of one X
// column against one or more Y columns, with the inspector, zoom and shift,
// the rubber band, curve-point dragging, the cross-hair and the split of
// several Y columns. Constructible without exec(): tests call activate() (the
// first showing does it) and drive the controls and the mouse handlers.

#include "plot2d/corvane/core/PlotInteraction.h"
#include "plot2d/render/PlotRenderer.h"
#include "shared/ui/HandBackDialog.h"

#include <QDialog>
#include <QFont>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tabulo::plot2d {

class PlotImageView;

// The arguments of Ploty, as the window keeps them.
struct PlotyArgs {
    QString helpFile;
    QString progDir; // data root
    QString fileName;
    QString resultsDir;
    QString presentDir;
    int pointRow = 1;
    int pointCol = 1;
    bool allowInput = false;
    bool canPrint = false;

    // "<data root>/Data/<results folder>/".
    QString resultsPath() const;
};

class TNPlot : public HandBackDialog {
public:
    static constexpr int kHelpContext = 12100;
    static constexpr QRgb kFormColour = 0xFFFFFFAA; // TColor 11206655

    // `screenHeight` sizes the plot (its side is 80.3 % of it); 0 takes the
    // primary screen's height.
    explicit TNPlot(const PlotyArgs& args, int screenHeight = 0, QWidget* parent = nullptr);
    ~TNPlot() override;

    // The set-up of the first showing: reads the file and offers its columns.
    // Later activations (after a message box or another window) keep the
    // window as it is.
    void activate();

    PlotInteraction& interaction() { return m_interaction; }
    const PlotInteraction& interaction() const { return m_interaction; }
    const QString& fileName() const { return m_fileName; }
    int pointRow() const { return m_interaction.pointRow(); }
    int pointCol() const { return m_interaction.pointCol(); }
    bool readOk() const { return m_interaction.readOk(); }
    int plotSide() const { return m_plotSide; }
    int printerDpi() const { return m_printerDpi; }
    const QImage& plotImage() const;
    const QFont& plotFont() const { return m_plotFont; }
    QString instruction() const;

    // A click on entry `item` of the column list.
    void pickColumn(int item);
    // The mouse on the plot image, in image pixels.
    void plotMouseDown(Qt::MouseButton button, QPoint at);
    void plotMouseMove(Qt::MouseButtons buttons, QPoint at);
    void plotMouseUp(Qt::MouseButton button, QPoint at);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here: the matrix goes back once.
    void handBack() override;

private:
    void buildControls();
    void showColumns();
    void redrawPlot();
    // Shows each drawing problem once per load and choice of columns.
    void reportRenderProblems(const RenderStatus& status);
    void clearImage();
    void clearAxisStrips();
    void refreshViews();
    void syncOptions();
    void setPlotCursor();
    void showInspectorLabel(const QString& label, QPoint at);
    void reportZoomRefusal(ZoomOutcome outcome);

    void onMarkNumber();
    void onMarkCircle();
    void onMarkPoint();
    void onConnectKind();
    void onConnectOrVert();
    void onSplit(bool on);
    void onSizeEntered();
    void onPrinterDpiEntered();
    void onClear();
    void onInput();
    void onZoomToBand();
    void onZoom(SpinArrow arrow);
    void onShiftX(SpinArrow arrow);
    void onShiftY(SpinArrow arrow);

    PlotyArgs m_args;
    QString m_fileName;
    PlotInteraction m_interaction;
    PlotRenderer m_renderer;
    int m_screenHeight = 600;
    int m_plotSide = 0;
    int m_printerDpi = 0;
    bool m_activated = false;
    QFont m_plotFont;
    QFont m_stripFont;
    std::vector<RenderProblem> m_reportedProblems;

    PlotImageView* m_image = nullptr;  // Image1
    PlotImageView* m_xStrip = nullptr; // Image2 in Panel2
    PlotImageView* m_yStrip = nullptr; // Image3 in Panel3
    QLineEdit* m_inspector = nullptr;  // Edit3
    QLabel* m_instruction = nullptr;   // Label1
    QPushButton* m_close = nullptr;
    QPushButton* m_input = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLineEdit* m_size = nullptr;           // Edit1
    QLineEdit* m_printerDpiEdit = nullptr; // Edit2
    QRadioButton* m_number = nullptr;
    QRadioButton* m_circle = nullptr;
    QRadioButton* m_point = nullptr;
    QCheckBox* m_cross = nullptr;
    QCheckBox* m_connect = nullptr;
    QCheckBox* m_vert = nullptr;
    QRadioButton* m_line = nullptr;
    QRadioButton* m_curve = nullptr;
    QCheckBox* m_multiPlots = nullptr;
    QCheckBox* m_split = nullptr;
    QPushButton* m_clear = nullptr;
    QListWidget* m_columns = nullptr;
    QPushButton* m_zoomBand = nullptr; // "#"
    QToolButton* m_zoomOut = nullptr;  // SpinButton1 lower
    QToolButton* m_zoomIn = nullptr;   // SpinButton1 upper
    QToolButton* m_shiftXLower = nullptr;
    QToolButton* m_shiftXUpper = nullptr;
    QToolButton* m_shiftYLower = nullptr;
    QToolButton* m_shiftYUpper = nullptr;
};

} // namespace tabulo::plot2d
