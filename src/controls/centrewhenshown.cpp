/*
 * Binds a show handler that recentres the dialog each time it appears.
 */
#include "controls/centrewhenshown.h"

#include <wx/toplevel.h>

void centreWhenShown(wxTopLevelWindow& dialog, int direction)
{
    dialog.Bind(wxEVT_SHOW, [&dialog, direction](wxShowEvent& event) {
        if (event.IsShown())
            dialog.Centre(direction);
        event.Skip();
    });
}
