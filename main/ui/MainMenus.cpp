#include "main/ui/MainMenus.h"

#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <exception>

namespace tabulo {

MainMenus::MainMenus(QMenuBar* bar, std::function<void()> pause, std::function<void()> resume)
    : QObject(bar), m_pause(std::move(pause)), m_resume(std::move(resume)) {
    for (const MenuSpec& menuEntry : mainMenuTable()) {
        const QString id = QString::fromLatin1(menuEntry.id);
        if (menuEntry.items.empty()) {
            QAction* command = bar->addAction(QString::fromLatin1(menuEntry.caption));
            command->setObjectName(id);
            setHelpContext(command, menuEntry.helpContext);
            const bool pauses = menuEntry.pauses;
            connect(command, &QAction::triggered, this, [this, id, pauses] { run(id, pauses); });
            m_actions.insert(id, command);
            m_wanted.insert(id, !menuEntry.needsConfig);
            m_isTop.insert(id, false);
            apply(id);
            continue;
        }
        QMenu* menu = bar->addMenu(QString::fromLatin1(menuEntry.caption));
        menu->setObjectName(id);
        menu->menuAction()->setObjectName(id);
        setHelpContext(menu->menuAction(), menuEntry.helpContext);
        // Opening a drop-down pauses the program until an item's handler or
        // the next click on the window resumes it.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (m_pause) m_pause();
        });
        m_menus.insert(id, menu);
        m_actions.insert(id, menu->menuAction());
        m_wanted.insert(id, !menuEntry.needsConfig);
        m_isTop.insert(id, true);
        apply(id);
        for (const MenuItemSpec& item : menuEntry.items) {
            const QString itemId = QString::fromLatin1(item.id);
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(itemId);
            setHelpContext(action, item.helpContext);
            const bool pauses = item.pauses;
            connect(action, &QAction::triggered, this, [this, itemId, pauses] { run(itemId, pauses); });
            m_actions.insert(itemId, action);
            m_items.insert(itemId, &item);
            m_wanted.insert(itemId, item.start == ItemStart::Enabled);
            m_isTop.insert(itemId, false);
            apply(itemId);
        }
    }
}

void MainMenus::apply(const QString& id) {
    QAction* a = m_actions.value(id);
    if (!a) return;
    const bool ready = m_isTop.value(id) || m_handlers.contains(id);
    a->setEnabled(ready && m_wanted.value(id));
}

void MainMenus::setHandler(const QString& id, std::function<void()> handler) {
    if (!m_actions.contains(id)) return;
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
    apply(id);
}

void MainMenus::setEnabled(const QString& id, bool enabled) {
    if (!m_actions.contains(id)) return;
    m_wanted.insert(id, enabled);
    apply(id);
}

bool MainMenus::isEnabled(const QString& id) const {
    const QAction* a = m_actions.value(id);
    return a && a->isEnabled();
}

void MainMenus::setConfigComplete(bool complete) {
    for (const MenuSpec& menuEntry : mainMenuTable())
        if (menuEntry.needsConfig) setEnabled(QString::fromLatin1(menuEntry.id), complete);
}

void MainMenus::setPrinterAvailable(bool available) {
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->start == ItemStart::WithPrinter) setEnabled(it.key(), available);
}

const MenuItemSpec* MainMenus::itemSpec(const QString& id) const {
    return m_items.value(id);
}

void MainMenus::trigger(const QString& id) {
    const QAction* a = m_actions.value(id);
    if (!a || !a->isEnabled() || m_isTop.value(id)) return;
    if (const MenuItemSpec* item = m_items.value(id)) {
        run(id, item->pauses);
        return;
    }
    for (const MenuSpec& menuEntry : mainMenuTable())
        if (id == QLatin1String(menuEntry.id)) run(id, menuEntry.pauses);
}

void MainMenus::run(const QString& id, bool pauses) {
    const auto handler = m_handlers.value(id);
    if (!handler) return;
    // Resume on every path: a handler that fails must not leave the program paused.
    struct Resume {
        const std::function<void()>* resume;
        ~Resume() {
            if (resume && *resume) (*resume)();
        }
    } guard{pauses ? &m_resume : nullptr};
    if (pauses && m_pause) m_pause();
    try {
        handler();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unexpected error"));
    }
}

} // namespace tabulo
