#pragma once
// The files a plot window writes: for "Export and run" the display list of a
// fresh screen drawing as the picture description "IntPresent.prs" of the
// presentation folder, with a header and two title texts of its own (the
// picture editor then opens it), and the name of the JPEG left on closing.

#include "plot2d/core/AxisScale.h"
#include "plot2d/core/DisplayList.h"

#include <QString>
#include <QStringList>

namespace tabulo::plot2d {

enum class PlotWindowKind { Plot, Implicit };

// What the header and the titles take from the window.
struct PlotExportInput {
    PlotWindowKind window = PlotWindowKind::Plot;
    QString dataFileName; // line 1: "From Plot " + the name
    AxisState axes;       // shown ranges and their nice scales
    int plotSide = 0;     // side of the screen plot in pixels
    bool split = false;   // "Split" ticked (the plot window only)
    QString xName;        // row 0 of the X column, as it stands
    QString yName;        // the Y title the window keeps
};

// The title texts: the fixed rich-text frame of each window around the name,
// which enters it escaped.
QString plotTitleRtf(const QString& name, PlotWindowKind window);

// The six tables as "IntPresent.prs" stores them (column count, row count and
// rows 1..), sized from the display list's counts.
struct PlotExportTables {
    TextTable bitmaps;
    TextTable points;
    TextTable lines;
    TextTable functionLines;
    TextTable shapes;
    TextTable texts;
};

// The 43 header lines.
QStringList plotExportHeader(const PlotExportInput& in, const DisplayList& display);
PlotExportTables plotExportTables(const PlotExportInput& in, const DisplayList& display);

// Writes the file at `path` (replaced atomically). Returns "" or the error.
QString writePlotExport(const QString& path, const PlotExportInput& in, const DisplayList& display);

// The JPEG a plot window leaves in the results folder when it closes: the
// data file's name without its folder, every ".plt" and then every ".dat"
// removed (as written, wherever they occur), and ".jpg".
QString plotJpegName(const QString& dataFileName);

// The text count of the export: the two titles and the overlay labels.
int plotExportTextCount(const DisplayList& display);

} // namespace tabulo::plot2d
