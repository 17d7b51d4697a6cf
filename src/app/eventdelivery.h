#pragma once
class wxIdleEvent;
class wxWindow;

// Idle and update-UI events reach only the windows that ask for them, and only while they
// are shown.
//
// Left to itself the toolkit hands an idle event and an update-UI event to every window of
// the program each time the idle loop wakes: several hundred controls, about 50 times a
// second while nothing happens and about 1,000 times a second during a transfer, when the
// pump wakes the loop every millisecond. That cost far more than the program's own idle
// work, so the main window switches both kinds to "only where asked".
//
// A window that handles wxEVT_IDLE must call askForIdleEvents(itself); a window that
// handles wxEVT_UPDATE_UI (for itself or, on a frame, for its menu or tool items) must call
// askForUpdateUIEvents(itself). Without the mark its handler never runs. Only the marked
// window gets the event, not its children: each window that handles one asks on its own.
// Below the main panel a window gets them only while it and its parents are shown: the
// pages a notebook hides, and their controls, are passed over until shown again. The
// dialogs the program makes once and keeps hidden between uses (configuration, about,
// import, sound copy, wave generator, MIDI keyboard) do the same for their controls by
// handing their idle pass to passIdleOverShownWindows. Today only the main panel asks
// (idle events, the transfer engine's heartbeat).
namespace eventdelivery {

// From now on, for the whole program: idle and update-UI events only for marked windows.
void onlyToWindowsThatAsk();

void askForIdleEvents(wxWindow* window);
void askForUpdateUIEvents(wxWindow* window);

// The toolkit's idle pass over `window` and its shown descendants: each one's own idle
// work (deferred showing, tab order, the update-UI event where asked for) and the idle
// event where asked for. A hidden `window` does only its own idle work; hidden windows
// below it and all below them are passed over until shown, and so are top-level windows,
// which the toolkit visits on its own. While no window below asks for idle or update-UI
// events, a pass after which nothing happened (no event handled besides the idle passes'
// own) leaves the controls alone: their idle work comes from what happens. True when a
// window asked for more idle time.
bool passIdleOverShownWindows(wxWindow* window, wxIdleEvent& event);

// The same for `window` alone, none of its children.
bool passIdleOverWindowAlone(wxWindow* window, wxIdleEvent& event);

} // namespace eventdelivery
