#pragma once
#include <cstdint>

// The hit rectangle of one key. Both edges count as inside, so neighbouring keys share
// their border column; whoever tests the list in order decides who owns it.
class ClickArea
{
public:
    ClickArea(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t value);

    // True when (px, py) lies inside, edges included. A hit also records how far down
    // the key the point lies, in percent of its height (0 for a key without height).
    bool isClicked(uint16_t px, uint16_t py);

    uint16_t getValue() const { return value; }
    uint8_t getHeightPercent() const { return heightPercent; }
    uint16_t getX() const { return x; }
    uint16_t getY() const { return y; }
    uint16_t getWidth() const { return width; }
    uint16_t getHeight() const { return height; }

private:
    uint16_t width;
    uint16_t height;
    uint16_t x;
    uint16_t y;
    uint16_t value;
    uint8_t heightPercent = 0;
};
