#pragma once

class wxWindow;

// GTK's theme pads buttons, fields, spin controls, combo boxes and tabs for a touch
// screen; at the program's font sizes that padding would push the pages past the main
// window. The program's own windows take a tighter style instead. GTK's file choosers and
// message boxes are windows of their own and keep the theme's look.
namespace CompactStyle {
// Gives the top-level `window` and everything later built in it the tighter style. Call
// it before the window's controls are made: they are measured when they are made.
void applyTo(wxWindow* window);
// Whether the style took effect (false where the toolkit is not GTK 3).
bool isLoaded();
// The scroll bars of the scrolled `window` stay shown: GTK's overlay scroll bars appear
// only under a moving pointer, and nothing would tell the user there is more to see.
void keepScrollBarsShown(wxWindow* window);
} // namespace CompactStyle
