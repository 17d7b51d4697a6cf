#pragma once
#include <array>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

// The eleven sound page commands that every sub-page of the sound page offers in its
// context menus, from "Load" to "Purge", in groups split by separators. Each item gets a
// fresh id from the toolkit and is connected by that id on the window that owns the menu,
// so one handler serves the item of that name in all of a page's menus.
namespace SoundCommandMenu {

enum Command {
    LOAD,
    SAVE,
    GET_SOUND,
    GET_SOUND_PARAM,
    COPY,
    COPY_PARAM_TO_ALL,
    DELETE_SOUND,
    IMPORT_WAV,
    EXPORT_WAV,
    WAVE_GENERATOR,
    PURGE,
    kCommands
};

// The item's text: "Load", "Save", "Get Sound", ...
const char* label(Command command);
// A new menu with the eleven items; the caller owns it.
wxMenu* create();
// The items' ids in command order.
std::array<int, kCommands> itemIds(const wxMenu& menu);

template <class Target>
using Handlers = std::array<void (Target::*)(wxCommandEvent&), kCommands>;

// Each item's selection, arriving at `receiver` (the page, or a panel the menu pops up
// on, from which it travels up to the page), calls the target's handler of that command.
template <class Target>
void connect(wxEvtHandler& receiver, const wxMenu& menu, Target* target, const Handlers<Target>& handlers)
{
    const std::array<int, kCommands> ids = itemIds(menu);
    for (int command = 0; command < kCommands; ++command)
        receiver.Bind(wxEVT_MENU, handlers[command], target, ids[command]);
}

template <class Target>
void disconnect(wxEvtHandler& receiver, const wxMenu& menu, Target* target, const Handlers<Target>& handlers)
{
    const std::array<int, kCommands> ids = itemIds(menu);
    for (int command = 0; command < kCommands; ++command)
        receiver.Unbind(wxEVT_MENU, handlers[command], target, ids[command]);
}

// One context menu of the commands, made and connected on construction and undone on
// destruction: a right press on `owner` pops it up at the pointer, and its items, arriving
// at `receiver`, call the target's handlers. Without a target the items do nothing.
template <class Target>
class ContextMenu
{
public:
    ContextMenu(wxWindow& owner, wxEvtHandler& receiver, Target* target, const Handlers<Target>& handlers)
        : m_owner(owner), m_receiver(receiver), m_target(target), m_handlers(handlers), m_menu(create())
    {
        if (m_target != nullptr)
            connect(m_receiver, *m_menu, m_target, m_handlers);
        m_owner.Bind(wxEVT_RIGHT_DOWN, &ContextMenu::popUp, this);
    }
    ~ContextMenu()
    {
        m_owner.Unbind(wxEVT_RIGHT_DOWN, &ContextMenu::popUp, this);
        if (m_target != nullptr)
            disconnect(m_receiver, *m_menu, m_target, m_handlers);
        delete m_menu;
    }
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    wxMenu* menu() const { return m_menu; }

private:
    void popUp(wxMouseEvent& event) { m_owner.PopupMenu(m_menu, event.GetPosition()); }

    wxWindow& m_owner;
    wxEvtHandler& m_receiver;
    Target* m_target;
    const Handlers<Target>& m_handlers;
    wxMenu* m_menu;
};

} // namespace SoundCommandMenu
