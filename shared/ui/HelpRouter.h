#pragma once
// Context help of every window of the package. A context number names a page
// of the HTML help shipped in "<package root>/ExeS/help/" ("<number>.html",
// the contents page "index.html" for numbers without a page of their own).
//
// Use in a window:
//     tabulo::setHelpContext(this, 700);            // the window
//     tabulo::setHelpContext(okButton, 710);        // a control
//     tabulo::setHelpContext(menu->menuAction(), 10);
// An entry point that gets a help file from its caller:
//     tabulo::HelpFileScope help(helpFile);         // restores the caller's on return
// F1 (after installHelpHandler(), done by the program and by every entry
// point through HelpFileScope) shows the page of the nearest widget or menu
// item that has a context number. Context 0 shows nothing.

#include <QString>
#include <functional>

class QAction;
class QObject;
class QWidget;

namespace tabulo {

// The help kind the package passes to the modules that take one.
inline constexpr int HelpKind = 6;

// The help file of a package root ("<root>/ExeS/help/index.html").
QString helpFileForPackageRoot(const QString& packageRoot);

// The help file of the application; its folder holds the pages.
void setHelpFile(const QString& helpFile);
QString helpFile();

// The page shown for a context: the context's own page when it exists, else
// the contents page; "" without a help file or for context 0.
QString helpPage(int context);

void setHelpContext(QWidget* widget, int context);
void setHelpContext(QAction* action, int context);
// The context set on the object itself (0 when none).
int helpContext(const QObject* object);
// The context of the widget or of its nearest ancestor that has one; for an
// open menu, the context of its highlighted item first.
int nearestHelpContext(QWidget* widget);

// Shows the page of the context in the help window; context 0 does nothing.
void showHelp(int context);

// Replaces what showHelp does (tests record the requests); returns the old
// viewer. An empty function restores the help window.
using HelpViewer = std::function<void(int context, const QString& page)>;
HelpViewer setHelpViewer(HelpViewer viewer);

// Installs the application-wide F1 handler once per application; later
// calls do nothing.
void installHelpHandler();

// Sets the help file for the lifetime of the scope (an entry point's call)
// and restores the caller's afterwards. Also installs the F1 handler.
class HelpFileScope {
public:
    explicit HelpFileScope(const QString& helpFile);
    ~HelpFileScope();
    HelpFileScope(const HelpFileScope&) = delete;
    HelpFileScope& operator=(const HelpFileScope&) = delete;

private:
    QString m_previous;
};

} // namespace tabulo
