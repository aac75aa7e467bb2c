/*
 * Runs the dialog in which a regression function is written, loaded, saved and compiled. Compiling
 * first saves the text, reads it back from disk, writes the sources from it, checks the parameters
 * and runs the compiler behind a wait window. Compiler messages then go into the program text as
 * marked lines, which are tracked by marker handle and taken out again before the next save.
 * Closing passes through done(), which saves once more and reports the outcome of the last compile
 * as the dialog result. The current path, the changed flag and the switch for editor events are
 * shared by these steps.
 */
#include "nonlinear/fnsmith/ui/TForm1.h"

#include "nonlinear/fnsmith/core/CompilerMessages.h"
#include "nonlinear/fnsmith/core/FunctionCompile.h"
#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "nonlinear/fnsmith/ui/TFormWaitDll.h"
#include "shared/core/TextFile.h"
#include "shared/core/UiServices.h"
#include "shared/gui/GdiCanvas.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserTextCheck.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tabulo::nonlinear {

namespace {

// The same marker number must go to markerDefine, markerAdd and markerDeleteAll, or placed
// messages lose their background or are not cleared.
constexpr int kMessageMarker = 1;
const QColor kMessageBackground(255, 221, 221);

// Events off for the lifetime of the guard: the program's own changes of the
// text then enable no buttons.
class EventsOff {
public:
    // The old value is copied before the body clears the flag, and that value is what comes back.
    // A guard made while events are already off therefore leaves them off when it ends.
    explicit EventsOff(bool& events) : m_events(events), m_was(events) { m_events = false; }
    ~EventsOff() { m_events = m_was; }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool& m_events;
    bool m_was;
};

// Empty parts are kept: "a\r\nb\n" gives "a", "b" and "", and an empty text gives one empty line.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

// The editor returns a line together with its line end. It is cut off here so that the result can
// be compared with the text kept for a placed message.
QString lineText(const QsciScintilla* editor, int line) {
    QString text = editor->text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

const QString kFunctionFilter = QStringLiteral("Vexa regression function (*.fun)");

// A file dialog on ".fun" files that starts at `path` (its folder and name).
FileDialogRequest functionFileRequest(const QString& title, const QString& filter, const QString& path) {
    const QFileInfo current(path);
    FileDialogRequest request;
    request.title = title;
    request.filters = {filter};
    request.folder = current.absolutePath();
    request.fileName = current.fileName();
    request.defaultSuffix = QStringLiteral("*.fun");
    return request;
}

} // namespace

TForm1::TForm1(const QString& progDir, QWidget* parent)
    : QDialog(parent), m_progDir(progDir), m_compileDir(userfn::compileFolder(progDir)),
      m_settings(userfn::UserFunctionSettings::load()) {
    buildControls();
    {
        EventsOff off(m_events);
        setEditorText(regressionFunctionTemplate());
    }
    // Setting the template raised textChanged, and editorChanged marks the text as changed even
    // with events off. The flag is cleared by hand, after the guard's block, so that an untouched
    // template does not count as an edit.
    m_modified = false;
}

TForm1::~TForm1() = default;

QsciScintilla* TForm1::makeEditor(const char* name) {
    auto* editor = new QsciScintilla(this);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    QFont mono(QStringLiteral("Courier New"));
    mono.setPointSize(13);
    mono.setStyleHint(QFont::TypeWriter);
    editor->setFont(mono);
    editor->setMarginsFont(mono);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("000"));
    editor->setMarginWidth(1, 0);
    // The horizontal scroll bar only for lines wider than the view.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    // Tracking lets the width grow from 1 to that of the widest line shown. Without it the scroll
    // range would stay at 1.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return editor;
}

