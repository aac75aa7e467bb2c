#pragma once
// Builds the main window's menu bar from the menu table and runs the items.
// Every item and command is known by its handler name. An item without a
// registered handler is shown but stays disabled, whatever its state says;
// registering a handler makes the item follow its state.

#include "main/ui/MainMenuTable.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace tabulo {

class MainMenus : public QObject {
    Q_OBJECT
public:
    // `pause` and `resume` run around every item whose table entry pauses;
    // `pause` also runs when a drop-down menu opens.
    MainMenus(QMenuBar* bar, std::function<void()> pause, std::function<void()> resume);

    void setHandler(const QString& id, std::function<void()> handler);
    bool hasHandler(const QString& id) const { return m_handlers.contains(id); }

    // The item's or command's action (a drop-down's id gives its menu action).
    QAction* action(const QString& id) const { return m_actions.value(id); }
    QMenu* menu(const QString& id) const { return m_menus.value(id); }

    // The state the item's part wants; shown only while a handler exists.
    void setEnabled(const QString& id, bool enabled);
    bool wantsEnabled(const QString& id) const { return m_wanted.value(id); }
    bool isEnabled(const QString& id) const;

    // Enables or disables the drop-down menus and commands that need a
    // complete configuration.
    void setConfigComplete(bool complete);
    // Applies the printer rule to the items that start "WithPrinter".
    void setPrinterAvailable(bool available);

    // Runs the item as a click does (pause, handler, resume).
    void trigger(const QString& id);

    const MenuItemSpec* itemSpec(const QString& id) const;

private:
    void apply(const QString& id);
    void run(const QString& id, bool pauses);

    std::function<void()> m_pause;
    std::function<void()> m_resume;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, bool> m_wanted;
    QHash<QString, bool> m_isTop; // drop-down menus: enabled without a handler
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, const MenuItemSpec*> m_items;
};

} // namespace tabulo
