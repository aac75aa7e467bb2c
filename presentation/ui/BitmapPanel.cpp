/*
 * Edits a picture's bitmap objects: object n has its image under number n in the editor's m_images
 * and its attributes as text in row n of the Bitmaps table. Handlers write cells or images first
 * and redraw afterwards, while fillFields goes the other way, from a row to the fields with
 * signals blocked. An image that was pasted or opened has no position until BitmapMouseBranch
 * calls placeCurrentObject. A row with cells 1 to 15 filled is placed, and the header's
 * bitmapCount is recounted from such rows. Busy state, axis, mask and mouse state are shared with
 * the editor.
 */
#include "presentation/ui/BitmapPanel.h"

#include "presentation/core/MouseMapping.h"
#include "presentation/core/PictureFile.h"
#include "presentation/render/BitmapEffects.h"
#include "presentation/ui/BitmapMouseBranch.h"
#include "presentation/ui/MouseEditing.h"
#include "presentation/ui/TNPres.h"
#include "presentation/ui/WindowParts.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::presentation {

namespace {

constexpr int kThumbSide = 72;
constexpr int kSwatchSide = 24;
// The number box stops here. With fewer objects it reaches one past the count, to offer a free
// number; with 100 objects it stays at 100 and offers none.
constexpr int kMaxObjects = 100;

QLabel* swatchLabel(const char* name, int side, QWidget* parent) {
    auto* l = named(new QLabel(parent), name);
    l->setFixedSize(side, side);
    l->setFrameShape(QFrame::Box);
    return l;
}

// The cell holds a decimal TColor, whose lowest byte is red, unlike QRgb: pure red is written as
// 255 and pure blue as 16711680.
QString colourCell(QRgb colour) {
    return QString::number(gdi::fromRgb(colour));
}

// This pixel, the second of the second row, supplies the colour that counts as transparent. An
// image less than two pixels wide or high has no such pixel and gives black.
QRgb pixelOneOne(const QImage& image) {
    return image.width() > 1 && image.height() > 1 ? image.pixel(1, 1) : qRgb(0, 0, 0);
}

// The dialog's name box takes the chosen type's extension from the first ".".
void typeChangedInSaveDialog(FileDialogState& d, const QStringList& patterns) {
    if (d.filterIndex < 0 || d.filterIndex >= patterns.size()) return;
    const QString pattern = patterns[d.filterIndex];
    if (pattern.isEmpty() || pattern == QLatin1String("*")) return;
    // "*.bmp" gives ".bmp". Four characters are kept, the dot and three letters, so a pattern
    // "*.jpeg" would give ".jpe". With ".jpg" chosen, the name "plot.v2.bmp" becomes "plot.jpg".
    const QString ext = pattern.mid(pattern.startsWith(QLatin1Char('*')) ? 1 : 0).left(4);
    const qsizetype dot = d.fileName.indexOf(QLatin1Char('.'));
    d.fileName = (dot >= 0 ? d.fileName.left(dot) : d.fileName) + ext;
    d.defaultSuffix = ext;
}

// The open dialog's filters: every picture format the image reader knows.
QStringList pictureFilters() {
    // Qt reports the formats of the image plug-ins it finds at run time, so this list can differ
    // between installations.
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return {QStringLiteral("All pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
            QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("JPEG Image File (*.jpg *.jpeg)"),
            QStringLiteral("GIF Image (*.gif)")};
}

} // namespace

BitmapPanel::BitmapPanel(TNPres& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_mouseBranch(std::make_unique<BitmapMouseBranch>(*this)) {
    setObjectName(QStringLiteral("BitmapPanel"));
    setHelpContext(this, 14100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildPictures());
    layout->addWidget(buildShape());
    auto* row = new QHBoxLayout;
    row->addWidget(buildScrap());
    row->addWidget(buildColours());
    layout->addLayout(row);
    // These steps come after the groups are built, because they write to the two swatch labels and
    // to the three boxes that the build methods create.
    m_thumbnail = QImage(kThumbSide, kThumbSide, QImage::Format_RGB32);
    m_thumbnail.fill(Qt::black);
    m_thumb->setPixmap(QPixmap::fromImage(m_thumbnail));
    showColour(m_swatchColour);
    setBoxesEnabled(false);
}

BitmapPanel::~BitmapPanel() = default;

// The panel keeps ownership: the pointer is valid while the panel lives and must not be deleted by
// the caller.
MouseBranch* BitmapPanel::mouseBranch() const {
    return m_mouseBranch.get();
}

QGroupBox* BitmapPanel::buildPictures() {
    m_pictures = named(new QGroupBox(QStringLiteral(" Pictures   "), this), "GroupBox11");
    auto* grid = new QGridLayout(m_pictures);
    m_number = spin(1, 1, "SpinEdit17", m_pictures);
    grid->addWidget(new QLabel(QStringLiteral("No."), m_pictures), 0, 0);
    grid->addWidget(m_number, 0, 1);
    m_onTop = named(new QRadioButton(QStringLiteral("On top"), m_pictures), "RadioButton7");
    m_onBottom = named(new QRadioButton(QStringLiteral("On bottom"), m_pictures), "RadioButton8");
    m_onTop->setChecked(true);
    grid->addWidget(m_onTop, 1, 0, 1, 2);
    grid->addWidget(m_onBottom, 2, 0, 1, 2);
    m_transparent = named(new QCheckBox(QStringLiteral("Transp"), m_pictures), "CheckBox4");
    m_axis = named(new QCheckBox(QStringLiteral("Axis"), m_pictures), "CheckBox12");
    m_axis->setChecked(true);
    grid->addWidget(m_transparent, 3, 0, 1, 2);
    grid->addWidget(m_axis, 4, 0, 1, 2);
    auto* paste = fieldSafeButton(QStringLiteral("Paste"), "BitBtn9", m_pictures);
    auto* open = fieldSafeButton(QStringLiteral("Open"), "BitBtn10", m_pictures);
    auto* copy = fieldSafeButton(QStringLiteral("Copy"), "BitBtn18", m_pictures);
    auto* save = fieldSafeButton(QStringLiteral("Save "), "BitBtn13", m_pictures);
    auto* remove = fieldSafeButton(QStringLiteral("Delete"), "BitBtn11", m_pictures);
    grid->addWidget(paste, 0, 2);
    grid->addWidget(open, 1, 2);
    grid->addWidget(copy, 2, 2);
    grid->addWidget(save, 3, 2);
    grid->addWidget(remove, 4, 2);
    auto* panel = named(new QWidget(m_pictures), "Panel10");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_thumb = swatchLabel("Image4", kThumbSide, panel);
    panelLayout->addWidget(m_thumb);
    grid->addWidget(panel, 0, 3, 5, 1);

    // The signals are connected after the starting values are set, so building the panel runs none
    // of the handlers, which would edit the document and redraw.
    connect(m_number, &QSpinBox::valueChanged, this, [this] { objectChosen(); });
    // Switching the layer toggles both radio buttons. Acting on the one that goes on writes the
    // layer cell and redraws once instead of twice.
    connect(m_onTop, &QRadioButton::toggled, this, [this](bool on) {
        if (on) layerChosen(true);
    });
    connect(m_onBottom, &QRadioButton::toggled, this, [this](bool on) {
        if (on) layerChosen(false);
    });
    connect(m_transparent, &QCheckBox::toggled, this, [this] { transparencyToggled(); });
    connect(m_axis, &QCheckBox::toggled, this, [this] { axisToggled(); });
    connect(paste, &QPushButton::clicked, this, [this] { this->paste(); });
    connect(open, &QPushButton::clicked, this, [this] { this->open(); });
    connect(copy, &QPushButton::clicked, this, [this] { copyToClipboard(); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteObject(); });
    return m_pictures;
}

QGroupBox* BitmapPanel::buildShape() {
    m_shape = named(new QGroupBox(QStringLiteral(" Shape and angles "), this), "GroupBox14");
    auto* grid = new QGridLayout(m_shape);
    const auto field = [&](QSpinBox*& s, int min, int max, const char* name, const QString& caption, int row,
                           int col) {
        s = spin(min, max, name, m_shape);
        grid->addWidget(new QLabel(caption, m_shape), row, col);
        grid->addWidget(s, row, col + 1);
    };
    field(m_width, 0, 500, "SpinEdit18", QStringLiteral("% width"), 0, 0);
    field(m_height, 0, 500, "SpinEdit27", QStringLiteral("% height"), 0, 2);
    field(m_skewX, -100, 100, "SpinEdit29", QStringLiteral("% horiz-skew"), 1, 0);
    field(m_skewY, -100, 100, "SpinEdit28", QStringLiteral("% vert-skew"), 1, 2);
    field(m_rotation, -360, 360, "SpinEdit23", QStringLiteral("RotAngle"), 2, 0);
    field(m_brightness, 0, 256, "SpinEdit24", QStringLiteral("Brightness"), 3, 0);
    field(m_contrast, 0, 256, "SpinEdit25", QStringLiteral("Contrast"), 3, 2);
    m_width->setValue(100);
    m_height->setValue(100);
    m_brightness->setValue(128);
    m_contrast->setValue(128);
    // The number passed along is the field's column in the Bitmaps table and has to match the
    // column from which fillFields reads the same field.
    connect(m_width, &QSpinBox::valueChanged, this, [this] { sizeChanged(m_width, 8); });
    connect(m_height, &QSpinBox::valueChanged, this, [this] { sizeChanged(m_height, 9); });
    connect(m_skewX, &QSpinBox::valueChanged, this, [this] { turnChanged(m_skewX, 10); });
    connect(m_skewY, &QSpinBox::valueChanged, this, [this] { turnChanged(m_skewY, 11); });
    connect(m_rotation, &QSpinBox::valueChanged, this, [this] { turnChanged(m_rotation, 12); });
    connect(m_brightness, &QSpinBox::valueChanged, this, [this] { levelChanged(m_brightness, 13); });
    connect(m_contrast, &QSpinBox::valueChanged, this, [this] { levelChanged(m_contrast, 14); });
    return m_shape;
}

QGroupBox* BitmapPanel::buildScrap() {
    m_scrap = named(new QGroupBox(QStringLiteral(" Scrap "), this), "GroupBox15");
    auto* layout = new QVBoxLayout(m_scrap);
    m_mask = named(new QCheckBox(QStringLiteral("Mask"), m_scrap), "CheckBox11");
    auto* copy = fieldSafeButton(QStringLiteral("Copy"), "BitBtn16", m_scrap);
    auto* mirror = fieldSafeButton(QStringLiteral("Mirror"), "BitBtn17", m_scrap);
    layout->addWidget(m_mask);
    layout->addWidget(copy);
    layout->addWidget(mirror);
    connect(m_mask, &QCheckBox::toggled, this, [this] { maskToggled(); });
    connect(copy, &QPushButton::clicked, this, [this] { scrapCopy(); });
    connect(mirror, &QPushButton::clicked, this, [this] { this->mirror(); });
    return m_scrap;
}

QGroupBox* BitmapPanel::buildColours() {
    m_colours = named(new QGroupBox(QStringLiteral(" Colors "), this), "GroupBox16");
    auto* grid = new QGridLayout(m_colours);
    auto* printer = fieldSafeButton(QStringLiteral("Printer Gray"), "BitBtn15", m_colours);
    auto* monitor = fieldSafeButton(QStringLiteral("Monitor Gray"), "BitBtn21", m_colours);
    auto* toneButton = fieldSafeButton(QStringLiteral("Tone "), "BitBtn20", m_colours);
    auto* colourButton = fieldSafeButton(QStringLiteral("Color"), "BitBtn19", m_colours);
    auto* rectangle = fieldSafeButton(QStringLiteral("Rectangle"), "BitBtn23", m_colours);
    auto* transparent = fieldSafeButton(QStringLiteral("Transparent"), "BitBtn22", m_colours);
    m_swatch = swatchLabel("Image3", kSwatchSide, m_colours);
    grid->addWidget(printer, 0, 0);
    grid->addWidget(monitor, 0, 1);
    grid->addWidget(toneButton, 1, 0);
    grid->addWidget(colourButton, 1, 1);
    grid->addWidget(rectangle, 2, 0);
    grid->addWidget(transparent, 2, 1);
    grid->addWidget(m_swatch, 3, 0);
    connect(printer, &QPushButton::clicked, this, [this] { printerGray(); });
    connect(monitor, &QPushButton::clicked, this, [this] { monitorGray(); });
    connect(toneButton, &QPushButton::clicked, this, [this] { tone(); });
    connect(colourButton, &QPushButton::clicked, this, [this] { colour(); });
    // The button only arms the fill. The marked rectangle is read and filled at the next use of
    // the Color button, so it may be marked before or after this click.
    connect(rectangle, &QPushButton::clicked, this, [this] { m_pendingFill = true; });
    connect(transparent, &QPushButton::clicked, this, [this] { transparentColour(); });
    return m_colours;
}

// --- state -----------------------------------------------------------------------

TextTable& BitmapPanel::table() {
    return m_editor.m_doc.edit(PictureTable::Bitmaps);
}

int BitmapPanel::bitmapCount() const {
    return m_editor.m_doc.header.bitmapCount;
}

// Row 0 never counts, since objects start at 1. A pasted image stays unplaced while its
// coordinates in cells 2 and 3 are empty. Cell 16, the axis setting, is not required.
bool BitmapPanel::rowPlaced(int row) const {
    const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
    if (row < 1 || row >= t.rowCount()) return false;
    for (int c = 1; c <= 15; ++c)
        if (t.cell(c, row).isEmpty()) return false;
    return true;
}

// Gaps do not end the count: with rows 1 and 3 placed and row 2 incomplete, the result is 2.
int BitmapPanel::countPlaced() const {
    const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
    int count = 0;
    for (int r = 1; r < t.rowCount(); ++r)
        if (rowPlaced(r)) ++count;
    return count;
}

int BitmapPanel::currentObject() const {
    return m_number->value();
}

const QImage* BitmapPanel::currentImage() const {
    return m_editor.m_images.image(currentObject());
}

// The Pictures group is left out, so that a first image can still be pasted or opened while there
// is no object.
void BitmapPanel::setBoxesEnabled(bool on) {
    m_shape->setEnabled(on);
    m_scrap->setEnabled(on);
    m_colours->setEnabled(on);
}

void BitmapPanel::showColour(QRgb colour) {
    m_swatchColour = colour;
    QPixmap p(kSwatchSide, kSwatchSide);
    p.fill(QColor(colour));
    m_swatch->setPixmap(p);
}

void BitmapPanel::showObjectThumb() {
    m_thumbnail.fill(Qt::black);
    // The image is squeezed into the square without keeping its proportions. A number without an
    // image shows the black filled in above.
    if (const QImage* image = currentImage())
        m_thumbnail = image->scaled(kThumbSide, kThumbSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_thumb->setPixmap(QPixmap::fromImage(m_thumbnail));
}

// The seven fields, the layer and "Transp" from a row (row -1: the values
// of a new object), changing nothing.
void BitmapPanel::fillFields(int row) {
    ScopedFlag filling(m_filling);
    const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
    // Row -1 makes each cell read as empty, so the number fields take their fallbacks, the layer
    // becomes top and the transparency box is unticked. A cell that is no integer falls back in
    // the same way.
    const auto cell = [&](int col) { return row >= 0 ? t.cell(col, row) : QString(); };
    const auto value = [&](int col, int fallback) {
        const auto v = parseInteger(cell(col));
        return v ? *v : fallback;
    };
    // Both radio buttons are blocked because checking one unchecks the other, and either change
    // would signal.
    const QSignalBlocker b1(m_width), b2(m_height), b3(m_skewX), b4(m_skewY), b5(m_rotation),
        b6(m_brightness), b7(m_contrast), b8(m_onTop), b9(m_onBottom), b10(m_transparent);
    // The box limits what it shows: a cell with 600 appears as 500. As the signals are blocked,
    // the cell keeps its 600.
    m_width->setValue(value(8, 100));
    m_height->setValue(value(9, 100));
    m_skewX->setValue(value(10, 0));
    m_skewY->setValue(value(11, 0));
    m_rotation->setValue(value(12, 0));
    m_brightness->setValue(value(13, 128));
    m_contrast->setValue(value(14, 128));
    if (cell(4) == kLayerBottom)
        m_onBottom->setChecked(true);
    else
        m_onTop->setChecked(true);
    m_transparent->setChecked(cell(7) == kTransparent);
}

// A row as a new object gets it: layer on top, opaque, 100 %, no skew or
// rotation, neutral levels.
void BitmapPanel::setRowDefaults(int row, bool clearSize) {
    // Empty coordinates make the row unplaced, so the next left press on the picture gives the
    // object its position. takeNewImage passes false for clearSize and writes the size cells
    // itself.
    TextTable& t = table();
    t.setCell(2, row, QString());
    t.setCell(3, row, QString());
    if (clearSize) {
        t.setCell(5, row, QString());
        t.setCell(6, row, QString());
    }
    setNewBitmapCells(t, row);
    // Every row carries "Axis", as a read picture takes it from row 1.
    t.setCell(16, row, m_editor.m_drawAxis ? QStringLiteral("True") : QStringLiteral("False"));
}

void BitmapPanel::setCellColour(int col, int row, QRgb colour) {
    table().setCell(col, row, colourCell(colour));
}

QString BitmapPanel::transparencyCell() const {
    return m_transparent->isChecked() ? kTransparent : kOpaque;
}

void BitmapPanel::redraw() {
    m_editor.redrawPicture(false);
}

void BitmapPanel::redrawShown() {
    m_editor.redrawPicture(true);
}

// An image that was pasted but not placed does not raise the count. If it is the first object, the
// image operations do nothing until it has been placed.
bool BitmapPanel::imageOperationsAllowed() const {
    return !m_editor.m_busy && bitmapCount() > 0 && currentImage() != nullptr;
}

// Cells 2 and 3 hold the object's centre in axis units, and the stored image is a square of the
// editor's side. With a side of 777 half is 388, so a centre at pixel 400 puts the left edge at
// 12. Coordinates that are missing, unreadable or not mappable to a pixel give no result.
std::optional<QPoint> BitmapPanel::storedImageTopLeft(int row) const {
    const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
    const auto x = parseNumber(t.cell(2, row));
    const auto y = parseNumber(t.cell(3, row));
    if (!x || !y) return std::nullopt;
    const AxisMapping& m = m_editor.m_renderer.mapping();
    const FrameGeometry& g = m_editor.m_renderer.frame();
    const auto px = m.pictureX(g, *x);
    const auto py = m.pictureY(g, *y);
    if (!px || !py) return std::nullopt;
    const int half = m_editor.m_editorSide / 2;
    return QPoint(*px - half, *py - half);
}

// The mouse positions are in window pixels, so the picture's corner is subtracted before they are
// compared with the image's place on the picture. A right click without a drag leaves both corners
// equal and marks nothing.
std::optional<QRect> BitmapPanel::markedPart(int row, QSize imageSize) const {
    const MouseState& s = m_editor.mouse().state();
    const auto topLeft = storedImageTopLeft(row);
    if (!s.regionMarked || s.anchor == s.lastPos || !topLeft) return std::nullopt;
    const QPoint corner = m_editor.m_pictRect.topLeft();
    return markedRectOnImage(s.anchor - corner, s.lastPos - corner, *topLeft, imageSize);
}

// --- the switch, reset and reading -----------------------------------------------

void BitmapPanel::reset() {
    ScopedFlag filling(m_filling);
    m_pictureFile.clear();
    m_pendingFill = false;
    {
        // Lowering the maximum can change the value too, and objectChosen would then edit the
        // table and redraw in the middle of the reset.
        const QSignalBlocker b(m_number);
        m_number->setMaximum(1);
        m_number->setValue(1);
    }
    fillFields(-1);
    {
        const QSignalBlocker b1(m_axis), b2(m_mask);
        m_axis->setChecked(true);
        m_mask->setChecked(false);
    }
    setBoxesEnabled(false);
    showObjectThumb();
}

void BitmapPanel::pictureRead() {
    const int count = bitmapCount();
    {
        const QSignalBlocker b(m_number);
        // The extra number is the free slot for a new object: three objects allow 1 to 4.
        m_number->setMaximum(std::clamp(count + 1, 1, kMaxObjects));
        m_number->setValue(1);
    }
    const QSignalBlocker b(m_axis);
    m_axis->setChecked(m_editor.m_drawAxis);
    if (count > 0) {
        fillFields(1);
        setBoxesEnabled(true);
    }
    showObjectThumb();
}

void BitmapPanel::showPanel() {
    {
        // Blocked, so that returning to object 1 does not run objectChosen, which may reset an
        // unplaced row.
        const QSignalBlocker b(m_number);
        m_number->setValue(1);
    }
    // Object 1's layer and transparency; its fields as its row holds them.
    if (rowPlaced(1)) fillFields(1);
    showObjectThumb();
}

// --- handlers ----------------------------------------------------------------------

void BitmapPanel::objectChosen() {
    if (m_filling || m_editor.m_busy) return;
    TNPres::UserAction action(m_editor);
    const int n = currentObject();
    TextTable& t = table();
    // Row 0 comes before the objects, so object 3 needs four rows.
    if (t.rowCount() < n + 1) t.setRowCount(n + 1);
    if (rowPlaced(n)) {
        fillFields(n);
    } else {
        // A number that is not placed starts from the defaults, so remains of an unfinished object
        // do not stay in its row. Its key colour is set to 0, black.
        setRowDefaults(n, true);
        t.setCell(1, n, QString());
        t.setCell(15, n, QStringLiteral("0"));
        fillFields(n);
    }
    showObjectThumb();
    redrawShown();
}

void BitmapPanel::layerChosen(bool top) {
    if (m_filling) return;
    TNPres::UserAction action(m_editor);
    table().setCell(4, currentObject(), top ? kLayerTop : kLayerBottom);
    redrawShown();
}

void BitmapPanel::transparencyToggled() {
    if (m_filling) return;
    TNPres::UserAction action(m_editor);
    table().setCell(7, currentObject(), transparencyCell());
    redrawShown();
}

void BitmapPanel::axisToggled() {
    if (m_filling) return;
    TNPres::UserAction action(m_editor);
    m_editor.m_drawAxis = m_axis->isChecked();
    // The box is the whole picture's: every row says so.
    TextTable& t = table();
    if (t.rowCount() < currentObject() + 1) t.setRowCount(currentObject() + 1);
    setAxisCells(t, m_editor.m_drawAxis);
    redrawShown();
}

void BitmapPanel::maskToggled() {
    if (m_filling) return;
    TNPres::UserAction action(m_editor);
    // The mask flag is set before the two boxes change, because their handlers redraw at once and
    // should already draw with it.
    m_editor.m_mask = m_mask->isChecked();
    m_transparent->setChecked(false); // each sets its cell and redraws when it changes
    m_onTop->setChecked(true);
    redrawShown();
}

void BitmapPanel::sizeChanged(QSpinBox* field, int col) {
    // With no object counted the value stays in the box alone. takeNewImage later refills the
    // field from the new object's row.
    if (m_filling || bitmapCount() == 0) return;
    TNPres::UserAction action(m_editor);
    table().setCell(col, currentObject(), QString::number(field->value()));
    redrawShown();
}

// Rotation and the two skews exclude each other: setting one sets the
// others to 0, in their fields and their cells.
void BitmapPanel::turnChanged(QSpinBox* field, int col) {
    if (m_filling || m_editor.m_busy || bitmapCount() == 0) return;
    TNPres::UserAction action(m_editor);
    const int n = currentObject();
    // After a skew of 20, a rotation of 30 leaves the skew field and its cell at 0. The other
    // fields are blocked while they are zeroed; otherwise each would call this handler for itself
    // and set the rotation back to 0.
    const std::pair<QSpinBox*, int> turns[] = {{m_skewX, 10}, {m_skewY, 11}, {m_rotation, 12}};
    for (const auto& [other, otherCol] : turns) {
        if (other == field) continue;
        const QSignalBlocker b(other);
        other->setValue(0);
        table().setCell(otherCol, n, QStringLiteral("0"));
    }
    table().setCell(col, n, QString::number(field->value()));
    m_editor.m_bitmapReady = true;
    redrawShown();
    showObjectThumb();
}

// The level is kept as a number in the row and the stored image keeps its pixels, so a change can
// be taken back by setting the old value again.
void BitmapPanel::levelChanged(QSpinBox* field, int col) {
    if (m_filling || m_editor.m_busy || bitmapCount() == 0) return;
    TNPres::UserAction action(m_editor);
    const int n = currentObject();
    table().setCell(col, n, QString::number(field->value()));
    table().setCell(7, n, transparencyCell());
    m_editor.m_bitmapReady = true;
    redrawShown();
    showObjectThumb();
}

// The common end of the image operations. keyFromPixel takes the transparent colour anew from
// pixel (1, 1), which is needed when an operation changes the colours, as the old key may no
// longer occur in the image. transparencyFromBox writes the box's state into the row. The image
// and its cells are set before the redraw that uses them.
void BitmapPanel::store(const QImage& image, bool keyFromPixel, bool transparencyFromBox) {
    const int n = currentObject();
    m_editor.m_images.set(n, image);
    if (keyFromPixel) setCellColour(15, n, pixelOneOne(image));
    if (transparencyFromBox) table().setCell(7, n, transparencyCell());
    m_editor.m_bitmapReady = true;
    redrawShown();
    showObjectThumb();
}

void BitmapPanel::printerGray() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    QImage gray;
    {
        BusyGuard wait;
        // The random numbers come from the installed UI services, so services that return a fixed
        // sequence make the result repeatable.
        gray = presentation::printerGray(*currentImage(), [] { return ui().random(); });
    }
    const int n = currentObject();
    table().setCell(15, n, QStringLiteral("0"));
    {
        // Without the block, the box's handler would redraw while the old image is still stored.
        const QSignalBlocker b(m_transparent);
        m_transparent->setChecked(false);
    }
    table().setCell(7, n, kOpaque);
    // Both flags are false because cells 15 and 7 have just been set: a black key and opaque.
    store(gray, false, false);
}

void BitmapPanel::monitorGray() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    store(presentation::monitorGray(*currentImage()), true, true);
}

void BitmapPanel::tone() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    const auto chosen = ui().chooseColor(gdi::fromRgb(m_swatchColour));
    // The image is looked up again after the dialog instead of being held across it. A cancelled
    // dialog changes nothing.
    if (!chosen || !currentImage()) return;
    // The mask keeps the three colour bytes of the TColor and drops its top byte, which is no part
    // of the colour. The tone is applied without changing the swatch.
    store(toneBitmap(*currentImage(), gdi::toRgb(*chosen & 0xFFFFFF)), true, true);
}

