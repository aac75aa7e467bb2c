// The renderer: layer order on pixels, geometry at the final side, labels,
// the eight text arrangements, shapes, lines, points and the problems it
// reports. Expected positions are computed here from the drawing rules.
#include "presentation/core/PictureStyles.h"
#include "presentation/render/PictureRenderer.h"
#include "presentation/tests/PictureFixtures.h"

#include "shared/core/RtfText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tabulo::presentation {
namespace {

using gdi::CanvasOp;
using Kind = CanvasOp::Kind;

constexpr int kSide = 777; // a screen 1080 pixels high

// A new picture whose tables are empty of objects.
PictureDocument picture() {
    PictureDocument d = newPicture();
    return d;
}

void setRow(PictureDocument& d, PictureTable t, int row, const QStringList& cells) {
    TextTable& table = d.edit(t);
    for (int c = 0; c < cells.size(); ++c)
        table.setCell(c, row, cells[c]);
}

struct Rendered {
    QImage image;
    RenderTraces traces;
    RenderOutcome outcome;
};

Rendered render(PictureDocument& d, const BitmapObjectStore& images = {}, int side = kSide, bool mask = false,
                PictureRenderer* renderer = nullptr) {
    PictureRenderer own;
    PictureRenderer& r = renderer ? *renderer : own;
    Rendered out;
    RenderSettings s;
    s.side = side;
    s.editorSide = kSide;
    s.mask = mask;
    out.outcome = r.render(d, images, s, out.image, &out.traces);
    return out;
}

gdi::TColor at(const QImage& img, int x, int y) {
    return gdi::fromRgb(img.pixel(x, y));
}

QImage solid(int side, gdi::TColor c) {
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(gdi::toRgb(c));
    return img;
}

TEST(PictureRender, LayersInTheirOrder) {
    constexpr gdi::TColor background = 0x102030, plot = 0x405060, frame = 0x000080, lower = 0x00FF00,
                          shape = 0x0000FF /* code 3, red */, upper = 0x00FFFF;
    PictureDocument d = picture();
    PictureHeader& h = d.header;
    h.backgroundColour = background;
    h.plotColour = plot;
    h.frameColour = frame;
    h.framePenWidth = 3;
    h.bitmapCount = 2;
    h.shapeCount = 1;
    // A lower bitmap object 4 x 4 units centred on (1, 1): it reaches out of
    // the frame to the left and below. An upper one 2 x 2 centred on (9, 9).
    setRow(d, PictureTable::Bitmaps, 1,
           {"", "1", "1", "1", kLayerBottom, "4", "4", kOpaque, "100", "100", "0", "0", "0", "128", "128",
            "0", "True"});
    setRow(d, PictureTable::Bitmaps, 2,
           {"", "2", "9", "9", kLayerTop, "2", "2", kOpaque, "100", "100", "0", "0", "0", "128", "128", "0",
            "True"});
    // A filled ellipse from (1, 2) to (3, 0) over the lower object.
    setRow(d, PictureTable::Shapes, 1, {"s", "1", "2", "1", "3", "1", "", "", "0", "1", "1"});
    setRow(d, PictureTable::Shapes, 2, {"", "1", "", "", "", "", "-1", "-1"});
    setRow(d, PictureTable::Shapes, 3, {"", "1", "", "", "", "", "1", "1"});
    BitmapObjectStore images;
    images.set(1, solid(kSide, lower));
    images.set(2, solid(kSide, upper));
    const Rendered r = render(d, images);
    const QImage& img = r.image;
    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88); // L 93, R 684, inner 118..659
    const auto px = [&](double x) { return *AxisMapping{}.pictureX(g, x); };
    const auto py = [&](double y) { return *AxisMapping{}.pictureY(g, y); };

