#pragma once
// The four bitmap panels of the picture editor, shown by the "BitMaps"
// switch: " Pictures   " (the object number, layer, transparency, paste,
// open, copy, save, delete and the thumbnail), " Shape and angles " (size,
// skews, rotation, brightness, contrast), " Scrap " (mask, cut-out, mirror)
// and " Colors " (the grey, tone and colour effects with the colour swatch).
//
// Row n of the bitmap table and stored image n make object n; the fields and
// buttons edit the current object's row, and the colour and cut-out effects
// replace its stored image. An object counts once cells 1 to 15 of its row
// are filled, that is once it has been placed with the mouse.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tabulo {
class TextTable;
}

namespace tabulo::presentation {

class BitmapMouseBranch;
class MouseBranch;
class TNPres;

class BitmapPanel : public QWidget {
    Q_OBJECT
public:
    BitmapPanel(TNPres& editor, QWidget* parent);
    ~BitmapPanel() override;

    // The "BitMaps" switch: object 1 selected, its thumbnail drawn.
    void showPanel();
    // The new picture's panel (fields at their defaults, no selection).
    void reset();
    // After a picture was read: object 1 shown, "Axis" from its row.
    void pictureRead();

    int currentObject() const;
    QRgb bitmapColour() const { return m_bitmapColour; }
    QRgb swatchColour() const { return m_swatchColour; }
    const QString& rememberedFile() const { return m_pictureFile; }

    // Mouse editing in the "BitMaps" switch (its part: mouseBranch()).
    MouseBranch* mouseBranch() const;
    // The mouse places and moves objects once an image is ready.
    bool objectsMovable() const;
    // Places the current object at an axis position when it has none yet.
    void placeCurrentObject(QPointF axis);
    void moveCurrentObject(QPointF axis);
    void untickTransparent();
    // The current bitmap colour, picked from the picture.
    void pickColour(QRgb colour);
    // Redraws the thumbnail of the current object.
    void showObjectThumb();
    // The thumbnail's picture (black when the object has no image).
    QImage thumbnail() const { return m_thumbnail; }

private:
    QGroupBox* buildPictures();
    QGroupBox* buildShape();
    QGroupBox* buildScrap();
    QGroupBox* buildColours();

    TextTable& table();
    int bitmapCount() const;
    int countPlaced() const;
    bool rowPlaced(int row) const;
    const QImage* currentImage() const;
    void setBoxesEnabled(bool on);
    void showColour(QRgb colour);
    void fillFields(int row);
    void setRowDefaults(int row, bool clearSize);
    void setCellColour(int col, int row, QRgb colour);
    QString transparencyCell() const;
    void redraw();
    void redrawShown();
    bool imageOperationsAllowed() const;
    // Where stored image `row` lies on the picture (picture pixels), when
    // its row has a position.
    std::optional<QPoint> storedImageTopLeft(int row) const;
    // The part of the image under the marked rectangle, when one is marked.
    std::optional<QRect> markedPart(int row, QSize imageSize) const;

    // Handlers.
    void objectChosen();
    void layerChosen(bool top);
    void transparencyToggled();
    void axisToggled();
    void maskToggled();
    void sizeChanged(QSpinBox* field, int col);
    void turnChanged(QSpinBox* field, int col);
    void levelChanged(QSpinBox* field, int col);
    void printerGray();
    void monitorGray();
    void tone();
    void colour();
    void transparentColour();
    void mirror();
    void scrapCopy();
    void paste();
    void open();
    void copyToClipboard();
    void save();
    void deleteObject();
    // The common end of the effects: the new image replaces the current
    // object's stored image, the picture and the thumbnail are redrawn.
    // With `keyFromPixel`, cell 15 takes the colour of the image's pixel
    // (1, 1); with `transparencyFromBox`, cell 7 follows "Transp".
    void store(const QImage& image, bool keyFromPixel, bool transparencyFromBox);
    // The image of a paste or open as object n, its row made new with the
    // size cells given.
    void takeNewImage(const QImage& image, double width, double height);

    TNPres& m_editor;
    bool m_filling = false; // controls are being set from the table
    QRgb m_bitmapColour = qRgb(0, 0, 0);
    QRgb m_swatchColour = qRgb(0, 0, 0);
    bool m_pendingFill = false;
    std::unique_ptr<BitmapMouseBranch> m_mouseBranch;
    QString m_pictureFile;
    QString m_saveFolder;
    QImage m_thumbnail;

    QGroupBox* m_pictures = nullptr; // GroupBox11
    QGroupBox* m_shape = nullptr;    // GroupBox14
    QGroupBox* m_scrap = nullptr;    // GroupBox15
    QGroupBox* m_colours = nullptr;  // GroupBox16
    QSpinBox* m_number = nullptr;    // SpinEdit17
    QRadioButton* m_onTop = nullptr; // RadioButton7
    QRadioButton* m_onBottom = nullptr;
    QCheckBox* m_transparent = nullptr; // CheckBox4
    QCheckBox* m_axis = nullptr;        // CheckBox12
    QCheckBox* m_mask = nullptr;        // CheckBox11
    QSpinBox* m_width = nullptr;        // SpinEdit18
    QSpinBox* m_height = nullptr;       // SpinEdit27
    QSpinBox* m_skewX = nullptr;        // SpinEdit29
    QSpinBox* m_skewY = nullptr;        // SpinEdit28
    QSpinBox* m_rotation = nullptr;     // SpinEdit23
    QSpinBox* m_brightness = nullptr;   // SpinEdit24
    QSpinBox* m_contrast = nullptr;     // SpinEdit25
    QLabel* m_thumb = nullptr;          // Image4
    QLabel* m_swatch = nullptr;         // Image3
};

} // namespace tabulo::presentation
