#pragma once
// What the user does in a plot window (the 2D plot window and the
// implicit-curve window), without the window: loading a file, picking the X
// and Y columns, the inspector, dragging a curve point, the rubber band,
// stepwise zoom and shift, and splitting several Y columns apart. The window turns mouse and button events
// into these calls and redraws when they say so; tests drive the arithmetic directly.
//
// The model's data table is what is shown. Split writes shifted values into
// it (and into the curve copy), so the matrix handed back on close is kept
// apart and never changes after a load.

#include "plot2d/core/PlotFile.h"
#include "plot2d/core/PlotModel.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tabulo::plot2d {

// What a plot window keeps from one call of its library to the next: the
// library stays loaded while the program runs, and these values live with it
// (each window takes them on creation and leaves them on release).
struct PlotWindowSession {
    double markSize = kDefaultMarkSize;
    std::vector<int> yColumns;
    PlotRect plotRect;
    int crossX = 0;
    int crossY = 0;
    double splitOffset = 0.0;
    double splitStep = 0.0;
    bool splitStepPending = true;
};

// Text without its trailing blanks ("" for an all-blank text).
QString StripTrailingBlanks(const QString& text);

// Entries of the window's fields, checked before use: a circle size (the
// field shows the mark size times 1000), a font size of the number marks and
// the printer resolution. Each gives the value or, in `error`, the message.
std::optional<double> parseCircleSizeEntry(const QString& text, QString* error);
std::optional<int> parseFontSizeEntry(const QString& text, QString* error);
std::optional<int> parsePrinterDpiEntry(const QString& text, QString* error);

// A shown range the mapping can still resolve: finite, ascending and wider
// than the rounding error of its ends.
bool usableAxisRange(double min, double max);

enum class SpinArrow { Lower, Upper };

enum class ZoomOutcome { Done, BandTooSmall, RangeVanishes };

class PlotInteraction {
public:
    static constexpr double kZoomStep = 0.01; // fraction of the range per spin click
    static constexpr int kMinBandSide = 2;    // pixels

    PlotModel& model() { return m_model; }
    const PlotModel& model() const { return m_model; }

    // The values that outlive a window.
    void restoreSession(const PlotWindowSession& session);
    PlotWindowSession session() const;

    // Reads a file. Only a read that succeeds replaces anything: a failed one
    // leaves the previous file, its tables, picks and ranges as they were.
    // After success the columns wait for X, the point is row 1 and column 1,
    // and Split is off (its values reset when it was on).
    PlotReadResult load(const QString& fileName, const Canvas& canvas,
                        PlotReader reader = PlotReader::PlotWindow);
    bool readOk() const { return m_readOk; }
    const QString& fileName() const { return m_fileName; }
    // The data matrix as read; Split and curve dragging never change it.
    const TextTable& handBackMatrix() const { return m_handBack; }
    // The column names offered for picking (row 0 of columns 1..n).
    QStringList columnNames() const;

    // Picking: the next click picks X when true.
    bool pickX() const { return m_pickX; }
    void setPickX(bool pickX) { m_pickX = pickX; }
    int yCount() const { return static_cast<int>(m_model.yColumns.size()); }
    struct PickOutcome {
        bool pickedX = false;
        bool redraw = false; // the axes were fitted and the plot is due
    };
    // `item` is the 0-based entry of the column list.
    PickOutcome pickColumn(int item, bool multiPlots);
    // "Clear": back to picking X, no Y columns, the split values reset.
    void clearPicks();
    // Range fitting of both axes or of y only; true when a redraw is due.
    bool fitAxes(bool fitX);
    // The pairs with both values counted by the last fitting of both axes.
    int fitCount() const { return m_fitCount; }

    // The inspected point, written back to the caller.
    int pointRow() const { return m_pointRow; }
    int pointCol() const { return m_pointCol; }
    void setPoint(int row, int col) {
        m_pointRow = row;
        m_pointCol = col;
    }

    struct Inspection {
        bool found = false; // a point with both values exists
        int row = 1;
        int col = 1;
        QString label; // column name "_" row name, without trailing blanks
    };
    // Left button at (x, y) on an image of height `imageHeight`: the nearest
    // drawn point, measured in pixels of the last drawing's plot rectangle,
    // becomes the point. With `curve` a drag of that column's nearest point
    // in x starts.
    Inspection inspect(int x, int y, int imageHeight, bool curve);
    bool dragActive() const { return m_dragActive; }
    int dragRow() const { return m_dragRow; }
    // Mouse at row y while dragging: the point's y in the curve copy follows;
    // true when a redraw is due.
    bool dragTo(int y);
    void endDrag() { m_dragActive = false; }

    // Rubber band (right button), corners in image pixels.
    void beginBand(int x, int y);
    void moveBand(int x, int y);
    void endBand();
    bool bandActive() const { return m_bandActive; }
    bool bandReady() const { return m_bandReady; }
    int bandX1() const { return m_bandX1; }
    int bandY1() const { return m_bandY1; }
    int bandX2() const { return m_bandX2; }
    int bandY2() const { return m_bandY2; }
    // Zoom to the band on an image of `width` x `height`: the corners become
    // the shown ranges, without nice rounding. A band narrower or lower than
    // two pixels, or one whose range could not be resolved, is refused and the
    // ranges stay.
    ZoomOutcome zoomToBand(int width, int height);

    // Stepwise zoom and shift by one per cent of the range; a step that
    // would make a range vanish (or overflow) is refused.
    ZoomOutcome zoom(SpinArrow arrow);
    ZoomOutcome shiftX(SpinArrow arrow);
    // The y spin button: shift y, or with Split on move the columns apart or
    // together. Returns whether the plot is due for a redraw.
    bool spinY(SpinArrow arrow, ZoomOutcome* outcome = nullptr);

    // Split of several Y columns: on takes the copies the shifts are made
    // from; off puts the copies back and fits both axes (true: redraw due).
    bool setSplit(bool on);
    bool splitOn() const { return m_splitOn; }
    double splitOffset() const { return m_splitOffset; }
    double splitStep() const { return m_splitStep; }
    bool splitStepPending() const { return m_splitStepPending; }

    void setCross(int x, int y) {
        m_model.crossX = x;
        m_model.crossY = y;
    }

private:
    bool applySplit();
    double splitShift(int column) const;
    void resetSplitValues();
    ZoomOutcome setRanges(double xMin, double xMax, double yMin, double yMax);

    PlotModel m_model;
    TextTable m_handBack;
    QString m_fileName;
    bool m_readOk = false;
    bool m_pickX = true;
    int m_fitCount = 0;
    int m_pointRow = 1;
    int m_pointCol = 1;

    bool m_dragActive = false;
    int m_dragRow = 0;
    int m_dragColumn = 0;

    bool m_bandActive = false;
    bool m_bandReady = false;
    int m_bandX1 = 0, m_bandY1 = 0, m_bandX2 = 0, m_bandY2 = 0;

    bool m_splitOn = false;
    TextTable m_splitData;  // the shown data when Split was ticked
    TextTable m_splitCurve; // the curve copy then (drags keep it up to date)
    double m_splitOffset = 0.0;
    double m_splitStep = 0.0;
    bool m_splitStepPending = true;
};

} // namespace tabulo::plot2d
