#pragma once
// Draws a PlotModel: for every chosen Y column the pairs against the X column
// with marks (numbers, circles or points), connecting lines or the smoothing
// spline, drop lines, the LINE overlays, tick marks with labels, the axis
// caption and the guide cross. On screen it also records every primitive into
// the model's display list; on paper (the square plot bitmap and the page it
// is stretched onto) it records nothing.

#include "plot2d/core/PlotModel.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace tabulo::plot2d {

// The on-screen surfaces: the square plot image and the two label strips.
struct ScreenSurfaces {
    QPainter* plot = nullptr;
    QSize plotSize;
    QPainter* xStrip = nullptr; // under the plot: x tick labels and the caption
    QSize xStripSize;
    QPainter* yStrip = nullptr; // left of the plot: y tick labels
    QSize yStripSize;
    QColor stripColour = QColor(0xFF, 0xFF, 0xAA); // the panels' colour
    QFont plotFont;  // numbers and overlay labels; Arial 8 pt unless "Size" changed it
    QFont stripFont; // tick labels and caption
};

// The paper surfaces: the square plot bitmap and the page bitmap it is
// stretched onto at `bitmapPos`; tick labels go onto the page.
struct PaperSurfaces {
    QPainter* bitmap = nullptr;
    int side = 0;
    QPainter* page = nullptr;
    QPoint bitmapPos;
    QFont pageFont;
    QFont plotFont;         // the screen plot font, scaled here by side / screen height
    int screenHeight = 0;   // height of the screen plot image
    int labelPointSize = 0; // overlay labels; 0: 1.5 times the scaled plot font
    // Receives where each text drawn on the page lies (the tick labels), so
    // that the axis titles can be placed clear of them.
    std::vector<QRect>* pageTexts = nullptr;
};

// What was drawn where, in pixels; filled when a trace is passed (tests, the
// window's inspector).
struct RenderTrace {
    struct Mark {
        int row = 0; // data row
        QPoint at;
    };
    struct Polyline {
        QString kind; // "data", "spline", "vert", "spoke", "overlay"
        std::vector<QPoint> points;
    };
    struct Text {
        QString text;
        QPoint topLeft;
        QString surface; // "plot", "x", "y", "page"; the paper pages add "title"
        QRect box;       // where the text lies on its surface
    };
    std::vector<Mark> marks;
    std::vector<Polyline> polylines;
    std::vector<Text> texts;
    std::vector<QRect> ellipses;
    void clear() { *this = RenderTrace(); }
};

// What went wrong while drawing, for the window to tell the user: drawing
// never opens a message box itself (it runs on every mouse move with Cross).
struct RenderProblem {
    int yColumn = 0;
    QString message; // " Data are not sorted in x-axis ", "Error in calculation of Splines No 1"
    bool operator==(const RenderProblem&) const = default;
};
struct RenderStatus {
    std::vector<RenderProblem> problems;
    bool ok() const { return problems.empty(); }
};

// What a layer beside the marks draws on: the screen image or the plot
// bitmap, with the plot rectangle of the marks.
struct LayerCanvas {
    QPainter* painter = nullptr;
    bool screen = true;
    int width = 0;
    int height = 0;
    PlotRect rect;
    RenderTrace* trace = nullptr;

    // The pixel of view coordinates (u, v), 0 to 1 across the view: x at
    // MapX(u), y at height - MapY(v) on screen and MapY(v) on paper; none far
    // off the canvas.
    std::optional<QPoint> pixel(double u, double v) const;
};

// Drawing that a window adds to every Y column (the implicit-curve window's
// curve and density curves): once after the marks, once after the ticks.
class PlotLayers {
public:
    virtual ~PlotLayers() = default;
    virtual void afterMarks(const LayerCanvas&) {}
    virtual void afterTicks(const LayerCanvas&) {}
};

// TextOut: text with its top-left corner at (x, y).
void textOut(QPainter& p, int x, int y, const QString& text);
// Where textOut puts `text` with the painter's font.
QRect textBox(const QPainter& p, int x, int y, const QString& text);

class PlotRenderer {
public:
    explicit PlotRenderer(PlotModel& model) : m_model(model) {}

    // Layers drawn with every column (not owned; nullptr for none).
    void setLayers(PlotLayers* layers) { m_layers = layers; }

    // Draws every chosen Y column (nothing until the model is plotted).
    RenderStatus redrawScreen(const ScreenSurfaces& s, RenderTrace* trace = nullptr);
    RenderStatus redrawPaper(const PaperSurfaces& p, RenderTrace* trace = nullptr);

    // Blanks both strips, the overlay labels of the display list and the label
    // bookkeeping rows of the LINE table.
    void clearAxisStrips(const ScreenSurfaces& s);

private:
    struct Target;
    void drawColumn(Target& t, const Series& series);
    void drawConnectingLine(Target& t, const Series& series);
    void drawVerticals(Target& t, const Series& series);
    void drawSplineCurve(Target& t, const Series& series);
    void drawOverlays(Target& t);
    void drawNumbers(Target& t, const Series& series);
    void drawCircles(Target& t, const Series& series);
    void recordPoints(Target& t, const Series& series, const QString& size, int colour);
    void drawTicks(Target& t);
    void drawOverlayLabels(Target& t);

    PlotModel& m_model;
    PlotLayers* m_layers = nullptr;
};

} // namespace tabulo::plot2d
