/*
 * Draws a surface table on a canvas and, in the same pass, records the primitives for export.
 * DrawShapes builds one Drawing for the call; its run clears the canvas, branches on the type and
 * moves the records out. Wires, cage, plates and tiles first project the table with FitToImage and
 * then look the pixels up by column and row. Rings, horizontal plates and contours take their
 * point chains from SliceLevels instead. Polygons painted later cover earlier ones, so the loop
 * orders decide what is seen.
 */
#include "plot3d/core/numerics/ShapeDrawing.h"

#include "plot3d/core/numerics/ContourAreas.h"
#include "plot3d/core/numerics/PlainRtf.h"
#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>
#include <cmath>

namespace tabulo::plot3d {

// Two passes: the first projects the points and finds the extents, the second scales by them. With
// w = h = 102 the points span u from 0 to 100 and v from 101 (lowest Y) up to 1 (highest Y).
std::vector<Pixel> FitToImage(const XyzTable& t, double viewAngle, int w, int h) {
    const double cosine = std::cos(viewAngle), sine = std::sin(viewAngle);
    const int nx = t.nx(), ny = t.ny();
    std::vector<double> X(std::size_t(nx) * std::size_t(ny)), Y(X.size());
    double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
    std::size_t k = 0;
    for (int r = 1; r <= ny; ++r)
        for (int c = 1; c <= nx; ++c, ++k) {
            // k moves with the inner loop, so point (c, r) lands at (r - 1) * nx + (c - 1).
            // Drawing::at reads by this same formula; change both together.
            X[k] = t.x(c) + t.y(r) * cosine;
            Y[k] = t.z(c, r) + t.y(r) * sine;
            xMin = std::min(xMin, X[k]);
            xMax = std::max(xMax, X[k]);
            yMin = std::min(yMin, Y[k]);
            yMax = std::max(yMax, Y[k]);
        }
    // A flat extent (one column, or flat z at angle 0) has no scale: its
    // points go on the middle line.
    const auto scaled = [](double v, double min, double max, int side) {
        // For side 102 and an extent from 0 to 2 the factor is 50, so 0.5 goes to 25. With max
        // equal to min the division is skipped and 50 comes back.
        return max > min ? (v - min) * ((side - 2) / (max - min)) : (side - 2) / 2.0;
    };
    std::vector<Pixel> out(X.size());
    for (std::size_t i = 0; i < X.size(); ++i)
        out[i] = {roundHalfEven(scaled(X[i], xMin, xMax, w)),
                  h - roundHalfEven(scaled(Y[i], yMin, yMax, h)) - 1};
    return out;
}

namespace {

class Drawing {
public:
    Drawing(const XyzTable& table, const DrawOptions& options, ShapeCanvas& canvas)
        : t(table), o(options), canvas(canvas), W(canvas.width()), H(canvas.height()) {
        // The export limits reach 5 % beyond the canvas on each side: W = 200 gives -10 to 210.
        // The wires also use yFrom and yTo to turn their y round.
        rec.xFrom = -0.05 * W;
        rec.xTo = 1.05 * W;
        rec.yFrom = -0.05 * H;
        rec.yTo = 1.05 * H;
    }

    // Meant for one call per Drawing: it moves rec out at the end. The branches that read pixels
    // through at() call fit() first, as projected is empty until then.
    ShapeRecords run() {
        canvas.clear();
        switch (o.type) {
        case DrawType::XzWires:
            fit();
            xzWires();
            break;
        case DrawType::YzWires:
            fit();
            yzWires();
            break;
        case DrawType::Cage:
            fit();
            xzWires();
            yzWires();
            break;
        case DrawType::XzPlates:
            fit();
            // From the last row down to the first: at an angle with a positive sine, rows of
            // larger y are lifted higher and lie behind, so the nearer plates must be painted
            // after them.
            for (int r = t.ny(); r >= 1; --r) {
                std::vector<Pixel> poly;
                for (int c = 1; c <= t.nx(); ++c)
                    poly.push_back(at(c, r));
                plate(poly);
            }
            break;
        case DrawType::YzPlates:
            fit();
            // Columns go in rising order, so the plate of a later column covers the ones before it
            // where they overlap.
            for (int c = 1; c <= t.nx(); ++c) {
                std::vector<Pixel> poly;
                for (int r = 1; r <= t.ny(); ++r)
                    poly.push_back(at(c, r));
                plate(poly);
            }
            break;
        case DrawType::Tiles:
            fit();
            // Back rows first, as for the row plates. The corners run round the cell, so the
            // outline does not cross itself. A 3 x 3 table gives 4 tiles, and a single row or
            // column gives none.
            for (int r = t.ny(); r >= 2; --r)
                for (int c = 2; c <= t.nx(); ++c)
                    plate({at(c - 1, r - 1), at(c, r - 1), at(c, r), at(c - 1, r)});
            break;
        case DrawType::Rings:
            rings();
            break;
        case DrawType::HorizontalPlates:
            horizontalPlates();
            break;
        case DrawType::Contours:
            contours();
            break;
        }
        return std::move(rec);
    }

private:
    void fit() { projected = FitToImage(t, o.viewAngle, W, H); }
    // Column and row count from 1, the vector from 0: with 5 columns, at(2, 3) reads element 2 * 5
    // + 1 = 11.
    Pixel at(int c, int r) const {
        return projected[std::size_t(r - 1) * std::size_t(t.nx()) + std::size_t(c - 1)];
    }

