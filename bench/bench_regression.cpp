// bench_regression DATA.dat DRIVE.riv OUT.csv: least squares of the "y"
// column on the "x" columns of the drive vector. Writes "B0;SdB0", one
// "B;SdB" line per regressor and "RSS;DF" to OUT.csv, prints seconds= last.
#include "bench/BenchInput.h"
#include "outside/kelvra/Kelvra.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_regression DATA.dat DRIVE.riv OUT.csv\n");
        return 2;
    }
    TextTable data, drive;
    if (!bench::readDataAndDrive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), data,
                                 drive))
        return 1;
    // The regression library reads "Y" and "X" marks.
    TextTable roles(2, drive.rowCount());
    int numX = 0;
    for (int j = 1; j < drive.rowCount(); ++j) {
        const QString& r = drive.cell(1, j);
        if (r == QLatin1String("y")) roles.setCell(1, j, QStringLiteral("Y"));
        if (r == QLatin1String("x")) {
            roles.setCell(1, j, QStringLiteral("X"));
            ++numX;
        }
    }

    int numUsedX = 0, numObj = 0, df = 0;
    double meanY = 0, sdY = 0, b0 = 0, sdB0 = 0, tss = 0, rss = 0;
    kelvra::RegPar meanX(numX + 2), sdX(numX + 2), b(numX + 2), sdB(numX + 2);
    kelvra::CtvMat r = kelvra::CtvMat::Zero(numX + 2, numX + 2),
                   rinv = kelvra::CtvMat::Zero(numX + 3, numX + 3);
    unsigned char err = 0;
    QElapsedTimer timer;
    timer.start();
    kelvra::Regrese(numX, data, roles, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, r, rinv,
                    tss, rss, df, err);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (err != 0) {
        std::fprintf(stderr, "regression failed with error %d\n", err);
        return 1;
    }
    QStringList lines;
    lines << FloatToStr(b0) + ";" + FloatToStr(sdB0);
    for (int k = 1; k <= numUsedX; ++k)
        lines << FloatToStr(b[k]) + ";" + FloatToStr(sdB[k]);
    lines << FloatToStr(rss) + ";" + QString::number(df);
    QString error;
    if (!writeTextLines(QString::fromLocal8Bit(argv[3]), lines, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], qPrintable(error));
        return 1;
    }
    std::printf("objects=%d\nregressors=%d\nseconds=%.6f\n", numObj, numUsedX, seconds);
    return 0;
}