void BitmapPanel::colour() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    const auto chosen = ui().chooseColor(gdi::fromRgb(m_swatchColour));
    if (!chosen || !currentImage()) return;
    // The swatch is set first, because both the fill and the replacement below take their new
    // colour from it.
    showColour(gdi::toRgb(*chosen & 0xFFFFFF));
    // A QImage shares its pixels until it is written to, so this copy is changed while the stored
    // image stays as it was until store replaces it.
    QImage image = *currentImage();
    if (m_pendingFill) {
        // The fill is used up even when no rectangle is marked; the image is then stored again
        // with its pixels unchanged. Without an armed fill, the colour last picked from the
        // picture is replaced by the swatch colour.
        m_pendingFill = false;
        if (const auto part = markedPart(currentObject(), image.size()))
            fillImageRect(image, *part, m_swatchColour);
        // The handler is kept from running, since it would also untick the transparency and move
        // the object on top. That is why the editor's flag is set here by hand.
        const QSignalBlocker b(m_mask);
        m_mask->setChecked(false);
        m_editor.m_mask = false;
    } else {
        replaceColor(image, m_bitmapColour, m_swatchColour);
    }
    store(image, true, true);
}

void BitmapPanel::transparentColour() {
    TNPres::UserAction action(m_editor);
    const int n = currentObject();
    setCellColour(15, n, m_swatchColour);
    {
        // The box is blocked and cell 7 written directly, so the new key colour and the
        // transparency appear in one redraw.
        const QSignalBlocker b(m_transparent);
        m_transparent->setChecked(true);
    }
    table().setCell(7, n, kTransparent);
    redrawShown();
}

