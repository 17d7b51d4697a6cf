#include "controls/wavedisp.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/graphics.h>

namespace {
constexpr int scrollUnit = 20;
constexpr int initialScrollUnits = 50;
} // namespace

WaveDisp::WaveDisp(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL), m_viewSize(size), m_zoom(size)
{
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollbars(scrollUnit, 0, initialScrollUnits, 0, 0, 0);
    applyVirtualSize();

    Bind(wxEVT_PAINT, &WaveDisp::OnPaint, this);
    Bind(wxEVT_MOUSEWHEEL, &WaveDisp::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &WaveDisp::OnKeyEvent, this);

    render();
}

WaveDisp::~WaveDisp() = default;

void WaveDisp::setHighlightType(hightlighttype_te type)
{
    m_highlightType = type;
    Refresh();
}

void WaveDisp::applyVirtualSize()
{
    SetVirtualSize(int(m_zoom.virtualWidth()), int(m_zoom.virtualHeight()));
}

void WaveDisp::resetZoom()
{
    m_zoom.reset();
    applyVirtualSize();
}

void WaveDisp::zoomIn()
{
    if (!m_zoom.zoomIn())
        return;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    applyVirtualSize();
    Scroll(WaveZoom::scrollAfterZoomIn(x), y);
    render();
}

void WaveDisp::zoomOut()
{
    m_zoom.zoomOut();
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    applyVirtualSize();
    Scroll(WaveZoom::scrollAfterZoomOut(x), y);
    render();
}

void WaveDisp::render()
{
    Refresh(false);
    Update();
}

void WaveDisp::paint(wxDC& dc, const wxRect& visible)
{
    const int width = int(m_zoom.virtualWidth());
    const int height = int(m_zoom.virtualHeight());
    const wxRect area = visible.Intersect(wxRect(0, 0, width, height));
    const int centre = height / 2;
    const int left = area.GetLeft();
    const int right = area.GetRight() + 1;

    // All of the visible part is painted, also where the window is larger than the area.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(visible);

    // The centre line always spans the whole area (clipping makes that cheap): a line
    // that ended at the visible edge would end in a cap that the whole picture lacks.
    const wxPen green(wxColour(0, 255, 0), 1, wxPENSTYLE_SOLID);
    if (m_sampleWords == 0 || area.IsEmpty()) {
        dc.SetPen(green);
        dc.DrawLine(0, centre, width, centre);
        return;
    }

    for (const WaveBand& band : wavemath::highlightBands(m_highlightType, m_points, m_sampleWords, width)) {
        dc.SetPen(wxPen(band.colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(band.colour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(band.x, 0, band.width, height);
    }

    dc.SetPen(green);
    dc.DrawLine(0, centre, width, centre);
    drawMarkers(dc, height);

    if (m_sampleData) {
        // Only the visible columns, plus one on either side so that the segments through
        // the edge columns are drawn exactly as in the whole picture.
        const std::vector<wxPoint> line = wavemath::waveformPolyline(
            m_sampleData, m_sampleWords, uint32_t(width), uint32_t(height), uint32_t(left), uint32_t(right) + 1);
        drawWaveform(dc, line);
    }
}

void WaveDisp::drawWaveform(wxDC& dc, const std::vector<wxPoint>& line)
{
    // Each column's segment runs from its point back to the previous column's. All of
    // them go into one path stroked without smoothing: a smoothed line per column took
    // most of a repaint, and a joined polyline strokes slower still.
    dc.SetPen(wxPen(wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID));
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context == nullptr) {
        for (size_t i = 1; i < line.size(); ++i)
            dc.DrawLine(line[i], line[i - 1]);
        return;
    }
    wxGraphicsPath path = context->CreatePath();
    for (size_t i = 1; i < line.size(); ++i) {
        path.MoveToPoint(line[i].x, line[i].y);
        path.AddLineToPoint(line[i - 1].x, line[i - 1].y);
    }
    const wxAntialiasMode smoothing = context->GetAntialiasMode();
    context->SetAntialiasMode(wxANTIALIAS_NONE);
    context->StrokePath(path);
    context->SetAntialiasMode(smoothing);
}

void WaveDisp::drawMarkers(wxDC& dc, int height) const
{
    const uint32_t width = m_zoom.virtualWidth();
    const struct {
        uint32_t point;
        wxColour colour;
    } markers[] = {
        {m_points.start, wxColour(255, 0, 0)},          {m_points.end, wxColour(255, 0, 0)},
        {m_points.sustainStart, wxColour(255, 255, 0)}, {m_points.sustainEnd, wxColour(255, 255, 0)},
        {m_points.releaseStart, wxColour(0, 255, 0)},   {m_points.releaseEnd, wxColour(0, 255, 0)},
    };
    for (const auto& marker : markers) {
        const int x = wavemath::markerX(marker.point, m_sampleWords, width);
        dc.SetPen(wxPen(marker.colour, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(x, 0, x, height);
    }
}

void WaveDisp::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    const wxRect visible(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    paint(dc, visible);
}

void WaveDisp::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() > 0)
        zoomOut();
    else
        zoomIn();
}

void WaveDisp::OnKeyEvent(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case '+':
    case WXK_NUMPAD_ADD:
        zoomIn();
        break;
    case '=':
        // Where "+" is Shift and "=", GTK reports the key by its unshifted symbol.
        if (event.ShiftDown())
            zoomIn();
        else
            event.Skip();
        break;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
        zoomOut();
        break;
    default:
        event.Skip(); // keys the view has no use for go on to the window (Tab, say)
        break;
    }
}
