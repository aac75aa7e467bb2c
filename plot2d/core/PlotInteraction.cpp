/*
 * Turns clicks, drags and spin steps into changes of the plot model. A load replaces the model's
 * file, picks then choose X and Y columns and fit the axes, and inspect finds the nearest point
 * and may start a drag that dragTo writes into the curve copy. Band zoom, stepwise zoom and shifts
 * work out new ends and pass them to setRanges, which refuses a range the mapping cannot resolve.
 * Split keeps unshifted copies of both tables, and applySplit rebuilds the shown values from them
 * at each step.
 */
#include "plot2d/core/PlotInteraction.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tabulo::plot2d {

namespace {

// Bounds of the checked entries. A circle of size 100 leaves margins of 45 %
// on each side; larger ones would turn the plot rectangle inside out.
constexpr double kMaxCircleSize = 100.0;
constexpr int kMaxFontSize = 200;
constexpr int kMinPrinterDpi = 50;
constexpr int kMaxPrinterDpi = 9600;

QString notAnInteger(const QString& text) { return integerConversionErrorText(text); }

QString notAFloat(const QString& text) { return conversionErrorText(text); }

// A pixel position rounded as the mapping rounds (half to even), kept in
// extended precision so that points far off the canvas still compare.
long double roundedPixel(long double v) {
    return std::nearbyintl(v);
}

} // namespace

QString StripTrailingBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

std::optional<double> parseCircleSizeEntry(const QString& text, QString* error) {
    const auto v = parseNumber(text);
    if (!v) {
        if (error) *error = notAFloat(text);
        return std::nullopt;
    }
    // The negated test refuses a NaN as well, which a plain "<= 0" would let through.
    if (!(*v > 0.0) || *v > kMaxCircleSize) {
        if (error) *error = QStringLiteral("The circle size must be greater than 0 and at most 100.");
        return std::nullopt;
    }
    return v;
}

std::optional<int> parseFontSizeEntry(const QString& text, QString* error) {
    const auto v = parseInteger(text);
    if (!v) {
        if (error) *error = notAnInteger(text);
        return std::nullopt;
    }
    if (*v < 1 || *v > kMaxFontSize) {
        if (error) *error = QStringLiteral("The font size must be a whole number from 1 to 200.");
        return std::nullopt;
    }
    return v;
}

std::optional<int> parsePrinterDpiEntry(const QString& text, QString* error) {
    const auto v = parseInteger(text);
    if (!v) {
        if (error) *error = notAnInteger(text);
        return std::nullopt;
    }
    if (*v < kMinPrinterDpi || *v > kMaxPrinterDpi) {
        if (error) *error = QStringLiteral("The printer resolution must be a whole number from 50 to 9600.");
        return std::nullopt;
    }
    return v;
}

bool usableAxisRange(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return false;
    // Two finite ends can still overflow: -1e308 to 1e308 gives an infinite difference.
    const double range = max - min;
    if (!std::isfinite(range) || !(range > 0.0)) return false;
    // About a thousand pixels must still map to distinct values.
    const double scale = std::max(std::fabs(min), std::fabs(max));
    // The first limit is relative: near 1e6 the range must exceed 1e-6. The second is an absolute
    // floor for ranges around zero, where the scale is tiny too and the first limit says little.
    return range > scale * 1e-12 && range > std::numeric_limits<double>::min() * 1e6;
}

// Whether Split is on, and its copies, are not part of the session; only the offset and step are.
// A field added here must be added to session() too, or it is lost between windows.
void PlotInteraction::restoreSession(const PlotWindowSession& s) {
    m_model.markSize = s.markSize;
    m_model.yColumns = s.yColumns;
    m_model.plotRect = s.plotRect;
    m_model.crossX = s.crossX;
    m_model.crossY = s.crossY;
    m_splitOffset = s.splitOffset;
    m_splitStep = s.splitStep;
    m_splitStepPending = s.splitStepPending;
}

PlotWindowSession PlotInteraction::session() const {
    PlotWindowSession s;
    s.markSize = m_model.markSize;
    s.yColumns = m_model.yColumns;
    s.plotRect = m_model.plotRect;
    s.crossX = m_model.crossX;
    s.crossY = m_model.crossY;
    s.splitOffset = m_splitOffset;
    s.splitStep = m_splitStep;
    s.splitStepPending = m_splitStepPending;
    return s;
}

