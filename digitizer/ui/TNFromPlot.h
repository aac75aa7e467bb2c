#pragma once
// The digitiser window "Data from Plot": the user loads a picture of a plot,
// turns, zooms and shifts it, puts two markers on each axis and types their
// values, then picks points; every pick fills a row of the table. "Save Data"
// hands the table to the main program and writes it as a data file. The
// window has no Esc key.

#include "digitizer/core/Digitising.h"
#include "digitizer/core/PointTable.h"
#include "digitizer/core/numerics/DigitiserLayout.h"
#include "digitizer/core/numerics/PictureMarks.h"
#include "digitizer/gui/PlotPicture.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tabulo::digitizer {

class PictureView;
class PointTableModel;

class TNFromPlot : public QDialog {
public:
    static constexpr int kHelpContext = 525;

    // `screenHeight` drives the whole geometry; 0 takes the primary screen's.
    explicit TNFromPlot(const ModuleArgs& args, int screenHeight = 0, QWidget* parent = nullptr);
    ~TNFromPlot() override;

    const ModuleArgs& args() const { return m_args; }
    int pointRow() const { return m_args.pointRow; }
    int pointCol() const { return m_args.pointCol; }

    const DigitiserLayout& geometry() const { return m_layout; }
    const PointTable& table() const { return m_table; }
    const PlotView& plotView() const { return m_plot; }
    // The axis marks where the view shows them now (view pixels), and as
    // they are kept: on the picture, moving and turning with it.
    AxisMarks marks() const;
    const PictureMarks& pictureMarks() const { return m_marks; }
    // Where the picture stands in the view.
    ViewTransform viewTransform() const;
    QString instruction() const;
    int instructionStep() const { return m_step; }
    bool pickingAllowed() const { return m_pickingAllowed; }
    bool eyeShown() const { return m_eyeShown; }
    QPoint panBase() const { return m_panBase; }
    // The table row that the next pick fills.
    int currentRow() const;

    // "Load PlotPict" and "Save Data" (true when the table was handed over,
    // and written when the name asks for a file).
    void loadPlotPicture();
    bool saveData();
    // Points picked, moved or renamed since they were last handed over.
    bool unsavedPicks() const;

    // Rebuilds the view from the turned picture, the zoom and the pan.
    void redrawPlotView();
    // Picking is allowed when the four axis values and the row name hold
    // something other than blanks; the live coordinates show only then.
    void checkMarksReady();
    // The Enter key in a box: points at the first missing input.
    void nextInstruction();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum MarkerId { TopMarker, BottomMarker, LeftMarker, RightMarker };
    struct Marker {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        bool onXAxis = false;
        double AxisMarks::*mark = nullptr;
        QString instruction;
    };

    // "Save data ?" before unsaved picks are given up: true when they may go.
    bool mayGiveUpPicks();

    void buildPanel();
    void buildTools();
    void placeTools();
    void setInstruction(const QString& text);
    void setCurrentRow(int tableRow);
    // Changes the table as a whole (rows added, removed or moved) and makes
    // `currentAfter` the current row.
    template <typename Change> void changeTable(Change&& change, int currentAfter);
    void showPictureTools();

    void viewPress(Qt::MouseButton button, QPoint pos);
    void viewMove(QPoint pos);
    void viewRelease(Qt::MouseButton button, QPoint pos);
    void placeEye(QPoint pos);
    void showEye(bool shown);
    PixelConversion convert(QPoint pos) const;
    void showCoordinates(QPoint pos);
    void recordPoint(QPoint pos);

    void markerPress(MarkerId id, QPoint panelPos);
    void markerMove(MarkerId id, QPoint panelPos);
    void markerRelease(MarkerId id);
    void putMarker(MarkerId id, int centre);
    // Puts the markers where the marks are now shown, after the picture was
    // turned, zoomed or shifted (on the view's edge where a mark lies beyond).
    void placeMarkers();
    // The marks that the markers set where they stand (view pixels).
    AxisMarks markedByMarkers() const;

    void zoomPress(int offset);
    void zoomMove(int offset);
    void turnPress(int offset);
    void turnMove(int offset);
    void resetSliders();

    void columnNameChanged(int column);
    void columnNameEntered(int column);
    void rowNameChanged();
    void rowNameEntered();
    void gridCurrentChanged();
    void gridRowMoved(int oldVisual, int newVisual);
    void deleteGridRow(int tableRow);

    ModuleArgs m_args;
    DigitiserLayout m_layout;
    PointTable m_table;
    PlotView m_plot;
    PictureMarks m_marks;
    QString m_lastPicture;
    QString m_lastSave;
    std::optional<TextTable> m_saved; // the table last handed over

    // Interaction state.
    int m_step = 1;
    bool m_pickingAllowed = false;
    bool m_eyeShown = false;
    bool m_rowNameEcho = true;
    bool m_panning = false;
    QPoint m_panStart;
    QPoint m_panBase;
    std::optional<MarkerId> m_draggedMarker;
    bool m_zoomDragging = false;
    bool m_turnDragging = false;
    bool m_settingCurrent = false;
    bool m_movingSection = false;

    // Panel1 and what it holds.
    QFrame* m_panel = nullptr;
    PictureView* m_view = nullptr;
    QFrame* m_blackout = nullptr; // Panel4
    Marker m_markers[4];
    QFrame* m_horizontalGuide = nullptr; // Bevel1
    QFrame* m_verticalGuide = nullptr;   // Bevel2
    QFrame* m_eyeHole = nullptr;
    QFrame* m_eyeArms[4] = {};
    QLabel* m_xValue = nullptr;     // Label5
    QLabel* m_yValue = nullptr;     // Label6
    QFrame* m_zoomSlider = nullptr; // Panel2
    QLabel* m_zoomLabels[6] = {};
    QFrame* m_turnSlider = nullptr; // Panel3
    QLabel* m_turnLabel = nullptr;  // RotateLabel2

    // The tools left of the panel.
    QWidget* m_tools = nullptr;
    QLabel* m_instruction = nullptr; // Label4
    QPushButton* m_close = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QGroupBox* m_description = nullptr;
    QLineEdit* m_xName = nullptr;   // Edit1
    QLineEdit* m_yName = nullptr;   // Edit2
    QLineEdit* m_rowName = nullptr; // Edit3
    QTableView* m_grid = nullptr;   // StringGrid1
    PointTableModel* m_model = nullptr;
};

} // namespace tabulo::digitizer
