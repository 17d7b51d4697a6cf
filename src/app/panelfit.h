#pragma once

// How the main panel follows the main window's size. The window cannot grow beyond its
// first size; when it is made smaller than the panel's full size, the panel shrinks to
// the window and offers scroll bars in the direction that no longer fits.
struct PanelFit {
    static constexpr int kPixelsPerUnit = 20;
    static constexpr int kScrollUnits = 50;
    // What the frame's decorations take: the panel is the frame less this much.
    static constexpr int kWidthMargin = 10;
    static constexpr int kHeightMargin = 76;

    bool scrollHorizontally = false;
    bool scrollVertically = false;
    int unitsX = 0; // scroll units offered; 0 when that direction is off
    int unitsY = 0;
    int width = 0; // the panel's new size
    int height = 0;
};

// `frameWidth` and `frameHeight` are the frame's outer size as 16-bit numbers; the full
// size is the size the panel was built with. A size that would go below zero is 0.
PanelFit fitPanelToFrame(unsigned short frameWidth, unsigned short frameHeight, int fullWidth, int fullHeight);

// Keeps the panel inside the frame's client area. The rule above assumes decorations of
// a fixed size; where the menu bar, status bar and title bar take more, the bottom of
// every page would be hidden with no way to reach it. A panel cut to the client area
// scrolls in that direction, just far enough to show its full size.
PanelFit keepInsideClientArea(PanelFit fit, int clientWidth, int clientHeight, int fullWidth, int fullHeight);
