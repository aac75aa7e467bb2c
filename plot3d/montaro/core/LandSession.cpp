#include "plot3d/montaro/core/LandSession.h"

#include "plot3d/core/XyzText.h"

#include <utility>

namespace tabulo::montaro {

using namespace plot3d;

LandSession::LandSession(int mode) : m_mode(mode) {}

void LandSession::clearScene() {
    sceneReady = false;
    surfaceShown = false;
}

void LandSession::normalize() {
    m_ranges = ComputeRanges(surfaceShown ? &m_surface : nullptr, pointsShown ? &m_points : nullptr);
    m_view =
        NormalizeTables(surfaceShown ? &m_surface : nullptr, pointsShown ? &m_points : nullptr, m_ranges);
    ++m_revision;
}

namespace {

// A table of the table modes: checked, converted and put in ascending order.
XyzConversion sortedTable(const TextTable& read) {
    XyzConversion t = xyzFromText(read, kViewerMissingHeaderText);
    if (t.ok() && !axesSorted(t.table)) SortTableAxes(t.table);
    return t;
}

} // namespace

QString LandSession::takeSurfaceFile(const TextTable& read, const QString& fileName) {
    clearScene();
    XyzConversion t = sortedTable(read);
    if (!t.ok()) return t.error;
    m_surface = std::move(t.table);
    m_surfaceFile = fileName;
    pointsShown = false;
    surfaceShown = true;
    normalize();
    normalsFlipped = false;
    sceneReady = true;
    return {};
}

QString LandSession::takePointsFile(const TextTable& read) {
    clearScene();
    pointsShown = false;
    m_picking = {};
    m_dataMatrix = read;
    if (tableInput()) {
        XyzConversion t = sortedTable(read);
        if (!t.ok()) return t.error;
        m_points = std::move(t.table);
        bezierDegree = LimitBezierDegree(m_mode, m_points.presentCount());
        pointsShown = true;
    } else {
        m_points = XyzTable(); // the matrix's columns are picked next
    }
    normalize();
    sceneReady = true;
    return {};
}

QString LandSession::takePickedColumns(int xColumn, int yColumn, int zColumn) {
    XyzConversion t = pickedXyzTable(m_dataMatrix, xColumn, yColumn, zColumn);
    if (t.error == kNoCompleteRowText) {
        // Points picked before are not these columns' points: none is shown.
        m_points = XyzTable();
        pointsShown = false;
        normalize();
    }
    if (!t.ok()) return t.error;
    m_points = std::move(t.table);
    m_picking = t.picking;
    bezierDegree = LimitBezierDegree(m_mode, m_points.presentCount());
    pointsShown = true;
    // The points alone set the ranges.
    m_ranges = ComputeRanges(nullptr, &m_points);
    m_view = NormalizeTables(surfaceShown ? &m_surface : nullptr, &m_points, m_ranges);
    ++m_revision;
    return {};
}

void LandSession::takeFormulaSurface(XyzTable table) {
    m_surface = std::move(table);
    m_surfaceFile.clear();
    pointsShown = false;
    surfaceShown = true;
    sceneReady = true;
    normalize();
    normalsFlipped = true;
}

void LandSession::takeFittedSurface(XyzTable table) {
    m_surface = std::move(table);
    m_surfaceFile.clear();
    surfaceShown = true;
    sceneReady = true;
    normalize();
    normalsFlipped = false;
}

QString LandSession::nothingShownReason() const {
    if (somethingShown()) return {};
    return tableInput() ? QStringLiteral("Nothing is plotted: input a surface or points, or draw a formula")
                        : QStringLiteral("Nothing is plotted: select X, Y and Z");
}

std::optional<HandBack> LandSession::handBack(const QString& resultsPath) const {
    // Only the surface the window shows: after a refused input or formula
    // the one drawn before is no longer the user's.
    if (m_surface.isEmpty() || !sceneReady || !surfaceShown) return std::nullopt;
    HandBack back;
    back.fileName = m_surfaceFile.isEmpty() ? resultsPath + kComputedSurfaceFileName : m_surfaceFile;
    back.table = xyzToText(m_surface);
    return back;
}

} // namespace tabulo::montaro
