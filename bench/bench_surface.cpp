// A surface fitted to scattered points as the 3D viewer's "Calculate" does.
//
//   bench_surface spline DENSITY IN.dat OUT.csv
//   bench_surface bezier DEGREE IN.dat OUT.csv
//
// Reads IN.dat (an xyz table: column names x, object names y, cells z, empty
// cells missing) as the viewer's points table. `spline` fills its gaps and
// resamples it on (DENSITY + 1)^2 points; `bezier` fits the Bezier surface
// at DEGREE with the viewer's degree loop (a failing fit is tried one degree
// lower) on 41 x 41 points. The surface goes to OUT.csv in the ".csv" form
// with its 15-digit texts. Prints points= (for bezier also degree= and
// variability=) and, last, seconds= (the computation, the reading and
// writing not included).

#include "plot3d/core/BezierFit.h"
#include "plot3d/core/XyzText.h"
#include "plot3d/core/numerics/SplineFill.h"
#include "shared/core/MatrixFile.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool spline = a.size() == 5 && a[1] == QStringLiteral("spline");
    if (a.size() != 5 || (!spline && a[1] != QStringLiteral("bezier"))) {
        std::fprintf(stderr, "usage: bench_surface spline|bezier DENSITY|DEGREE IN.dat OUT.csv\n");
        return 2;
    }
    const int parameter = a[2].toInt();
    if (spline ? (parameter < 1 || parameter > 5000) : (parameter < 1 || parameter > 5)) {
        std::fprintf(stderr, "DENSITY from 1 to 5000, DEGREE from 1 to 5\n");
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
    plot3d::XyzTable surface;
    std::optional<plot3d::BezierFit> fit;
    if (spline) {
        plot3d::SplineFill filled = plot3d::InterpolateSurface(points.table, ranges.x, ranges.y, parameter);
        if (!filled.ok()) {
            std::fprintf(stderr, "%s\n", filled.message.c_str());
            return 1;
        }
        surface = std::move(filled.table);
    } else {
        fit = plot3d::fitWithDegreeLoop(points.table, ranges.x, ranges.y, parameter);
        if (!fit) {
            std::fprintf(stderr, "Error in inversion matrix\n");
            return 1;
        }
        surface = fit->surface;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QString error;
    if (!WriteCsvFile(a[4], plot3d::xyzToText(surface), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("points=%d\n", points.table.presentCount());
    if (fit) {
        std::printf("degree=%d\n", fit->degree);
        std::printf("variability=%.2f\n", fit->explained);
    }
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}