    // A wire: drawn and recorded as the next line, y counted upward.
    void wire(const std::vector<Pixel>& points) {
        canvas.polyline(points);
        // Raised before use, so line numbers start at 1 and lineCount ends as the number of the
        // last line. The recorded y comes to H - v: for H = 100, v = 99 gives 105 - 99 - 5 = 1.
        const int line = ++rec.lineCount;
        for (const Pixel& p : points)
            rec.linePoints.push_back({line, double(p.u), rec.yTo - p.v + rec.yFrom});
    }
    void xzWires() {
        for (int r = 1; r <= t.ny(); ++r) {
            std::vector<Pixel> points;
            for (int c = 1; c <= t.nx(); ++c)
                points.push_back(at(c, r));
            wire(points);
        }
    }
    void yzWires() {
        for (int c = 1; c <= t.nx(); ++c) {
            std::vector<Pixel> points;
            for (int r = 1; r <= t.ny(); ++r)
                points.push_back(at(c, r));
            wire(points);
        }
    }

    // A polygon recorded around the middle of the canvas.
    void recordCanvasShape(const std::vector<Pixel>& poly, Colour colour) {
        // Offsets keep the canvas's downward v, as ShapeRecord expects, so nothing is flipped
        // here: with W = 200, u = 150 is stored as 50.
        const double cx = 0.5 * W, cy = 0.5 * H;
        ShapeRecord s{cx, cy, colour, 1, {}};
        for (const Pixel& p : poly)
            s.offsets.push_back({p.u - cx, p.v - cy});
        rec.shapes.push_back(std::move(s));
    }
    void plate(const std::vector<Pixel>& poly) {
        canvas.polygon(poly, o.fillColour);
        recordCanvasShape(poly, o.fillColour);
    }

    // Plate points in [0, 1] on the canvas.
    Pixel platePixel(const PlanePoint& p) const {
        // Plate y grows upward and pixels downward, hence 1 - p.y: with H = 102, y = 0.25 gives v
        // = 75.
        return {roundHalfEven((W - 2) * p.x), roundHalfEven((1 - p.y) * (H - 2))};
    }

    void rings() {
        const LevelChains levels = SliceLevels(t, o.plateCount, true, o.viewAngle);
        for (const LevelChain& chain : levels.chains) {
            std::vector<Pixel> points;
            std::vector<PlanePoint> closed = chain.projected;
            // A polyline is not closed by the canvas, so the first point is repeated at the end.
            // The chain must hold at least one point for front().
            closed.push_back(chain.projected.front());
            const int line = ++rec.lineCount;
            for (const PlanePoint& p : closed) {
                const Pixel px = platePixel(p);
                points.push_back(px);
                // The recorded y is scaled straight from p.y, which already grows upward; taking
                // px.v would turn the ring upside down.
                rec.linePoints.push_back({line, double(px.u), double(roundHalfEven((H - 2) * p.y))});
            }
            canvas.polyline(points);
        }
    }

    void horizontalPlates() {
        const LevelChains levels = SliceLevels(t, o.plateCount, true, o.viewAngle);
        // Held as a double so that the grey below is not cut by integer division. With 20 levels,
        // level 1 gets 160, level 5 gets 4 * 95 / 20 + 160 = 179 and level 20 gets 250.
        const double L = levels.plateCount;
        for (const LevelChain& chain : levels.chains) {
            std::vector<Pixel> poly;
            for (const PlanePoint& p : chain.projected)
                poly.push_back(platePixel(p));
            const Colour fill =
                o.gray ? greyColour(roundHalfEven((chain.level - 1) * 95 / L + 160)) : o.fillColour;
            canvas.polygon(poly, fill);
            recordCanvasShape(poly, fill);
        }
    }

    // Contours. The canvas shows y upward, and the records hold the
    // positions of the table's own units, so the exported lines meet the
    // exported axes.
    Pixel contourPixel(const PlanePoint& p) const {
        return {roundHalfEven((W - 2) * p.x), roundHalfEven((1 - p.y) * (H - 2))};
    }
    // A linear map from [0, 1] to the frame's axis ranges: with x.min = 10 and a range of 40, p.x
    // = 0.25 becomes 20.
    PlanePoint tablePosition(const PlanePoint& p) const {
        return {o.frame.x.min + p.x * o.frame.x.range(), o.frame.y.min + p.y * o.frame.y.range()};
    }
    // Higher levels are lighter: of 20 levels, level 1 gets 130 and level 9 gets 8 * 125 / 20 +
    // 130 = 180. The 125.0 keeps the division in floating point.
    Colour contourGrey(int level) const {
        return greyColour(roundHalfEven((level - 1) * 125.0 / o.plateCount + 130));
    }

