#include "controls/envdisp.h"

#include "controls/envdispcurves.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

EnvDisp::EnvDisp(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL), graphSize(size)
{
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &EnvDisp::OnPaint, this);
    Refresh();
}

EnvDisp::~EnvDisp() = default;

void EnvDisp::drawADSR(uint8_t A, uint8_t D, uint8_t S, uint8_t R, uint8_t R2nd, int16_t vol, wxColour colour,
                       uint8_t posXOffset, uint8_t posYOffset)
{
    envelopes.emplace_back(A, D, S, R, R2nd, vol, colour, posXOffset, posYOffset);
}

void EnvDisp::clearView()
{
    envelopes.clear();
}

void EnvDisp::paint(wxDC& dc)
{
    // A fresh off-screen bitmap holds no defined colour, so the whole of it is cleared.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(0, 0, graphSize.x, graphSize.y);
    // Last added first, so that the first added lies on top.
    unsigned k = 1;
    for (auto envelope = envelopes.rbegin(); envelope != envelopes.rend(); ++envelope, ++k) {
        for (EnvStroke& stroke : envelopeStrokes(*envelope, k, graphSize)) {
            dc.SetPen(wxPen(stroke.colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(stroke.colour, wxBRUSHSTYLE_SOLID));
            draw_smoothed_lines(stroke.points, dc);
        }
    }
}

void EnvDisp::draw_smoothed_lines(std::vector<wxPoint>& points, wxDC& dc)
{
    if (points.size() >= 2) {
        const int count = int(points.size());
        dc.DrawLines(count, points.data(), -1, 0);
        dc.DrawLines(count, points.data(), 0, 0);
        dc.DrawLines(count, points.data(), 0, 1);
    }
    points.clear();
}

void EnvDisp::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (graphSize.x <= 0 || graphSize.y <= 0)
        return;
    // Drawn off screen and copied in one go, so the graph never flickers while its many
    // short segments are drawn.
    wxBitmap picture(graphSize.x, graphSize.y);
    {
        wxMemoryDC memory(picture);
        paint(memory);
    }
    dc.DrawBitmap(picture, 0, 0, false);
}