void BitmapPanel::mirror() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    // Mirroring moves pixels but changes no colours, so the transparent colour is kept rather than
    // read from whatever now lies at (1, 1).
    store(mirrored(*currentImage()), false, true);
}

void BitmapPanel::scrapCopy() {
    if (!imageOperationsAllowed()) return;
    TNPres::UserAction action(m_editor);
    const int n = currentObject();
    const QImage image = *currentImage();
    // Both ways of cutting need the object's position to relate picture pixels to image pixels. An
    // object that is not placed keeps its image.
    const auto topLeft = storedImageTopLeft(n);
    if (m_mask->isChecked()) {
        if (topLeft) {
            // The picture as it is drawn without the objects on top, which
            // the image then cuts out of.
            QImage picture;
            RenderSettings s{m_editor.m_pictSide, m_editor.m_editorSide, m_editor.m_drawAxis, true,
                             std::nullopt};
            s.upperBitmaps = false;
            m_editor.m_renderer.render(m_editor.m_doc, m_editor.m_images, s, picture);
            const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
            // The key stays empty for an opaque object or an unreadable colour cell, and the
            // masking then gets no transparent colour.
            std::optional<QRgb> key;
            if (t.cell(7, n) == kTransparent)
                if (const auto c = parseInteger(t.cell(15, n))) key = gdi::toRgb(static_cast<TColor>(*c));
            m_editor.m_images.set(n, maskedByPicture(image, picture, *topLeft, key));
        }
    } else if (const auto part = markedPart(n, image.size())) {
        m_editor.m_images.set(n, keepOnlyRect(image, *part));
        // The rectangle has been used, so it is forgotten and hidden; a second Copy does not cut
        // with it again.
        m_editor.mouse().state().regionMarked = false;
        m_editor.mouse().hideMarkedRect();
    }
    {
        // The mask serves for one copy and is unticked even when nothing was cut.
        const QSignalBlocker b(m_mask);
        m_mask->setChecked(false);
        m_editor.m_mask = false;
    }
    m_editor.m_bitmapReady = true;
    redrawShown();
    showObjectThumb();
}