void TForm1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kEditorCaption);
    setHelpContext(this, kHelpContext);
    setSizeGripEnabled(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, gdi::toQColor(16756976));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    setFont(f);

    m_program = makeEditor("mProgram");
    // setLexer takes no ownership, so the lexer is made a child of the editor and is deleted with
    // it.
    auto* lexer = new QsciLexerPascal(m_program);
    lexer->setDefaultFont(m_program->font());
    // With a lexer set, its styles decide the font shown, not the editor's own setting. Style -1
    // means all styles.
    lexer->setFont(m_program->font(), -1);
    m_program->setLexer(lexer);
    m_program->setAutoIndent(true);
    m_program->setIndentationsUseTabs(false);
    m_program->setTabWidth(8);
    m_program->setIndentationWidth(2);
    m_program->setTabIndents(true);
    m_program->setBackspaceUnindents(true);
    m_program->markerDefine(QsciScintilla::Background, kMessageMarker);
    m_program->setMarkerBackgroundColor(kMessageBackground, kMessageMarker);
    m_program->installEventFilter(this);
    connect(m_program, &QsciScintilla::textChanged, this, [this] { editorChanged(); });

    m_messages = makeEditor("SynEdit1");
    m_messages->setReadOnly(true);
    m_messages->setFixedHeight(72);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed
        // elsewhere in the dialog could then trigger one.
        b->setAutoDefault(false);
        setHelpContext(b, kHelpContext);
        return b;
    };
    m_close = button("BitBtn1", "Cl&ose");
    m_load = button("BitBtn2", "Load func");
    m_save = button("BitBtn3", "Save func");
    m_compile = button("BitBtn4", "Compile func");
    m_cut = button("BitBtn5", "Cut");
    m_copy = button("BitBtn6", "Copy");
    m_paste = button("BitBtn7", "Paste");
    m_undo = button("BitBtn9", "Undo");
    m_close->installEventFilter(this);

    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_load, &QPushButton::clicked, this, [this] { loadFunctionClicked(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveFunctionClicked(); });
    connect(m_compile, &QPushButton::clicked, this, [this] { compileFunctionClicked(); });
    // Clicking a button can take the focus from the editor, so these actions give it back and
    // typing can go on at the cursor. Undo is connected separately below and does not move the
    // focus.
    auto editorAction = [this](QPushButton* b, void (QsciScintilla::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] {
            (m_program->*action)();
            m_program->setFocus();
        });
    };
    editorAction(m_cut, &QsciScintilla::cut);
    editorAction(m_copy, &QsciScintilla::copy);
    editorAction(m_paste, &QsciScintilla::paste);
    connect(m_undo, &QPushButton::clicked, this, [this] { m_program->undo(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_load, m_save, m_compile, m_cut, m_copy, m_paste, m_undo})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_program, 1);
    layout->addWidget(m_messages);
    layout->addLayout(buttons);
    // Maximised, also where no window manager does it.
    maximizeWindow(*this);
}

QStringList TForm1::editorLines() const {
    return linesOf(m_program->text());
}

QStringList TForm1::messagePaneLines() const {
    return linesOf(m_messages->text());
}

