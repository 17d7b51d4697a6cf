#pragma once
#include "controls/wavedispmath.h"

#include <cstdint>
#include <vector>
#include <wx/scrolwin.h>

class wxDC;

// The waveform view: a sample of 12-bit words as a white line on black, red markers for
// the start and end points, yellow for the sustain loop, green for the release loop,
// optional shaded regions, and a horizontal zoom of up to 32 times driven by "+"/"-" and
// the mouse wheel. It keeps no copy of the sample: the owner keeps the words alive.
class WaveDisp : public wxScrolledWindow
{
public:
    // Any other value shades nothing (the fixed underlying type makes such values valid).
    enum hightlighttype_te : int {
        HIGHLIGHT_NONE = 0,
        HIGHLIGHT_SAMPLE = 1,         // start point to end point
        HIGHLIGHT_SUSTAIN_LOOP = 2,   // that, and the sustain loop
        HIGHLIGHT_RELEASE_LOOP = 3,   // that, and the release loop
    };

    WaveDisp(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    ~WaveDisp() override;

    // These only store; the owner asks for a repaint when it is done.
    void setSampleData(const uint16_t* data) { m_sampleData = data; }
    void setSampleWords(uint32_t words) { m_sampleWords = words; }
    void setStartPoint(uint32_t point) { m_points.start = point; }
    void setEndPoint(uint32_t point) { m_points.end = point; }
    void setSustainLoopStart(uint32_t point) { m_points.sustainStart = point; }
    void setSustainLoopEnd(uint32_t point) { m_points.sustainEnd = point; }
    void setReleaseLoopStart(uint32_t point) { m_points.releaseStart = point; }
    void setReleaseLoopEnd(uint32_t point) { m_points.releaseEnd = point; }
    void setDisplaySustainLoop(bool display) { m_displaySustainLoop = display; }
    void setDisplayReleaseLoop(bool display) { m_displayReleaseLoop = display; }

    // Stores the type and repaints.
    void setHighlightType(hightlighttype_te type);
    // Back to the whole sample across the view; neither draws nor scrolls.
    void resetZoom();
    // One zoom step, keeping the left edge on the same part of the sample; repaints.
    void zoomIn();
    void zoomOut();
    // Shows the current state at once.
    void render();

    // Draws the part of the virtual area inside `visible` (virtual coordinates) onto a
    // device context whose origin is the virtual area's: the paint handler's, or a memory
    // context for a picture. Only the columns inside `visible` cost anything.
    void paint(wxDC& dc, const wxRect& visible);

    hightlighttype_te getHighlightType() const { return m_highlightType; }
    float getZoomFactor() const { return m_zoom.factor(); }
    uint32_t getVirtualWidth() const { return m_zoom.virtualWidth(); }
    uint32_t getVirtualHeight() const { return m_zoom.virtualHeight(); }
    bool getDisplaySustainLoop() const { return m_displaySustainLoop; }
    bool getDisplayReleaseLoop() const { return m_displayReleaseLoop; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyEvent(wxKeyEvent& event);

    void applyVirtualSize();
    void drawMarkers(wxDC& dc, int height) const;
    static void drawWaveform(wxDC& dc, const std::vector<wxPoint>& line);

    wxSize m_viewSize;
    hightlighttype_te m_highlightType = HIGHLIGHT_NONE;
    const uint16_t* m_sampleData = nullptr;
    uint32_t m_sampleWords = 0;
    WavePoints m_points;
    bool m_displaySustainLoop = false;
    bool m_displayReleaseLoop = false;
    WaveZoom m_zoom;
};