// Width and height are in axis units. The defaults clear the position, so an object that gets a
// new image has to be placed again. The count is left to the caller: open raises it at once, paste
// leaves it to placeCurrentObject. The fields are filled last, from the finished row.
void BitmapPanel::takeNewImage(const QImage& image, double width, double height) {
    const int n = currentObject();
    m_editor.m_images.set(n, image);
    TextTable& t = table();
    if (t.rowCount() < n + 1) t.setRowCount(n + 1);
    t.setCell(1, n, QString::number(n));
    setRowDefaults(n, false);
    t.setCell(5, n, FloatToStr(width));
    t.setCell(6, n, FloatToStr(height));
    setCellColour(15, n, pixelOneOne(image));
    fillFields(n);
    m_editor.m_bitmapReady = true;
}

void BitmapPanel::paste() {
    if (m_editor.m_busy) return;
    TNPres::UserAction action(m_editor);
    QImage picture;
    if (!ui().readClipboardImage(picture)) {
        // The no-picture marker that a new picture and the plot windows
        // leave says the clipboard is empty; anything else is no picture.
        const auto& marker = HandoffChannel::instance().peek();
        showError(marker && *marker == kNoPictureMarker ? QStringLiteral("Clipboard is empty")
                                                        : QStringLiteral("Unsupported clipboard format"));
        return;
    }
    const AxisMapping& m = m_editor.m_renderer.mapping();
    const FrameGeometry& g = m_editor.m_renderer.frame();
    // The frame's width and height are divisors below. Frame percentages can make them zero or
    // negative, and nothing has been changed yet at this point.
    if (g.width() <= 0 || g.height() <= 0) return;
    const int side = m_editor.m_editorSide;
    QImage stored;
    {
        BusyGuard wait;
        // The stored image is a square whatever the shape of the picture; the proportions survive
        // in the size cells. On a frame 591 pixels wide with an x range of 10, a picture 240
        // pixels wide gets the width 240 * 10 / 591, about 4.06.
        stored = stretchNearest(picture.convertToFormat(QImage::Format_RGB32), QSize(side, side));
    }
    {
        const QSignalBlocker b(m_transparent);
        m_transparent->setChecked(false);
    }
    takeNewImage(stored, picture.width() * m.xRange / g.width(), picture.height() * m.yRange / g.height());
    redrawShown();
    showObjectThumb();
}