// Markers move with their lines as the user edits, so the handle finds where a message is now; -1
// means its marker is gone. A line whose text no longer equals the inserted text is left out. The
// result is ascending, which removePlacedMessages relies on.
QList<int> TForm1::placedMessageLines() const {
    QList<int> lines;
    for (const PlacedMessage& m : m_placed) {
        const int line = m_program->markerLine(m.marker);
        if (line >= 0 && lineText(m_program, line) == m.text) lines << line;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

void TForm1::updateCaption() {
    setWindowTitle(editorCaption(m_functionPath));
}

void TForm1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later show events, such as after hiding the window, must not load the file again over the
    // user's text.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

// Events stay off until the end, so that loading the remembered file does not enable Save. Compile
// is enabled explicitly for a remembered function, while a new one waits for the first edit.
void TForm1::activate() {
    m_events = false;
    m_save->setEnabled(false);
    m_compile->setEnabled(false);
    // A remembered path that names no ".fun" file any more starts a new function.
    const QString last = lastFunctionPath(m_compileDir);
    if (last.isEmpty()) {
        m_functionPath = newFunctionPath(m_progDir);
    } else {
        m_functionPath = last;
        updateCaption();
        m_compile->setEnabled(true);
        loadIntoEditor(last);
    }
    m_events = true;
}

void TForm1::editorChanged() {
    // Set whatever m_events says: that flag holds back only the buttons. Code that changes the
    // text itself and does not want it counted as an edit has to reset m_modified afterwards.
    m_modified = true;
    if (m_events) {
        m_save->setEnabled(true);
        m_compile->setEnabled(true);
    }
}

// When the read fails, the error is shown and the editor keeps its present text, markers and undo
// history.
bool TForm1::loadIntoEditor(const QString& path) {
    const TextReadResult read = readTextLines(path);
    if (!read.ok) {
        showError(read.error);
        return false;
    }
    setEditorText(read.lines);
    return true;
}

// The entries of messageLines are zero-based indexes into lines and must lie within it. Markers
// are added after setText because they attach to lines that already exist. With lines "a", "msg",
// "b" and messageLines 1, the second line gets a marker and "msg" is stored beside its handle.
void TForm1::setEditorText(const QStringList& lines, const QList<qsizetype>& messageLines) {
    m_program->markerDeleteAll(kMessageMarker);
    m_placed.clear();
    m_program->setText(lines.join(QLatin1Char('\n')));
    // Undo never brings back a text the program replaced (nor its messages).
    m_program->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    for (const qsizetype line : messageLines)
        m_placed.append({m_program->markerAdd(int(line), kMessageMarker), lines.at(line)});
}

void TForm1::setMessagePane(const QStringList& lines) {
    m_messages->setText(lines.join(QLatin1Char('\n')));
}

void TForm1::loadFunctionClicked() {
    m_messages->clear();
    m_program->setEnabled(false);
    const QString chosen = ui().openFileName(functionFileRequest(
        QStringLiteral("Open Vexa regression function"), kFunctionFilter, m_functionPath));
    if (!chosen.isEmpty()) {
        m_functionPath = chosen;
        if (QFileInfo(chosen).isFile()) {
            updateCaption();
            if (loadIntoEditor(chosen)) {
                m_compile->setEnabled(true);
                // Remembered only after a successful read, so a file that could not be opened does
                // not become the one loaded at the next start.
                rememberFunctionPath(m_compileDir, chosen);
            }
        } else {
            showError(QStringLiteral("File ") + chosen + QStringLiteral(" not found"));
        }
    }
    m_program->setEnabled(true);
    m_program->setFocus();
}

void TForm1::saveFunctionClicked() {
    m_messages->clear();
    SaveFunction();
}

// The name is asked for only when the text has changed; otherwise the file is written to the
// current path without a question. Cancelling the dialog keeps the current path, and if that holds
// no "*" the text is still written there.
bool TForm1::SaveFunction() {
    updateCaption();
    if (m_modified) {
        const QString chosen = ui().saveFileName(functionFileRequest(
            QStringLiteral("Vexa regression function Save as"), kFunctionFilter, m_functionPath));
        if (!chosen.isEmpty()) {
            m_functionPath = chosen;
            updateCaption();
        }
    }
    // A new function whose name was not given is not written.
    const bool saved = !m_functionPath.contains(QLatin1Char('*')) && SaveFunctionFile();
    // Cleared on failure too, and also after the removal of messages, which itself raises
    // textChanged. A caller that needs to know whether there were changes must copy the flag
    // first, as done() does.
    m_modified = false;
    return saved;
}

bool TForm1::SaveFunctionFile() {
    // Must come before editorLines() is read, or the compiler messages would be written into the
    // function file.
    removePlacedMessages();
    QString error;
    if (!writeFunctionFile(m_functionPath, editorLines(), &error)) {
        showError(error);
        return false;
    }
    rememberFunctionPath(m_compileDir, m_functionPath);
    return true;
}

void TForm1::removePlacedMessages() {
    EventsOff off(m_events);
    // Only the lines the editor inserted, and only while they still read as
    // inserted: a line the user typed or edited stays, whatever it says.
    const QList<int> lines = placedMessageLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const int line = *it;
        long start = m_program->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        long end = m_program->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        if (line + 1 >= m_program->lines()) {
            // The last line: its line end is the one before it.
            end = m_program->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            if (line > 0)
                start = m_program->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1);
        }
        m_program->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, start, end - start);
    }
    // Message lines the user edited were kept but still carry the marker. Clearing it turns them
    // into ordinary text.
    m_program->markerDeleteAll(kMessageMarker);
    m_placed.clear();
}

void TForm1::compileFunctionClicked() {
    try {
        compileFunction();
    } catch (const std::exception& e) {
        // compileFunction disables the editor on its way, and an exception skips the lines that
        // enable it again.
        m_program->setEnabled(true);
        showError(QString::fromUtf8(e.what()));
    }
}

FunctionCompileRun TForm1::compileWithWaitWindow() {
    FunctionCompileRun run;
    TFormWaitDll wait(this);
    const QString folder = m_compileDir;
    const userfn::UserFunctionSettings settings = m_settings;
    const QString error =
        wait.runWhileWaiting([&run, folder, settings] { run = CompileFunction(folder, settings); });
    if (!error.isEmpty()) {
        run = FunctionCompileRun{};
        run.aborted = true;
        run.message = error;
    }
    return run;
}

