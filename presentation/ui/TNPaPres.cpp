/*
 * Composes one printed page from a picture and numbered text blocks, shows it in a preview of the
 * paper, prints it, and saves or opens it as a package. The page geometry lives twice, as the
 * texts last taken (m_accepted) and as the numbers read from them (m_numbers), and the two change
 * together. Numbers, m_blocks and m_picture are drawn into m_page, which both the preview and the
 * printer read, so a change of state has to end in redrawPage to be seen. A new geometry also
 * needs setUpPage before that redraw. The flags m_loading, m_textLoaded and m_rtfSync tell text
 * that the program loads or reformats from text the user types.
 */
#include "presentation/ui/TNPaPres.h"

#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "presentation/core/WorkingPicture.h"
#include "presentation/render/BitmapObjects.h"
#include "presentation/render/PageRenderer.h"
#include "presentation/render/RichTextBridge.h"
#include "presentation/ui/PictureEditorService.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/WindowParts.h"
#include "presentation/ui/WorkingPictureQuestion.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"
#include "shared/core/SaveDataQuestion.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabulo::presentation {

namespace {

const QString kCaption = QStringLiteral("Vexa presentation");
const QString kSetBpi = QStringLiteral(" Set bpi and press New or Open ");
const QString kModify = QStringLiteral(" Modify attributes or create text or print ");
const QString kPackageFilter = QStringLiteral("Vexa Presentation (*.prp)");
constexpr int kHelpContext = 13000;

// A control with its component name and the composer's help context.
template <typename W> W* part(W* w, const char* name) {
    named(w, name);
    setHelpContext(w, kHelpContext);
    return w;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    return part(fieldSafeButton(caption, name, parent), name);
}

QToolButton* tool(const QString& text, const char* name, bool checkable, QWidget* parent) {
    return part(toolButton(text, name, checkable, parent), name);
}

using Flag = ScopedFlag;

// The file dialogs of the packages: in the presentation folder, proposing
// the current package.
FileDialogRequest packageDialog(const QString& title, const QString& folder, const QString& package) {
    FileDialogRequest request;
    request.title = title;
    request.filters = {kPackageFilter};
    request.folder = folder;
    request.fileName = package;
    request.defaultSuffix = QStringLiteral("prp");
    return request;
}

// ProgressBar1 through a package save: full when the package was written,
// empty however else the save ended (cancelled, refused, failed), so a bar
// left part way never suggests a package half written.
class PackageProgressBar {
public:
    explicit PackageProgressBar(QProgressBar* bar) : m_bar(bar) { m_bar->setValue(0); }
    // Runs on each way out of the save, so an early return needs no code of its own to empty the
    // bar. Without completed() the bar goes to 0, with it to the maximum that start() set.
    ~PackageProgressBar() { m_bar->setValue(m_completed ? m_bar->maximum() : 0); }
    PackageProgressBar(const PackageProgressBar&) = delete;
    PackageProgressBar& operator=(const PackageProgressBar&) = delete;
    // Starts at 1 so the bar shows some progress before the first part is packed. savePackage
    // passes the picture count plus 10: three pictures give a range of 0 to 13.
    void start(int maximum) {
        m_bar->setRange(0, maximum);
        m_bar->setValue(1);
    }
    // Called once per part packed.
    PackageProgress stepper() {
        // Holds the bar itself and not this object. QProgressBar ignores a value outside its
        // range, so more steps than expected leave the bar at its maximum.
        return [bar = m_bar] { bar->setValue(bar->value() + 1); };
    }
    void completed() { m_completed = true; }

private:
    QProgressBar* m_bar;
    bool m_completed = false;
};

} // namespace

// The preview of the paper: the margins in their colour, the page stretched
// into the printable area.
class PagePreview : public QWidget {
public:
    PagePreview(const QImage& page, QSize size, QWidget* parent)
        : QWidget(parent), m_page(page), m_size(size) {
        setObjectName(QStringLiteral("Image1"));
        setFixedSize(size);
    }
    QSize sizeHint() const override { return m_size; }
    Edges area;
    bool showsPage = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 221, 240));
        // Until a page is to be shown, the margin colour alone fills the paper. The page covers
        // just the area rectangle, and what stays visible around it is the margins.
        if (showsPage && !m_page.isNull()) p.drawImage(QPoint(area.left, area.top), shrunkPage());
    }

private:
    // The page averaged down once per change of the page or of the area.
    const QImage& shrunkPage() {
        const QSize size(area.width(), area.height());
        // A QImage gets a new cache key when its pixels change, so a redraw of the page or a new
        // area makes a new small image, while a plain repaint, as when the window is uncovered,
        // reuses the last one.
        if (m_shrunkKey != m_page.cacheKey() || m_shrunk.size() != size) {
            m_shrunk = pagePreviewImage(m_page, size);
            m_shrunkKey = m_page.cacheKey();
        }
        return m_shrunk;
    }

    // A reference to the composer's page: an image that setUpPage assigns there is seen at the
    // next paint without being handed over. It has to outlive every paint of this widget.
    const QImage& m_page;
    QSize m_size;
    QImage m_shrunk;
    qint64 m_shrunkKey = 0;
};

void runPageComposer(const PageComposerRequest& request) {
    runModuleEntry("Present", [&] {
        // Declared before the window, so it is destroyed after it and the help file stays set for
        // as long as the composer exists.
        HelpFileScope help(request.helpFile);
        TNPaPres window(request);
        window.exec();
    });
}

