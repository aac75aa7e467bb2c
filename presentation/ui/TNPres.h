#pragma once
// The picture editor window ("Preparing of presentation"): the frame and
// axis panel, the picture file buttons, the switch between the object panels
// and the picture itself. Everything it edits lives in the picture document
// (header and six tables) and the bitmap objects; the picture is rendered from
// them after every change and once more at the requested side when the
// window closes ("IntPresent.bmp").

#include "presentation/core/PictureDocument.h"
#include "presentation/render/BitmapObjects.h"
#include "presentation/render/PictureRenderer.h"
#include "presentation/ui/PictureEditorService.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QToolButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tabulo::presentation {

class BitmapPanel;
class LinesMouseBranch;
class LinesPanel;
class MouseEditing;
class PointsMouseBranch;
class PictureCanvas;
class PointsPanel;
class ShapesPanel;
class RichTextBox;
class TextMouseBranch;
enum class EditorPanel;

class TNPres : public QDialog {
    Q_OBJECT
public:
    // `screenHeight` sizes the picture (its side is 72 % of it); 0 takes the
    // primary screen's height.
    explicit TNPres(const PictureEditorRequest& request, int screenHeight = 0, QWidget* parent = nullptr);
    ~TNPres() override;

    // The first activation (done by the first showing): the new picture, then
    // the picture file when the caller said one exists.
    void activate();
    // Renders the picture from the document; with `show` the window shows it.
    void redrawPicture(bool show = true);

    // The values written back to the caller.
    bool pictExists() const { return m_pictExists; }
    bool fromBmpSaved() const { return m_fromBmpSaved; }

    const PictureDocument& document() const { return m_doc; }
    PictureDocument& document() { return m_doc; }
    const BitmapObjectStore& bitmapObjects() const { return m_images; }
    const QImage& picture() const { return m_picture; }
    const PictureRenderer& renderer() const { return m_renderer; }
    QString presentPath() const { return m_presentPath; }
    QString progDir() const { return m_progDir; }
    int editorSide() const { return m_editorSide; }
    int pictSide() const { return m_pictSide; }
    double scale() const { return m_scale; }
    int inset() const { return m_inset; }
    QRect pictRect() const { return m_pictRect; }
    // The window size that shows the whole picture and the tallest group of
    // panels; the window opens at it where the screen has room.
    QSize wholeSize() const { return m_wholeSize; }
    bool busy() const { return m_busy; }
    // The object panels set it while they fill their controls from the tables.
    bool& busyFlag() { return m_busy; }
    QString instruction() const;

    // The picture file operations of the buttons.
    void startNewPicture();        // "A-New"
    void openPictureFile();        // "A-Open"
    bool savePictureFile();        // "A-Save"
    void copyPictureToClipboard(); // "A-Copy"
    bool saveDefaultAxis();        // "Save as Default Axis"
    void setDefaultAxis();         // "Set Default Axis"

    // The text panel: the "Texts" switch, the current text and its box.
    void showTextPanel();
    int currentText() const;
    // Makes text `n` the current one (loading it), as choosing it does.
    void chooseText(int n);
    // After `TextCount` changed: the text spin's maximum, and rows for a new
    // text (rows of texts typed but not placed stay).
    void textCountChanged();

    // Mouse editing: the canvas's events, the chosen panel switch.
    void FormMouseDown(Qt::MouseButton button, QPoint at);
    void FormMouseMove(QPoint at);
    void FormMouseUp(Qt::MouseButton button, QPoint at);
    EditorPanel chosenPanel() const;
    MouseEditing& mouse() { return *m_mouse; }
    PictureCanvas* canvas() const { return m_canvas; }
    RichTextBox* textBox() const { return m_textBox; }