// Once the editor is disabled, every early return has to enable it and give it the focus again.
// m_success is reset as soon as the sources are written, so a refusal, a failed parameter check or
// an abort leaves the dialog result at Rejected.
void TForm1::compileFunction() {
    updateCaption();
    if (!SaveFunction()) return;
    // The wait cursor once the name is given (not over the save dialog).
    BusyGuard busy;

    // The text as saved (messages removed, trailing blanks trimmed) is the one compiled.
    const TextReadResult saved = readTextLines(m_functionPath);
    if (!saved.ok) {
        showError(saved.error);
        return;
    }
    {
        EventsOff off(m_events);
        setEditorText(saved.lines);
    }
    m_program->setEnabled(false);

    const QString refused = writeFunctionSources(m_compileDir, saved.lines);
    // The library is gone now; only this compile can bring one back.
    m_success = false;
    if (!refused.isEmpty()) {
        showError(refused);
        m_program->setEnabled(true);
        m_program->setFocus();
        return;
    }
    const ParameterCheck check = CheckParameters(saved.lines);
    if (!check.ok) {
        setMessagePane(check.messages);
        m_program->setEnabled(true);
        m_program->setFocus();
        return;
    }

    const FunctionCompileRun run = compileWithWaitWindow();
    if (!run.message.isEmpty()) showError(run.message);
    if (run.aborted) {
        m_program->setEnabled(true);
        m_program->setFocus();
        return;
    }

    m_messages->clear();
    MessagePlacement placement;
    placement.lines = saved.lines;
    if (run.errorFileWritten) {
        m_program->setEnabled(true);
        placement = placeMessages(saved.lines, readCompilerMessages(run.errorLines), run.failed);
        setMessagePane(placement.pane);
    }
    {
        // Inserting the messages is not the user's edit, so it must not enable the buttons.
        EventsOff off(m_events);
        setEditorText(placement.lines, placement.messageLines);
    }
    if (!placement.messageLines.isEmpty()) m_program->ensureLineVisible(int(placement.messageLines.first()));

    // A failed compile keeps the window open with its messages. A built library closes it unless
    // messages were placed. A run that neither failed nor built a library closes it too, with the
    // result Rejected.
    bool closeNow = false;
    if (run.failed) {
        m_success = false;
    } else if (run.libraryBuilt) {
        m_success = true;
        closeNow = !placement.placed; // warnings or hints keep the window open
    } else {
        m_success = false;
        closeNow = true;
    }
    m_program->setEnabled(true);
    m_program->setFocus();
    // Comes last because close() leads to done(), which saves again and reads m_success.
    if (closeNow) close();
}

// The argument is ignored: closing the window arrives here through reject(), so the result is
// taken from m_success instead. Returning without calling QDialog::done keeps the window open. An
// unchanged text that could not be saved, such as the untouched template, does not hold the
// window. m_closing keeps a nested call from saving a second time.
void TForm1::done(int) {
    if (!m_closing) {
        m_closing = true;
        const bool changed = m_modified;
        if (!SaveFunction() && changed) {
            // Nothing was written (a new function whose name was not given, or
            // a failed write): the window stays open with the text, which still
            // counts as changed, so the next close asks again.
            m_modified = true;
            m_closing = false;
            return;
        }
    }
    QDialog::done(m_success ? QDialog::Accepted : QDialog::Rejected);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // The editor does not close on Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Leaves m_modified as it was, so a changed text is still asked about when the window closes.
void TForm1::saveAsFromCloseButton() {
    const QString chosen = ui().saveFileName(functionFileRequest(
        QStringLiteral("Save functions"), QStringLiteral("function (*.fun)"), m_functionPath));
    if (chosen.isEmpty()) return;
    m_functionPath = chosen;
    QString error;
    if (!writeFunctionFile(chosen, editorLines(), &error)) showError(error);
}

// Returns false when it inserted nothing, and the editor then handles Tab itself. With the cursor
// at index 2 and "x    := 1" above, the next word starts at index 5, so three spaces are inserted.
// Only the nearest code line counts: if it has no word start further right, lines above it are not
// tried.
bool TForm1::smartTab() {
    if (m_program->hasSelectedText()) return false;
    int line = 0, index = 0;
    m_program->getCursorPosition(&line, &index);
    for (int above = line - 1; above >= 0; --above) {
        const QString text = lineText(m_program, above);
        if (!isCodeLine(text)) continue;
        // The next word start of the nearest line above with text.
        for (int i = index + 1; i < text.size(); ++i) {
            if (text[i] != QLatin1Char(' ') && text[i - 1] == QLatin1Char(' ')) {
                // With nothing selected, this inserts at the cursor and moves the cursor past the
                // spaces, so a second Tab goes on to the next word.
                m_program->replaceSelectedText(QString(i - index, QLatin1Char(' ')));
                return true;
            }
        }
        return false;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_program) {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat also sends release events, so they are skipped and a held F9 compiles
            // once. Going through click() means that nothing happens while the Compile button is
            // disabled.
            if (key->key() == Qt::Key_F9 && !key->isAutoRepeat()) m_compile->click();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && smartTab()) return true;
        }
    } else if (watched == m_close && event->type() == QEvent::KeyPress) {
        // A character key opens the save dialog; Space and Enter press the button.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // "a" or Shift+A passes. Space fails the isSpace test, Enter and Esc yield control
        // characters that are not printable, and Ctrl, Alt or Meta combinations are left to the
        // normal handling.
        const bool character =
            !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (character) {
            saveAsFromCloseButton();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tabulo::nonlinear
