#pragma once
// The page composer ("Vexa presentation"): one A4 page with the square
// picture of the picture editor and up to 100 one-line rich-text blocks
// placed in millimetres, rendered at the "Bpi" density, previewed, printed,
// and kept as a presentation package (".prp").

#include "presentation/core/PageGeometry.h"
#include "presentation/core/PageSettings.h"
#include "presentation/render/PageRenderer.h"

#include <QDialog>
#include <QImage>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tabulo::presentation {

class RichTextBox;
class PagePreview;

struct PageComposerRequest {
    QString helpFile;
    QString progDir;
    QString resultsDir; // taken, not used
    QString presentDir;
    bool fresh = true;      // delete the picture left from an earlier run
    bool pictReady = false; // show "IntPresent.bmp" at once
    bool canPrint = false;
};

// The real composer: the window run modally. No exception leaves it.
void runPageComposer(const PageComposerRequest& request);

class TNPaPres : public QDialog {
    Q_OBJECT
public:
    // `screenHeight` sizes the preview (0: the primary screen's);
    // `availableMemory` chooses the pixel format (0: the system's free memory).
    explicit TNPaPres(const PageComposerRequest& request, int screenHeight = 0, quint64 availableMemory = 0,
                      QWidget* parent = nullptr);
    ~TNPaPres() override;

    void activate();
    // The buttons.
    void newPage();       // "New"
    void openPackage();   // "Open"
    bool savePackage();   // "Save"
    void createPicture(); // "CreatePict"
    void printPage();     // "Print"
    void deletePackage(); // "Delete"
    // Sets up the page bitmap and draws the page and its preview.
    void redrawPage();

    // Replaces the fonts' character widths (tests).
    void setGlyphAdvance(GlyphAdvance advance) { m_advance = std::move(advance); }

    QString presentPath() const { return m_presentPath; }
    const QImage& page() const { return m_page; }
    const QImage& pictureBitmap() const { return m_picture; }
    const PageNumbers& numbers() const { return m_numbers; }
    const TextTable& blocks() const { return m_blocks; }
    PagePixelFormat pixelFormat() const { return m_format; }
    bool pictExists() const { return m_pictExists; }
    bool pageSaved() const { return m_pageSaved; }
    QString packageName() const { return m_packageName; }
    Edges previewRect() const;
    QString instruction() const;
    RichTextBox* editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void setInstruction(const QString& text);
    void setButtons(bool save, bool create, bool print);
    PageFields fieldTexts() const;
    void showFields(const PageFields& fields);
    // Takes the fields after the edit of field `index` (0 "Bpi" ... 7
    // picture top, 8 the baseline); false (message shown, the fields as they
    // were) when they leave no page.
    bool acceptFields(int index);
    void setUpPage();
    void showPageInPreview(bool shown);
    void updateBlockPosition(int row);
    void updateAllBlockPositions();
    void loadBlockIntoEditor(int row);
    void storeEditorText();
    int currentBlock() const;
    void chooseBlock(int value);
    void editorChanged();
    void selectionChanged();
    void chooseFont();
    void scriptButton(bool subscript);
    void alignmentButton(int alignment);
    void pixelFormatChosen(int item);
    // The settings of an opened package, every value checked.
    void applySettings(const PageSettings& settings, const PageNumbers& numbers);
    bool loadPictureBitmap();
    // Asks "Save data ?" for an unsaved picture; false when the user wanted
    // it saved and the save did not happen, so the window stays open.
    bool closeComposer();

    PageComposerRequest m_request;
    QString m_presentPath;
    bool m_keepPicture = false; // a fresh page keeps the edited working picture
    QString m_packageName;
    bool m_pictExists = false;
    bool m_fromBmpSaved = false;
    bool m_pageSaved = false;
    bool m_rtfSync = true;
    bool m_textLoaded = true;
    bool m_loading = false; // controls being set from data
    char m_scriptMode = '0';
    bool m_activated = false;
    bool m_closed = false;
    // Save and Print as they were before "Bpi" was edited; none while the
    // field holds the value last taken.
    std::optional<std::pair<bool, bool>> m_buttonsBeforeBpiEdit;
    int m_screenHeight = 600;
    PagePixelFormat m_format = PagePixelFormat::Bit24;

    PageNumbers m_numbers;
    PageFields m_accepted; // the fields as last taken
    TextTable m_blocks{kTextBlockColumns, 2};
    QImage m_page;
    QImage m_picture;
    GlyphAdvance m_advance = fontAdvance();

    QLabel* m_instruction = nullptr;       // Label12
    std::array<QLineEdit*, 9> m_fields{};  // Edit1 to Edit8, Edit10
    QComboBox* m_formats = nullptr;        // ComboBox1
    QSpinBox* m_blockNumber = nullptr;     // SpinEdit16
    RichTextBox* m_editor = nullptr;       // RichEdit1
    PagePreview* m_preview = nullptr;      // Image1
    QProgressBar* m_progress = nullptr;    // ProgressBar1
    QPushButton* m_close = nullptr;        // BitBtn1
    QPushButton* m_new = nullptr;          // BitBtn2
    QPushButton* m_open = nullptr;         // BitBtn3
    QPushButton* m_save = nullptr;         // BitBtn4
    QPushButton* m_create = nullptr;       // BitBtn5
    QPushButton* m_print = nullptr;        // BitBtn6
    QPushButton* m_font = nullptr;         // BitBtn7
    QPushButton* m_delete = nullptr;       // BitBtn8
    QToolButton* m_subscript = nullptr;    // ToolButton1
    QToolButton* m_superscript = nullptr;  // ToolButton3
    QToolButton* m_copyText = nullptr;     // ToolButton4
    QToolButton* m_pasteText = nullptr;    // ToolButton2
    std::array<QToolButton*, 3> m_align{}; // ToolButton5 to ToolButton7
};

} // namespace tabulo::presentation
