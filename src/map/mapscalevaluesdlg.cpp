/*
 * Shows one sound's values and envelopes as scaled by one map. Each updateGUI recomputes
 * everything from the image for the current VCF view, fills the text fields, retitles the VCF box
 * and redraws both graphs. A click flips the view and recomputes.
 */
#include "map/mapscalevaluesdlg.h"

#include "controls/envdisp.h"
#include "core/image/mapscaledvalues.h"

#include <wx/statbox.h>
#include <wx/textctrl.h>

// updateGUI fills field i from text i, so the computed texts and the dialog's fields must have the
// same count.
static_assert(MapScaledValues::FIELDS == MapScaledValuesDialog::kValueFields);

namespace {

void draw(EnvDisp* graph, const std::vector<MapScaling::EnvelopeCurve>& curves)
{
    graph->clearView();
    for (const MapScaling::EnvelopeCurve& c : curves)
        graph->drawADSR(c.attack, c.decay, c.sustain, c.release, c.secondRelease, c.peak,
                        wxColour(c.colour.red, c.colour.green, c.colour.blue), c.xOffset, c.yOffset);
}

} // namespace

MapScaleValuesDlg::MapScaleValuesDlg(wxWindow* parent, wxWindowID, Ziduz2000* image, unsigned char sound,
                                     unsigned char map, const wxPoint&)
    : MapScaledValuesDialog(parent), m_image(image), m_sound(sound), m_map(map)
{
    SetTitle(wxString::Format("Scaled Values of Sound %d", sound + 1));
    m_vcfAmountView = false;
    updateGUI();
}

uint8_t MapScaleValuesDlg::calcPercentage(signed char v)
{
    return MapScaling::percentage(v);
}

void MapScaleValuesDlg::updateGUI()
{
    const MapScaledValues::Values values = MapScaledValues::compute(*m_image, m_sound, m_map, m_vcfAmountView);
    for (unsigned field = 0; field < kValueFields; ++field)
        m_valueFields[field]->ChangeValue(wxString::FromUTF8(values.texts[field]));
    // The title is set on every update because a click may have flipped the view.
    getVcfGraphBox()->SetLabel(m_vcfAmountView ? "VCF Envelope Amount" : "VCF Envelope Graph");
    draw(m_vcaGraph, values.vca);
    draw(m_vcfGraph, values.vcf);
    // draw only paints into the graphs, so both are refreshed here to appear.
    m_vcaGraph->Refresh(true, nullptr);
    m_vcfGraph->Refresh(true, nullptr);
}

void MapScaleValuesDlg::OnLeftDown(wxMouseEvent&)
{
    m_vcfAmountView = !m_vcfAmountView;
    updateGUI();
}
