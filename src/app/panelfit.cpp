#include "app/panelfit.h"

#include <algorithm>

PanelFit fitPanelToFrame(unsigned short frameWidth, unsigned short frameHeight, int fullWidth, int fullHeight)
{
    PanelFit fit;
    fit.scrollHorizontally = frameWidth < fullWidth;
    fit.scrollVertically = frameHeight < fullHeight;
    fit.unitsX = fit.scrollHorizontally ? PanelFit::kScrollUnits : 0;
    fit.unitsY = fit.scrollVertically ? PanelFit::kScrollUnits : 0;
    if (fit.scrollHorizontally || fit.scrollVertically) {
        fit.width = std::max(0, int(frameWidth) - PanelFit::kWidthMargin);
        fit.height = std::max(0, int(frameHeight) - PanelFit::kHeightMargin);
    } else {
        fit.width = fullWidth;
        fit.height = fullHeight;
    }
    return fit;
}

namespace {
// Scroll units that reach `full` pixels.
int unitsFor(int full)
{
    return (full + PanelFit::kPixelsPerUnit - 1) / PanelFit::kPixelsPerUnit;
}
} // namespace

PanelFit keepInsideClientArea(PanelFit fit, int clientWidth, int clientHeight, int fullWidth, int fullHeight)
{
    if (fit.width > clientWidth) {
        fit.width = std::max(0, clientWidth);
        fit.scrollHorizontally = true;
        fit.unitsX = std::max(fit.unitsX, unitsFor(fullWidth));
    }
    if (fit.height > clientHeight) {
        fit.height = std::max(0, clientHeight);
        fit.scrollVertically = true;
        fit.unitsY = std::max(fit.unitsY, unitsFor(fullHeight));
    }
    return fit;
}
