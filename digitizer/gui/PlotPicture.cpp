/*
 * Reads a picture file into a white square the size of the view and keeps the buffer that shows
 * it. Reading yields either a square or an error text, and handing the square to the view resets
 * zoom, angle and pan. Later changes of these only record values; the redraw compares them with
 * what was last drawn and then turns, stretches or does nothing. Until a source is set, a redraw
 * has no effect.
 */
#include "digitizer/gui/PlotPicture.h"

#include "digitizer/core/numerics/DigitiserLayout.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/gui/RotateImage.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace tabulo::digitizer {

PictureRead readPlotPicture(const QString& path, int side) {
    PictureRead result;
    PictureFileReader file(path);
    QImageReader& reader = file.reader();
    reader.setDecideFormatFromContent(true);
    // Large scans are scaled while they are read where the format allows it
    // (JPEG decodes at a reduced size), so only the view's square is kept.
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        // The longer side becomes the square's side: 800 x 600 at side 412 gives 412 x 309. The
        // floor of 1 keeps a very thin picture from rounding to no height or width.
        const double scale = double(side) / std::max(full.width(), full.height());
        reader.setScaledSize(QSize(std::max(1, roundHalfEven(full.width() * scale)),
                                   std::max(1, roundHalfEven(full.height() * scale))));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        // Formats that cannot be scaled while reading need the whole picture
        // in memory, within the reader's limit.
        const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
        // Estimated at 4 bytes a pixel, in 64 bits so that large sizes do not overflow; a limit of
        // 0 means none is set.
        if (limit > 0 && full.isValid() && qint64(full.width()) * full.height() * 4 > limit)
            result.error = QStringLiteral("The picture ") + path + QStringLiteral(" is too large to read (") +
                           QString::number(full.width()) + QStringLiteral(" x ") +
                           QString::number(full.height()) +
                           QStringLiteral(" pixels); save it smaller or as JPEG.");
        else
            result.error = QStringLiteral("The picture ") + path + QStringLiteral(" cannot be read: ") +
                           file.errorString();
        return result;
    }
    // Without a size known beforehand the reader was given no scaled size, so the picture arrived
    // at full size and is scaled here.
    if (!full.isValid() || full.isEmpty()) {
        const double scale = double(side) / std::max(picture.width(), picture.height());
        picture = picture.scaled(std::max(1, roundHalfEven(picture.width() * scale)),
                                 std::max(1, roundHalfEven(picture.height() * scale)), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    }
    QImage square(side, side, QImage::Format_RGB32);
    if (square.isNull()) {
        result.error = QStringLiteral("Not enough memory for the picture ") + path;
        return result;
    }
    // A new QImage holds undefined pixels, and the picture rarely covers the whole square.
    square.fill(Qt::white);
    {
        QPainter painter(&square);
        painter.drawImage(QPoint(0, 0), picture);
    }
    result.square = square;
    return result;
}

QStringList pictureDialogFilters() {
    QStringList patterns;
    QStringList single;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(format).toLower();
        patterns << QStringLiteral("*.") + ext;
        single << ext.toUpper() + QStringLiteral(" (*.") + ext + QLatin1Char(')');
    }
    QStringList filters;
    filters << QStringLiteral("All pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    filters << single;
    filters << QStringLiteral("All files (*)");
    return filters;
}

PlotView::PlotView(int side) : m_side(side) {}

void PlotView::setSource(const QImage& square) {
    m_source =
        square.format() == QImage::Format_RGB32 ? square : square.convertToFormat(QImage::Format_RGB32);
    // At angle 0 the turned picture is the source itself, which matches the applied angle of 0 set
    // below.
    m_turned = m_source;
    m_zoom = 1;
    m_angle = 0;
    m_appliedAngle = 0;
    m_pan = QPoint();
    m_bufferValid = false;
    m_buffer = QImage(m_side, m_side, QImage::Format_RGB32);
}

void PlotView::redraw() {
    if (!isLoaded()) return;
    if (m_angle != m_appliedAngle) {
        // Each turn starts from the source, so the losses of successive turns do not add up.
        m_turned = m_angle == 0 ? m_source : rotateImage(m_source, m_angle / 10.0, qRgb(0, 0, 0));
        m_appliedAngle = m_angle;
        ++m_turnCount;
        // The check below compares zoom and pan alone and would miss a turn.
        m_bufferValid = false;
    }
    if (m_bufferValid && m_drawnZoom == m_zoom && m_drawnPan == m_pan) return;
    // At side 412, zoom 0.5 and pan (10, 0) the target runs from 113 to 319 across and from 103 to
    // 309 down.
    const Edges e =
        viewTargetRect(m_buffer.width(), m_buffer.height(), m_side, m_side, m_zoom, m_pan.x(), m_pan.y());
    m_buffer.fill(Qt::black);
    {
        QPainter painter(&m_buffer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(e.left, e.top, e.right - e.left, e.bottom - e.top), m_turned);
    }
    m_bufferValid = true;
    m_drawnZoom = m_zoom;
    m_drawnPan = m_pan;
}

} // namespace tabulo::digitizer
