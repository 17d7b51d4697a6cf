/*
 * Computes the waveform view's numbers without a window: the zoom level and the virtual area it
 * implies, marker and band columns, and which word and row each pixel column draws. The view calls
 * these while painting. The functions are pure and share no state, so any visible slice can be
 * computed on its own and still matches the whole picture.
 */
#include "controls/wavedispmath.h"

#include <algorithm>
#include <cstdlib>

WaveZoom::WaveZoom(const wxSize& viewSize)
    : m_viewWidth(uint32_t(std::max(viewSize.x, 0))), m_viewHeight(uint32_t(std::max(viewSize.y, 0)))
{
}

bool WaveZoom::zoomIn()
{
    // Levels stay within 0..deepestLevel, so `1u << m_level` in the header never shifts more than
    // five places.
    if (m_level >= deepestLevel)
        return false;
    ++m_level;
    return true;
}

void WaveZoom::zoomOut()
{
    if (m_level > 0)
        --m_level;
}

uint32_t WaveZoom::virtualHeight() const
{
    if (m_level == 0)
        return m_viewHeight;
    // Falls to 0 instead of wrapping when the view is no taller than the scroll bar's room; for
    // example a 10-row view gives 0, not about four billion.
    return m_viewHeight > uint32_t(scrollBarRoom) ? m_viewHeight - scrollBarRoom : 0;
}

namespace wavemath {

int markerX(uint32_t point, uint32_t words, uint32_t width)
{
    // Widened to 64 bits so point × width cannot overflow; for example point 50, words 100, width
    // 640 gives 320.
    const uint64_t x = uint64_t(std::min(point, words)) * width / words;
    return int(x);
}

std::vector<WaveBand> highlightBands(int type, const WavePoints& points, uint32_t words, uint32_t width)
{
    const auto band = [&](uint32_t from, uint32_t to, const wxColour& colour) {
        const int a = markerX(from, words, width);
        const int b = markerX(to, words, width);
        // Taking the smaller end and the absolute difference lets reversed points still make a
        // band; start 80 and end 20 shade the same columns as 20 to 80.
        return WaveBand{std::min(a, b), std::abs(b - a), colour};
    };
    std::vector<WaveBand> bands;
    if (type < 1 || type > 3)
        return bands;
    bands.push_back(band(points.start, points.end, wxColour(60, 60, 60)));
    if (type == 2)
        bands.push_back(band(points.sustainStart, points.sustainEnd, wxColour(90, 90, 0)));
    if (type == 3)
        bands.push_back(band(points.releaseStart, points.releaseEnd, wxColour(0, 90, 0)));
    return bands;
}

uint32_t wordForColumn(uint32_t column, uint32_t words, uint32_t width)
{
    // With words 100 and width 200, column 5 gives 500 / 200 = 2.
    const uint64_t word = uint64_t(column) * words / width;
    return uint32_t(std::min<uint64_t>(word, words - 1));
}

int rowForWord(uint16_t word, uint32_t height)
{
    const int centre = int(height / 2);
    const int value = int(std::min<uint16_t>(word, 4095)) - 2048;
    // With height 200: word 2048 maps to row 100, word 0 to row 200, and 4095 to 100 − int(99.95)
    // = row 1.
    return centre - int(float(value) / 4096.0f * float(height));
}

std::vector<wxPoint> waveformPolyline(const uint16_t* data, uint32_t words, uint32_t width, uint32_t height,
                                      uint32_t first, uint32_t end)
{
    std::vector<wxPoint> points;
    end = std::min(end, width);
    if (!data || words == 0 || first >= end)
        return points;
    const auto pointAt = [&](uint32_t column) {
        return wxPoint(int(column), rowForWord(data[wordForColumn(column, words, width)], height));
    };
    // One lead-in point plus one point per column.
    points.reserve(end - first + 1);
    points.push_back(first == 0 ? wxPoint(0, int(height / 2)) : pointAt(first - 1));
    for (uint32_t column = first; column < end; ++column)
        points.push_back(pointAt(column));
    return points;
}

} // namespace wavemath
