#pragma once
// Between the editor's window pixels and the picture's axis units, for
// editing with the mouse: the axis mapping and the frame of the last drawing,
// the picture shown with its top-left corner at `corner` in the window.
// Window pixels come from reals by rounding halves to the even neighbour;
// coordinates written into a table are texts of 8 significant digits.

#include "presentation/core/numerics/PictureGeometry.h"
#include "shared/core/TextTable.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

namespace tabulo::presentation {

struct WindowMapping {
    AxisMapping axes;
    FrameGeometry frame;
    QPoint corner; // PictRect's top-left corner

    // The axis position of a window pixel.
    QPointF toAxis(QPoint window) const;
    // The window pixel of an axis position; none when it is not finite or
    // far outside any window.
    std::optional<QPoint> toWindow(double x, double y) const;
    // Offsets in axis units to pixels and back (a positive vertical offset
    // lies below the centre on the picture).
    double xPixels(double dx) const { return dx / axes.xRange * frame.width(); }
    double yPixels(double dy) const { return dy / axes.yRange * frame.height(); }
    double xUnits(double pixels) const { return pixels / frame.width() * axes.xRange; }
    double yUnits(double pixels) const { return pixels / frame.height() * axes.yRange; }
};

// A coordinate as mouse editing writes it into a table: general format, 8
// significant digits, "." as the decimal separator.
QString coordinateText(double v);

// The nearest-object rule: the squared pixel distance to the pointer, the
// row that is strictly nearer than every earlier one wins, so of equal
// distances the first row in table order; with no candidate the row is 1.
class NearestSearch {
public:
    explicit NearestSearch(QPoint pointer) : m_pointer(pointer) {}
    void offer(int row, QPoint pixel);
    int row() const { return m_row; }
    bool found() const { return m_found; }

private:
    QPoint m_pointer;
    double m_best = 1e30;
    int m_row = 1;
    bool m_found = false;
};

// The search over the rows 1..rowCount-1 of `table` that `accept` takes (all
// when it is empty) and whose cells `xCol` and `yCol` both hold numbers.
NearestSearch nearestTableRow(const TextTable& table, int xCol, int yCol, const WindowMapping& mapping,
                              QPoint pointer, const std::function<bool(int row)>& accept = {});

// Both cells of the row hold numbers: the values, else none.
std::optional<QPointF> cellPosition(const TextTable& table, int xCol, int yCol, int row);

} // namespace tabulo::presentation
