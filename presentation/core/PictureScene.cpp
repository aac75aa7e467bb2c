/*
 * Converts the text cells of a picture's six tables into typed items for drawing. `update` is the
 * entry point: for each table it compares the document's revision and the limiting header count
 * with those of the last reading, and reads the part again only when one differs, raising that
 * part's version. Rows whose required cells are not filled are skipped, and a cell that holds no
 * number becomes NaN, an empty optional or a default instead of an error. Rich texts are read in
 * `update` itself, through a cache that carries parsed texts from one reading to the next.
 */
#include "presentation/core/PictureScene.h"

#include "shared/core/NumberParse.h"

#include <algorithm>
#include <unordered_map>

namespace tabulo::presentation {

namespace {

double number(const QString& text) {
    const auto v = parseNumber(text);
    return v ? *v : NAN;
}

std::optional<long long> code(const QString& text) {
    const auto v = parseInteger(text);
    if (v) return *v;
    return std::nullopt;
}

// A count from the header that limits the rows a part reads.
long long limitOf(int count) {
    // A negative count becomes 0, which also keeps it apart from the -1 that `update` passes for
    // tables without a limit.
    return std::max(count, 0);
}

std::vector<BitmapItem> parseBitmaps(const TextTable& t) {
    std::vector<BitmapItem> out;
    for (int r = 1; r < t.rowCount(); ++r) {
        if (!filled(t, r, 1, 15)) continue;
        BitmapItem b;
        b.row = r;
        b.x = number(t.cell(2, r));
        b.y = number(t.cell(3, r));
        b.top = t.cell(4, r) == kLayerTop;
        if (!b.top && t.cell(4, r) != kLayerBottom) continue; // in neither layer
        b.width = number(t.cell(5, r));
        b.height = number(t.cell(6, r));
        b.transparent = t.cell(7, r) == kTransparent;
        b.widthPercent = number(t.cell(8, r));
        b.heightPercent = number(t.cell(9, r));
        b.skewXText = t.cell(10, r);
        b.skewYText = t.cell(11, r);
        b.rotationText = t.cell(12, r);
        b.brightnessText = t.cell(13, r);
        b.contrastText = t.cell(14, r);
        b.skewX = number(b.skewXText);
        b.skewY = number(b.skewYText);
        b.rotation = number(b.rotationText);
        // An unreadable cell falls back to 128, the value that means no effect.
        b.brightness = static_cast<int>(code(b.brightnessText).value_or(128));
        b.contrast = static_cast<int>(code(b.contrastText).value_or(128));
        // Only the low 24 bits are kept as the colour, so -1 becomes 0xFFFFFF. An unreadable cell
        // leaves the optional empty.
        if (const auto c = code(t.cell(15, r))) b.transparentColour = static_cast<TColor>(*c & 0xFFFFFF);
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<PointItem> parsePoints(const TextTable& t) {
    std::vector<PointItem> out;
    for (int r = 1; r < t.rowCount(); ++r) {
        if (!filled(t, r, 1, 6)) continue;
        PointItem p;
        p.row = r;
        p.x = number(t.cell(1, r));
        p.y = number(t.cell(2, r));
        p.kind = code(t.cell(3, r)).value_or(0);
        p.size = number(t.cell(4, r));
        p.colourCode = code(t.cell(5, r));
        p.penWidth = number(t.cell(6, r));
        out.push_back(p);
    }
    return out;
}

// Groups rows by the line number in cell 1, in table order within a line; the rows of one line
// need not be adjacent. Numbers outside 1 to `lineCount` are dropped, and a number without a
// complete row gets no item.
std::vector<PointLineItem> parsePointLines(const TextTable& t, long long lineCount) {
    std::vector<PointLineItem> out;
    std::unordered_map<long long, std::size_t> index;
    for (int r = 1; r < t.rowCount(); ++r) {
        if (!filled(t, r, {1, 2, 3, 8, 9, 10, 11})) continue;
        const auto n = code(t.cell(1, r));
        if (!n || *n < 1 || *n > lineCount) continue;
        LineRowItem row;
        row.row = r;
        row.x = number(t.cell(2, r));
        row.y = number(t.cell(3, r));
        row.hasControls = filled(t, r, 4, 7);
        if (row.hasControls) {
            row.c1x = number(t.cell(4, r));
            row.c1y = number(t.cell(5, r));
            row.c2x = number(t.cell(6, r));
            row.c2y = number(t.cell(7, r));
        }
        row.style = code(t.cell(8, r));
        row.colourCode = code(t.cell(9, r));
        row.kind = code(t.cell(10, r));
        row.penWidth = number(t.cell(11, r));
        // Takes the row directly below whatever its line number, and asks only for cells 2 and 3,
        // so a row that is itself skipped can still supply the next point.
        if (r + 1 < t.rowCount() && filled(t, r + 1, {2, 3})) {
            row.hasNext = true;
            row.nextX = number(t.cell(2, r + 1));
            row.nextY = number(t.cell(3, r + 1));
        }
        // `index` holds positions in `out`, which stay valid when push_back moves the items. Rows
        // numbered 5, 2, 5 go to positions 0, 1, 0.
        auto [it, fresh] = index.try_emplace(*n, out.size());
        if (fresh) out.push_back(PointLineItem{static_cast<int>(*n), {}, {}});
        out[it->second].rows.push_back(row);
    }
    // Sorting makes the positions in `index` stale, so it must come after the last lookup.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    for (PointLineItem& line : out) {
        // back() is valid because an item is created only together with its first row. The last
        // row decides: kinds 1, 3, 3 give a spline through the last two points, while 3, 3, 1 give
        // none.
        if (line.rows.back().kind != kSpline) continue;
        std::vector<double> x, y;
        for (const LineRowItem& r : line.rows)
            if (r.kind == kSpline) {
                x.push_back(r.x);
                y.push_back(r.y);
            }
        line.spline = splineLineSamples(std::move(x), std::move(y));
    }
    return out;
}

std::vector<FunctionLineItem> parseFunctionLines(const TextTable& t, long long count) {
    std::vector<FunctionLineItem> out;
    for (long long i = 1; i <= count; ++i) {
        const long long first = (i - 1) * kFunctionLineRows + 1;
        if (first >= t.rowCount()) break;
        const int last = static_cast<int>(std::min<long long>(i * kFunctionLineRows, t.rowCount() - 1));
        FunctionLineItem f;
        f.number = static_cast<int>(i);
        const int r0 = static_cast<int>(first);
        // The pen comes from the block's first row alone; later rows are not consulted for it.
        if (filled(t, r0, {8, 9, 11})) {
            f.hasPen = true;
            f.style = code(t.cell(8, r0));
            f.colourCode = code(t.cell(9, r0));
            f.penWidth = number(t.cell(11, r0));
        }
        for (int r = r0; r <= last; ++r) {
            // A row lacking one of these cells is left out, which makes its neighbours adjacent
            // samples; a filled cell that is no number stays in as NaN.
            if (!filled(t, r, {1, 2, 3})) continue;
            f.x.push_back(number(t.cell(2, r)));
            f.y.push_back(number(t.cell(3, r)));
        }
        // Added even without a pen or samples, so the item at index i - 1 is line i.
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<ShapeItem> parseShapes(const TextTable& t, long long count) {
    // The first head row of each shape number: cell 1 the number written as a
    // decimal, cells 2, 3, 4, 5, 8, 9 and 10 filled.
    std::map<long long, int> heads;
    for (int r = 1; r < t.rowCount(); ++r) {
        const QString& n = t.cell(1, r);
        const auto k = code(n);
        // The plain spelling matters because the shape's further rows are found by comparing this
        // text: "01" or "+1" starts no shape.
        if (!k || *k < 1 || *k > count || n != QString::number(*k)) continue;
        if (!filled(t, r, {2, 3, 4, 5, 8, 9, 10})) continue;
        // try_emplace keeps the first head, so later rows with the same number do not replace it.
        // The map also puts the shapes in ascending order.
        heads.try_emplace(*k, r);
    }
    std::vector<ShapeItem> out;
    for (const auto& [k, head] : heads) {
        ShapeItem s;
        s.number = static_cast<int>(k);
        s.x = number(t.cell(2, head));
        s.y = number(t.cell(3, head));
        s.colour = code(t.cell(4, head));
        s.fillStyle = code(t.cell(5, head));
        s.penWidth = number(t.cell(10, head));
        s.blackBorder = t.cell(9, head) == QLatin1String("2");
        const QString& n = t.cell(1, head);
        int last = head;
        // A shape ends at the first row whose cell 1 differs from the head's. The head supplies no
        // offset; a row without cells 6 and 7 adds none either, but can still be the last row,
        // whose cell 8 is taken.
        for (int r = head + 1; r < t.rowCount() && t.cell(1, r) == n; ++r) {
            last = r;
            if (filled(t, r, {6, 7})) s.offsets.emplace_back(number(t.cell(6, r)), number(t.cell(7, r)));
        }
        s.lastKind = t.cell(8, last);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

void PictureScene::update(const PictureDocument& doc) {
    const PictureHeader& h = doc.header;
    // Besides answering whether a part is out of date, this stores the new key and raises the
    // version, so a true result must be followed by reading the part; a second call would answer
    // false. A count going from 3 to 4 is enough, even with an unchanged table.
    const auto refresh = [&](PictureTable table, long long limit) {
        const Key key{doc.revision(table), limit};
        auto& slot = m_keys[static_cast<int>(table)];
        if (slot && *slot == key) return false;
        slot = key;
        ++m_versions[static_cast<int>(table)];
        return true;
    };

    if (refresh(PictureTable::Bitmaps, -1)) m_bitmaps = parseBitmaps(doc.table(PictureTable::Bitmaps));
    if (refresh(PictureTable::Points, -1)) m_points = parsePoints(doc.table(PictureTable::Points));
    if (refresh(PictureTable::Lines, limitOf(h.lineCount)))
        m_pointLines = parsePointLines(doc.table(PictureTable::Lines), limitOf(h.lineCount));
    if (refresh(PictureTable::FunctionLines, limitOf(h.functionLineCount)))
        m_functionLines =
            parseFunctionLines(doc.table(PictureTable::FunctionLines), limitOf(h.functionLineCount));
    if (refresh(PictureTable::Shapes, limitOf(h.shapeCount)))
        m_shapes = parseShapes(doc.table(PictureTable::Shapes), limitOf(h.shapeCount));
    if (refresh(PictureTable::Texts, limitOf(h.textCount))) {
        const TextTable& t = doc.table(PictureTable::Texts);
        std::map<QString, RtfText> used;
        m_texts.clear();
        // The count limits rows by position: with a textCount of 3 only rows 1 to 3 are looked at,
        // and an incomplete one is not made up for by row 4.
        const int last = static_cast<int>(std::min<long long>(limitOf(h.textCount), t.rowCount() - 1));
        for (int r = 1; r <= last; ++r) {
            if (!filled(t, r, {2, 3, 4, 5})) continue;
            TextItem item;
            item.row = r;
            item.x = number(t.cell(2, r));
            item.y = number(t.cell(3, r));
            item.arrangement = code(t.cell(5, r)).value_or(0);
            item.hasRadius = !t.cell(6, r).isEmpty();
            item.radiusOrAngle = number(t.cell(6, r));
            const QString& rtf = t.cell(4, r);
            auto cached = m_rtfCache.find(rtf);
            if (cached == m_rtfCache.end()) {
                const RtfReadResult read = readRtf(rtf);
                // A text that cannot be read is cached as an empty one, so it is not tried again
                // while it stays in the table.
                cached = m_rtfCache.emplace(rtf, read.ok() ? read.text : RtfText{}).first;
            }
            item.text = cached->second;
            // Copied, not moved, because a later row with the same RTF looks it up in m_rtfCache
            // again.
            used.insert(*cached);
            m_texts.push_back(std::move(item));
        }
        m_rtfCache = std::move(used); // texts no longer in the table are forgotten
    }
}

} // namespace tabulo::presentation
