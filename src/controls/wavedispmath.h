#pragma once
#include <cstdint>
#include <vector>
#include <wx/colour.h>
#include <wx/gdicmn.h>

// The waveform view's arithmetic, without a window: zoom states, where a point's marker
// and the shaded regions lie, and which word each pixel column shows.

// The six zoom states k = 0..5: the view shows 1/2^k of the sample across its width, so
// the scrollable (virtual) area is 2^k view widths wide. Zoomed in, the virtual area is
// 15 pixels lower than the view to leave room for the horizontal scroll bar.
class WaveZoom
{
public:
    static constexpr int deepestLevel = 5;
    static constexpr int scrollBarRoom = 15;

    // Negative sizes (the toolkit's "default") count as 0.
    explicit WaveZoom(const wxSize& viewSize);

    // One step in; false (and nothing changes) at the deepest level.
    bool zoomIn();
    // One step out; at level 0 it re-applies level 0.
    void zoomOut();
    void reset() { m_level = 0; }

    int level() const { return m_level; }
    float factor() const { return 1.0f / float(1u << m_level); }
    uint32_t virtualWidth() const { return m_viewWidth << m_level; }
    uint32_t virtualHeight() const;

    // Horizontal scroll position after a step, so the left edge keeps its place.
    static int scrollAfterZoomIn(int x) { return 2 * x; }
    static int scrollAfterZoomOut(int x) { return x / 2; }

private:
    uint32_t m_viewWidth;
    uint32_t m_viewHeight;
    int m_level = 0;
};

// The six points of a sample, as word indexes.
struct WavePoints {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t sustainStart = 0;
    uint32_t sustainEnd = 0;
    uint32_t releaseStart = 0;
    uint32_t releaseEnd = 0;
};

// A shaded region over the full height.
struct WaveBand {
    int x;
    int width;
    wxColour colour;
    bool operator==(const WaveBand& other) const
    {
        return x == other.x && width == other.width && colour == other.colour;
    }
};

namespace wavemath {

// Column of a point's marker in an area `width` columns wide showing `words` words:
// point × width / words, truncated (exact, in integers). Points past the last word stay
// at the right edge. `words` must not be 0.
int markerX(uint32_t point, uint32_t words, uint32_t width);

// The regions shaded for a highlight type: 1 start to end, 2 also the sustain loop,
// 3 also the release loop; other types shade nothing.
std::vector<WaveBand> highlightBands(int type, const WavePoints& points, uint32_t words, uint32_t width);

// The word shown in a column, by exact integer arithmetic and never past the last word:
// column c of an area as wide as twice the words shows word c / 2, of an area half as
// wide as the words word 2c. `words` and `width` must not be 0.
uint32_t wordForColumn(uint32_t column, uint32_t words, uint32_t width);

// Row of a word in an area `height` rows high: 2048 on the centre line, 0 at the bottom,
// 4095 at the top. Words above 12 bits are drawn as 4095.
int rowForWord(uint16_t word, uint32_t height);

// The waveform polyline for columns first..end-1 (clipped to the area): it begins where
// the segment into column `first` starts (the centre line's left end for column 0, else
// the point of the column before), so drawing any slice gives the same picture as
// drawing the whole area.
std::vector<wxPoint> waveformPolyline(const uint16_t* data, uint32_t words, uint32_t width, uint32_t height,
                                      uint32_t first, uint32_t end);

} // namespace wavemath