void BitmapPanel::open() {
    if (m_editor.m_busy) return;
    TNPres::UserAction action(m_editor);
    FileDialogRequest request;
    request.title = QStringLiteral("Loading of picture");
    request.filters = pictureFilters();
    request.defaultSuffix = QStringLiteral("*.bmp");
    request.folder = m_pictureFile.isEmpty() ? joinPath(m_editor.m_progDir, QStringLiteral("Data"))
                                             : QFileInfo(m_pictureFile).absolutePath();
    request.fileName = m_pictureFile;
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    // The path is kept before the picture is read, so the next dialog starts in this folder even
    // if reading fails.
    m_pictureFile = path;
    BusyGuard wait;
    // Qt's allocation limit stays: a picture too large for it is refused with
    // the reader's message.
    PictureFileReader file(path);
    // An orientation noted in the file, as cameras do, is not applied: the pixels are taken as
    // stored.
    file.reader().setAutoTransform(false);
    const QImage picture = file.reader().read();
    if (picture.isNull()) {
        showError(QStringLiteral("Cannot read picture ") + path + QStringLiteral(": ") + file.errorString());
        return;
    }
    const AxisMapping& m = m_editor.m_renderer.mapping();
    const FrameGeometry& g = m_editor.m_renderer.frame();
    if (g.width() <= 0 || g.height() <= 0) return;
    const int side = m_editor.m_editorSide;
    const int n = currentObject();
    // Opening onto an object that is already counted replaces its image; a
    // new number adds one.
    const bool newObject = n > bitmapCount();
    // An opened picture starts at a quarter of the editor's side, whatever its own size. With a
    // side of 777, a frame 591 pixels wide and a range of 10 this is about 3.29 axis units, or 194
    // pixels.
    takeNewImage(storedObjectImage(picture, side), side * m.xRange / g.width() / 4,
                 side * m.yRange / g.height() / 4);
    // The object counts before it has a position, so its size fields and the image operations work
    // at once.
    if (newObject) m_editor.m_doc.header.bitmapCount += 1;
    {
        const QSignalBlocker b(m_number);
        m_number->setMaximum(std::clamp(bitmapCount() + 1, 1, kMaxObjects));
    }
    showObjectThumb();
    redrawShown();
}