    // The object panels.
    PointsPanel* pointsPanel() const { return m_pointsPanel; }
    void showPointsPanel(); // the "Points" switch
    LinesPanel* linesPanel() const { return m_linesPanel; }
    void showLinesPanel(); // the "Lines" switch
    // The bitmap panels: the "BitMaps" switch.
    void showBitmapPanel();
    BitmapPanel* bitmapPanel() const { return m_bitmapPanel; }
    ShapesPanel* shapesPanel() const { return m_shapesPanel; }
    void showShapesPanel(); // the "Shapes" switch

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class BitmapPanel;
    class Flag;
    // One user action: problems the drawing reports meanwhile are shown once,
    // when the action is over.
    class UserAction {
    public:
        explicit UserAction(TNPres& w) : m_w(w) { ++m_w.m_actionDepth; }
        ~UserAction() {
            if (--m_w.m_actionDepth == 0) m_w.showPendingProblems();
        }
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;

    private:
        TNPres& m_w;
    };

    void buildWindow();
    // The height of the panel column with its tallest group of object panels
    // shown.
    int tallestPanelColumn(QWidget& column);
    QGroupBox* buildPicturePanel();
    QGroupBox* buildFramePanel();
    QGroupBox* buildSwitchPanel();
    QGroupBox* buildAxisPanel();

    void resetPicture();
    // Reads "IntPresent.prs" over the current picture; false (with the
    // message shown) when it could not be read: the picture is then unchanged.
    bool readPictureFile(bool fromJpeg);
    bool writePictureFile(bool withJpeg);
    void showHeaderValues();
    void applyInsertedMarks();
    void setInstruction(const QString& text);
    void closeEditor();
    void finalRender();

    // Handlers.
    void axisLimitEntered(QLineEdit* field, double PictureHeader::*value);
    void framePercentEntered(QLineEdit* field, int PictureHeader::*value);
    void integerFieldChanged(QLineEdit* field, int PictureHeader::*value);
    void chooseColour(TColor PictureHeader::*value);
    void chooseAxisFont();
    void spinChanged();
    void interMarksToggled(bool x);
    void axisOptionToggled();
    void exponentToggled();
    void showAxisPanel();
    // The object panels, in the groups that show together (one group a
    // panel switch).
    std::vector<std::vector<QWidget*>> objectPanelGroups() const;
    // Hides every object panel (before a switch shows its own).
    void hideObjectPanels();
    // After the picture was reset or read, the panels show the new tables.
    void panelsFollowPicture();

    // Text panel.
    QGroupBox* buildTextPanel();
    QGroupBox* buildTextArrangePanel();
    void loadText(int row);
    void storeText();
    void showArrangement(int row);
    void textChosen();
    void textBoxChanged();
    void textSelectionChanged();
    void textFontNameChosen();
    void textFontSizeChanged();
    void chooseTextFont();
    void textScriptButton(bool subscript);
    void textSizeChanged(int percent);
    void arrangementChosen(int code);
    void radiusEntered();
    void removeCurrentText();

    void collectProblems(const RenderProblems& problems);
    void showPendingProblems();

    // Caller's arguments and the places of the files.
    PictureEditorRequest m_request;
    QString m_progDir;
    QString m_presentPath;
    int m_pictSize = 2244;
    bool m_pictExists = false;
    bool m_fromBmpSaved = false;

    // Geometry.
    int m_screenHeight = 600;
    int m_editorSide = 432;
    int m_pictSide = 432;
    int m_inset = 13;
    double m_scale = 1.0;
    QRect m_pictRect;
    QSize m_wholeSize;

    // The picture.
    PictureDocument m_doc;
    BitmapObjectStore m_images;
    PictureRenderer m_renderer;
    QImage m_picture;
    bool m_drawAxis = true; // "Axis" of the bitmap panel: frame, marks and labels drawn
    bool m_mask = false;    // "Mask" of the bitmap panel
    bool m_bitmapReady = false;

    bool m_busy = false;
    bool m_noRedraw = false;
    bool m_activated = false;
    bool m_closed = false;
    int m_actionDepth = 0;
    QStringList m_pendingProblems;

