#pragma once
// The tables and flags of one 3D viewer window, and the steps that change
// them: a surface or points read from a file, columns picked from a data
// matrix, a formula surface. The window shows the outcome, enables its
// controls and draws; nothing here opens a window.
//
// Tables: `surface` (read, computed or fitted; handed back on close),
// `points` (scattered points as an xyz table), `dataMatrix` (the matrix read
// for picking), and the display tables normalised to the centred unit cube.

#include "plot3d/core/numerics/ColumnPicking.h"
#include "plot3d/core/numerics/XyzTable.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <optional>

namespace tabulo::montaro {

// What the window hands back to the main program when it closes.
struct HandBack {
    QString fileName;
    TextTable table;
};

// "3D-Surface.dat": where a computed surface goes back to.
inline const QString kComputedSurfaceFileName = QStringLiteral("3D-Surface.dat");

class LandSession {
public:
    explicit LandSession(int mode);

    int mode() const { return m_mode; }
    bool tableInput() const { return m_mode == 1 || m_mode == 3; }

    const plot3d::XyzTable& surface() const { return m_surface; }
    const plot3d::XyzTable& points() const { return m_points; }
    const TextTable& dataMatrix() const { return m_dataMatrix; }
    const plot3d::XyzTable& displaySurface() const { return m_view.surface; }
    const plot3d::XyzTable& displayPoints() const { return m_view.points; }
    const plot3d::Ranges& ranges() const { return m_ranges; }

    bool sceneReady = false;
    bool surfaceShown = false;
    bool pointsShown = false;
    bool normalsFlipped = false; // a formula surface: its header column descends
    int bezierDegree = 5;

    // Something is drawn: a surface or points shown in a ready scene.
    bool somethingShown() const { return sceneReady && (surfaceShown || pointsShown); }
    // Why nothing can be printed, copied or exported: "Nothing is plotted: ..."
    // while nothing is shown, else "".
    QString nothingShownReason() const;

    // Bumped whenever a display table changes (drawing caches follow it).
    int revision() const { return m_revision; }

    // "InpSurf" with the table read from `fileName`: "" or the message (the
    // table shown before is then kept, no longer shown).
    QString takeSurfaceFile(const TextTable& read, const QString& fileName);
    // "InpPoints" (table modes: an xyz table) or "Input" (picking modes: the
    // data matrix whose columns are picked next).
    QString takePointsFile(const TextTable& read);
    // The picked X, Y and Z columns (1-based): the points table. Without a
    // data row that holds all three, no points are shown afterwards.
    QString takePickedColumns(int xColumn, int yColumn, int zColumn);
    // Of the picked points shown: what the picking did to the data rows
    // (nothing to say without picked points shown).
    plot3d::PickingSummary pickingSummary() const {
        return pointsShown ? m_picking : plot3d::PickingSummary{};
    }
    // A formula surface (header column descending).
    void takeFormulaSurface(plot3d::XyzTable table);
    // A surface fitted to the points ("Calculate"); the points stay shown.
    void takeFittedSurface(plot3d::XyzTable table);

    // Before a read: nothing is drawn until a table is ready.
    void clearScene();
    // Before a formula is compiled: the surface is no longer shown.
    void hideSurface() { surfaceShown = false; }

    // The ranges over what is shown and the display tables.
    void normalize();

    // The surface shown, under the name it came from: the file it was read
    // from, or `resultsPath` + "3D-Surface.dat" for a computed one; nothing
    // while no surface is shown (the main program saves what it gets under
    // its name).
    std::optional<HandBack> handBack(const QString& resultsPath) const;

private:
    int m_mode;
    plot3d::XyzTable m_surface, m_points;
    TextTable m_dataMatrix;
    QString m_surfaceFile;            // "" for a computed surface
    plot3d::PickingSummary m_picking; // of the points picked last
    plot3d::Ranges m_ranges;
    plot3d::ViewTables m_view;
    int m_revision = 0;
};

} // namespace tabulo::montaro
