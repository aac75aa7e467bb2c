// bench_picture FUNCTION_LINES SPLINE_POINTS DIR: makes a picture with that
// many function lines (10 000 samples each), a spline line through
// SPLINE_POINTS points, 100 rich texts in all eight arrangements and three
// bitmap objects with effects (levels, a skew, a rotation), writes it into
// DIR as "A-Save" does, reads it back and compares, then times 20 redraws in
// the editor of a screen 1080 pixels high after a change of the axis panel
// and the final render at 2244 pixels. Prints write_s=, read_s=, redraw_s=
// (the mean of the 20), final_s= and, last, lines= (of IntPresent.prs).

#include "presentation/core/PictureFile.h"
#include "presentation/core/numerics/PictureGeometry.h"
#include "presentation/render/PictureFiles.h"
#include "presentation/render/PictureRenderer.h"
#include "shared/core/NumberText.h"
#include "shared/core/RtfText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>

using namespace tabulo;
using namespace tabulo::presentation;

namespace {

constexpr int kScreenHeight = 1080;

void setRow(TextTable& t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        t.setCell(c, row, cells[c]);
}

PictureDocument makePicture(int functionLines, int splinePoints, BitmapObjectStore& images, int editorSide) {
    PictureDocument d = newPicture();
    PictureHeader& h = d.header;
    h.xMin = -1;
    h.xMax = 11;
    h.yMin = -2;
    h.yMax = 12;
    h.xInterMarks = true;
    h.xInterCount = 4;

    TextTable& f = d.edit(PictureTable::FunctionLines);
    f.setRowCount(std::max(1, functionLines) * kFunctionLineRows + 1);
    for (int n = 0; n < functionLines; ++n) {
        const int first = n * kFunctionLineRows + 1;
        setRow(f, first,
               {QStringLiteral("f") + QString::number(n + 1), QString::number(n + 1), "", "", "", "", "", "",
                QString::number(1 + n % 4), QString::number(1 + n % 8), "1", "1", "0", "10", "sin(x)#"});
        for (int i = 0; i < kFunctionLineRows; ++i) {
            const double x = 10.0 * i / (kFunctionLineRows - 1);
            f.setCell(1, first + i, QString::number(n + 1));
            f.setCell(2, first + i, FloatToStr(x));
            f.setCell(3, first + i, FloatToStr(5 + 4 * std::sin(x + n * 0.3) / (1 + 0.1 * n)));
        }
    }
    h.functionLineCount = functionLines;

    TextTable& l = d.edit(PictureTable::Lines);
    l.setRowCount(splinePoints + 2);
    for (int i = 0; i < splinePoints; ++i) {
        const double x = 10.0 * i / std::max(1, splinePoints - 1);
        setRow(l, i + 1,
               {QStringLiteral("s"), "1", FloatToStr(x), FloatToStr(6 + 3 * std::cos(x * 1.7)), "", "", "",
                "", "1", "3", "3", "2"});
    }
    h.lineCount = 1;

    TextTable& t = d.edit(PictureTable::Texts);
    t.setRowCount(102);
    for (int i = 1; i <= 100; ++i) {
        RtfText rtf;
        RtfRun run;
        run.halfPoints = 20 + 2 * (i % 5);
        run.colour = static_cast<std::uint32_t>(i * 0x030507) & 0xFFFFFF;
        rtf.append(run, QStringLiteral("Text %1 ").arg(i));
        run.offsetTwips = i % 2 ? 120 : -120;
        run.halfPoints = 16;
        run.italic = true;
        rtf.append(run, QStringLiteral("idx"));
        const int arrangement = 1 + i % 8;
        setRow(t, i,
               {QString::number(i), QString::number(i), FloatToStr(0.5 + (i % 10)),
                FloatToStr(0.5 + (i / 10)), writeRtf(rtf), QString::number(arrangement),
                arrangement == 5 ? "30" : "0.8"});
    }
    h.textCount = 100;

    // Three bitmap objects with effects; their images as the editor stores them.
    TextTable& b = d.edit(PictureTable::Bitmaps);
    b.setRowCount(5);
    const QStringList effects[] = {
        {"0", "0", "0", "170", "200"}, {"40", "0", "0", "128", "128"}, {"0", "0", "30", "128", "128"}};
    for (int i = 1; i <= 3; ++i) {
        QImage img(editorSide, editorSide, QImage::Format_RGB32);
        for (int y = 0; y < editorSide; ++y)
            for (int x = 0; x < editorSide; ++x)
                img.setPixel(x, y, qRgb((x * 255) / editorSide, (y * 255) / editorSide, 60 * i));
        images.set(i, img);
        const QStringList& e = effects[i - 1];
        setRow(b, i,
               {"", QString::number(i), FloatToStr(2.5 * i), FloatToStr(3 * i),
                i == 1 ? kLayerBottom : kLayerTop, "2", "2", i == 3 ? kTransparent : kOpaque, "100", "100",
                e[0], e[1], e[2], e[3], e[4], "16777215"});
    }
    // "Axis" in every row, the empty one after the objects too, as the
    // editor keeps the table and the reader gives it back.
    setAxisCells(b, true);
    h.bitmapCount = 3;
    return d;
}

// The tables as the reader leaves them: rows beyond the last point dropped.
bool sameTables(const PictureDocument& a, const PictureDocument& b) {
    for (int t = 0; t < kPictureTableCount; ++t) {
        const auto table = static_cast<PictureTable>(t);
        const TextTable& x = a.table(table);
        const TextTable& y = b.table(table);
        const int rows = std::min(x.rowCount(), y.rowCount());
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < std::max(x.colCount(), y.colCount()); ++c)
                if (x.cell(c, r) != y.cell(c, r) && !(table == PictureTable::Shapes && (c == 9 || c == 10)))
                    return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_picture FUNCTION_LINES SPLINE_POINTS DIR\n");
        return 2;
    }
    const int functionLines = std::clamp(args[1].toInt(), 0, (kMaxTableRows - 1) / kFunctionLineRows);
    const int splinePoints = std::clamp(args[2].toInt(), 2, kMaxTableRows - 2);
    const QString dir = args[3];
    QDir().mkpath(dir);
    const int editorSide = editorSideFor(kScreenHeight);