    // Controls (documented names as object names).
    QLabel* m_instruction = nullptr; // Label46
    PictureCanvas* m_canvas = nullptr;
    QPushButton* m_close = nullptr;       // BitBtn1
    QPushButton* m_open = nullptr;        // BitBtn2 "A-Open"
    QPushButton* m_save = nullptr;        // BitBtn3 "A-Save"
    QPushButton* m_new = nullptr;         // BitBtn8 "A-New"
    QPushButton* m_copy = nullptr;        // BitBtn12 "A-Copy"
    QLineEdit* m_xMin = nullptr;          // Edit1
    QLineEdit* m_xMax = nullptr;          // Edit2
    QLineEdit* m_left = nullptr;          // Edit3
    QLineEdit* m_right = nullptr;         // Edit4
    QLineEdit* m_yMin = nullptr;          // Edit5
    QLineEdit* m_yMax = nullptr;          // Edit6
    QLineEdit* m_top = nullptr;           // Edit7
    QLineEdit* m_bottom = nullptr;        // Edit8
    QLineEdit* m_pen = nullptr;           // Edit9
    QLineEdit* m_fontSize = nullptr;      // Edit14
    QPushButton* m_background = nullptr;  // BitBtn4
    QPushButton* m_plotColour = nullptr;  // BitBtn5
    QPushButton* m_frameColour = nullptr; // BitBtn6
    QPushButton* m_axisFont = nullptr;    // BitBtn14
    QSpinBox* m_xDivisions = nullptr;     // SpinEdit1
    QSpinBox* m_yDivisions = nullptr;     // SpinEdit2
    QSpinBox* m_xInterCount = nullptr;    // SpinEdit3
    QSpinBox* m_yInterCount = nullptr;    // SpinEdit4
    QSpinBox* m_xDigits = nullptr;        // SpinEdit5
    QSpinBox* m_yDigits = nullptr;        // SpinEdit6
    QLabel* m_xInterLabel = nullptr;      // Label13
    QLabel* m_yInterLabel = nullptr;      // Label14
    QCheckBox* m_xInter = nullptr;        // CheckBox1
    QCheckBox* m_yInter = nullptr;        // CheckBox2
    QCheckBox* m_xExponent = nullptr;     // CheckBox5
    QCheckBox* m_yExponent = nullptr;     // CheckBox6
    QCheckBox* m_boxMode = nullptr;       // CheckBox8
    QCheckBox* m_marksCross = nullptr;    // CheckBox9
    QCheckBox* m_endMarks = nullptr;      // CheckBox10
    QPushButton* m_saveDefault = nullptr; // Button1
    QPushButton* m_loadDefault = nullptr; // Button2
    QGroupBox* m_axisPanel = nullptr;     // GroupBox5

    // Text panel.
    char m_scriptMode = '0';
    bool m_rtfSync = true;
    bool m_textLoaded = true;
    QGroupBox* m_textPanel = nullptr;             // GroupBox9
    QGroupBox* m_textArrangePanel = nullptr;      // GroupBox12
    QSpinBox* m_textNumber = nullptr;             // SpinEdit16
    RichTextBox* m_textBox = nullptr;             // RichEdit1
    QComboBox* m_fontNames = nullptr;             // ComboBox1
    QSpinBox* m_textFontSize = nullptr;           // SpinEdit21
    QPushButton* m_textFont = nullptr;            // BitBtn7
    QToolButton* m_subscript = nullptr;           // ToolButton1
    QToolButton* m_superscript = nullptr;         // ToolButton3
    QSlider* m_textSize = nullptr;                // TrackBar1
    std::array<QToolButton*, 8> m_arrangements{}; // ToolButton52 to ToolButton59
    QLabel* m_radiusLabel = nullptr;              // Label48
    QLineEdit* m_radius = nullptr;                // Edit16
    QRadioButton* m_panels[6] = {};               // RadioButton1 to RadioButton6

    // Mouse editing and the panels' parts of it.
    std::unique_ptr<MouseEditing> m_mouse;
    std::unique_ptr<TextMouseBranch> m_textMouse;
    PointsPanel* m_pointsPanel = nullptr;
    LinesPanel* m_linesPanel = nullptr;
    std::unique_ptr<PointsMouseBranch> m_pointsMouse;
    std::unique_ptr<LinesMouseBranch> m_linesMouse;
    BitmapPanel* m_bitmapPanel = nullptr; // GroupBox11, GroupBox14 to GroupBox16
    ShapesPanel* m_shapesPanel = nullptr;
};

} // namespace tabulo::presentation