    // Centres the number on p, in pixels for the canvas and in table units for the record, where
    // the text size is first converted by frame size over canvas size. The size 16 is in half
    // points, so it matches the canvas's 8 pt.
    void label(const PlanePoint& p, int value) {
        const std::string text = std::to_string(value);
        int tw = 0, th = 0;
        canvas.textSize(text, tw, th);
        canvas.text(roundHalfEven((W - 2) * p.x - tw / 2), roundHalfEven((1 - p.y) * (H - 2) - th / 2), text);
        const PlanePoint at = tablePosition(p);
        rec.texts.push_back(
            {at.x - tw * (o.frame.width / W) / 2, at.y - th * (o.frame.height / H) / 2, plainRtf(text, 16)});
    }

    // The ground of band 0 (below level 1) is white, band k has the grey of level k.
    Colour bandColour(int band) const { return band == 0 ? kWhite : contourGrey(band); }

    // A grey area drawn and recorded around the middle of the frame, y
    // upward as the table's own.
    void greyArea(const std::vector<PlanePoint>& points, int band) {
        const double cx = o.frame.left + o.frame.width / 2, cy = o.frame.bottom + o.frame.height / 2;
        ShapeRecord s{cx, cy, bandColour(band), -1, {}};
        s.offsets.reserve(points.size());
        for (const PlanePoint& p : points) {
            const PlanePoint at = tablePosition(p);
            // Table y grows upward but shape offsets downward, so y is subtracted from the centre:
            // a point above the centre gets a negative offset.
            s.offsets.push_back({at.x - cx, cy - at.y});
        }
        rec.shapes.push_back(std::move(s));
        canvas.polygon(contourPolygon(points), bandColour(band));
    }

    std::vector<Pixel> contourPolygon(const std::vector<PlanePoint>& points) const {
        std::vector<Pixel> poly;
        poly.reserve(points.size());
        for (const PlanePoint& p : points)
            poly.push_back(contourPixel(p));
        return poly;
    }

    void contours() {
        const ShapeFrame& f = o.frame;
        // The axis titles are recorded before any slicing, so they are exported even when no
        // contour is found. They are not drawn on the canvas.
        rec.texts.push_back({f.right - f.width / 20, f.bottom - 10 * f.height / 95, plainRtf("x")});
        rec.texts.push_back({f.left - f.width / 9, f.top - f.height / 20, plainRtf("y")});
        const LevelChains levels = SliceLevels(t, o.plateCount, false, o.viewAngle);
        const std::vector<LevelChain>& chains = levels.chains;
        if (!o.gray) {
            // A line closes with its first point, unless it runs off the
            // table: its ends lie apart on the edge.
            const TableEdges edges = edgesOf(t);
            for (const LevelChain& chain : chains) {
                const bool closes = !runsEdgeToEdge(chain, edges);
                std::vector<Pixel> points = contourPolygon(chain.points);
                if (closes) points.push_back(points.front());
                const int line = ++rec.lineCount;
                // A closed line records one point more than the chain holds, and the modulo below
                // brings the last index back to the start: with 4 points, i = 4 reads point 0.
                const std::size_t count = chain.points.size() + (closes ? 1 : 0);
                for (std::size_t i = 0; i < count; ++i) {
                    const PlanePoint at = tablePosition(chain.points[i % chain.points.size()]);
                    rec.linePoints.push_back({line, at.x, at.y});
                }
                canvas.polyline(points);
                if (o.numbers) label(chain.points.front(), chain.level);
            }
            return;
        }
        // Grey areas: a line that closes inside the table bounds its area;
        // lines that run off it are joined along the edge around the side
        // above their level. Painted by their nesting, each in the grey of
        // the ground just inside it, the greys show the ground between the
        // levels; the labels go on top.
        const std::vector<ContourArea> areas = contourAreas(t, levels);
        if (areas.empty()) return;
        const ContourFill fill = contourFill(t, levels.plateCount, areas);
        // The ground outside the areas is painted first, as a rectangle over the whole table, so
        // the areas lie on top of it. Band 0 needs no rectangle because the cleared canvas is
        // already white.
        if (fill.outsideBand > 0) {
            const TableEdges e = edgesOf(t);
            greyArea({{e.left, e.bottom}, {e.right, e.bottom}, {e.right, e.top}, {e.left, e.top}},
                     fill.outsideBand);
        }
        // Keep the order of fill.areas: an inner area painted before the one around it would be
        // covered. a.area is an index into areas.
        for (const AreaFill& a : fill.areas)
            greyArea(areas[a.area].points, a.band);
        // A separate loop after all fills, so that no later area covers a label.
        if (o.numbers)
            for (const ContourArea& area : areas)
                label(area.points.front(), area.level);
    }

    // References to the caller's objects: a Drawing must not outlive them. DrawShapes uses it as a
    // temporary within one expression.
    const XyzTable& t;
    const DrawOptions& o;
    ShapeCanvas& canvas;
    const int W, H;
    std::vector<Pixel> projected;
    ShapeRecords rec;
};

} // namespace

ShapeRecords DrawShapes(const XyzTable& table, const DrawOptions& options, ShapeCanvas& canvas) {
    return Drawing(table, options, canvas).run();
}

} // namespace tabulo::plot3d
