#pragma once
// The main window's menu bar as data: six drop-down menus and three commands,
// each item with its caption, help context and enabled state at start. An
// item is known by the name of its handler ("Open1Click", "PCAClick", ...);
// the parts of the program that implement an item register that handler with
// MainMenus::setHandler.

#include <vector>

namespace tabulo {

enum class ItemStart {
    Enabled,
    Disabled,    // enabled later by the item's own part (data loaded, file read)
    WithPrinter, // enabled only when printing is on and a printer exists
};

struct MenuItemSpec {
    const char* id;      // handler name
    const char* caption; // "&&" shows as "&"
    int helpContext;     // 0: none
    ItemStart start = ItemStart::Enabled;
    bool pauses = true; // runs between PauseMain and ResumeMain
};

struct MenuSpec {
    const char* id; // drop-down: the top item's handler; command: its handler
    const char* caption;
    int helpContext;
    bool needsConfig;                // enabled only when "StructLib.txt" matched completely
    std::vector<MenuItemSpec> items; // empty: a command on the menu bar
    bool pauses = true;              // for commands
};

const std::vector<MenuSpec>& mainMenuTable();

} // namespace tabulo
