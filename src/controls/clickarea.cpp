#include "controls/clickarea.h"

#include <algorithm>

ClickArea::ClickArea(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t value)
    : width(width), height(height), x(x), y(y), value(value)
{
}

bool ClickArea::isClicked(uint16_t px, uint16_t py)
{
    // 32-bit sums: an area at the far right must not wrap round to the left edge.
    const uint32_t right = uint32_t(x) + width;
    const uint32_t bottom = uint32_t(y) + height;
    if (px < x || px > right || py < y || py > bottom)
        return false;
    // Measured from the control's top (every key starts there). A flat key has no height
    // to divide by and counts as a click on its top row; the cap keeps velocities in range
    // for an area that does not start at the top.
    heightPercent = height == 0 ? 0 : uint8_t(std::min<uint32_t>(uint32_t(py) * 100 / height, 100));
    return true;
}
