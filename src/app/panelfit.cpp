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
