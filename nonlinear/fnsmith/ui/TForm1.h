#pragma once
// The regression-function editor: the user's Pascal text of the model
// procedure SFunkce, kept in ".fun" files, checked, compiled into the library
// "Funkce.so" of the compile folder, with every compiler message shown under
// the line it concerns.

#include "shared/userfn/UserFunctionSettings.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QsciScintilla;

namespace tabulo::nonlinear {

struct FunctionCompileRun;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 8300;

    // The help file is the application's (set by the entry point).
    explicit TForm1(const QString& progDir, QWidget* parent = nullptr);
    ~TForm1() override;

    void setUserFunctionSettings(const userfn::UserFunctionSettings& settings) { m_settings = settings; }

    // True when the last compile built the library without errors.
    bool success() const { return m_success; }
    QString functionPath() const { return m_functionPath; }
    QString compileFolder() const { return m_compileDir; }
    bool isModified() const { return m_modified; }
    QStringList editorLines() const;
    QStringList messagePaneLines() const;
    // The editor lines (0-based) that hold the compiler messages placed there.
    QList<int> placedMessageLines() const;

    // The buttons.
    void loadFunctionClicked();
    void saveFunctionClicked();
    void compileFunctionClicked();
    // Saves the text, asking for a name while it is modified; false when
    // nothing was written (a new function whose name was not given, or a
    // failed write).
    bool SaveFunction();

    // Closing saves the function; the result is Accepted after a successful
    // compile, Rejected otherwise.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QsciScintilla* makeEditor(const char* name);
    void activate();
    void editorChanged();
    bool loadIntoEditor(const QString& path);
    // Replaces the editor's text (a program change: the events stay off);
    // `messageLines` are marked as placed compiler messages.
    void setEditorText(const QStringList& lines, const QList<qsizetype>& messageLines = {});
    void setMessagePane(const QStringList& lines);
    bool SaveFunctionFile();
    void removePlacedMessages();
    FunctionCompileRun compileWithWaitWindow();
    void compileFunction();
    void saveAsFromCloseButton();
    bool smartTab();
    void updateCaption();

    QString m_progDir;
    QString m_compileDir;
    QString m_functionPath;
    userfn::UserFunctionSettings m_settings;
    bool m_events = false;
    bool m_modified = false;
    bool m_success = false;
    bool m_activated = false;
    bool m_closing = false;

    struct PlacedMessage {
        int marker; // QScintilla marker handle: follows the line through edits
        QString text;
    };
    QList<PlacedMessage> m_placed;

    QsciScintilla* m_program = nullptr;
    QsciScintilla* m_messages = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_compile = nullptr;
    QPushButton* m_cut = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
    QPushButton* m_undo = nullptr;
};

} // namespace tabulo::nonlinear