PlotReadResult PlotInteraction::load(const QString& fileName, const Canvas& canvas, PlotReader reader) {
    PlotFile fresh;
    const PlotReadResult read = ReadPlotFile(fileName, fresh, reader);
    if (!read.ok) return read;

    // This copy must come before the move in the next statement, which takes the table out of
    // `fresh`.
    m_handBack = fresh.data;
    m_model.file = std::move(fresh);
    resetAfterLoad(m_model, canvas);
    m_fileName = fileName;
    m_readOk = true;
    m_pickX = true;
    m_pointRow = m_pointCol = 1;
    // A drag under way refers to a row and column of the old table, so it must end here.
    m_dragActive = false;
    m_bandActive = m_bandReady = false;
    // The new data must not be replaced by the previous file's split copy.
    if (m_splitOn) resetSplitValues();
    m_splitOn = false;
    m_splitData = TextTable();
    m_splitCurve = TextTable();
    return read;
}

QStringList PlotInteraction::columnNames() const {
    QStringList names;
    const TextTable& d = m_model.file.data;
    for (int j = 1; j < d.colCount(); ++j)
        names << d.cell(j, 0);
    return names;
}

PlotInteraction::PickOutcome PlotInteraction::pickColumn(int item, bool multiPlots) {
    PickOutcome out;
    // Column 0 holds the object names, so entry 0 is column 1. An item of -1 becomes column 0 and
    // is refused without using up the pick.
    const int column = item + 1;
    if (column < 1 || column >= m_model.file.data.colCount()) return out;
    if (m_pickX) {
        m_pickX = false;
        chooseXColumn(m_model, column);
        // Curves are drawn from a copy of what is shown; under Split its
        // unshifted form is the split copy.
        if (m_splitOn) m_splitCurve = m_splitData;
        out.pickedX = true;
        return out;
    }
    // With multiPlots the next click adds another Y column; without it the next click picks X
    // again.
    if (!multiPlots) m_pickX = true;
    m_model.plotted = true;
    m_model.yColumn = column;
    m_model.yColumns.push_back(column);
    out.redraw = fitAxes(true);
    return out;
}

void PlotInteraction::clearPicks() {
    m_pickX = true;
    m_model.yColumns.clear();
    resetSplitValues();
}

bool PlotInteraction::fitAxes(bool fitX) {
    int pairs = 0;
    const bool fitted = fitAxisRanges(m_model, fitX, &pairs);
    // A fit of y alone, as applySplit makes, keeps the pair count of the last full fit.
    if (fitX) m_fitCount = pairs;
    return fitted;
}

PlotInteraction::Inspection PlotInteraction::inspect(int x, int y, int imageHeight, bool curve) {
    m_dragActive = false;
    m_bandActive = false;
    AxisState& a = m_model.axes;
    a.updateRanges();
    const PlotRect& r = m_model.plotRect;

    Inspection best;
    long double bestDistance = std::numeric_limits<long double>::infinity();
    for (int c : m_model.yColumns) {
        const Series s = gatherSeries(m_model, c);
        for (int i = 0; i < s.size(); ++i) {
            // Positions are rounded to whole pixels like the mapping's, so points that share a
            // pixel are equally far away and the first one wins.
            const long double sx = roundedPixel(mapXReal(r, a.tx(s.x[i])));
            const long double sy = roundedPixel(mapYReal(r, a.ty(s.y[i])));
            if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
            const long double dx = static_cast<long double>(x) - sx;
            // The mapped y counts upwards from the bottom of the image, the mouse y downwards from
            // its top. With a height of 400, a mapped y of 100 lies on mouse row 300, where dy is
            // 0.
            const long double dy = sy + static_cast<long double>(y) - imageHeight;
            const long double d = dx * dx + dy * dy;
            if (d < bestDistance) { // the first of equal distances wins
                bestDistance = d;
                best.found = true;
                best.row = s.rows[i];
                best.col = c;
            }
        }
    }
    // If no point was found, row 1 and column 1 still stand, so the label and the stored point
    // fall back to the first data cell.
    const TextTable& data = m_model.file.data;
    best.label = StripTrailingBlanks(data.cell(best.col, 0)) + QStringLiteral("_") +
                 StripTrailingBlanks(data.cell(0, best.row));
    m_pointRow = best.row;
    m_pointCol = best.col;

    if (curve && best.found) {
        m_model.yColumn = best.col;
        const Series s = gatherSeries(m_model, best.col);
        // The drag takes the nearest point in x alone, so it may grab another row than the one
        // just inspected, for instance on a steep part of the curve.
        long double nearest = std::numeric_limits<long double>::infinity();
        int index = -1;
        for (int i = 0; i < s.size(); ++i) {
            const long double sx = roundedPixel(mapXReal(r, a.tx(s.x[i])));
            if (!std::isfinite(sx)) continue;
            const long double d = std::fabs(static_cast<long double>(x) - sx);
            if (d < nearest) {
                nearest = d;
                index = i;
            }
        }
        if (index >= 0) {
            m_dragRow = s.rows[index];
            m_dragColumn = best.col;
            m_dragActive = true;
        }
    }
    return best;
}