TNPaPres::TNPaPres(const PageComposerRequest& request, int screenHeight, quint64 availableMemory,
                   QWidget* parent)
    : QDialog(parent), m_request(request) {
    // A height or memory of zero means that the machine's own value is asked for; another value
    // fixes the preview size or the pixel format. The height must be known before buildWindow,
    // which sizes the preview from it.
    m_screenHeight = screenHeight > 0 ? screenHeight : primaryScreenHeight();
    // File names are appended to this path with no separator between, so it has to end in one.
    m_presentPath = asFolder(joinPath(request.progDir, QStringLiteral("Data"), request.presentDir));
    m_format = pixelFormatForMemory(availableMemory > 0 ? availableMemory : availablePhysicalMemory());
    setObjectName(QStringLiteral("NPaPres"));
    setWindowTitle(kCaption);
    setHelpContext(this, kHelpContext);
    buildWindow();
    // A fresh page starts without the picture left from an earlier run,
    // unless that picture holds edits no package holds and the user keeps
    // it: the page then starts with it, ready to be packed. Asked before the
    // window shows.
    m_keepPicture = m_request.fresh && !mayReplaceWorkingPicture(m_presentPath);
}

TNPaPres::~TNPaPres() = default;

QString TNPaPres::instruction() const {
    return m_instruction->text();
}

void TNPaPres::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

Edges TNPaPres::previewRect() const {
    return m_preview->area;
}

