// Grey contour lines of the shapes window on a generated surface.
//
//   bench_contours NX NY PLATES hills|noise [CROSSINGS.csv]
//
// An NX x NY table on [0, 1]^2 (hills: two Gaussian hills; noise: uniform
// random heights with a fixed seed), normalised as the shapes window does,
// sliced into PLATES levels, chained, smoothed, drawn and recorded as grey
// contour areas on a 570 x 570 surface. CROSSINGS.csv gets "k;x;y" for every
// crossing before chaining. Prints crossings=, chains=, shapes=, peak_mb= and,
// last, seconds= (the drawing, the crossings file not included).

#include "bench/PeakMemory.h"
#include "plot3d/core/numerics/LevelSlicing.h"
#include "plot3d/core/numerics/ShapeDrawing.h"
#include "plot3d/filigra/ui/ImageShapeCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace tabulo::plot3d;

namespace {

XyzTable generated(int nx, int ny, bool hills) {
    XyzTable t(nx, ny);
    for (int c = 1; c <= nx; ++c)
        t.x(c) = nx > 1 ? double(c - 1) / (nx - 1) : 0;
    for (int r = 1; r <= ny; ++r)
        t.y(r) = ny > 1 ? double(r - 1) / (ny - 1) : 0;
    std::mt19937 random(20240305);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int r = 1; r <= ny; ++r)
        for (int c = 1; c <= nx; ++c) {
            const double x = t.x(c), y = t.y(r);
            t.z(c, r) = hills ? std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.3) * (y - 0.3)) / 0.02) +
                                    0.6 * std::exp(-((x - 0.7) * (x - 0.7) + (y - 0.6) * (y - 0.6)) / 0.03)
                              : uniform(random);
        }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (std::strcmp(argv[4], "hills") != 0 && std::strcmp(argv[4], "noise") != 0)) {
        std::fprintf(stderr, "usage: bench_contours NX NY PLATES hills|noise [CROSSINGS.csv]\n");
        return 2;
    }
    const int nx = std::atoi(argv[1]), ny = std::atoi(argv[2]), plates = std::atoi(argv[3]);
    if (nx < 2 || ny < 2 || plates < 3 || plates > 100) {
        std::fprintf(stderr, "NX and NY from 2, PLATES from 3 to 100\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    XyzTable table = generated(nx, ny, std::strcmp(argv[4], "hills") == 0);
    DrawOptions options;
    options.type = DrawType::Contours;
    options.gray = true;
    options.plateCount = plates;
    options.frame = NormalizeShapeTable(table);

    // The crossings as the slicing finds them, level by level.
    long long crossings = 0;
    QFile csv(argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString());
    if (argc > 5 && !csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return 1;
    }
    double h = 0;
    for (int k = 1; k <= plates - 1; ++k) {
        h += 1.0 / plates;
        const std::vector<PlanePoint> at = levelCrossings(table, h);
        crossings += static_cast<long long>(at.size());
        if (csv.isOpen())
            for (const PlanePoint& p : at)
                csv.write(QByteArray::number(k) + ';' + QByteArray::number(p.x, 'g', 15) + ';' +
                          QByteArray::number(p.y, 'g', 15) + "\r\n");
    }
    csv.close();

    QImage surface(570, 570, QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    ShapeRecords records;
    {
        tabulo::filigra::ImageShapeCanvas canvas(surface);
        records = DrawShapes(table, options, canvas);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const LevelChains chains = SliceLevels(table, plates, false, 0);
    std::printf("crossings=%lld\n", crossings);
    std::printf("chains=%zu\n", chains.chains.size());
    std::printf("shapes=%zu\n", records.shapes.size());
    std::printf("peak_mb=%.1f\n", tabulo::bench::peakRssMb());
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}
