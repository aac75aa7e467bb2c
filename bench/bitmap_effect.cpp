// bitmap_effect IN.bmp OUT.bmp EFFECT [ARGS]: applies one effect of the
// picture editor's bitmap objects to the image of IN.bmp (as the editor keeps
// it, 32-bit RGB) and writes OUT.bmp (24 bits per pixel). EFFECT is one of
//   monitorgray | tone RRGGBB | replace RRGGBB RRGGBB | printergray SEED |
//   mirror | levels B C | skewx P | skewy P | rotate DEG RRGGBB
// (colours as hexadecimal red, green, blue; P in per cent; DEG in degrees,
// the uncovered corners in the colour). The effect runs five times on the
// same input; prints width=, height=, first_seconds= (the first run) and,
// last, seconds= (the fastest run), the effect alone without reading and
// writing.

#include "presentation/core/numerics/BitmapLevels.h"
#include "presentation/render/BitmapEffects.h"
#include "presentation/render/BitmapObjects.h"
#include "shared/gui/RotateImage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <random>

using namespace tabulo;
using namespace tabulo::presentation;

namespace {

int usage() {
    std::fprintf(stderr, "usage: bitmap_effect IN.bmp OUT.bmp EFFECT [ARGS]\n"
                         "  EFFECT: monitorgray | tone RRGGBB | replace RRGGBB RRGGBB | printergray SEED |\n"
                         "          mirror | levels B C | skewx P | skewy P | rotate DEG RRGGBB\n");
    return 2;
}

std::optional<QRgb> colourArg(const QString& text) {
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6) return std::nullopt;
    return qRgb(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v & 0xFF));
}

std::optional<long long> integerArg(const QString& text) {
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return usage();
    const QString effect = args[3];
    const QStringList rest = args.mid(4);

    QImageReader reader(args[1]);
    const QImage input = reader.read();
    if (input.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(reader.errorString()));
        return 1;
    }
    const QImage image = input.convertToFormat(QImage::Format_RGB32);

    // Each effect as a call on the image; arguments are checked before timing.
    std::function<QImage()> run;
    const auto need = [&](int n) { return rest.size() == n; };
    if (effect == QLatin1String("monitorgray") && need(0)) {
        run = [&] { return monitorGray(image); };
    } else if (effect == QLatin1String("tone") && need(1) && colourArg(rest[0])) {
        const QRgb tone = *colourArg(rest[0]);
        run = [&, tone] { return toneBitmap(image, tone); };
    } else if (effect == QLatin1String("replace") && need(2) && colourArg(rest[0]) && colourArg(rest[1])) {
        const QRgb from = *colourArg(rest[0]), to = *colourArg(rest[1]);
        run = [&, from, to] {
            QImage out = image;
            replaceColor(out, from, to);
            return out;
        };
    } else if (effect == QLatin1String("printergray") && need(1) && integerArg(rest[0])) {
        const auto seed = static_cast<std::uint64_t>(*integerArg(rest[0]));
        run = [&, seed] {
            std::mt19937_64 engine(seed);
            std::uniform_real_distribution<double> uniform(0.0, 1.0);
            return printerGray(image, [&] { return uniform(engine); });
        };
    } else if (effect == QLatin1String("mirror") && need(0)) {
        run = [&] { return mirrored(image); };
    } else if (effect == QLatin1String("levels") && need(2) && integerArg(rest[0]) && integerArg(rest[1])) {
        const int b = static_cast<int>(std::clamp(*integerArg(rest[0]), 0LL, 256LL));
        const int c = static_cast<int>(std::clamp(*integerArg(rest[1]), 0LL, 256LL));
        run = [&, b, c] {
            QImage out = image;
            applyLevels(out, buildLevelsTable(b, c));
            return out;
        };
    } else if ((effect == QLatin1String("skewx") || effect == QLatin1String("skewy")) && need(1) &&
               integerArg(rest[0])) {
        const int p = static_cast<int>(std::clamp(*integerArg(rest[0]), -100LL, 100LL));
        const bool x = effect == QLatin1String("skewx");
        run = [&, p, x] { return x ? skewHorizontally(image, p) : skewVertically(image, p); };
    } else if (effect == QLatin1String("rotate") && need(2) && colourArg(rest[1])) {
        bool ok = false;
        const double degrees = rest[0].toDouble(&ok);
        if (!ok) return usage();
        const QRgb fill = *colourArg(rest[1]);
        run = [&, degrees, fill] { return rotateImage(image, degrees, fill); };
    } else {
        return usage();
    }

    QImage out;
    double first = 0, seconds = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        out = run();
        const double s = timer.nsecsElapsed() / 1e9;
        if (i == 0) first = seconds = s;
        seconds = std::min(seconds, s);
    }

    if (const QString error = saveImageFile(args[2], out); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("width=%d\nheight=%d\nfirst_seconds=%.6f\nseconds=%.6f\n", out.width(), out.height(), first,
                seconds);
    return 0;
}
