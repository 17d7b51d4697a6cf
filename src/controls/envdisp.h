#pragma once
#include "controls/envdispobj.h"

#include <cstdint>
#include <vector>
#include <wx/scrolwin.h>

class wxDC;

// The envelope graph: coloured attack/decay/sustain/release curves on black. Its owner
// empties the list with clearView, appends envelopes with drawADSR and then asks the
// toolkit for a repaint; every paint draws the whole list, the first added on top.
class EnvDisp : public wxScrolledWindow
{
public:
    EnvDisp(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    ~EnvDisp() override;

    // Appends one envelope; drawn at the next repaint.
    void drawADSR(uint8_t A, uint8_t D, uint8_t S, uint8_t R, uint8_t R2nd, int16_t vol, wxColour colour,
                  uint8_t posXOffset, uint8_t posYOffset);
    // Empties the list; drawn at the next repaint.
    void clearView();

    const std::vector<EnvDispObj>& getEnvelopes() const { return envelopes; }
    const wxSize& getGraphSize() const { return graphSize; }

    // The whole graph, in the size given at construction, onto any device context.
    void paint(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    // One polyline drawn three times, one pixel left, in place and one pixel down, for a
    // thicker, smoother line; the points are used up.
    static void draw_smoothed_lines(std::vector<wxPoint>& points, wxDC& dc);

    wxSize graphSize;
    std::vector<EnvDispObj> envelopes;
};