void BitmapPanel::copyToClipboard() {
    if (bitmapCount() == 0) return;
    // The copy is the stored square image, without the size, skew, rotation and levels kept in the
    // row.
    if (const QImage* image = currentImage()) ui().setClipboardImage(*image);
}

void BitmapPanel::save() {
    const int n = currentObject();
    const TextTable& t = m_editor.m_doc.table(PictureTable::Bitmaps);
    if (bitmapCount() == 0 || t.cell(5, n).isEmpty() || t.cell(6, n).isEmpty()) return;
    const QImage* image = currentImage();
    if (!image) return;
    TNPres::UserAction action(m_editor);
    const QStringList patterns{QStringLiteral("*.bmp"), QStringLiteral("*.jpg")};
    FileDialogRequest request;
    request.title = QStringLiteral("Save of picture");
    request.filters = {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("JPEG Image File (*.jpg)")};
    request.folder = m_saveFolder.isEmpty() ? QFileInfo(m_pictureFile).absolutePath() : m_saveFolder;
    request.fileName = QFileInfo(m_pictureFile).fileName();
    // Bitmap is the type unless the dialog reports another. A name "plot" gets ".bmp" then, and
    // ".jpg" when the second type was chosen.
    int chosenType = 0;
    request.typeChanged = [&](FileDialogState& d) {
        typeChangedInSaveDialog(d, patterns);
        chosenType = d.filterIndex;
    };
    QString path = ui().saveFileName(request);
    if (path.isEmpty()) return;
    m_saveFolder = m_editor.m_progDir;
    // The type follows the name's extension; a name without one of the two
    // gets the chosen type's.
    if (!hasExtension(path, QStringLiteral("bmp")) && !hasExtension(path, QStringLiteral("jpg")))
        path += patterns[std::clamp(chosenType, 0, 1)].mid(1);
    BusyGuard wait;
    if (const QString error = saveImageFile(path, *image); !error.isEmpty()) showError(error);
}