bool PlotInteraction::dragTo(int y) {
    if (!m_dragActive) return false;
    const PlotRect& r = m_model.plotRect;
    const AxisState& a = m_model.axes;
    if (r.bottom == r.top) return false;
    // Row y becomes a fraction of the plot height, counted from the bottom. With top 50, bottom
    // 450 and a range of 0 to 10, row 150 gives 1 - 100/400 = 0.75, hence 7.5.
    const double value =
        a.yMin + (1.0 - static_cast<double>(y - r.top) / (r.bottom - r.top)) * (a.yMax - a.yMin);
    if (!std::isfinite(value)) return false;
    // The curve copy is made on first need, so that the drag leaves the shown data table alone.
    if (m_model.curveData.isEmpty()) m_model.curveData = m_model.file.data;
    m_model.curveData.setCell(m_dragColumn, m_dragRow, FloatToStr(value));
    // Under Split the copy holds the unshifted value, so switching Split off
    // keeps the drag.
    if (m_splitOn)
        m_splitCurve.setCell(m_dragColumn, m_dragRow, FloatToStr(value - splitShift(m_dragColumn)));
    return true;
}

void PlotInteraction::beginBand(int x, int y) {
    m_dragActive = false;
    m_bandActive = true;
    m_bandReady = false;
    m_bandX1 = m_bandX2 = x;
    m_bandY1 = m_bandY2 = y;
}

void PlotInteraction::moveBand(int x, int y) {
    if (!m_bandActive) return;
    m_bandX2 = x;
    m_bandY2 = y;
}

void PlotInteraction::endBand() {
    if (!m_bandActive) return;
    m_bandActive = false;
    m_bandReady = true;
}

ZoomOutcome PlotInteraction::setRanges(double xMin, double xMax, double yMin, double yMax) {
    // Both axes are checked before either is written, so a refusal leaves all four ends as they
    // were.
    if (!usableAxisRange(xMin, xMax) || !usableAxisRange(yMin, yMax)) return ZoomOutcome::RangeVanishes;
    AxisState& a = m_model.axes;
    a.xMin = xMin;
    a.xMax = xMax;
    a.yMin = yMin;
    a.yMax = yMax;
    a.updateRanges();
    return ZoomOutcome::Done;
}

ZoomOutcome PlotInteraction::zoomToBand(int width, int height) {
    // The band is used up even when the zoom is refused, so a new one must be drawn to try again.
    m_bandReady = false;
    int x1 = m_bandX1, x2 = m_bandX2, y1 = m_bandY1, y2 = m_bandY2;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 < y2) std::swap(y1, y2);
    if (x2 - x1 < kMinBandSide || y1 - y2 < kMinBandSide || width <= 0 || height <= 0)
        return ZoomOutcome::BandTooSmall;
    const AxisState& a = m_model.axes;
    const double xr = a.xMax - a.xMin;
    const double yr = a.yMax - a.yMin;
    // Pixels are taken as fractions of the whole image. With a width of 400 and x from 0 to 10, a
    // band from 100 to 300 gives 2.5 to 7.5. For y the pixel is first subtracted from the height,
    // since rows count downwards.
    const double xMax = a.xMin + x2 * xr / width;
    const double xMin = a.xMin + x1 * xr / width;
    const double yMax = a.yMin + (height - y2) * yr / height;
    const double yMin = a.yMin + (height - y1) * yr / height;
    return setRanges(xMin, xMax, yMin, yMax);
}

ZoomOutcome PlotInteraction::zoom(SpinArrow arrow) {
    const AxisState& a = m_model.axes;
    const double f = arrow == SpinArrow::Lower ? -kZoomStep : kZoomStep;
    // The maximum moves by the range taken with the new minimum.
    const double xMin = a.xMin + f * (a.xMax - a.xMin);
    // Upper narrows the range and Lower widens it: 0 to 100 becomes 1 to 99.01 with Upper, and -1
    // to 101.01 with Lower.
    const double yMin = a.yMin + f * (a.yMax - a.yMin);
    const double xMax = a.xMax - f * (a.xMax - xMin);
    const double yMax = a.yMax - f * (a.yMax - yMin);
    return setRanges(xMin, xMax, yMin, yMax);
}

