/*
 * Lets the user pick an image, shows it in a label and prints it on one page. ButtonLoadClick
 * fills m_picture, the copy that both the display and the print use; ButtonPrintClick asks for a
 * printer and hands its device to paintPage. There the title and footer are measured on that
 * device, printBitmapLayout turns the sizes into positions, and the page is painted. Being static
 * and fed only by its arguments, paintPage draws on whatever paint device a caller supplies.
 */
#include "main/ui/TFormPrintBitmap.h"

#include "main/core/PrintBitmapLayout.h"
#include "shared/core/UiServices.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo {

namespace {

// "Arial" at `points` on a device: the pixel height Windows gives it there.
QFont arialOn(const QPaintDevice& device, int points) {
    QFont font(QStringLiteral("Arial"));
    // A point is 1/72 inch: 12 points at 600 dpi make 12 * 600 / 72 = 100 pixels, 8 points make
    // 66.67 and so 67. The lower bound of 1 is there because QFont refuses pixel sizes of 0 or
    // less.
    font.setPixelSize(std::max(1, roundHalfEven(device.logicalDpiY() * points / 72.0)));
    return font;
}

} // namespace

TFormPrintBitmap::TFormPrintBitmap(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormPrintBitmap"));
    setWindowTitle(QStringLiteral("FormPrintBitmap"));
    resize(870, 600);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image->setMinimumSize(1, 1);
    m_print = new QPushButton(QStringLiteral("ButtonPrint"), this);
    m_print->setObjectName(QStringLiteral("ButtonPrint"));
    m_print->setEnabled(false);
    m_load = new QPushButton(QStringLiteral("ButtonLoad"), this);
    m_load->setObjectName(QStringLiteral("ButtonLoad"));
    m_stretch = new QCheckBox(QStringLiteral("CheckBoxStretch"), this);
    m_stretch->setObjectName(QStringLiteral("CheckBoxStretch"));
    m_title = new QLineEdit(QStringLiteral("Edit"), this);
    m_title->setObjectName(QStringLiteral("Edit"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_load);
    controls->addWidget(m_print);
    controls->addWidget(m_stretch);
    controls->addWidget(m_title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_image, 1);

    connect(m_load, &QPushButton::clicked, this, &TFormPrintBitmap::ButtonLoadClick);
    connect(m_print, &QPushButton::clicked, this, &TFormPrintBitmap::ButtonPrintClick);
    connect(m_stretch, &QCheckBox::toggled, this, &TFormPrintBitmap::CheckBoxStretchClick);
}

void TFormPrintBitmap::ButtonLoadClick() {
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filters = {QStringLiteral("Bitmaps (*.bmp)"),
                       QStringLiteral("All pictures (*.bmp *.png *.jpg *.jpeg)"), QStringLiteral("All (*)")};
    const QString path = ui().openFileName(request);
    // An empty path, as from a cancelled dialog, leaves the picture and the print button as they
    // were.
    if (path.isEmpty()) return;
    PictureFileReader file(path);
    const QImage loaded = file.reader().read();
    if (loaded.isNull()) {
        // The picture shown so far stays.
        showError(QStringLiteral("Cannot read the picture ") + path + QStringLiteral(": ") +
                  file.errorString());
        return;
    }
    m_picture = loaded.convertToFormat(QImage::Format_RGB888);
    m_image->setPixmap(QPixmap::fromImage(m_picture));
    m_print->setEnabled(true);
}

void TFormPrintBitmap::CheckBoxStretchClick() {
    // Scales only the label's pixmap, to the label's full size without keeping its proportions;
    // m_picture is untouched, so the printed page is the same either way.
    m_image->setScaledContents(m_stretch->isChecked());
}

void TFormPrintBitmap::ButtonPrintClick() {
    // Guards direct calls: the method is public, and a call from code does not pass through the
    // button that stays disabled until a picture is loaded.
    if (m_picture.isNull()) return;
    const PrintStart printer = ui().beginPrint(QStringLiteral("Tabulo picture"), true);
    if (!reportPrintStart(printer)) return;
    bool printed = false;
    {
        // The inner block ends the guard's life before either message below opens.
        BusyGuard busy;
        printed = paintPage(*printer.device, m_title->text(), m_picture, ui().now());
    }
    if (!printed) {
        showError(QStringLiteral("The picture could not be printed"));
        return;
    }
    showMessage(QStringLiteral("Bitmap printed"));
}

bool TFormPrintBitmap::paintPage(QPaintDevice& device, const QString& title, const QImage& picture,
                                 const QDateTime& when) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QFont titleFont = arialOn(device, 12);
    // Metrics built for the device count in its pixels; the screen's metrics would give widths and
    // heights at the wrong resolution.
    const QFontMetrics titleMetrics(titleFont, &device);
    const QFont footerFont = arialOn(device, 8);
    const QFontMetrics footerMetrics(footerFont, &device);
    const QString footer = printBitmapFooter(when);

    PrintBitmapPage page;
    page.pageWidth = device.width();
    page.pageHeight = device.height();
    page.textHeight = titleMetrics.height();
    page.titleWidth = titleMetrics.horizontalAdvance(title);
    page.footerHeight = footerMetrics.height();
    page.bitmapWidth = picture.width();
    page.bitmapHeight = picture.height();
    const PrintBitmapLayout l = printBitmapLayout(page);

    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    // drawText places the baseline at y, while the layout gives the top of the text, hence the
    // added ascent; the footer does the same.
    painter.drawText(l.titleX, l.titleY + titleMetrics.ascent(), title);
    painter.drawImage(QRect(l.pictureLeft, l.pictureTop, l.pictureWidth, l.pictureHeight), picture);
    // The footer's text cell is filled white, as a text drawn with a white brush.
    painter.setFont(footerFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.drawText(l.footerX, l.footerY + footerMetrics.ascent(), footer);
    // Ending explicitly instead of in the destructor yields a result, so a device that fails to
    // finish the page makes ButtonPrintClick report the failure.
    return painter.end();
}

} // namespace tabulo