    EXPECT_EQ(at(img, 20, 20), background);
    EXPECT_EQ(at(img, 400, 300), plot);
    EXPECT_EQ(at(img, 60, py(1)), lower);        // lower object outside the frame
    EXPECT_EQ(at(img, 100, py(1)), lower);       // between frame and inner rectangle
    EXPECT_EQ(at(img, px(0.5), py(0.5)), lower); // on the layer as well
    EXPECT_EQ(at(img, g.left, py(1)), frame);    // frame lines over the lower object
    EXPECT_EQ(at(img, px(2), g.bottom), frame);
    EXPECT_EQ(at(img, px(2), g.bottom - 20), frame); // a mark of the second pass over it
    EXPECT_EQ(at(img, px(2), py(1)), shape);         // the shape over the lower object
    EXPECT_EQ(at(img, px(9), py(9)), upper);         // the upper object over the layer
    EXPECT_EQ(at(img, px(10) - 1, py(10)), upper);   // and over the frame line
    EXPECT_FALSE(r.outcome.problems.any());
}

TEST(PictureRender, MaskErasesAndTheLayerLetsTheLowerLayerThrough) {
    PictureDocument d = picture();
    d.header.bitmapCount = 1;
    d.header.plotColour = 0xFFFFFF;
    setRow(d, PictureTable::Bitmaps, 1,
           {"", "1", "5", "5", kLayerTop, "2", "2", kOpaque, "100", "100", "0", "0", "0", "128", "128", "0",
            "True"});
    BitmapObjectStore images;
    images.set(1, solid(kSide, 0x123456));
    const Rendered r = render(d, images, kSide, true);
    const int c = *AxisMapping{}.pictureX(frameGeometry(kSide, 12, 88, 12, 88), 5);
    EXPECT_EQ(at(r.image, c, c), 0u); // source AND NOT white: black
}

TEST(PictureRender, FinalRenderScalesPensMarksAndFonts) {
    PictureDocument d = picture();
    PictureRenderer renderer;
    const Rendered r = render(d, {}, 2244, false, &renderer);
    EXPECT_EQ(r.image.size(), QSize(2244, 2244));
    const PictureHeader& h = d.header;
    EXPECT_EQ(h.frameLeft, 269);
    EXPECT_EQ(h.frameRight, 1975);
    EXPECT_EQ(h.innerLeft, 269 + 72);
    EXPECT_EQ(h.innerBottom, 1975 - 72);
    const auto polylines = r.traces.picture.of(Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->pen.width, 6); // Round(2 * 2244 / 777)
    const auto lines = r.traces.picture.of(Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::abs(lines[0]->points[1].y() - lines[0]->points[0].y()), 72); // 2 * (72 div 2)
    const auto texts = r.traces.picture.of(Kind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->font.height, 31); // Round(8 * 2.888) = 23 points at 96 dpi
    EXPECT_EQ(renderer.axisFontHeight(), -31);
}

std::vector<const CanvasOp*> labelOps(const Rendered& r) {
    return r.traces.picture.of(Kind::Text);
}

QStringList labelTexts(const Rendered& r, int from, int count) {
    QStringList l;
    const auto ops = labelOps(r);
    for (int i = from; i < from + count && i < static_cast<int>(ops.size()); ++i)
        l << ops[i]->text;
    return l;
}

