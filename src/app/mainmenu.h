#pragma once
#include <vector>
#include <wx/defs.h>

class wxMenuBar;

// Command ids of the main window's menus; the handlers are bound to these numbers.
enum MenuId_te : int {
    ID_TX2PC = 3,
    ID_TX2PROPHET = 4,
    ID_LOAD = 5,
    ID_SAVE = 6,
    ID_MIDI_KEYBOARD = 7,
    ID_ONLINE = 8,
    ID_GET_PARAMETER = 9,
    ID_SEND_PARAMETER = 10,
    ID_EXTENDED_MEMORY = 11,
    ID_DISCARD = 12,
    ID_SHOW_LOG = 13,
    ID_MAIN_NOTEBOOK = 14, // not a menu item: the main panel's notebook
    ID_CONFIG = 15,
    ID_INTELLIGENT_LOOP_POINTS = 17,
    ID_ABOUT = 18,
    ID_PANIC = 20,
    ID_APPLY_TO_ALL = 24,
};

// The commands that must not run while a transfer runs, in the order they are disabled.
constexpr int kTransferLockedMenuIds[] = {ID_TX2PC, ID_TX2PROPHET, ID_GET_PARAMETER, ID_LOAD, ID_SAVE, ID_DISCARD};

struct MenuItemSpec {
    const char* label; // null for a separator
    int id;
    wxItemKind kind;
};

struct MenuSpec {
    const char* title;
    std::vector<MenuItemSpec> items;
};

// "&File", "&Transfer", "&Options", "&View" with their items in order.
const std::vector<MenuSpec>& mainMenuSpecs();

// A new menu bar built from mainMenuSpecs(): no help strings, no accelerators, every item
// enabled and every check item unchecked.
wxMenuBar* buildMainMenuBar();
