#pragma once
// The plot picture of the digitiser and its view: the picture is read once
// into a square source image the size of the view, turned only when the turn
// angle changes, and stretched into the view buffer at the current zoom and
// pan. All images are RGB32.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace tabulo::digitizer {

struct PictureRead {
    QImage square; // side x side, null when the picture could not be read
    QString error;
};

// Reads the picture at `path` (its format decided by its content, within
// the reader's allocation limit) scaled by side / max(width, height) onto a
// white side x side square, its top-left corner kept: a landscape picture
// fills the upper part, a portrait picture the left part.
PictureRead readPlotPicture(const QString& path, int side);

// Filters of the picture dialog: every format the picture reader knows, all
// together first, then each on its own, then every file.
QStringList pictureDialogFilters();

class PlotView {
public:
    explicit PlotView(int side);

    // A freshly read source square: zoom 1, angle 0, pan (0, 0).
    void setSource(const QImage& square);
    bool isLoaded() const { return !m_source.isNull(); }

    double zoom() const { return m_zoom; }
    int angle() const { return m_angle; } // tenths of a degree, positive counter-clockwise
    QPoint pan() const { return m_pan; }
    void setZoom(double zoom) { m_zoom = zoom; }
    void setAngle(int tenths) { m_angle = tenths; }
    void setPan(QPoint pan) { m_pan = pan; }

    // Brings the view buffer up to date. The picture is turned (black
    // around it) only when the angle differs from the one last applied;
    // zoom and pan only stretch the turned picture again.
    void redraw();

    const QImage& source() const { return m_source; }
    const QImage& turned() const { return m_turned; }
    const QImage& buffer() const { return m_buffer; }
    int turnCount() const { return m_turnCount; }

private:
    int m_side;
    QImage m_source;
    QImage m_turned;
    QImage m_buffer;
    double m_zoom = 1;
    int m_angle = 0;
    int m_appliedAngle = 0;
    QPoint m_pan;
    int m_turnCount = 0;
    // What the buffer shows, so a redraw without a change costs nothing.
    bool m_bufferValid = false;
    double m_drawnZoom = 0;
    QPoint m_drawnPan;
};

} // namespace tabulo::digitizer