TEST(PictureRender, LabelCountsPositionsAndFormats) {
    const struct {
        const char* what;
        double min, max;
        int divisions;
        bool box, endMarks, reversed;
        int digits;
        QStringList x;
        bool exponent;
    } cases[] = {
        {"box: labels at the inner marks", 0, 10, 5, true, true, false, 3, {"2", "4", "6", "8"}, false},
        {"axes with end marks: one more at the end",
         0,
         10,
         5,
         false,
         true,
         false,
         3,
         {"2", "4", "6", "8", "10"},
         false},
        {"axes with arrowheads", 0, 10, 5, false, false, false, 3, {"2", "4", "6", "8"}, false},
        {"reversed x axis", 0, 10, 5, true, true, true, 3, {"8", "6", "4", "2"}, false},
        {"digits 1: no decimals", 0, 1, 4, true, true, false, 1, {"0", "1", "1"}, false},
        {"digits -4: five decimals",
         0,
         1,
         4,
         true,
         true,
         false,
         -4,
         {"0.25000", "0.50000", "0.75000"},
         false},
        {"digits 3: three significant digits", 0, 10, 3, true, true, false, 3, {"3.33", "6.67"}, false},
        {"a zero label: the exponent form",
         -1,
         1,
         4,
         true,
         true,
         false,
         3,
         {"-5.00E-01", "0.00E+00", "5.00E-01"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureDocument d = picture();
        PictureHeader& h = d.header;
        h.xMin = c.min;
        h.xMax = c.max;
        h.xDivisions = c.divisions;
        h.boxMode = c.box;
        h.endMarks = c.endMarks;
        h.xDigits = c.digits;
        d.reversedX = c.reversed;
        const Rendered r = render(d);
        // Each pass writes the labels: the X labels come first.
        EXPECT_EQ(labelTexts(r, 0, c.x.size()), c.x);
        EXPECT_EQ(h.xExponent, c.exponent);
        EXPECT_EQ(r.outcome.xExponentShown, c.digits >= 2);

        const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
        const double step = static_cast<double>(g.width()) / c.divisions;
        const auto ops = labelOps(r);
        for (int i = 1; i <= c.x.size(); ++i) {
            const CanvasOp& op = *ops[i - 1];
            EXPECT_EQ(op.points[0].x(), roundHalfEven(g.left + i * step - op.textSize.width() / 2));
            EXPECT_EQ(op.points[0].y(), g.bottom + 3 * op.textSize.height() / 2);
        }
    }
}

// A label that belongs on zero reads zero, in every form: min + i * step in
// floating point leaves -2.8E-17 for -0.2 + 0.2, which printed as such and
// switched the axis to the exponent form. The form is decided on the labels
// as they are printed. Expected texts: the values counted by hand.
TEST(PictureRender, LabelsOnZeroReadZero) {
    const struct {
        double min, max;
        int divisions, digits;
        QStringList x;
        bool exponent;
    } cases[] = {
        // The X axis a 2D plot of Michaelis-Menten data exports (two digits).
        {-0.2,
         1.4,
         8,
         2,
         {"0.0E+00", "2.0E-01", "4.0E-01", "6.0E-01", "8.0E-01", "1.0E+00", "1.2E+00"},
         true},
        {-1, 1, 10, 3, {"-8.00E-01", "-6.00E-01", "-4.00E-01", "-2.00E-01", "0.00E+00"}, true},
        {-0.3, 0.3, 6, 3, {"-2.00E-01", "-1.00E-01", "0.00E+00", "1.00E-01", "2.00E-01"}, true},
        {-3e-5, 1e-5, 4, 3, {"-2.00E-05", "-1.00E-05", "0.00E+00"}, true},
        {0.1, 0.7, 6, 3, {"0.2", "0.3", "0.4", "0.5", "0.6"}, false},
        // Fixed decimals: the residue printed "-0.00".
        {-0.3, 0.3, 6, -1, {"-0.20", "-0.10", "0.00", "0.10", "0.20"}, false},
        {-0.2, 1.4, 8, 1, {"0", "0", "0", "1", "1", "1", "1"}, false},
        // 0.00999 printed with two digits reads 0.01: no exponent form.
        {0, 0.04995, 5, 2, {"0.01", "0.02", "0.03", "0.04"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " / " << c.divisions);
        PictureDocument d = picture();
        PictureHeader& h = d.header;
        h.xMin = c.min;
        h.xMax = c.max;
        h.xDivisions = c.divisions;
        h.xDigits = c.digits;
        const Rendered r = render(d);
        EXPECT_EQ(labelTexts(r, 0, c.x.size()), c.x);
        EXPECT_EQ(h.xExponent, c.exponent);
    }
}

// Over the ranges -k s .. m s (k 1 to 5, m 1 to 7, s a round step from 1e-6
// to 10) in k + m divisions, label k is zero: -k s + k s = 0 exactly.
TEST(PictureRender, EveryLabelThatBelongsOnZeroIsZero) {
    std::vector<double> steps;
    for (int e = -6; e <= 0; ++e)
        for (double f : {1.0, 2.0, 5.0})
            steps.push_back(f * std::pow(10.0, e));
    steps.push_back(10);
    for (double s : steps)
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 7; ++m) {
                const double min = -k * s, max = m * s;
                for (bool reversed : {false, true}) {
                    const AxisLabels a = axisLabels(min, max, k + m, k + m - 1, reversed, -4, false);
                    const int zero = (reversed ? m : k) - 1;
                    EXPECT_EQ(a.values[std::size_t(zero)], 0.0) << min << ".." << max;
                    EXPECT_EQ(a.texts[zero], QStringLiteral("0.00000")) << min << ".." << max;
                    const AxisLabels e = axisLabels(min, max, k + m, k + m - 1, reversed, 3, false);
                    EXPECT_EQ(e.texts[zero], QStringLiteral("0.00E+00")) << min << ".." << max;
                }
            }
}

TEST(PictureRender, YLabelsSitOnTheirMarks) {
    PictureDocument d = picture();
    const Rendered r = render(d);
    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
    const auto ops = labelOps(r);
    ASSERT_EQ(ops.size(), 16u); // 4 + 4 labels, two passes
    for (int i = 1; i <= 4; ++i) {
        const CanvasOp& op = *ops[4 + i - 1];
        EXPECT_EQ(op.text, QString::number(2 * i));
        EXPECT_EQ(op.points[0].x() + op.textSize.width(), g.left - op.textSize.height() / 2);
        EXPECT_EQ(op.points[0].y(),
                  roundHalfEven(g.bottom - i * g.height() / 5.0 + op.textSize.height() / 2));
    }
}

// A text object "Abc" (with a raised c) placed at (5, 5).
void addText(PictureDocument& d, int arrangement, const QString& radius, double x = 5, double y = 5) {
    RtfText t;
    RtfRun run;
    run.halfPoints = 20;
    t.append(run, u"Ab");
    run.offsetTwips = 120;
    t.append(run, u"c");
    d.header.textCount = 1;
    setRow(d, PictureTable::Texts, 1,
           {"1", "1", QString::number(x), QString::number(y), writeRtf(t), QString::number(arrangement),
            radius});
}

TEST(PictureRender, TheEightArrangements) {
    constexpr double pi = std::numbers::pi;
    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
    const AxisMapping m; // 0..10 on both axes
    const double fw = g.width(), fh = g.height();
    const auto mx = [&](double x) { return (x - m.xMin) / m.xRange * fw + g.left; };
    const auto my = [&](double y) { return (1 - (y - m.yMin) / m.yRange) * fh + g.top; };
    const int x0 = roundHalfEven(mx(5)), y0 = roundHalfEven(my(5));
    const int lift[] = {0, 0, 10}; // the raised c: 120 twips div 12

    for (int a = 1; a <= 8; ++a) {
        SCOPED_TRACE(a);
        PictureDocument d = picture();
        addText(d, a, a == 5 ? QStringLiteral("30") : QStringLiteral("2"));
        const Rendered r = render(d);
        // The glyphs are the text operations after the labels.
        auto ops = r.traces.picture.of(Kind::Text);
        ASSERT_EQ(ops.size(), 16u + 3u);
        ops.erase(ops.begin(), ops.begin() + 16);
        const double step = a == 2 || a == 6   ? -pi / 2
                            : a == 3 || a == 7 ? pi / 2
                            : a == 4 || a == 8 ? -2 * pi / 3
                                               : 0;
        double acc = 0;
        for (int i = 0; i < 3; ++i) {
            const CanvasOp& op = *ops[i];
            const double w = op.textSize.width(), h = op.textSize.height();
            const double theta = pi + i * step;
            int ex = 0, ey = 0, esc = 0;
            switch (a) {
            case 1:
                ex = roundHalfEven(x0 + acc);
                ey = y0 - lift[i];
                break;
            case 5: {
                const double alpha = 30 * pi / 180;
                ex = roundHalfEven(x0 + std::cos(alpha) * acc);
                ey = roundHalfEven(y0 - std::sin(alpha) * acc - lift[i]);
                esc = 300;
                break;
            }
            default: {
                const double rc = a == 7 ? 2 + (h / 3) * 10 / fw : 2 - (h / 4) * 10 / fw;
                const double cx = mx(5 + std::cos(theta) * rc), cy = my(5 + std::sin(theta) * rc);
                if (a <= 4) {
                    ex = roundHalfEven(cx - w / 2);
                    ey = roundHalfEven(cy + h / 3) - lift[i];
                } else if (a == 7) {
                    ex = roundHalfEven(cx + w * std::sin(theta) / 2);
                    ey = roundHalfEven(cy + w * std::cos(theta) / 2) - lift[i];
                    esc = roundHalfEven(theta * 1800 / pi + 900);
                } else {
                    ex = roundHalfEven(cx - w * std::sin(theta) / 2);
                    ey = roundHalfEven(cy - w * std::cos(theta) / 2) - lift[i];
                    esc = roundHalfEven(theta * 1800 / pi - 900);
                }
            }
            }
            EXPECT_EQ(op.points[0], QPoint(ex, ey)) << i;
            EXPECT_EQ(op.font.escapement, esc) << i;
            EXPECT_EQ(op.font.height, 10); // 10 points at 100 % and scale 1: a character height of 10
            acc += w;
        }
        EXPECT_EQ(ops[0]->text, "A");
        EXPECT_EQ(ops[2]->text, "c");
    }
}

TEST(PictureRender, TextsNeedTheirRadiusAndSnapToTheLabelLine) {
    PictureDocument noRadius = picture();
    addText(noRadius, 2, QString());
    EXPECT_EQ(render(noRadius).traces.picture.of(Kind::Text).size(), 16u);

    // One character on a half circle sits at the left end of the circle.
    PictureDocument one = picture();
    one.header.textCount = 1;
    RtfText t;
    t.append(RtfRun{}, u"X");
    setRow(one, PictureTable::Texts, 1, {"1", "1", "5", "5", writeRtf(t), "2", "2"});
    const Rendered oneRendered = render(one);
    const auto single = oneRendered.traces.picture.of(Kind::Text);
    ASSERT_EQ(single.size(), 17u);
    EXPECT_LT(single.back()->points[0].x(), *AxisMapping{}.pictureX(frameGeometry(kSide, 12, 88, 12, 88), 4));

    // A horizontal text anchored just over one label height under the frame
    // sits on the line of the X labels.
    PictureRenderer renderer;
    PictureDocument snap = picture();
    render(snap, {}, kSide, false, &renderer);
    const FrameGeometry g = renderer.frame();
    const int below = g.bottom - renderer.axisFontHeight() + 1;
    const double y = 10 * (1 - static_cast<double>(below - g.top) / g.height());
    addText(snap, 1, QString(), 5, y);
    const Rendered snapped = render(snap, {}, kSide, false, &renderer);
    const auto ops = snapped.traces.picture.of(Kind::Text);
    ASSERT_EQ(ops.size(), 19u);
    EXPECT_EQ(ops[16]->points[0].y(), renderer.xLabelBaseline());
}

TEST(PictureRender, ShapesByTheirVertices) {
    PictureDocument d = picture();
    d.header.shapeCount = 4;
    // 1: two vertices: an ellipse; black border, hatched.
    setRow(d, PictureTable::Shapes, 1, {"e", "1", "5", "5", "4", "5", "", "", "0", "2", "2"}); // cross hatch
    setRow(d, PictureTable::Shapes, 2, {"", "1", "", "", "", "", "-1", "-1"});
    setRow(d, PictureTable::Shapes, 3, {"", "1", "", "", "", "", "1", "1"});
    // 2: three vertices, kind cell of the last row empty: a triangle; a
    // vertex row without its y offset is passed over.
    setRow(d, PictureTable::Shapes, 4, {"t", "2", "2", "2", "3", "1", "", "", "0", "1", "1"});
    setRow(d, PictureTable::Shapes, 5, {"", "2", "", "", "", "", "0", "-1"});
    setRow(d, PictureTable::Shapes, 6, {"", "2", "", "", "", "", "1", ""});
    setRow(d, PictureTable::Shapes, 7, {"", "2", "", "", "", "", "1", "1"});
    setRow(d, PictureTable::Shapes, 8, {"", "2", "", "", "", "", "-1", "1", ""});
    // 4: a pie (kind 1 on its last row); shape 3 does not exist.
    setRow(d, PictureTable::Shapes, 9, {"p", "4", "8", "8", "16711680", "2", "", "", "0", "1", "1"});
    setRow(d, PictureTable::Shapes, 10, {"", "4", "", "", "", "", "-1", "-1"});
    setRow(d, PictureTable::Shapes, 11, {"", "4", "", "", "", "", "1", "1"});
    setRow(d, PictureTable::Shapes, 12, {"", "4", "", "", "", "", "1", "0"});
    setRow(d, PictureTable::Shapes, 13, {"", "4", "", "", "", "", "0", "-1", "1"});
    const Rendered r = render(d);
    const auto& ops = r.traces.layer.ops;
    std::vector<const CanvasOp*> shapes;
    for (const CanvasOp& op : ops)
        if (op.kind == Kind::Ellipse || op.kind == Kind::Polygon || op.kind == Kind::Pie)
            shapes.push_back(&op);
    ASSERT_EQ(shapes.size(), 3u);

    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
    const AxisMapping m;
    const int cx = *m.layerX(g, 5), cy = *m.layerY(g, 5);
    const int ox = roundHalfEven(g.width() / 10.0), oy = roundHalfEven(g.height() / 10.0);
    EXPECT_EQ(shapes[0]->kind, Kind::Ellipse);
    EXPECT_EQ(shapes[0]->box, QRect(QPoint(cx - ox, cy - oy), QPoint(cx + ox, cy + oy)));
    EXPECT_EQ(shapes[0]->pen.colour, 0u); // border 2: black
    EXPECT_EQ(shapes[0]->brush.style, gdi::BrushStyle::Cross);
    EXPECT_EQ(shapes[0]->brush.colour, 0xFF0000u); // code 4, blue

    const int tx = *m.layerX(g, 2), ty = *m.layerY(g, 2);
    EXPECT_EQ(shapes[1]->kind, Kind::Polygon);
    EXPECT_EQ(shapes[1]->points,
              (std::vector<QPoint>{{tx, ty - oy}, {tx + ox, ty + oy}, {tx - ox, ty + oy}}));
    EXPECT_EQ(shapes[1]->pen.colour, 0x0000FFu); // the border has the fill colour

    const int px = *m.layerX(g, 8), py = *m.layerY(g, 8);
    EXPECT_EQ(shapes[2]->kind, Kind::Pie);
    EXPECT_EQ(shapes[2]->points, (std::vector<QPoint>{{px + ox, py}, {px, py - oy}}));
    EXPECT_EQ(shapes[2]->brush.colour, 0xFF0000u); // 16711680 is the colour itself
    EXPECT_EQ(shapes[2]->brush.style, gdi::BrushStyle::Clear);
}

TEST(PictureRender, LinesPointsAndTheirProblems) {
    PictureDocument d = picture();
    PictureHeader& h = d.header;
    h.lineCount = 2;
    h.functionLineCount = 1;
    // Line 1: Bezier rows with control points only on the last row.
    setRow(d, PictureTable::Lines, 1, {"b", "1", "1", "1", "", "", "", "", "2", "3", "2", "1"});
    setRow(d, PictureTable::Lines, 2, {"b", "1", "4", "1", "", "", "", "", "2", "3", "2", "1"});
    setRow(d, PictureTable::Lines, 3, {"b", "1", "4", "4", "9", "9", "9", "9", "2", "3", "2", "2"});
    // Line 2: a spline whose points all share one x.
    setRow(d, PictureTable::Lines, 4, {"s", "2", "3", "1", "", "", "", "", "1", "8", "3", "1"});
    setRow(d, PictureTable::Lines, 5, {"s", "2", "3", "2", "", "", "", "", "1", "8", "3", "1"});
    // A function line whose samples break at INF and NAN.
    TextTable& f = d.edit(PictureTable::FunctionLines);
    const QStringList xs{"1", "2", "INF", "4", "5", "NAN", "7"};
    for (int i = 0; i < xs.size(); ++i) {
        f.setCell(1, i + 1, QStringLiteral("1"));
        f.setCell(2, i + 1, xs[i]);
        f.setCell(3, i + 1, QStringLiteral("5"));
    }
    f.setCell(8, 1, QStringLiteral("2"));
    f.setCell(9, 1, QStringLiteral("4"));
    f.setCell(11, 1, QStringLiteral("3"));
    // Points: one at the layer's right edge (in range), one left of it.
    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
    const double right = 10 * (g.layerWidth() + g.inset) / static_cast<double>(g.width());
    setRow(d, PictureTable::Points, 1, {"p", QString::number(right, 'g', 17), "5", "1", "3", "3", "1"});
    d.pointCount = 1;
    Rendered r = render(d);
    EXPECT_FALSE(r.outcome.problems.pointOutOfRange);
    EXPECT_EQ(r.outcome.problems.splineErrors, std::vector<int>{1});
    EXPECT_EQ(r.outcome.problems.messages(), QStringList{"Error in calculation of Splines No 1"});

    const AxisMapping m;
    const auto bez = r.traces.layer.of(Kind::PolyBezier);
    ASSERT_EQ(bez.size(), 1u);
    const QPoint p1(*m.layerX(g, 1), *m.layerY(g, 1)), p2(*m.layerX(g, 4), *m.layerY(g, 1)),
        p3(*m.layerX(g, 4), *m.layerY(g, 4));
    const auto third = [](QPoint a, QPoint b) {
        return QPoint(roundHalfEven((b.x() - a.x()) / 3.0), roundHalfEven((b.y() - a.y()) / 3.0));
    };
    EXPECT_EQ(bez[0]->points, (std::vector<QPoint>{p1, p1 + third(p1, p2), p1 + 2 * third(p1, p2), p2,
                                                   p2 + third(p2, p3), p2 + 2 * third(p2, p3), p3}));
    EXPECT_EQ(bez[0]->pen.width, 2); // the last row's pen
    EXPECT_EQ(bez[0]->pen.colour, 0x0000FFu);

    const auto poly = r.traces.layer.of(Kind::Polyline);
    std::vector<std::size_t> pieces;
    for (const CanvasOp* op : poly)
        if (op->pen.width == 3) pieces.push_back(op->points.size());
    EXPECT_EQ(pieces, (std::vector<std::size_t>{2, 2, 1}));
    EXPECT_EQ(poly.back()->pen.style, gdi::PenStyle::Dash);

    // One unit further left: out of range, reported once.
    setRow(d, PictureTable::Points, 1, {"p", "-0.5", "5", "1", "3", "3", "1"});
    setRow(d, PictureTable::Points, 2, {"q", "1e300", "5", "1", "3", "3", "1"});
    r = render(d);
    EXPECT_TRUE(r.outcome.problems.pointOutOfRange);
    EXPECT_EQ(r.outcome.problems.messages().count("Any point is out of range"), 1);
}

TEST(PictureRender, AxisRangesThatAreNotValidKeepTheMapping) {
    PictureDocument d = picture();
    d.header.xMin = 5;
    d.header.xMax = 5; // never valid: the mapping stays 0..10
    PictureRenderer renderer;
    render(d, {}, kSide, false, &renderer);
    EXPECT_EQ(renderer.mapping().xMin, 0);
    EXPECT_EQ(renderer.mapping().xRange, 10);
    d.header.xMin = 2;
    d.header.xMax = 4;
    render(d, {}, kSide, false, &renderer);
    d.header.xMax = 1;
    render(d, {}, kSide, false, &renderer);
    EXPECT_EQ(renderer.mapping().xMin, 2); // the last valid range
    EXPECT_EQ(renderer.mapping().xRange, 2);
}

TEST(PictureRender, WithoutTheAxisObjectsArePlacedByThePicturesOwnLimits) {
    PictureDocument surface = testing::surfacePicture();
    BitmapObjectStore images;
    images.set(1, testing::surfaceImage(gdi::toRgb(0x0000FF)));
    RenderSettings noAxis{kSide, kSide, false, false, std::nullopt};
    QImage out;

    // A renderer that never drew an axis.
    PictureRenderer fresh;
    fresh.render(surface, images, noAxis, out);
    EXPECT_EQ(at(out, kSide / 2, kSide / 2), 0x0000FFu);
    EXPECT_EQ(at(out, 3, 3), 0xFFFFFFu);

    // After another picture drawn with its axis (0 to 10): a picture read or
    // made new starts from its own limits.
    PictureRenderer r;
    PictureDocument other = picture();
    r.render(other, {}, RenderSettings{kSide, kSide, true, false, std::nullopt}, out);
    r.startPicture();
    r.render(surface, images, noAxis, out);
    EXPECT_EQ(at(out, kSide / 2, kSide / 2), 0x0000FFu);

    // Within one picture the limits changed while "Axis" is off move nothing.
    surface.header.xMax = 3780;
    r.render(surface, images, noAxis, out);
    EXPECT_EQ(r.mapping().xMax, 1890);
    EXPECT_EQ(at(out, kSide / 2, kSide / 2), 0x0000FFu);
}

TEST(PictureRender, RunawayFramesAndMarkCountsDrawInBoundedWork) {
    PictureDocument d = picture();
    PictureHeader& h = d.header;
    h.frameLeftPercent = h.frameTopPercent = -2000000000;
    h.frameRightPercent = h.frameBottomPercent = 2000000000;
    h.xInterMarks = h.yInterMarks = true;
    h.xInterCount = h.yInterCount = 2000000000;
    const Rendered r = render(d);
    EXPECT_EQ(r.image.size(), QSize(kSide, kSide));
    // The spins' largest count: ten inserted marks to each division.
    EXPECT_LT(r.traces.picture.of(Kind::Line).size(), 1000u);
}

TEST(PictureRender, BitmapObjectsThatCannotBePlacedAreSkipped) {
    PictureDocument d = picture();
    d.header.bitmapCount = 3;
    setRow(d, PictureTable::Bitmaps, 1,
           {"", "1", "5", "5", kLayerTop, "1e300", "2", kOpaque, "100", "100", "0", "0", "0", "128", "128",
            "0", "True"});
    setRow(d, PictureTable::Bitmaps, 2,
           {"", "2", "NAN", "5", kLayerTop, "2", "2", kOpaque, "100", "100", "0", "0", "0", "128", "128", "0",
            "True"});
    setRow(d, PictureTable::Bitmaps, 3,
           {"", "3", "5", "5", kLayerTop, "2", "2", kOpaque, "0", "100", "0", "0", "0", "128", "128", "0",
            "True"});
    BitmapObjectStore images;
    for (int i = 1; i <= 3; ++i)
        images.set(i, solid(8, 0x00FF00));
    const Rendered r = render(d, images);
    // Only the object layer is copied onto the picture.
    const auto copies = r.traces.picture.of(Kind::Image);
    ASSERT_EQ(copies.size(), 1u);
    const FrameGeometry g = frameGeometry(kSide, 12, 88, 12, 88);
    EXPECT_EQ(copies[0]->box, QRect(g.innerLeft(), g.innerTop(), g.layerWidth(), g.layerHeight()));
}

} // namespace
} // namespace tabulo::presentation