void BitmapPanel::deleteObject() {
    TNPres::UserAction action(m_editor);
    PictureHeader& h = m_editor.m_doc.header;
    // The count is taken from the rows first, so an opened but unplaced object no longer counts
    // when the deletion is decided.
    h.bitmapCount = countPlaced();
    const int n = currentObject();
    // Only a counted object is deleted: on the empty row of a new object
    // there is nothing to delete, and lowering the count there would lose
    // the last object's image at the next save.
    if (h.bitmapCount > 0 && rowPlaced(n)) {
        m_editor.m_images.remove(n);
        TextTable& t = table();
        // The later rows move up to close the gap: with n = 2, row 3 becomes row 2 and the last
        // row is emptied. Row n and image n must go on belonging to the same object.
        for (int r = n; r + 1 < t.rowCount(); ++r)
            for (int c = 1; c <= 16; ++c)
                t.setCell(c, r, t.cell(c, r + 1));
        for (int c = 1; c <= 16; ++c)
            t.setCell(c, t.rowCount() - 1, QString());
        h.bitmapCount = countPlaced();
        const QSignalBlocker b(m_number);
        // The object before the deleted one becomes current, but never a number below 1. The
        // signal is blocked because the rows and the maximum are adjusted further down.
        m_number->setValue(std::max(1, n - 1));
    }
    TextTable& t = table();
    if (h.bitmapCount == 0) {
        setBoxesEnabled(false);
        {
            const QSignalBlocker b(m_number);
            m_number->setMaximum(1);
        }
        // Two rows remain: row 0 and an empty row 1 for the next object.
        t.setRowCount(2);
        fillFields(-1);
        m_editor.m_images.clear();
    } else {
        {
            const QSignalBlocker b(m_number);
            m_number->setMaximum(std::min(h.bitmapCount + 1, kMaxObjects));
        }
        // Row 0, one row for each object and an empty one for the next: three objects leave five
        // rows.
        t.setRowCount(h.bitmapCount + 2);
        fillFields(currentObject());
        setBoxesEnabled(true);
    }
    showObjectThumb();
    redrawShown();
}

