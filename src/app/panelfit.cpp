/*
 * Turns the frame's outer size into the panel's size, then clamps that size to the client area.
 */
#include "app/panelfit.h"

#include <algorithm>

PanelFit fitPanelToFrame(unsigned short frameWidth, unsigned short frameHeight, int fullWidth, int fullHeight)
{
    PanelFit fit;
    // If either side is short, both shrink: a 300x200 frame with a 400x150 full size gives
    // 290x124.
    if (frameWidth < fullWidth || frameHeight < fullHeight) {
        fit.width = std::max(0, int(frameWidth) - PanelFit::kWidthMargin);
        fit.height = std::max(0, int(frameHeight) - PanelFit::kHeightMargin);
    } else {
        fit.width = fullWidth;
        fit.height = fullHeight;
    }
    return fit;
}

PanelFit keepInsideClientArea(PanelFit fit, int clientWidth, int clientHeight)
{
    fit.width = std::clamp(fit.width, 0, std::max(0, clientWidth));
    fit.height = std::clamp(fit.height, 0, std::max(0, clientHeight));
    return fit;
}
