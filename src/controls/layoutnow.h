#pragma once

class wxWindow;

// GTK sizes a window's controls at its next frame. Whatever paints before that (a window's
// Update(), a progress dialog) draws the layout as it was, and the frame then draws the window
// once more. Laid out at once, a page just brought in front is drawn once, in its final layout.
// Lays out the top-level window of `window`; nothing where the toolkit is not GTK 3.
void layOutNow(wxWindow* window);