// --- mouse editing ------------------------------------------------------------------

bool BitmapPanel::objectsMovable() const {
    // This panel sets the flag when it takes a new image and when it changes one. Until the flag
    // is set, a left press or drag moves nothing.
    return m_editor.m_bitmapReady;
}

// A left press gives a position once; an object that has both coordinates is left where it is and
// moves by dragging.
void BitmapPanel::placeCurrentObject(QPointF axis) {
    const int n = currentObject();
    TextTable& t = table();
    if (!t.cell(2, n).isEmpty() && !t.cell(3, n).isEmpty()) return;
    // One more row than object n needs, so that an empty row follows it for the next object.
    if (t.rowCount() < n + 2) t.setRowCount(n + 2);
    t.setCell(0, n, QString::number(n));
    t.setCell(1, n, QString::number(n));
    t.setCell(2, n, coordinateText(axis.x()));
    t.setCell(3, n, coordinateText(axis.y()));
    t.setCell(4, n, m_onBottom->isChecked() ? kLayerBottom : kLayerTop);
    t.setCell(7, n, transparencyCell());
    PictureHeader& h = m_editor.m_doc.header;
    // The coordinates may have completed the row, so the count is taken again and the number box
    // opens the next free number. A row without a size, which takeNewImage writes, still does not
    // count.
    h.bitmapCount = countPlaced();
    {
        const QSignalBlocker b(m_number);
        m_number->setMaximum(std::clamp(h.bitmapCount + 1, 1, kMaxObjects));
    }
    if (h.bitmapCount > 0) setBoxesEnabled(true);
}

// Only the coordinates change, so the count and the boxes need no update. The caller redraws.
void BitmapPanel::moveCurrentObject(QPointF axis) {
    const int n = currentObject();
    table().setCell(2, n, coordinateText(axis.x()));
    table().setCell(3, n, coordinateText(axis.y()));
}

void BitmapPanel::untickTransparent() {
    m_transparent->setChecked(false); // its handler sets cell 7 and redraws
}

void BitmapPanel::pickColour(QRgb colour) {
    // qRgb sets the alpha to 255, so the picked colour is opaque. It becomes both the colour that
    // the Color button replaces and the swatch colour, which the colour dialog starts from.
    m_bitmapColour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    showColour(m_bitmapColour);
}

} // namespace tabulo::presentation
