#pragma once
// A small window that prints a picture on one page: a title centred at the
// top, the picture 76 % of the page wide, the date and time in a footer.
// The program creates one at start-up; no menu shows it.

#include <QDateTime>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QPushButton;

namespace tabulo {

class TFormPrintBitmap : public QWidget {
    Q_OBJECT
public:
    explicit TFormPrintBitmap(QWidget* parent = nullptr);

    // Asks for a picture and shows it; "ButtonPrint" works from then on.
    void ButtonLoadClick();
    // The picture is stretched to the display exactly when the box is ticked.
    void CheckBoxStretchClick();
    // Asks for the printer and prints the page.
    void ButtonPrintClick();

    const QImage& picture() const { return m_picture; }

    // Draws the page on `device` (its width is the printable width); false
    // when the device cannot be painted on.
    static bool paintPage(QPaintDevice& device, const QString& title, const QImage& picture,
                          const QDateTime& when);

private:
    QLabel* m_image = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_load = nullptr;
    QCheckBox* m_stretch = nullptr;
    QLineEdit* m_title = nullptr;
    QImage m_picture; // 24 bits per pixel
};

} // namespace tabulo
