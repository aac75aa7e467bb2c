// The 3D viewer's offscreen picture of a large surface.
//
//   xvfb-run -a bench/bench_3d_render N
//
// An N x N surface (the viewer's default formula sampled on [-4, 4]^2),
// normalised for the view, turned into triangles and rendered offscreen as
// "Export and run" does at 300 dpi (a square window: 1890 x 1890 pixels).
// Prints triangles=, build_s= (normalisation and triangles) and, last,
// render_s= (the offscreen pass, the context's creation included).

#include "plot3d/core/numerics/XyzTable.h"
#include "plot3d/montaro/core/numerics/OffscreenLayout.h"
#include "plot3d/montaro/core/numerics/ViewGeometry.h"
#include "plot3d/montaro/ui/OffscreenRenderer.h"
#include "plot3d/montaro/ui/SceneRenderer.h"

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

using namespace tabulo;
using namespace tabulo::montaro;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 0;
    if (n < 2 || n > 5000) {
        std::fprintf(stderr, "usage: bench_3d_render N (2 to 5000), under xvfb-run\n");
        return 2;
    }
    QApplication app(argc, argv);

    plot3d::XyzTable surface(n, n);
    for (int i = 1; i <= n; ++i) {
        surface.x(i) = -4 + 8.0 * (i - 1) / (n - 1);
        surface.y(i) = -4 + 8.0 * (i - 1) / (n - 1);
    }
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            surface.z(c, r) = std::exp(-0.5 * (surface.x(c) * surface.x(c) + surface.y(r) * surface.y(r))) /
                              std::sqrt(2 * std::numbers::pi);

    const auto built = std::chrono::steady_clock::now();
    plot3d::Ranges ranges = plot3d::ComputeRanges(&surface, nullptr);
    const plot3d::ViewTables view = plot3d::NormalizeTables(&surface, nullptr, ranges);
    const MeshArrays mesh = surfaceMesh(view.surface, 1.0, false, false);
    const double buildSeconds = secondsSince(built);

    const OffscreenLayout layout = offscreenLayout(OffscreenKind::Export, 300, 1000, 1000);
    SceneInput scene;
    scene.sceneReady = true;
    scene.surface = &mesh;
    const SceneTarget target = offscreenTarget(layout);
    GlOffscreenRenderer renderer;
    const auto rendered = std::chrono::steady_clock::now();
    const OffscreenResult result = renderer.render(scene, target);
    const double renderSeconds = secondsSince(rendered);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("triangles=%d\n", mesh.triangleCount());
    std::printf("picture=%dx%d\n", result.image.width(), result.image.height());
    std::printf("build_s=%.3f\n", buildSeconds);
    std::printf("render_s=%.3f\n", renderSeconds);
    return 0;
}
