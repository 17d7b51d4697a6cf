#pragma once

// How the main panel follows the main window's size. The window cannot grow beyond its
// first size; when it is made smaller than the panel's full size, the panel shrinks to
// the window. The panel never scrolls itself: its tabs stay in place and each page
// scrolls over what no longer fits.
struct PanelFit {
    // What the frame's decorations take: the panel is the frame less this much.
    static constexpr int kWidthMargin = 10;
    static constexpr int kHeightMargin = 76;

    int width = 0; // the panel's new size
    int height = 0;
};

// `frameWidth` and `frameHeight` are the frame's outer size as 16-bit numbers; the full
// size is the size the panel was built with. A size that would go below zero is 0.
PanelFit fitPanelToFrame(unsigned short frameWidth, unsigned short frameHeight, int fullWidth, int fullHeight);

// Keeps the panel inside the frame's client area. The rule above assumes decorations of
// a fixed size; where the menu bar, status bar and title bar take more, the bottom of
// every page would be hidden behind the status bar.
PanelFit keepInsideClientArea(PanelFit fit, int clientWidth, int clientHeight);
