#pragma once
// The state of a 2D plot window that drawing depends on, without the window:
// the file as read, the chosen columns, the axis state and plot rectangle, the
// drawing options, and the display list. The plot window owns one and edits
// it from its controls; the renderer draws from it.

#include "plot2d/core/AxisScale.h"
#include "plot2d/core/DisplayList.h"
#include "plot2d/core/LineOverlays.h"
#include "plot2d/core/PlotFile.h"

#include <QString>
#include <vector>

namespace tabulo::plot2d {

enum class MarkKind { Number, Circle, Point };

struct PlotOptions {
    bool connect = false; // "Connect": join the points or draw the spline
    bool curve = false;   // "Curve" (else "Line")
    bool vert = false;    // "Vert": baseline at y = 0 and drop lines
    MarkKind mark = MarkKind::Circle;
    bool multiPlots = false; // "No/Yes": several Y columns
    bool split = false;      // "Split": no y ticks on screen
    bool cross = false;      // "Cross": guide cross at (crossX, crossY)
};

inline constexpr double kDefaultMarkSize = 0.005;
inline constexpr int kBlackColourCode = 8;

struct PlotModel {
    PlotFile file;       // the data matrix and LINE table as read
    TextTable curveData; // copy of the data taken when X is chosen; curves are drawn from it
    int xColumn = 0;
    std::vector<int> yColumns; // in pick order; a column may appear twice
    int yColumn = 0;           // the one being drawn or last picked
    bool plotted = false;      // a Y column has been picked since the load
    QString fitProblem;        // why the last fit of the ranges drew nothing; "" when it drew

    AxisState axes;
    Canvas canvas;
    PlotRect plotRect;
    double markSize = kDefaultMarkSize;
    PlotOptions options;
    int crossX = 0;
    int crossY = 0;

    DisplayList display;
    int colourCode = kBlackColourCode;
    // The 2D plot window's or the implicit-curve window's axis ends and tick
    // labels.
    AxisRule axisRule = AxisRule::PlotWindow;
    OverlayDrawRule overlayRule; // the overlay pair drawn last for the current Y column
};

// After a successful read: missing "-" cells emptied, columns unchosen, mark
// size, plot rectangle and canvas reset, display list emptied.
void resetAfterLoad(PlotModel& model, const Canvas& canvas);

// Picking X: remembers the column and copies the data to the curve table.
void chooseXColumn(PlotModel& model, int column);

// Gathers the ranges of the X column (when `fitX`) and of every chosen Y
// column over the rows where both values exist, applies the file's fixed
// ranges and rounds each fitted axis to its nice scale. Identical values show
// "Variables X are identical" / "Variables Y are identical". Returns true
// when the axes were rescaled (more than two pairs) and a redraw is due;
// `pairs` receives the number of pairs counted (0 after identical values).
// `fitProblem` receives why nothing is drawn ("" when the axes were rescaled).
bool fitAxisRanges(PlotModel& model, bool fitX = true, int* pairs = nullptr);

// Why the window shows no plot of its picks ("" when it shows one): nothing
// picked yet, or the last fit drew nothing. An export of such a plot would
// describe what the user does not see.
QString nothingPlottedReason(const PlotModel& model);

// The pairs of one Y column in data-row order: rows whose X and Y cells in the
// data table are not empty and whose values (from the curve table) are
// numbers.
struct Series {
    std::vector<int> rows;
    std::vector<double> x, y;
    int size() const { return static_cast<int>(rows.size()); }
};
Series gatherSeries(const PlotModel& model, int yColumn);

// The order in which a connecting line visits the pairs (indices into the
// series): the table order when x never falls (or never rises); otherwise
// ascending x, the later row first among equal x.
std::vector<int> connectionOrder(const Series& series);

// The smoothing curve of a series: sorted by x, neighbours closer than 1 % of
// the x range merged into their mean (each group measured from its first
// point, so groups do not chain), a spline with horizontal ends, and 101
// samples from the first to the last merged point.
struct SplineCurve {
    int setupError = 0; // Err of the set-up, 0 on success
    int valueError = 0; // Err of the first failed evaluation, 0 when none failed
    std::vector<double> knotX, knotY;
    std::vector<double> x, y; // the samples computed before any failure
};
SplineCurve splineCurve(const Series& series);

// Merges sorted abscissae as the smoothing curve does (exposed for tests).
void mergeCloseAbscissae(std::vector<double>& x, std::vector<double>& y);

} // namespace tabulo::plot2d
