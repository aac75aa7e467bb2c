#pragma once
// What the two plot windows share: the 2D plot window (Corvane's TNPlot) and
// the implicit-curve window (Veldrin's TNImplicit). The base owns the plot
// image with its label strips, the column list and the picking of X and Y,
// the mark kinds Number and Circle with the "Size" entry, the cross-hair, the
// inspector, the rubber band and the stepwise zoom and shift, the Input
// button, the picture output (Print, Copy, "Export and run", the JPEG on
// closing) and the matrix handed back on close. A window adds its own option
// boxes and says how it draws.
//
// Windows are constructible without exec(): tests call activate() (the first
// showing does it) and drive the controls and the mouse handlers.

#include "plot2d/core/PlotExport.h"
#include "plot2d/core/PlotInteraction.h"
#include "plot2d/render/PlotPages.h"
#include "plot2d/render/PlotRenderer.h"
#include "shared/ui/HandBackDialog.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tabulo::plot2d {

class PlotImageView;

// The arguments of the plot windows' entry points, as a window keeps them.
struct PlotWindowArgs {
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
    // "<data root>/Data/<presentation folder>/".
    QString presentPath() const;
};

class PlotWindowBase : public HandBackDialog {
public:
    static constexpr int kHelpContext = 12100;
    static constexpr QRgb kFormColour = 0xFFFFFFAA; // TColor 11206655

    ~PlotWindowBase() override;

    // A control with its documented component name (tests and help find it
    // by that) and its hint.
    template <typename W> static W* named(W* widget, const char* name, const QString& hint = QString()) {
        widget->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) widget->setToolTip(hint);
        return widget;
    }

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

    // "Print": the page at the resolution in "PrnBpi", through the printer of
    // the UiServices seam.
    void print();
    // "Copy": the picture on the user's clipboard and in "2D-PlotsTemp.jpg"
    // of the results folder.
    void copy();
    // "Export and run": the plot as "IntPresent.prs" of the presentation
    // folder, then the picture editor and, when the user saved the picture
    // there, the page composer.
    void exportAndRun();
    // The export's file alone, written to `path`; "" or the error (nothing is
    // written while the window shows no plot).
    QString exportPicture(const QString& path);
    // The Y title of the export, kept from one export to the next.
    const QString& yName() const { return m_yName; }
    // The JPEG the window leaves in the results folder when it closes.
    QString closingJpegPath() const;

protected:
    // `screenHeight` sizes the plot (its side is 80.3 % of it); 0 takes the
    // primary screen's height. A window calls buildControls() from its own
    // constructor.
    PlotWindowBase(const PlotWindowArgs& args, int screenHeight, QWidget* parent);

    // Builds the shared controls, asking the window for its own between the
    // "Mark" box and the column list.
    void buildControls();
    // The window's option boxes and controls: `options` takes group boxes,
    // `markBox` and `inputBox` (the "Mark" and the "Input, Copy and Print"
    // boxes, three columns wide) take further controls from row 1 and row 3.
    virtual void addOwnControls(QVBoxLayout* options, QGridLayout* markBox, QGridLayout* inputBox) = 0;

    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here: the matrix goes back once.
    void handBack() override;

    // After a successful read (the first showing and Input): the shared
    // controls are reset, then the window's own (`resetOwnControls`).
    void showColumns();
    virtual void beginShowColumns() {}
    virtual void resetOwnControls() {}
    // The first activation, before the file is read.
    virtual void beforeFirstLoad() {}
    // The window's reaction to a Y pick; X picks are shared.
    virtual void pickY(int item) = 0;
    // True while several Y columns may be picked one after another.
    virtual bool multiPlots() const { return false; }
    // Mark kinds and the other drawing options from the controls.
    virtual void syncOptions();
    // A left click that starts a curve-point drag shows no label.
    virtual bool curveDragOn() const { return false; }
    virtual bool showsInspectorLabel() const { return true; }
    // The view changed (zoom, shift, band): the window may recompute what
    // depends on it before the redraw.
    virtual void viewChanged() {}
    // Input: before the dialog opens, and after a new file was read.
    virtual void beforeInput() {}
    // The drawing on screen (the image has been cleared with its frame).
    virtual RenderStatus renderScreen(const ScreenSurfaces& s) { return m_renderer.redrawScreen(s); }
    virtual PlotWindowKind windowKind() const { return PlotWindowKind::Plot; }
    // Rows the export adds to the display list of a fresh screen drawing.
    virtual void addExportRows() {}
    // What print and copy take from the window.
    virtual PlotPaperInput paperInput() const;
    // "Split" ticked (header line 31 of the export).
    virtual bool splitOn() const { return false; }

    void redrawPlot();
    // Shows each drawing problem once per load and choice of columns.
    void reportRenderProblems(const RenderStatus& status);
    void forgetReportedProblems() { m_reportedProblems.clear(); }
    void clearImage();
    void clearAxisStrips();
    void refreshViews();
    void setInstruction(const QString& text);
    PlotImageView* image() const { return m_image; }
    QListWidget* columnList() const { return m_columns; }
    QRadioButton* numberMark() const { return m_number; }
    QRadioButton* circleMark() const { return m_circle; }
    QCheckBox* crossBox() const { return m_cross; }
    QLineEdit* sizeEdit() const { return m_size; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* zoomBandButton() const { return m_zoomBand; }
    // The zoom and x-shift arrows (the y arrows stay with Split).
    std::vector<QToolButton*> zoomArrows() const;
    // The hint of the y spin button.
    virtual QString yShiftHint() const;
    QGroupBox* makeGroupBox(QWidget* parent, const QString& caption, const char* name, const QString& hint);

    PlotWindowArgs m_args;
    QString m_fileName;
    PlotInteraction m_interaction;
    PlotRenderer m_renderer;
    int m_screenHeight = 600;
    int m_plotSide = 0;
    int m_printerDpi = 0;
    PlotReader m_reader = PlotReader::PlotWindow;
    QFont m_plotFont;
    QFont m_stripFont;

private:
    void onMarkNumber();
    void onMarkCircle();
    void onSizeEntered();
    void onPrinterDpiEntered();
    // The "PrnBpi" entry for Print and Copy; none (after the message) when it
    // is no resolution.
    std::optional<int> printerDpiForOutput(bool required);
    void onInput();
    void onZoomToBand();
    void onZoom(SpinArrow arrow);
    void onShiftX(SpinArrow arrow);
    void onShiftY(SpinArrow arrow);
    void afterViewChange(ZoomOutcome outcome);
    void showInspectorLabel(const QString& label, QPoint at);
    void reportZoomRefusal(ZoomOutcome outcome);

    bool m_activated = false;
    QString m_yName;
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
    QCheckBox* m_cross = nullptr;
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