ZoomOutcome PlotInteraction::shiftX(SpinArrow arrow) {
    const AxisState& a = m_model.axes;
    const double f = arrow == SpinArrow::Lower ? kZoomStep : -kZoomStep;
    const double xMin = a.xMin + f * (a.xMax - a.xMin);
    // Lower raises both ends: 0 to 100 becomes 1 to 100.99.
    const double xMax = a.xMax + f * (a.xMax - xMin);
    return setRanges(xMin, xMax, a.yMin, a.yMax);
}

bool PlotInteraction::spinY(SpinArrow arrow, ZoomOutcome* outcome) {
    if (outcome) *outcome = ZoomOutcome::Done;
    if (arrow == SpinArrow::Upper && m_splitStepPending) {
        // The step is a quarter of the y range at the first Upper click, 10 for a range of 0 to
        // 40. It then stays fixed, although each split step fits y anew and so changes the range.
        m_splitStep = (m_model.axes.yMax - m_model.axes.yMin) / 4;
        m_splitStepPending = false;
    }
    if (m_splitOn) {
        if (yCount() <= 1) return false;
        if (arrow == SpinArrow::Upper) {
            m_splitOffset += m_splitStep;
        } else {
            if (!(m_splitOffset > 0.0)) return false;
            // With a step of 10, a remainder below 5 is set to 0, which brings the columns fully
            // together.
            m_splitOffset -= m_splitStep;
            // Repeated sums of the step need not come back to zero exactly.
            if (m_splitOffset < m_splitStep / 2) m_splitOffset = 0.0;
        }
        return applySplit();
    }
    const AxisState& a = m_model.axes;
    const double f = arrow == SpinArrow::Lower ? kZoomStep : -kZoomStep;
    const double yMin = a.yMin + f * (a.yMax - a.yMin);
    const double yMax = a.yMax + f * (a.yMax - yMin);
    const ZoomOutcome o = setRanges(a.xMin, a.xMax, yMin, yMax);
    if (outcome) *outcome = o;
    return o == ZoomOutcome::Done;
}

void PlotInteraction::resetSplitValues() {
    m_splitOffset = 0.0;
    m_splitStep = 0.0;
    m_splitStepPending = true;
}

bool PlotInteraction::setSplit(bool on) {
    if (on == m_splitOn) return false;
    resetSplitValues();
    if (on) {
        m_splitOn = true;
        // The copies are taken while the offset is 0 and nothing is shifted yet, so no redraw is
        // needed.
        m_splitData = m_model.file.data;
        m_splitCurve = m_model.curveData;
        return false;
    }
    m_splitOn = false;
    // Putting the copies back removes every shift at once. The axes are then fitted again, as
    // their y range belonged to the shifted values.
    m_model.file.data = m_splitData;
    m_model.curveData = m_splitCurve;
    m_splitData = TextTable();
    m_splitCurve = TextTable();
    return fitAxes(true);
}

// The shift grows with the pick position: at an offset of 10 the first Y column stays put and the
// third moves by 20. A column that was not picked gives 0.
double PlotInteraction::splitShift(int column) const {
    double shift = 0.0;
    const auto& ys = m_model.yColumns;
    for (std::size_t k = 0; k < ys.size(); ++k)
        if (ys[k] == column) shift = static_cast<double>(k) * m_splitOffset; // the later pick wins
    return shift;
}

bool PlotInteraction::applySplit() {
    TextTable& data = m_model.file.data;
    TextTable& curve = m_model.curveData;
    const auto& ys = m_model.yColumns;
    for (std::size_t k = 0; k < ys.size(); ++k) {
        const int c = ys[k];
        const double shift = static_cast<double>(k) * m_splitOffset;
        for (int i = 1; i < data.rowCount(); ++i) {
            if (StripBlanks(data.cell(c, i)).isEmpty()) continue;
            // The shift is added to the unshifted copy, not to the shown value, so steps do not
            // pile up: a 5 in the second column shows 15 at offset 10 and 25 at offset 20. Cells
            // without a number stay as they are.
            if (const auto v = m_splitData.number(c, i))
                data.setCell(c, i, FloatToStr(*v + shift));
            if (curve.isEmpty()) continue;
            if (const auto v = m_splitCurve.number(c, i))
                curve.setCell(c, i, FloatToStr(*v + shift));
        }
    }
    // The shifts move curves in y, so x is not fitted and a zoomed x range is kept.
    return fitAxes(false);
}

} // namespace tabulo::plot2d
