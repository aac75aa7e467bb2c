#pragma once
// The paper pictures of the plot windows: the printed page (a header with the
// date and the file, the plot and the axis titles) and the copied picture
// (the plot and the axis titles), both drawn by the plot renderer at a page
// resolution of 210 dots per inch: 18.5 cm wide, the plot 80 % of that.

#include "plot2d/render/PlotRenderer.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace tabulo::plot2d {

inline constexpr double kPagePixelsPerCm = 2100 / 25.4;
inline constexpr int kPageWidth = 1530;        // Round(18.5 * 2100 / 25.4)
inline constexpr int kPlotBitmapSide = 1224;   // kPageWidth * 8 div 10
inline constexpr int kPlotBitmapLeft = 184;    // Round(kPageWidth * 0.12)
inline constexpr int kPrintHeaderHeight = 612; // kPageWidth * 4 div 10

// What the paper pictures take from the window besides its renderer.
struct PlotPaperInput {
    QFont plotFont;       // the screen plot's font (numbers), scaled to the bitmap
    int screenHeight = 0; // height of the screen plot image
    QString yTitle;       // names of the Y and X columns (blanks removed)
    QString xTitle;
    int tickPointSize = 20; // the page font while the tick labels are drawn
    int labelPointSize = 0; // overlay labels on the bitmap; 0: 1.5 x the scaled plot font
};

struct PrintHeader {
    int printerDpi = 0;
    QString date; // the system's short date
    QString time; // the system's long time
    QString dataFileName;
};

// The printed page, kPageWidth x (kPageWidth + 612).
QImage printPage(PlotRenderer& renderer, const PlotPaperInput& in, const PrintHeader& header,
                 RenderStatus* status = nullptr, RenderTrace* trace = nullptr);
// The copied picture, kPageWidth square.
QImage copyPage(PlotRenderer& renderer, const PlotPaperInput& in, RenderStatus* status = nullptr,
                RenderTrace* trace = nullptr);

// Where the printed page goes on the printer's page, in printer pixels at
// `printerDpi`: 1 cm from the printable area's top-left corner, 18.5 cm wide
// when the resolution is the printer's.
QRect printTargetRect(int printerDpi);

} // namespace tabulo::plot2d
