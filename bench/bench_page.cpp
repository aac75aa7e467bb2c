// bench_page BPI BLOCKS DIR: composes a page as the page composer does, from
// DIR/IntPresent.bmp and DIR/IntPresent.prs (both generated when missing; the
// generated picture holds one bitmap object, DIR/IntPresent1.jpg) with BLOCKS
// one-line text blocks, writes DIR/IntPresent.prt, packs DIR with the
// pictures its picture declares into DIR/bench.prp, unpacks it into a fresh
// folder and compares the parts.
// Prints width=, height=, render_s= (one page redraw, the mean of five, as on
// every keystroke), pack_s=, unpack_s= and, last, bytes= (the package).
//
// bench_page --open PACKAGE DIR: unpacks PACKAGE into DIR as "Open" does
// (a package with a damaged part or value leaves DIR as it was). Prints ok=,
// the message and, last, bytes=.

#include "presentation/core/PageGeometry.h"
#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/render/BitmapObjects.h"
#include "presentation/render/PageRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

using namespace tabulo;
using namespace tabulo::presentation;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int openPackage(const QString& package, const QString& dir) {
    QDir().mkpath(dir);
    const UnpackResult r = unpackPresentation(package, dir, pictureDataProblem);
    std::printf("ok=%d\n", r.ok() ? 1 : 0);
    std::printf("%s\n", qPrintable(r.ok() ? QStringLiteral("unpacked") : r.error));
    std::printf("bytes=%lld\n", static_cast<long long>(QFileInfo(package).size()));
    return r.ok() ? 0 : 1;
}

// A block: a subscript, a superscript and a second font.
QString blockRtf(int n) {
    RtfText text;
    RtfRun run;
    run.text = QStringLiteral("Block %1: H").arg(n);
    text.append(run, run.text);
    RtfRun script = run;
    script.halfPoints = 16;
    script.offsetTwips = -48;
    text.append(script, QStringLiteral("2"));
    text.append(run, QStringLiteral("O and x"));
    script.offsetTwips = 72;
    text.append(script, QStringLiteral("2"));
    RtfRun times = run;
    times.face = QStringLiteral("Times New Roman");
    times.italic = true;
    text.append(times, QStringLiteral(" in Times"));
    return writeRtf(text);
}

// A new picture with one bitmap object in the middle, its JPEG file beside
// it, as a saved picture leaves them for the package.
QString writeBenchPicture(const QString& dir) {
    PictureDocument doc = newPicture();
    doc.header.bitmapCount = 1;
    TextTable& bitmaps = doc.edit(PictureTable::Bitmaps);
    setNewBitmapCells(bitmaps, 1);
    setAxisCells(bitmaps, true);
    // The rest of the row: its number, centre (5, 5) and size (4 x 4) in axis
    // units, and its transparent colour.
    const std::pair<int, const char*> cells[] = {{0, ""},  {1, "1"}, {2, "5"}, {3, "5"},
                                                 {5, "4"}, {6, "4"}, {15, "0"}};
    for (const auto& [c, text] : cells)
        bitmaps.setCell(c, 1, QString::fromLatin1(text));
    QImage object(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < object.height(); ++y)
        for (int x = 0; x < object.width(); ++x)
            object.setPixel(x, y, qRgb(x % 256, (x + y) % 256, y % 256));
    if (QString e = saveImageFile(dir + packagePictureName(1), object); !e.isEmpty()) return e;
    return writePictureFile(dir + kPictureFileName, doc);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--open")) return openPackage(args[2], args[3]);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_page BPI BLOCKS DIR | bench_page --open PACKAGE DIR\n");
        return 2;
    }
    const int blocks = std::clamp(args[2].toInt(), 0, kMaxTextBlocks);
    const QString dir = QDir(args[3]).absolutePath() + QLatin1Char('/');
    QDir().mkpath(dir);

    PageSettings settings;
    settings.fields.text[0] = args[1];
    settings.format = PagePixelFormat::Bit24;
    const PageNumbersRead numbers = readPageNumbers(settings.fields.text);
    if (!numbers.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(numbers.error));
        return 2;
    }
    const PageNumbers& n = numbers.numbers;
    const Edges page = pageRect(n);

    if (!QFileInfo::exists(dir + kPictureFileName)) {
        const QString e = writeBenchPicture(dir);
        if (!e.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(e));
            return 1;
        }
    }
    if (!QFileInfo::exists(dir + kPictureBitmapFileName)) {
        QImage picture(page.width(), page.width(), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
        picture.save(dir + kPictureBitmapFileName, "BMP");
    }
    QImage picture(dir + kPictureBitmapFileName);
    picture = picture.convertToFormat(QImage::Format_RGB32);

    TextTable& table = settings.blocks;
    table.resize(kTextBlockColumns, blocks + 1);
    for (int r = 1; r <= blocks; ++r) {
        table.setCell(BlockNumber, r, QString::number(r));
        table.setCell(BlockLeft, r, QStringLiteral("10"));
        table.setCell(BlockBaseline, r, QString::number(15 + (r * 27) % 270));
        table.setCell(BlockAlignment, r, QString::number(1 + r % 3));
        table.setCell(BlockRtf, r, blockRtf(r));
    }
    const GlyphAdvance advance = fontAdvance();
    // The alignment of every block, as the composer keeps it.
    for (int r = 1; r <= blocks; ++r) {
        const int a = table.cell(BlockAlignment, r).toInt();
        const int w = textWidthOnPage(blockText(table.cell(BlockRtf, r)), n.bpi / 91, advance);
        table.setCell(BlockLeft, r, QString::number(blockLeftMm(a, n, w)));
    }

    QImage rendered;
    renderPage(rendered, n, table, picture, advance); // fonts loaded once
    QElapsedTimer timer;
    timer.start();
    constexpr int kRedraws = 5;
    for (int i = 0; i < kRedraws; ++i)
        renderPage(rendered, n, table, picture, advance);
    const double renderSeconds = timer.nsecsElapsed() / 1e9 / kRedraws;

    const QString prt = writePageSettings(dir + kPageSettingsFileName, settings);
    if (!prt.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prt));
        return 1;
    }
    // The package holds the pictures the page's picture declares.
    const PictureCountRead pictures = packagePictureCount(dir);
    if (!pictures.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(pictures.error));
        return 1;
    }
    const QString package = dir + QStringLiteral("bench.prp");
    timer.restart();
    const QString packed = packPresentation(dir, pictures.pictures, package, pictureDataProblem);
    const double packSeconds = timer.nsecsElapsed() / 1e9;
    if (!packed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(packed));
        return 1;
    }
    QTemporaryDir fresh;
    timer.restart();
    const UnpackResult unpacked = unpackPresentation(package, fresh.path(), pictureDataProblem);
    const double unpackSeconds = timer.nsecsElapsed() / 1e9;
    if (!unpacked.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(unpacked.error));
        return 1;
    }
    QStringList parts{kPictureFileName, kPageSettingsFileName};
    for (int i = 1; i <= pictures.pictures; ++i)
        parts << packagePictureName(i);
    for (const QString& name : parts)
        if (readAll(dir + name) != readAll(fresh.path() + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "%s differs after unpacking\n", qPrintable(name));
            return 1;
        }

    std::printf("width=%d\nheight=%d\n", rendered.width(), rendered.height());
    std::printf("render_s=%.4f\npack_s=%.4f\nunpack_s=%.4f\n", renderSeconds, packSeconds, unpackSeconds);
    std::printf("bytes=%lld\n", static_cast<long long>(QFileInfo(package).size()));
    return 0;
}
