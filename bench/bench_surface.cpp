// A surface fitted to scattered points as the 3D viewer's "Calculate" does.
//
//   bench_surface bezier DEGREE IN.dat OUT.csv
//
// Reads IN.dat (an xyz table: column names x, object names y, cells z, empty
// cells missing) as the viewer's points table, fits the Bezier surface at
// DEGREE with the viewer's degree loop (a failing fit is tried one degree
// lower) and writes the 41 x 41 surface in the ".csv" form with its 15-digit
// texts. Prints points=, degree=, variability= and, last, seconds= (the fit
// and the surface, the reading and writing not included). The spline
// interpolation of the interpolation modes is not built yet.

#include "plot3d/core/BezierFit.h"
#include "plot3d/core/XyzText.h"
#include "shared/core/MatrixFile.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5 || a[1] != QStringLiteral("bezier")) {
        std::fprintf(stderr, "usage: bench_surface bezier DEGREE IN.dat OUT.csv\n");
        return 2;
    }
    const int degree = a[2].toInt();
    if (degree < 1 || degree > 5) {
        std::fprintf(stderr, "DEGREE from 1 to 5\n");
        return 2;
    }
    TextTable read, lines;
    if (!ReadMatrixFile(a[3], read, lines).ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(a[3]));
        return 1;
    }
    const plot3d::XyzConversion points = plot3d::xyzFromText(read, plot3d::kViewerMissingHeaderText);
    if (!points.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(points.error));
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const plot3d::Ranges ranges = plot3d::ComputeRanges(nullptr, &points.table);
    const std::optional<plot3d::BezierFit> fit =
        plot3d::fitWithDegreeLoop(points.table, ranges.x, ranges.y, degree);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!fit) {
        std::fprintf(stderr, "Error in inversion matrix\n");
        return 1;
    }
    QString error;
    if (!WriteCsvFile(a[4], plot3d::xyzToText(fit->surface), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("points=%d\n", points.table.presentCount());
    std::printf("degree=%d\n", fit->degree);
    std::printf("variability=%.2f\n", fit->explained);
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}
