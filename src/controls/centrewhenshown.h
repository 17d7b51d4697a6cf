#pragma once
#include <wx/defs.h>

class wxTopLevelWindow;

// Centres a dialog on its parent each time it is shown rather than once when it is made:
// the main window makes its dialogs while it is still hidden, and a hidden window has no
// place on the screen to centre on (the toolkit logs a complaint for every try).
void centreWhenShown(wxTopLevelWindow& dialog, int direction = wxBOTH);
