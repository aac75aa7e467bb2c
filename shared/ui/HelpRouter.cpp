#include "shared/ui/HelpRouter.h"

#include "shared/core/Paths.h"
#include "shared/ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace tabulo {

namespace {

const char* const kContextProperty = "tabuloHelpContext";

struct RouterState {
    QString helpFile;
    HelpViewer viewer;
    QPointer<HelpWindow> window;
    // The F1 filter belongs to the application; an entry point that made an
    // application for its call installs it again on the next one.
    QPointer<QObject> handler;
};

RouterState& state() {
    static RouterState s;
    return s;
}

void showInHelpWindow(int, const QString& page) {
    RouterState& s = state();
    // A help window opened from a modal dialog must belong to it, or the
    // dialog's modality would block it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!s.window) {
        s.window = new HelpWindow(owner);
    } else if (s.window->parentWidget() != owner) {
        s.window->setParent(owner, Qt::Window);
    }
    s.window->showPage(page);
    s.window->show();
    s.window->raise();
    s.window->activateWindow();
}

int actionContext(const QAction* action) {
    return action ? helpContext(action) : 0;
}

class HelpKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        showHelp(nearestHelpContext(static_cast<QWidget*>(watched)));
        return true;
    }
};

} // namespace

QString helpFileForPackageRoot(const QString& packageRoot) {
    return joinPath(packageRoot, QStringLiteral("ExeS"), QStringLiteral("help"),
                    QStringLiteral("index.html"));
}

void setHelpFile(const QString& helpFile) {
    state().helpFile = helpFile;
}

QString helpFile() {
    return state().helpFile;
}

QString helpPage(int context) {
    const QString file = state().helpFile;
    if (context == 0 || file.isEmpty()) return {};
    const QString folder = QFileInfo(file).absolutePath();
    const QString own =
        resolveCaseInsensitive(joinPath(folder, QString::number(context) + QStringLiteral(".html")));
    if (QFileInfo::exists(own)) return own;
    return resolveCaseInsensitive(joinPath(folder, QStringLiteral("index.html")));
}

void setHelpContext(QWidget* widget, int context) {
    if (widget) widget->setProperty(kContextProperty, context);
}

void setHelpContext(QAction* action, int context) {
    if (action) action->setProperty(kContextProperty, context);
}

int helpContext(const QObject* object) {
    if (!object) return 0;
    const QVariant v = object->property(kContextProperty);
    return v.isValid() ? v.toInt() : 0;
}

int nearestHelpContext(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            if (int c = actionContext(menu->activeAction())) return c;
            if (int c = actionContext(menu->menuAction())) return c;
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            if (int c = actionContext(bar->activeAction())) return c;
        }
        if (int c = helpContext(w)) return c;
    }
    return 0;
}

void showHelp(int context) {
    if (context == 0) return;
    const QString page = helpPage(context);
    if (page.isEmpty()) return;
    RouterState& s = state();
    if (s.viewer)
        s.viewer(context, page);
    else
        showInHelpWindow(context, page);
}

HelpViewer setHelpViewer(HelpViewer viewer) {
    HelpViewer old = std::move(state().viewer);
    state().viewer = std::move(viewer);
    return old;
}

void installHelpHandler() {
    RouterState& s = state();
    if (s.handler || !qApp) return;
    s.handler = new HelpKeyFilter(qApp);
    qApp->installEventFilter(s.handler);
}

HelpFileScope::HelpFileScope(const QString& helpFile) : m_previous(tabulo::helpFile()) {
    installHelpHandler();
    setHelpFile(helpFile);
}

HelpFileScope::~HelpFileScope() {
    setHelpFile(m_previous);
}

} // namespace tabulo
