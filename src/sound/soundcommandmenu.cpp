/*
 * Builds the sound commands' context menu and finds its item ids again. create appends one item
 * per command in enum order, with a separator after the last command of each group. itemIds walks
 * the same menu, skipping the separators, to return the toolkit's ids in command order, which
 * connect and disconnect in the header bind to the handlers.
 */
#include "sound/soundcommandmenu.h"

#include <wx/menu.h>

namespace SoundCommandMenu {
namespace {

// Indexed by Command, so the entries must stay in the enum's order.
const char* const kLabels[kCommands] = {
    "Load",   "Save",       "Get Sound",  "Get Sound Parameters", "Copy",  "Copy Parameters to all",
    "Delete sample data", "Import WAV", "Export WAV", "Wave Generator", "Purge",
};

// A separator follows each of these commands.
bool endsGroup(int command)
{
    return command == SAVE || command == GET_SOUND_PARAM || command == COPY_PARAM_TO_ALL ||
           command == DELETE_SOUND || command == EXPORT_WAV || command == WAVE_GENERATOR;
}

} // namespace

const char* label(Command command)
{
    return kLabels[command];
}

wxMenu* create()
{
    auto* menu = new wxMenu();
    for (int command = 0; command < kCommands; ++command) {
        menu->Append(new wxMenuItem(menu, wxID_ANY, kLabels[command], wxEmptyString, wxITEM_NORMAL));
        if (endsGroup(command))
            menu->AppendSeparator();
    }
    return menu;
}

std::array<int, kCommands> itemIds(const wxMenu& menu)
{
    std::array<int, kCommands> ids{};
    int command = 0;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        // Items past the kCommands-th are ignored; a menu with fewer items leaves the remaining
        // ids at 0.
        if (item->IsSeparator() || command == kCommands)
            continue;
        ids[command++] = item->GetId();
    }
    return ids;
}

} // namespace SoundCommandMenu
