#include "plot3d/montaro/core/numerics/ViewGeometry.h"

#include <array>
#include <cmath>

namespace tabulo::montaro {

using plot3d::isMissing;
using plot3d::XyzTable;

void resetAngles(ViewState& view) {
    const ViewState start;
    view.angleX = start.angleX;
    view.angleY = start.angleY;
    view.angleZ = start.angleZ;
}

void dragView(ViewState& view, int dx, int dy) {
    const int ax = view.angleX + dx;
    const int ay = view.angleY + dy;
    if (ax > -180 && ax < 180) view.angleX = ax;
    if (ay > -180 && ay < 180) view.angleY = ay;
}

void shiftView(ViewState& view, ShiftAxis axis, bool up) {
    const double sign = up ? 1.0 : -1.0;
    switch (axis) {
    case ShiftAxis::X:
        view.shiftX += sign * 0.004;
        break;
    case ShiftAxis::Y:
        view.shiftY += sign * 0.004;
        break;
    case ShiftAxis::Z:
        view.shiftZ += sign * 0.006;
        break;
    }
}

void zoomView(ViewState& view, bool up) {
    view.viewScale = up ? view.viewScale * 11 / 10 : view.viewScale * 9 / 10;
}

namespace {

using Vec = std::array<double, 3>;

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec minus(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

void put(std::vector<float>& v, const Vec& p) {
    v.push_back(float(p[0]));
    v.push_back(float(p[1]));
    v.push_back(float(p[2]));
}

} // namespace

MeshArrays surfaceMesh(const XyzTable& t, double s, bool normalsFlipped, bool contour) {
    MeshArrays mesh;
    const auto at = [&](int c, int r) { return Vec{s * t.y(r), s * t.x(c), s * t.z(c, r)}; };
    const std::size_t cells = std::size_t(std::max(t.nx() - 1, 0)) * std::size_t(std::max(t.ny() - 1, 0));
    mesh.positions.reserve(cells * 18);
    mesh.normals.reserve(cells * 18);
    mesh.colours.reserve(cells * 18);
    for (int c = 1; c < t.nx(); ++c) {
        if (isMissing(t.x(c)) || isMissing(t.x(c + 1))) continue;
        for (int r = 1; r < t.ny(); ++r) {
            if (isMissing(t.y(r)) || isMissing(t.y(r + 1)) || isMissing(t.z(c, r)) ||
                isMissing(t.z(c, r + 1)) || isMissing(t.z(c + 1, r)) || isMissing(t.z(c + 1, r + 1)))
                continue;
            const Vec p00 = at(c, r), p01 = at(c, r + 1), p10 = at(c + 1, r), p11 = at(c + 1, r + 1);
            Vec n = cross(minus(p01, p00), minus(p10, p00));
            if (normalsFlipped) n = {-n[0], -n[1], -n[2]};
            const double g = contour ? std::fabs(t.z(c, r) + t.z(c + 1, r) + t.z(c, r + 1)) / 2 + 0.2 : 0.6;
            for (const Vec* p : {&p00, &p01, &p10, &p11, &p10, &p01}) {
                put(mesh.positions, *p);
                put(mesh.normals, n);
                put(mesh.colours, {0.0, g, 0.0});
            }
        }
    }
    return mesh;
}

MeshArrays pointSpheres(const XyzTable& t, double s) {
    static const SphereMesh sphere = buildSphere(1.0 / 150.0, 10, 10);
    MeshArrays mesh;
    for (int r = 1; r <= t.ny(); ++r) {
        if (isMissing(t.y(r))) continue;
        for (int c = 1; c <= t.nx(); ++c) {
            if (isMissing(t.x(c)) || isMissing(t.z(c, r))) continue;
            const Vec centre{s * t.y(r), s * t.x(c), s * t.z(c, r)};
            for (const auto& strip : sphere.strips)
                // A quad strip v0 v1 v2 v3 ... as the triangles (v0 v1 v2), (v2 v1 v3), ...
                for (std::size_t k = 0; k + 3 < strip.size(); k += 2) {
                    const SphereVertex* quad[6] = {&strip[k],     &strip[k + 1], &strip[k + 2],
                                                   &strip[k + 2], &strip[k + 1], &strip[k + 3]};
                    for (const SphereVertex* v : quad) {
                        put(mesh.positions, {centre[0] + v->x, centre[1] + v->y, centre[2] + v->z});
                        put(mesh.normals, {v->nx, v->ny, v->nz});
                        put(mesh.colours, {0.8, 0.2, 0.8});
                    }
                }
        }
    }
    return mesh;
}

} // namespace tabulo::montaro