void TNPaPres::buildWindow() {
    auto* column = new QVBoxLayout;

    auto* info = part(new QGroupBox(this), "GroupBox1");
    auto* infoLayout = new QVBoxLayout(info);
    m_instruction = part(new QLabel(kSetBpi, info), "Label12");
    m_progress = part(new QProgressBar(info), "ProgressBar1");
    infoLayout->addWidget(m_instruction);
    infoLayout->addWidget(m_progress);
    column->addWidget(info);

    auto* files = part(new QGroupBox(QStringLiteral(" Page "), this), "GroupBox2");
    auto* filesGrid = new QGridLayout(files);
    m_new = button(QStringLiteral("New"), "BitBtn2", files);
    m_open = button(QStringLiteral("Open"), "BitBtn3", files);
    m_save = button(QStringLiteral("Save"), "BitBtn4", files);
    m_create = button(QStringLiteral("CreatePict"), "BitBtn5", files);
    m_print = button(QStringLiteral("Print"), "BitBtn6", files);
    m_delete = button(QStringLiteral("Delete"), "BitBtn8", files);
    m_close = button(QStringLiteral("Close"), "BitBtn1", files);
    const QList<QPushButton*> fileButtons{m_new, m_open, m_save, m_create, m_print, m_delete, m_close};
    // Four buttons to a row: CreatePict (3) is the last of row 0, and Print (4) starts row 1 at
    // column 0.
    for (int i = 0; i < fileButtons.size(); ++i)
        filesGrid->addWidget(fileButtons[i], i / 4, i % 4);
    column->addWidget(files);

    auto* geometry = part(new QGroupBox(QStringLiteral(" Page geometry [mm] "), this), "GroupBox3");
    auto* grid = new QGridLayout(geometry);
    // The position in these three arrays is the field index used everywhere else, in m_fields,
    // PageFields and acceptFields: 0 is the bpi, 1 to 4 are the margins left, right, top and
    // bottom, 5 to 7 the picture's size, left and top, 8 the baseline. A change of order here has
    // to be made there too. An empty group name continues the group above.
    static const char* const kNames[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                         "Edit6", "Edit7", "Edit8", "Edit10"};
    static const char* const kLabels[] = {"Bpi",           "From the left",    "From the right",
                                          "From the top",  "From the bottom ", "Size",
                                          "From the left", "From the top",     "From the top"};
    static const char* const kGroups[] = {"Bitmap", "Margins",      "", "", "", "Picture", "",
                                          "",       "Text baseline"};
    for (int i = 0; i < 9; ++i) {
        if (kGroups[i][0]) grid->addWidget(new QLabel(QString::fromLatin1(kGroups[i]), geometry), i, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(kLabels[i]), geometry), i, 1);
        m_fields[std::size_t(i)] = part(new QLineEdit(geometry), kNames[i]);
        m_fields[std::size_t(i)]->installEventFilter(this);
        grid->addWidget(m_fields[std::size_t(i)], i, 2);
        // A typed value takes effect on Enter. Leaving the field does not take it, so the texts on
        // screen can differ from m_accepted and m_numbers.
        connect(m_fields[std::size_t(i)], &QLineEdit::returnPressed, this, [this, i] { acceptFields(i); });
    }
    // Any key in "Bpi" makes the page unsaved until it is set up again; a
    // refused value gives the buttons back as they were.
    connect(m_fields[0], &QLineEdit::textEdited, this, [this] {
        // Kept at the first key only: at the second key both buttons are already disabled, and
        // that state would be recorded as the earlier one. Since textEdited reports typing and not
        // setText, showFields and pixelFormatChosen do not come through here.
        if (!m_buttonsBeforeBpiEdit) m_buttonsBeforeBpiEdit = {m_save->isEnabled(), m_print->isEnabled()};
        m_save->setEnabled(false);
        m_print->setEnabled(false);
    });
    grid->addWidget(new QLabel(QStringLiteral("Pixels"), geometry), 9, 1);
    m_formats = part(new QComboBox(geometry), "ComboBox1");
    for (int i = 0; i <= static_cast<int>(PagePixelFormat::Device); ++i)
        m_formats->addItem(pixelFormatItem(static_cast<PagePixelFormat>(i)));
    grid->addWidget(m_formats, 9, 2);
    // The items stand in the order of the enum, so the item index is the format. The activated
    // signal comes from the user's choice and not from setCurrentIndex, so showing a stored format
    // does not overwrite the bpi field.
    connect(m_formats, &QComboBox::activated, this, [this](int item) { pixelFormatChosen(item); });
    column->addWidget(geometry);

    auto* text = part(new QGroupBox(QStringLiteral(" Text "), this), "GroupBox4");
    auto* textLayout = new QVBoxLayout(text);
    auto* bar = new QHBoxLayout;
    m_blockNumber = part(new QSpinBox(text), "SpinEdit16");
    // The range is set before valueChanged is connected further down. Raising the minimum to 1
    // changes the spin box from 0 to 1, and a connected chooseBlock would then run before the
    // alignment buttons and the editor exist.
    m_blockNumber->setRange(1, kMaxTextBlocks);
    m_blockNumber->installEventFilter(this);
    bar->addWidget(new QLabel(QStringLiteral("No."), text));
    bar->addWidget(m_blockNumber);
    m_font = button(QStringLiteral("Font"), "BitBtn7", text);
    bar->addWidget(m_font);
    m_subscript = tool(QStringLiteral("x\u2082"), "ToolButton1", true, text);
    m_superscript = tool(QStringLiteral("x\u00B2"), "ToolButton3", true, text);
    m_copyText = tool(QStringLiteral("Copy"), "ToolButton4", false, text);
    m_pasteText = tool(QStringLiteral("Paste"), "ToolButton2", false, text);
    for (QToolButton* b : {m_subscript, m_superscript, m_copyText, m_pasteText})
        bar->addWidget(b);
    textLayout->addLayout(bar);
    // The alignment on a row of its own, so the window fits a laptop's screen.
    bar = new QHBoxLayout;
    static const char* const kAlign[] = {"ToolButton5", "ToolButton6", "ToolButton7"};
    static const char* const kAlignText[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        m_align[std::size_t(i)] = tool(QString::fromLatin1(kAlignText[i]), kAlign[i], true, text);
        m_align[std::size_t(i)]->setAutoExclusive(true);
        bar->addWidget(m_align[std::size_t(i)]);
        // Passes the number that a block stores as its alignment: 1 left, 2 centre, 3 right. The
        // clicked signal is not sent by setChecked, so chooseBlock can press a button to show a
        // block without changing that block.
        connect(m_align[std::size_t(i)], &QToolButton::clicked, this, [this, i] { alignmentButton(i + 1); });
    }
    bar->addStretch(1);
    textLayout->addLayout(bar);
    m_editor = new RichTextBox(text);
    part(m_editor, "RichEdit1");
    m_editor->installEventFilter(this);
    m_editor->setFixedHeight(m_editor->fontMetrics().height() * 4);
    textLayout->addWidget(m_editor);
    column->addWidget(text);
    column->addStretch();

    connect(m_new, &QPushButton::clicked, this, [this] { newPage(); });
    connect(m_open, &QPushButton::clicked, this, [this] { openPackage(); });
    connect(m_save, &QPushButton::clicked, this, [this] { savePackage(); });
    connect(m_create, &QPushButton::clicked, this, [this] { createPicture(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printPage(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deletePackage(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_font, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(m_subscript, &QToolButton::clicked, this, [this] { scriptButton(true); });
    connect(m_superscript, &QToolButton::clicked, this, [this] { scriptButton(false); });
    connect(m_copyText, &QToolButton::clicked, m_editor, &RichTextBox::copySelection);
    connect(m_pasteText, &QToolButton::clicked, m_editor, &RichTextBox::pasteClipboard);
    connect(m_blockNumber, &QSpinBox::valueChanged, this, [this](int v) { chooseBlock(v); });
    connect(m_editor, &QTextEdit::textChanged, this, [this] { editorChanged(); });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    connect(m_editor, &QTextEdit::selectionChanged, this, [this] { selectionChanged(); });

    // The preview: 60 % of the screen height wide, A4's proportions.
    const int width = m_screenHeight * 600 / 1000;
    // The height follows from the width in whole pixels. A screen 1080 high gives a width of 648
    // and, with A4's 210 by 297 mm, a height of 916.
    m_preview = new PagePreview(m_page, QSize(width, width * kPaperHeightMm / kPaperWidthMm), this);

    auto* left = new QWidget(this);
    left->setLayout(column);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(m_preview, 1, Qt::AlignTop | Qt::AlignHCenter);
}

bool TNPaPres::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The filter sees a key before the field, the spin box or the editor that has the focus,
        // so Escape closes the window from any of them. Returning true ends the event here, and
        // the dialog does not reject a second time.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TNPaPres::keyPressEvent(QKeyEvent* event) {
    // Esc closes (through the question on closing); Enter belongs to the fields.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    // QDialog answers Enter by clicking its default button, so Enter in a field must not get this
    // far.
    QDialog::keyPressEvent(event);
}

void TNPaPres::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_activated) activate();
}

void TNPaPres::setButtons(bool save, bool create, bool print) {
    // The states kept from before a bpi edit are out of date once the buttons are set here. Left
    // in place, they would come back with the next refused value.
    m_buttonsBeforeBpiEdit.reset();
    m_save->setEnabled(save);
    m_create->setEnabled(create);
    m_print->setEnabled(print && m_request.canPrint);
}

PageFields TNPaPres::fieldTexts() const {
    // The texts as they stand on screen, taken or not; the last taken ones are in m_accepted.
    PageFields f;
    for (std::size_t i = 0; i < f.text.size(); ++i)
        f.text[i] = m_fields[i]->text();
    return f;
}

void TNPaPres::showFields(const PageFields& fields) {
    for (std::size_t i = 0; i < fields.text.size(); ++i)
        m_fields[i]->setText(fields.text[i]);
}

// --- life cycle ----------------------------------------------------------------

void TNPaPres::activate() {
    if (m_activated) return;
    m_activated = true;
    BusyGuard wait;
    m_formats->setCurrentIndex(static_cast<int>(m_format));
    const PageFields defaults;
    showFields(defaults);
    m_accepted = defaults;
    // Goes into the field alone. A block takes it over when its text is first edited, in
    // editorChanged.
    m_fields[8]->setText(QStringLiteral("30"));
    m_numbers = readPageNumbers(defaults.text).numbers;
    if (m_request.fresh && !m_keepPicture) {
        // With the picture file of an earlier run gone, closeComposer has nothing to ask about
        // until a new one is made.
        QFile::remove(resolveCaseInsensitive(m_presentPath + kPictureFileName));
        QFile::remove(resolveCaseInsensitive(m_presentPath + kPictureBitmapFileName));
    }
    // Blocks are counted from 1 and stand in the row of their number; row 0 holds none. Two rows
    // are therefore the least that gives block 1 a place.
    m_blocks.resize(kTextBlockColumns, 2);
    m_blocks.setCell(BlockAlignment, 1, QStringLiteral("1"));
    m_preview->area = presentation::previewRect(m_numbers, m_preview->width(), m_preview->height());
    showPageInPreview(false);
    {
        // Clearing the editor sends textChanged. Without the flag, editorChanged would take that
        // as typing, fill in block 1 and draw the page before the start state is complete.
        Flag loading(m_loading, true);
        m_editor->clear();
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(12);
        m_editor->setCurrentCharFormat(f);
    }
    m_align[0]->setChecked(true);
    m_pictExists = false;
    m_pageSaved = false;
    m_rtfSync = m_textLoaded = true;
    setButtons(false, false, false);
    setInstruction(kSetBpi);
    if (!m_request.pictReady && !m_keepPicture) {
        redrawPage();
    } else {
        // The page image has to exist before redrawPage draws into it. If the bitmap is missing or
        // unreadable, the preview stays without a page and Save, CreatePict and Print stay
        // disabled, as set above.
        setUpPage();
        if (loadPictureBitmap()) {
            loadBlockIntoEditor(currentBlock());
            redrawPage();
            setButtons(true, true, true);
            m_pictExists = true;
            setInstruction(kModify);
        }
    }
    m_editor->setFocus();
}

void TNPaPres::done(int result) {
    // Close, Escape and the window's own close button all end in done, so this is the one place
    // for the question. Returning without QDialog::done keeps the window open.
    if (!closeComposer()) return;
    QDialog::done(result);
}

bool TNPaPres::closeComposer() {
    if (m_closed) return true;
    // The question comes only when a picture file exists and the page is not in a package. The
    // conditions run from left to right: No closes without saving, and Yes closes only if
    // savePackage returns true.
    if (QFileInfo::exists(resolveCaseInsensitive(m_presentPath + kPictureFileName)) && !m_pageSaved &&
        askSaveData(Yes | No) == Yes && !savePackage())
        return false; // the save was cancelled or failed: the page stays open
    // Remembered so that a second call, after the window has agreed to close, does not ask again.
    m_closed = true;
    return true;
}

// --- the page --------------------------------------------------------------------

void TNPaPres::setUpPage() {
    const Edges size = pageRect(m_numbers);
    // A QImage of zero width or height is null and cannot be painted on, hence at least one pixel
    // each way. The pixels of a new image are undefined until they are filled, so the white below
    // is needed.
    m_page = QImage(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    m_page.fill(Qt::white);
}

void TNPaPres::redrawPage() {
    renderPage(m_page, m_numbers, m_blocks, m_picture, m_advance);
    showPageInPreview(true);
}

void TNPaPres::showPageInPreview(bool shown) {
    m_preview->showsPage = shown;
    m_preview->update();
}

bool TNPaPres::loadPictureBitmap() {
    const QString path = resolveCaseInsensitive(m_presentPath + kPictureBitmapFileName);
    // No bitmap is an ordinary case and passes without a message; one that exists but cannot be
    // read is reported. Either way m_picture keeps the image it had.
    if (!QFileInfo::exists(path)) return false;
    PictureFileReader file(path);
    QImage image = file.reader().read();
    if (image.isNull()) {
        showError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    m_picture = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool TNPaPres::acceptFields(int index) {
    // The baseline that a block keeps is a number on the page.
    if (index == 8) {
        const QString typed = m_fields[8]->text();
        // An empty baseline passes. For a refused one, the message depends on whether the text is
        // a number at all, and the field goes back to the block's own baseline; if the block has
        // none, the typed text stays for correction.
        if (!typed.isEmpty() && !isBlockPosition(typed)) {
            showError(parseNumber(typed) ? kBaselineOutOfRange : conversionErrorText(typed));
            const QString kept = m_blocks.cell(BlockBaseline, currentBlock());
            if (!kept.isEmpty()) m_fields[8]->setText(kept);
            return false;
        }
    }
    // Each field's own corrections first, on the texts as they stand.
    const QString typed = m_fields[std::size_t(index)]->text();
    // Gives no value for a text that is not a number, and the corrections below then leave it
    // alone. readPageNumbers judges the texts after them.
    const auto value = [this](int i) { return parseNumber(m_fields[std::size_t(i)]->text()); };
    const auto setValue = [this](int i, double v) { m_fields[std::size_t(i)]->setText(QString::number(v)); };
    const auto left = value(1), right = value(2), top = value(3), size = value(5), pictLeft = value(6),
               pictTop = value(7), baseline = value(8);
    switch (index) {
    case 1: // left margin
        if (left && pictLeft && *pictLeft < *left) setValue(6, *left);
        [[fallthrough]];
    case 2: // right margin
    case 5: // picture size
        // The picture may be no wider than the space between the margins. On paper 210 mm wide
        // with 30 on the left and 20 on the right, 160 are left, so a size of 170 becomes 160. A
        // new left margin falls through to here because it narrows that space as well.
        if (left && right && size && *size > kPaperWidthMm - *right - *left)
            setValue(5, kPaperWidthMm - *right - *left);
        break;
    case 3: // top margin
        if (top && pictTop && *pictTop < *top) setValue(7, *top);
        // A baseline above the top margin moves to 20 mm below it: with a top margin of 25, a
        // baseline of 20 becomes 45.
        if (top && baseline && *baseline < *top) setValue(8, *top + 20);
        break;
    case 6:
        if (left && pictLeft && *pictLeft < *left) setValue(6, *left);
        break;
    case 7:
        if (top && pictTop && *pictTop < *top) setValue(7, *top);
        break;
    case 8:
        if (top && baseline && *baseline < *top) setValue(8, *top + 20);
        break;
    default:
        break;
    }
    const PageNumbersRead read = readPageNumbers(fieldTexts().text);
    if (!read.ok()) {
        // Nothing changes: the fields as they were last taken.
        showError(read.error);
        // The baseline on screen belongs to the chosen block, because chooseBlock changes it
        // without touching m_accepted. It is saved over showFields, which would put an older one
        // in its place.
        const QString baselineText = m_fields[8]->text();
        showFields(m_accepted);
        m_fields[8]->setText(baselineText);
        if (m_buttonsBeforeBpiEdit) {
            m_save->setEnabled(m_buttonsBeforeBpiEdit->first);
            m_print->setEnabled(m_buttonsBeforeBpiEdit->second);
            m_buttonsBeforeBpiEdit.reset();
        }
        return false;
    }
    // An accepted value drops the kept states, so after a bpi edit Save and Print stay as the edit
    // left them.
    m_buttonsBeforeBpiEdit.reset();
    m_accepted = fieldTexts();
    m_numbers = read.numbers;
    // A typed value the page cannot take was replaced: say so.
    if (const QString taken = m_fields[std::size_t(index)]->text(); taken != typed) {
        // Compares the field that was typed in, so a picture edge or size that moved along with a
        // margin gets no message. With a left margin of 25, typing 20 as the picture's left edge
        // warns and names both numbers.
        if (index == 5)
            showWarning(
                QStringLiteral("Picture size %1 mm is more than the %2 mm between the margins: set to %2")
                    .arg(typed, taken));
        if (index == 6)
            showWarning(QStringLiteral("Picture left edge %1 mm lies in the left margin: set to %2")
                            .arg(typed, taken));
        if (index == 7)
            showWarning(
                QStringLiteral("Picture top edge %1 mm lies in the top margin: set to %2").arg(typed, taken));
        if (index == 8)
            showWarning(
                QStringLiteral("Text baseline %1 mm lies in the top margin: set to %2").arg(typed, taken));
    }
    if (index == 8) {
        // Clearing the field does not clear the baseline that the block already has.
        if (!m_fields[8]->text().isEmpty())
            m_blocks.setCell(BlockBaseline, currentBlock(), m_fields[8]->text());
    }
    // From here on the work depends on m_numbers and m_accepted, both set above. Margins move the
    // printable area, the left and right ones also move the text blocks, and bpi or margins call
    // for a new page image. Picture and baseline fields need just the redraw.
    if (index >= 1 && index <= 4)
        m_preview->area = presentation::previewRect(m_numbers, m_preview->width(), m_preview->height());
    if (index == 1 || index == 2) updateAllBlockPositions();
    if (index <= 4) setUpPage();
    redrawPage();
    return true;
}

void TNPaPres::pixelFormatChosen(int item) {
    m_format = static_cast<PagePixelFormat>(std::clamp(item, 0, 4));
    // Proposes a bpi for the format and leaves the field alone for the others. This is only text
    // in the field: it takes effect with Enter there, which is why the field gets the focus, or
    // with New.
    if (m_format == PagePixelFormat::Bit24) m_fields[0]->setText(QStringLiteral("300"));
    if (m_format == PagePixelFormat::Bit32 || m_format == PagePixelFormat::Device)
        m_fields[0]->setText(QStringLiteral("155"));
    m_fields[0]->setFocus();
}

// --- text blocks -------------------------------------------------------------------

int TNPaPres::currentBlock() const {
    return m_blockNumber->value();
}

void TNPaPres::loadBlockIntoEditor(int row) {
    // Both flags hold until the text is in place. Otherwise the signals sent while the document is
    // replaced would be taken as typing and written back into the block.
    Flag loaded(m_textLoaded, false);
    Flag loading(m_loading, true);
    const QString rtf = m_blocks.cell(BlockRtf, row);
    if (rtf.isEmpty()) {
        // QTextEdit's clear can reset the current format, so it is put back and an empty block
        // starts with the font used last.
        const QTextCharFormat f = m_editor->currentCharFormat();
        m_editor->clear();
        m_editor->setCurrentCharFormat(f);
    } else {
        setRichText(*m_editor->document(), blockText(rtf));
        m_editor->moveCursor(QTextCursor::End);
    }
}

void TNPaPres::storeEditorText() {
    // The flag is down while chooseFont or scriptButton changes the selection; both store the text
    // themselves afterwards. The second flag keeps text that is still being loaded out of the
    // table.
    if (!m_rtfSync) return;
    const QString rtf = writeRtf(richTextOf(*m_editor->document()));
    if (m_textLoaded) m_blocks.setCell(BlockRtf, currentBlock(), rtf);
}

void TNPaPres::chooseBlock(int value) {
    // Block n needs n + 1 rows: choosing block 5 makes the table six rows long. Later writes to
    // the chosen block rely on its row being there.
    if (m_blocks.rowCount() < value + 1) m_blocks.setRowCount(value + 1);
    if (m_blocks.cell(BlockAlignment, value).isEmpty())
        m_blocks.setCell(BlockAlignment, value, QStringLiteral("1"));
    // A block without a baseline yet takes the one in the field.
    if (!m_blocks.cell(BlockBaseline, value).isEmpty())
        m_fields[8]->setText(m_blocks.cell(BlockBaseline, value));
    // Keeps the index within the three buttons whatever the table holds: a text that is no number
    // reads as 0 and becomes 1, left, and a 7 becomes 3, right.
    const int alignment = std::clamp(m_blocks.cell(BlockAlignment, value).toInt(), 1, 3);
    m_align[std::size_t(alignment - 1)]->setChecked(true);
    loadBlockIntoEditor(value);
    m_editor->setFocus();
}

void TNPaPres::editorChanged() {
    if (m_loading) return;
    const int r = currentBlock();
    if (m_blocks.rowCount() < r + 1) m_blocks.setRowCount(r + 1);
    m_blocks.setCell(BlockNumber, r, QString::number(r));
    // A baseline typed but not taken yet goes with the text only when a block can keep it.
    if (isBlockPosition(m_fields[8]->text())) m_blocks.setCell(BlockBaseline, r, m_fields[8]->text());
    // The text has to be stored before the position is worked out, because updateBlockPosition
    // measures the text in the table and not the one in the editor.
    storeEditorText();
    updateBlockPosition(r);
    redrawPage();
}

void TNPaPres::selectionChanged() {
    if (m_loading) return;
    const RtfRun f = m_editor->selectionRun();
    // A run below the line has a negative offset, one above it a positive one, and ordinary text
    // with 0 releases both buttons.
    m_subscript->setChecked(f.offsetTwips < 0);
    m_superscript->setChecked(f.offsetTwips > 0);
}

void TNPaPres::updateBlockPosition(int row) {
    const QString alignment = m_blocks.cell(BlockAlignment, row);
    if (alignment != QLatin1String("2") && alignment != QLatin1String("3")) {
        // The left margin as the page took it, not a text typed since.
        m_blocks.setCell(BlockLeft, row, m_accepted.text[1]);
        return;
    }
    // The left edge is what this computes: a block not yet placed gets one too.
    if (m_blocks.cell(BlockBaseline, row).isEmpty() || m_blocks.cell(BlockRtf, row).isEmpty()) return;
    // A centred or right-aligned block keeps a left edge that depends on the width of its text and
    // on the margins. It goes stale when the text, its font or a side margin changes, so those
    // handlers call this before they redraw.
    const int width = textWidthOnPage(blockText(m_blocks.cell(BlockRtf, row)), m_numbers.bpi / 91, m_advance);
    m_blocks.setCell(BlockLeft, row, QString::number(blockLeftMm(alignment.toInt(), m_numbers, width)));
}

void TNPaPres::updateAllBlockPositions() {
    // Blocks without text are left out; they get their left edge when text is typed.
    for (int r = 1; r < m_blocks.rowCount(); ++r)
        if (!m_blocks.cell(BlockRtf, r).isEmpty()) updateBlockPosition(r);
}

void TNPaPres::alignmentButton(int alignment) {
    const int r = currentBlock();
    // Stored first, because updateBlockPosition reads the alignment from the table.
    m_blocks.setCell(BlockAlignment, r, QString::number(alignment));
    updateBlockPosition(r);
    redrawPage();
}

void TNPaPres::chooseFont() {
    {
        // The inner block ends before storeEditorText is called. With the flag still down, that
        // call would return at once and the new font would not reach the table.
        Flag sync(m_rtfSync, false);
        m_editor->chooseSelectionFont();
    }
    storeEditorText();
    updateBlockPosition(currentBlock());
    redrawPage();
    m_editor->setFocus();
}

void TNPaPres::scriptButton(bool subscript) {
    {
        Flag sync(m_rtfSync, false);
        // The clicked button goes first and its opposite second, followed by which of the two it
        // is.
        m_scriptMode = subscript ? m_editor->scriptButtonClicked(m_subscript, m_superscript, true)
                                 : m_editor->scriptButtonClicked(m_superscript, m_subscript, false);
    }
    storeEditorText();
    updateBlockPosition(currentBlock());
    redrawPage();
    m_editor->setFocus();
}

// --- buttons -------------------------------------------------------------------------

void TNPaPres::newPage() {
    BusyGuard wait;
    m_pictExists = false;
    m_progress->setValue(0);
    {
        Flag loading(m_loading, true);
        // If another block was chosen, this still runs chooseBlock, which loads the old text of
        // block 1. The editor is therefore cleared after it, and the table further down. The flag
        // keeps the clearing from being taken as typing.
        m_blockNumber->setValue(1);
        m_editor->clear();
    }
    m_picture = QImage();
    for (int r = 1; r < m_blocks.rowCount(); ++r) {
        for (int c = 1; c < m_blocks.colCount(); ++c)
            m_blocks.setCell(c, r, QString());
        // The rows stay after New, so the alignment emptied just above is set back to left for
        // each block.
        m_blocks.setCell(BlockAlignment, r, QStringLiteral("1"));
    }
    // The picture file goes only in a fresh run; the page settings and the picture's bitmap below
    // are removed in either case.
    if (m_request.fresh) QFile::remove(resolveCaseInsensitive(m_presentPath + kPictureFileName));
    QFile::remove(resolveCaseInsensitive(m_presentPath + kPageSettingsFileName));
    QFile::remove(resolveCaseInsensitive(m_presentPath + kPictureBitmapFileName));
    // Bitmap object 1 stays: a plot's export brings its own.
    for (int n = 2; n <= kMaxPackagePictures; ++n)
        for (const char* ext : {".jpg", ".bmp"})
            QFile::remove(resolveCaseInsensitive(m_presentPath + QStringLiteral("IntPresent") +
                                                 QString::number(n) + QString::fromLatin1(ext)));
    setButtons(false, true, false);
    m_format = static_cast<PagePixelFormat>(std::clamp(m_formats->currentIndex(), 0, 4));
    const QString bpi = m_fields[0]->text();
    PageFields fields;
    // The bpi is the one entry that New keeps; the other fields go back to their defaults.
    fields.text[0] = bpi;
    showFields(fields);
    m_fields[8]->setText(QStringLiteral("30"));
    const PageNumbersRead read = readPageNumbers(fields.text);
    if (read.ok()) {
        m_accepted = fields;
        m_numbers = read.numbers;
    } else {
        // With a refused bpi, New still goes on, but with the numbers and texts last taken: after
        // "abc" in the field the page is set up with the earlier bpi.
        showError(read.error);
        showFields(m_accepted);
    }
    m_align[0]->setChecked(true);
    m_pageSaved = false;
    m_preview->area = presentation::previewRect(m_numbers, m_preview->width(), m_preview->height());
    setUpPage();
    // Needs no redrawPage: blocks and picture are empty, so the white image from setUpPage is
    // already the page.
    showPageInPreview(true);
    setInstruction(kCreatePicture);
}

void TNPaPres::createPicture() {
    BusyGuard wait;
    m_pageSaved = false;
    if (m_pictExists) setButtons(true, true, m_print->isEnabled());
    PictureEditorRequest request;
    request.helpFile = m_request.helpFile;
    request.progDir = m_request.progDir;
    request.presentDir = m_request.presentDir;
    // The picture editor is given the width of the page in pixels, so the page must have been set
    // up for the current bpi and margins.
    request.pictSize = m_page.width();
    request.pixelFormat = pixelFormatOrdinal(m_format);
    request.pictExists = m_pictExists;
    request.fromBmpSaved = m_fromBmpSaved;
    const PictureEditorResult answer = pictureEditorService().editPicture(request);
    m_pictExists = answer.pictExists;
    m_fromBmpSaved = answer.fromBmpSaved;
    // The picture itself comes back through its bitmap on disk, not in the answer. Once that is
    // loaded, the page is drawn with it and counts as having a picture, whatever the answer said.
    if (loadPictureBitmap()) {
        loadBlockIntoEditor(currentBlock());
        m_editor->setFocus();
        redrawPage();
        setButtons(true, true, true);
        m_pictExists = true;
        setInstruction(kModify);
    }
    // Comes last because setButtons above enables it. After a visit to the picture editor the
    // button waits for New or Open.
    m_create->setEnabled(false);
}

void TNPaPres::printPage() {
    if (!m_request.canPrint) return;
    // Held in an optional so that the busy state can end before a message is shown.
    std::optional<BusyGuard> wait(std::in_place);
    const PrintStart printer = ui().beginPrint(kCaption, false);
    if (!printer) {
        wait.reset();
        reportPrintStart(printer);
        return;
    }
    QPagedPaintDevice& device = *printer.device;
    // The rectangle is measured from the paper's edge.
    if (auto* p = dynamic_cast<QPrinter*>(&device)) p->setFullPage(true);
    const double dpi = device.logicalDpiX();
    const Edges r = printRect(m_numbers, dpi);
    QPainter painter;
    if (!painter.begin(&device)) {
        wait.reset();
        showError(printerNotStartedText());
        return;
    }
    // The page image is stretched to a rectangle in the printer's dots, so its bpi and the
    // printer's resolution need not match. What prints is the page as last drawn; a field typed
    // but not taken has no part in it.
    painter.drawImage(QRect(r.left, r.top, r.width(), r.height()), m_page);
    painter.end();
}

void TNPaPres::deletePackage() {
    FileDialogRequest request =
        packageDialog(QStringLiteral("Delete File package"), m_presentPath, m_packageName);
    request.filters << QStringLiteral("All (*)");
    // Without a default suffix a chosen file of another kind keeps its name as it is.
    request.defaultSuffix.clear();
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) return;
    // A file that is already gone counts as deleted; the message comes only when it is still
    // there.
    if (!QFile::remove(chosen) && QFileInfo::exists(chosen)) {
        showError(QStringLiteral("Cannot delete ") + chosen);
        return;
    }
    setWindowTitle(kCaption + QStringLiteral(", File package: "));
    // The composer is left without a page, and New or Open has to follow. The working files are
    // not touched here, so closing may still ask about the picture.
    m_pictExists = false;
    m_pageSaved = false;
    showPageInPreview(false);
    setButtons(false, false, false);
}

bool TNPaPres::savePackage() {
    BusyGuard wait;
    // A package keeps only fields that its Open takes.
    if (const PageNumbersRead read = readPageNumbers(fieldTexts().text); !read.ok()) {
        showError(read.error);
        return false;
    }
    // Made after the fields are checked, so refused fields leave the bar alone. From here on, each
    // return without completed() empties it.
    PackageProgressBar progress(m_progress);
    PageSettings settings;
    settings.fields = fieldTexts();
    settings.format = m_format;
    settings.blocks = m_blocks;
    // Packing is given the folder and not the settings, so they have to be on disk before it. They
    // stay there even if the file dialog is then cancelled.
    const QString prtPath = m_presentPath + kPageSettingsFileName;
    if (const QString e = writePageSettings(prtPath, settings); !e.isEmpty()) {
        showError(e);
        return false;
    }
    const PictureCountRead count = packagePictureCount(m_presentPath);
    if (!count.ok()) {
        showError(count.error);
        return false;
    }
    const int pictures = count.pictures;
    // The bar needs a positive maximum, so a negative picture count is taken as 0 and gives 10.
    progress.start(std::max(0, pictures) + 10);

    const QString chosen =
        ui().saveFileName(packageDialog(QStringLiteral("File Save As"), m_presentPath, m_packageName));
    if (chosen.isEmpty()) return false;
    const auto jpegName = pageJpegName(chosen);
    if (!jpegName) {
        showError(kReservedPackageName);
        return false;
    }
    // Kept only after the name has passed the check above, so a reserved name is neither proposed
    // in the next dialog nor shown in the title.
    m_packageName = chosen;
    setWindowTitle(kCaption + QStringLiteral(", File: ") + chosen);
    const QString error =
        packPresentation(m_presentPath, pictures, chosen, pictureDataProblem, progress.stepper());
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    // Set once the package is written and not before, because closeComposer and the edited-picture
    // question rely on it to let work go.
    m_pageSaved = true;
    forgetEditedPicture(m_presentPath); // the package holds it
    progress.completed();
    const QString bmp = resolveCaseInsensitive(m_presentPath + kPictureBitmapFileName);
    // A JPEG of the picture is also written to the presentation folder. The package is complete by
    // now, so a failure here is reported but the save still returns true.
    if (QFileInfo::exists(bmp)) {
        PictureFileReader file(bmp);
        const QImage picture = file.reader().read();
        const QString e = picture.isNull() ? QStringLiteral("%1: %2").arg(bmp, file.errorString())
                                           : saveImageFile(m_presentPath + *jpegName, picture);
        if (!e.isEmpty()) showError(e);
    }
    return true;
}

void TNPaPres::openPackage() {
    // The package's picture replaces the working one.
    if (!mayReplaceWorkingPicture(m_presentPath)) return;
    const QString chosen =
        ui().openFileName(packageDialog(QStringLiteral("Open"), m_presentPath, m_packageName));
    if (chosen.isEmpty()) return;
    std::optional<BusyGuard> wait(std::in_place);
    // A package that is refused leaves the composer as it was, its progress too.
    const int oldMinimum = m_progress->minimum(), oldMaximum = m_progress->maximum(),
              oldValue = m_progress->value();
    m_progress->setRange(0, 50);
    m_progress->setValue(1);
    const UnpackResult unpacked = unpackPresentation(
        chosen, m_presentPath, pictureDataProblem, [this] { m_progress->setValue(m_progress->value() + 1); });
    if (!unpacked.ok()) {
        m_progress->setRange(oldMinimum, oldMaximum);
        // A bar that showed nothing yet (value below its minimum) is reset:
        // setValue would keep the 1 set above.
        if (oldValue < oldMinimum)
            m_progress->reset();
        else
            m_progress->setValue(oldValue);
        wait.reset();
        showError(unpacked.error);
        return;
    }
    forgetEditedPicture(m_presentPath); // the working picture is the package's
    m_pictExists = false;
    // The picture's bitmap objects now come from the package's JPEG files,
    // not from the ".bmp" files an earlier picture left.
    m_fromBmpSaved = false;
    m_pageSaved = false;
    // Printing waits for CreatePict: applySettings empties m_picture, and the page would come out
    // without it. For the same reason the preview hides the page until the next redraw.
    m_print->setEnabled(false);
    showPageInPreview(false);
    m_packageName = chosen;
    setWindowTitle(kCaption + QStringLiteral(", File package: ") + chosen);
    applySettings(unpacked.settings, unpacked.numbers);
    m_pictExists = true;
    m_save->setEnabled(true);
    m_create->setEnabled(true);
    m_progress->setValue(m_progress->maximum());
    setInstruction(kCreatePicture);
}

void TNPaPres::applySettings(const PageSettings& settings, const PageNumbers& numbers) {
    showFields(settings.fields);
    // Settings that name no pixel format leave the current one in place.
    if (settings.format) {
        m_format = *settings.format;
        m_formats->setCurrentIndex(static_cast<int>(m_format));
    }
    m_blocks = settings.blocks;
    // A stored table may be smaller than the code expects. It is brought to the full column count
    // and to at least two rows, so that block 1 exists.
    m_blocks.setColCount(kTextBlockColumns);
    if (m_blocks.rowCount() < 2) m_blocks.setRowCount(2);
    // Texts and numbers are replaced together. If they differed, a field refused later would go
    // back to texts that do not match the page.
    m_accepted = settings.fields;
    m_numbers = numbers;
    m_preview->area = presentation::previewRect(m_numbers, m_preview->width(), m_preview->height());
    const int alignment = std::clamp(m_blocks.cell(BlockAlignment, 1).toInt(), 1, 3);
    m_align[std::size_t(alignment - 1)]->setChecked(true);
    m_picture = QImage(); // the picture comes with "CreatePict"
    setUpPage();
    {
        Flag loading(m_loading, true);
        m_blockNumber->setValue(1);
    }
    // Called directly because setValue sends no signal when the number is already 1, and the
    // editor would then keep the text of the previous page.
    chooseBlock(1);
}

} // namespace tabulo::presentation