    BitmapObjectStore images;
    PictureDocument doc = makePicture(functionLines, splinePoints, images, editorSide);

    QElapsedTimer timer;
    timer.start();
    if (const PictureSaveResult saved = savePicture(dir, doc, images, false); !saved.ok()) {
        std::printf("%s\n", qPrintable(saved.error));
        return 1;
    }
    const double writeSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    LoadedPicture loaded = loadPicture(dir, PictureHeader{}, false, editorSide);
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    if (!loaded.ok()) {
        std::printf("%s\n", qPrintable(loaded.error));
        return 1;
    }
    if (!sameTables(doc, loaded.document) || loaded.loaded.size() != 3) {
        std::printf("the picture read back differs from the one written\n");
        return 1;
    }

    PictureRenderer renderer;
    QImage picture;
    const RenderSettings editor{editorSide, editorSide, true, false, std::nullopt};
    renderer.render(loaded.document, loaded.images, editor, picture); // the editor's first showing
    timer.restart();
    for (int i = 0; i < 20; ++i) {
        loaded.document.header.xDivisions = 4 + i % 3; // a change in the axis panel
        renderer.render(loaded.document, loaded.images, editor, picture);
    }
    const double redrawSeconds = timer.nsecsElapsed() / 1e9 / 20;

    timer.restart();
    QImage final;
    renderer.render(loaded.document, loaded.images,
                    RenderSettings{2244, editorSide, true, false, std::nullopt}, final);
    const double finalSeconds = timer.nsecsElapsed() / 1e9;

    const QString path = dir + QLatin1Char('/') + kPictureFileName;
    const QByteArray bytes =
        encodePictureDescription(editorHeaderLines(path, doc), tablesOf(doc), editorWriteOptions(doc));
    std::printf("write_s=%.3f\nread_s=%.3f\nredraw_s=%.4f\nfinal_s=%.3f\nlines=%lld\n", writeSeconds,
                readSeconds, redrawSeconds, finalSeconds, static_cast<long long>(bytes.count("\r\n")));
    return 0;
}
