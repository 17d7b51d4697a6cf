/*
 * Describes the main window's four menus as data and builds the menu bar from that list. The
 * helpers make the three item kinds. buildMainMenuBar walks mainMenuSpecs in order, turning
 * separator entries into separators and every other entry into an item with its id and kind.
 */
#include "app/mainmenu.h"

#include <wx/menu.h>

namespace {
constexpr MenuItemSpec separator()
{
    return {nullptr, wxID_SEPARATOR, wxITEM_SEPARATOR};
}

constexpr MenuItemSpec command(const char* label, int id)
{
    return {label, id, wxITEM_NORMAL};
}

constexpr MenuItemSpec check(const char* label, int id)
{
    return {label, id, wxITEM_CHECK};
}
} // namespace

const std::vector<MenuSpec>& mainMenuSpecs()
{
    // Built once on the first call and returned by reference for the program's life, so every
    // caller sees the same list.
    static const std::vector<MenuSpec> menus = {
        {"&File",
         {command("&Load", ID_LOAD), command("&Save", ID_SAVE), separator(), command("&Discard", ID_DISCARD),
          separator(), command("&About", ID_ABOUT)}},
        {"&Transfer",
         {command("&Transfer to PC", ID_TX2PC), separator(), command("&Transfer to Prophet", ID_TX2PROPHET),
          separator(), command("&Get all parameter", ID_GET_PARAMETER), separator(),
          command("&Send all parameter", ID_SEND_PARAMETER), separator(), command("&Send Panic", ID_PANIC),
          separator(), check("Online", ID_ONLINE)}},
        {"&Options",
         {check("Extended Memory (512MW)", ID_EXTENDED_MEMORY),
          check("Intelligent Loop Points", ID_INTELLIGENT_LOOP_POINTS),
          check("Apply parameter changes to all", ID_APPLY_TO_ALL), separator(), command("&Config", ID_CONFIG)}},
        {"&View", {command("MIDI Keyboard", ID_MIDI_KEYBOARD), separator(), command("Show Log", ID_SHOW_LOG)}},
    };
    return menus;
}

wxMenuBar* buildMainMenuBar()
{
    auto* bar = new wxMenuBar;
    for (const MenuSpec& menuSpec : mainMenuSpecs()) {
        auto* menu = new wxMenu;
        for (const MenuItemSpec& item : menuSpec.items) {
            // Separators are recognised by kind alone, so their null label is never passed to
            // Append.
            if (item.kind == wxITEM_SEPARATOR)
                menu->AppendSeparator();
            else
                menu->Append(item.id, item.label, wxEmptyString, item.kind);
        }
        bar->Append(menu, menuSpec.title);
    }
    return bar;
}
