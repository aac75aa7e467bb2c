// render_picture DIR SCREEN_HEIGHT SIDE OUT.bmp [--resave]: reads
// DIR/IntPresent.prs with its bitmap objects (a new picture when the file is
// missing), renders it at SIDE pixels as the picture editor of a screen
// SCREEN_HEIGHT pixels high does when it closes, writes OUT.bmp and, with
// --resave, saves the picture as "A-Save" does. Prints read_s=, render_s=
// and, last, lines= (the lines of the picture description). A picture file
// that cannot be read: its message, exit code 1.

#include "presentation/core/PictureFile.h"
#include "presentation/core/numerics/PictureGeometry.h"
#include "presentation/render/PictureFiles.h"
#include "presentation/render/PictureRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace tabulo;
using namespace tabulo::presentation;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: render_picture DIR SCREEN_HEIGHT SIDE OUT.bmp [--resave]\n");
        return 2;
    }
    const QString dir = args[1];
    const int screenHeight = args[2].toInt();
    const int side = args[3].toInt();
    const QString out = args[4];
    const bool resave = args.size() > 5 && args[5] == QLatin1String("--resave");
    const int editorSide = editorSideFor(screenHeight);
    if (editorSide < kMinPictureSide || side < kMinPictureSide || side > kMaxPictureSide) {
        std::fprintf(stderr, "SCREEN_HEIGHT must give a picture of at least 16 pixels, SIDE 16 to 8000\n");
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    LoadedPicture loaded = loadPictureOrNew(dir, editorSide);
    if (!loaded.ok()) {
        std::printf("%s\n", qPrintable(loaded.error));
        return 1;
    }
    if (!loaded.message.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(loaded.message));
    PictureDocument& doc = loaded.document;
    const BitmapObjectStore& images = loaded.images;
    const double readSeconds = timer.nsecsElapsed() / 1e9;

    PictureRenderer renderer;
    QImage picture;
    // The editor has drawn the picture at its own side before it closes.
    renderer.render(doc, images, RenderSettings{editorSide, editorSide, loaded.drawAxis, false, std::nullopt},
                    picture);
    timer.restart();
    renderer.render(doc, images, RenderSettings{side, editorSide, loaded.drawAxis, false, std::nullopt},
                    picture);
    if (const QString e = saveImageFile(out, picture); !e.isEmpty()) {
        std::printf("%s\n", qPrintable(e));
        return 1;
    }
    const double renderSeconds = timer.nsecsElapsed() / 1e9;

    if (resave) {
        if (const PictureSaveResult saved = savePicture(dir, doc, images, false); !saved.ok()) {
            std::printf("%s\n", qPrintable(saved.error));
            return 1;
        }
    }
    const QString path = dir + QLatin1Char('/') + kPictureFileName;
    const QByteArray bytes =
        encodePictureDescription(editorHeaderLines(path, doc), tablesOf(doc), editorWriteOptions(doc));
    std::printf("read_s=%.3f\nrender_s=%.3f\nlines=%lld\n", readSeconds, renderSeconds,
                static_cast<long long>(bytes.count("\r\n")));
    return 0;
}
