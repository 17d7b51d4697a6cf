/*
 * Keeps the map page in step with the current map's record in the image. Slider and checkbox
 * handlers write the record, rebuild the image's parameter bytes and send the map when online,
 * while displaySettings reads the record back into the controls. Edits only mark the VCA or VCF
 * graph they affect, and updateGUI rebuilds the marked graphs and clears their marks.
 */
#include "map/mappanelimpl.h"

#include "app/mypanel.h"
#include "controls/envdisp.h"
#include "controls/showtext.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using namespace MapScaling;

namespace {

// A parent font whose point size, cut to a byte, equals this value gets kSmallestFontSize; the cut
// also matches 326, since 326 mod 256 is 70.
constexpr unsigned char kFontSizeOutOfRange = 70;
constexpr int kSmallestFontSize = 6;

wxColour toColour(const SoundColour& colour)
{
    return wxColour(colour.red, colour.green, colour.blue);
}

} // namespace

MapPanelImpl::MapPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map,
                           MyMapParam* controller)
    : MapPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(980, kHeight), wxTAB_TRAVERSAL), m_panel(panel),
      m_image(image), m_map(map), m_controller(controller)
{
    wxFont font = parent->GetFont();
    if (static_cast<unsigned char>(font.GetPointSize()) == kFontSizeOutOfRange)
        font.SetPointSize(kSmallestFontSize);
    if (m_panel != nullptr)
        m_panel->SetFont(font);

    // The page opens on map 0 with its button pressed, whatever map was passed in.
    deselectAllMapButtons();
    m_mapButtons[0]->SetValue(true);
    m_vcfAmountView = false;
    m_vcfTitlePending = false;
    activateMap(0);
}

uint8_t MapPanelImpl::calcPercentage(signed char v)
{
    return percentage(v);
}

wxString MapPanelImpl::calcPercentageStr(signed char v)
{
    return wxString::FromAscii(percentageText(v).c_str());
}

// ---- Map choice ------------------------------------------------------------------------

void MapPanelImpl::activateMap(unsigned char map)
{
    // Indices from kMaps up are ignored, leaving the current map and the page as they were.
    if (map >= kMaps)
        return;
    m_map = map;
    // displaySettings marks both graphs, so the updateGUI that follows rebuilds them for the new
    // map.
    displaySettings();
    updateGUI();
    m_image->sendSelectRequest();
}

void MapPanelImpl::makeActive(unsigned char map)
{
    deselectAllMapButtons();
    if (map < kMapButtons)
        m_mapButtons[map]->SetValue(true);
    // m_map is left as it is; these marks make the next updateGUI rebuild both graphs.
    m_vcaRedraw = true;
    m_vcfRedraw = true;
    m_image->sendSelectRequest();
}

void MapPanelImpl::deselectAllMapButtons()
{
    for (wxToggleButton* button : m_mapButtons)
        button->SetValue(false);
}

// A click on the pressed button, which the toolkit has just released, leaves it pressed.
void MapPanelImpl::selectMap(unsigned char map)
{
    // With a controller the keyboard below follows the map too; without one only the page changes.
    deselectAllMapButtons();
    m_mapButtons[map]->SetValue(true);
    if (m_controller != nullptr)
        m_controller->activateMap(map);
    else
        activateMap(map);
}

// ---- Showing the map --------------------------------------------------------------------

const MapPanelImpl::SliderRole& MapPanelImpl::roleOf(Scaling_te slider)
{
    // Looked up by the slider's Scaling_te value, so the entries must keep the enum's order and
    // the slider must be below SCALING_SLIDERS.
    static const SliderRole roles[SCALING_SLIDERS] = {
        {MapByte::AttackVelocity, Redraw::None},   // VELOCITY_ATTACK
        {MapByte::ReleaseVelocity, Redraw::None},  // VELOCITY_RELEASE
        {MapByte::AmpPeakVelocity, Redraw::None},  // VELOCITY_VCA_PEAK
        {MapByte::FiltPeakVelocity, Redraw::None}, // VELOCITY_VCF_PEAK
        {MapByte::VelocityStartPoint, Redraw::None},
        {MapByte::AmpAttack, Redraw::Vca},
        {MapByte::AmpDecay, Redraw::Vca},
        {MapByte::AmpSustain, Redraw::Vca},
        {MapByte::AmpRelease, Redraw::Vca},
        {MapByte::Amp2ndRelease, Redraw::Vca},
        {MapByte::FiltAttack, Redraw::Vcf},
        {MapByte::FiltDecay, Redraw::Vcf},
        {MapByte::FiltSustain, Redraw::Vcf},
        {MapByte::FiltRelease, Redraw::Vcf},
        {MapByte::Filt2ndRelease, Redraw::Vcf},
        {MapByte::Cutoff, Redraw::None},
        {MapByte::Resonance, Redraw::None},
        {MapByte::EnvAmount, Redraw::Vcf}, // the VCF amount view shows the scaled amount
        {MapByte::KeyTracking, Redraw::None},
    };
    return roles[slider];
}

void MapPanelImpl::displaySettings()
{
    m_vcaRedraw = true;
    m_vcfRedraw = true;
    // ChangeValue fills each field without sending a text event.
    const MapRecord& record = m_image->m_map_ast[m_map];
    for (unsigned i = 0; i < SCALING_SLIDERS; ++i) {
        const auto slider = static_cast<Scaling_te>(i);
        const int8_t v = scalingValue(record[roleOf(slider).mapByte]);
        m_sliders[slider]->SetValue(v);
        m_valueFields[slider]->ChangeValue(calcPercentageStr(v));
    }
    m_reverse->SetValue(reversed(record));
}

void MapPanelImpl::updateUsedSounds(unsigned char sound, bool used)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    // Sounds of either half share these kMapsPerHalf buttons, and each is labelled with the
    // one-based sound number.
    wxToggleButton* button = m_soundButtons[sound % kMapsPerHalf];
    setLabelIfChanged(button, wxString::Format("%d", sound + 1));
    button->SetValue(used);
}

void MapPanelImpl::updateGUI()
{
    const unsigned first = firstSoundOfHalf(m_map);
    for (unsigned s = first; s < first + kMapsPerHalf; ++s)
        updateUsedSounds(static_cast<unsigned char>(s), uses(*m_image, s, m_map));
    if (m_vcaRedraw) {
        redraw(m_vcaGraph, pageCurves(*m_image, m_map, Envelope::Vca, false));
        m_vcaRedraw = false;
    }
    if (m_vcfRedraw) {
        const auto curves = pageCurves(*m_image, m_map, Envelope::Vcf, m_vcfAmountView);
        // The title follows the view once a curve shows it.
        if (m_vcfTitlePending && !curves.empty()) {
            getVcfGraphBox()->SetLabel(m_vcfAmountView ? "VCF Envelope Amount" : "VCF Envelope Graph");
            m_vcfTitlePending = false;
        }
        redraw(m_vcfGraph, curves);
        m_vcfRedraw = false;
    }
}

void MapPanelImpl::redraw(EnvDisp* graph, const std::vector<EnvelopeCurve>& curves)
{
    graph->clearView();
    for (const EnvelopeCurve& c : curves)
        graph->drawADSR(c.attack, c.decay, c.sustain, c.release, c.secondRelease, c.peak, toColour(c.colour),
                        c.xOffset, c.yOffset);
    graph->Refresh(true, nullptr);
}

// ---- Edits ------------------------------------------------------------------------------

void MapPanelImpl::scale(Scaling_te slider)
{
    const SliderRole& role = roleOf(slider);
    MapRecord& record = m_image->m_map_ast[m_map];
    // The field is filled from the byte read back, so it shows the value stored through storedByte
    // rather than the raw slider position.
    record[role.mapByte] = storedByte(m_sliders[slider]->GetValue());
    m_valueFields[slider]->ChangeValue(calcPercentageStr(scalingValue(record[role.mapByte])));
    if (role.redraw == Redraw::Vca)
        m_vcaRedraw = true;
    else if (role.redraw == Redraw::Vcf)
        m_vcfRedraw = true;
    // The parameter bytes are rebuilt before the send so the transfer carries the edit; updateGUI
    // then rebuilds only the graph marked above.
    m_image->updateParamBytesFromStruct();
    sendIfOnline();
    updateGUI();
}

void MapPanelImpl::OnCheckboxChange(wxCommandEvent&)
{
    setReversed(m_image->m_map_ast[m_map], m_reverse->GetValue());
    m_image->updateParamBytesFromStruct();
    updateGUI();
    sendIfOnline();
}

void MapPanelImpl::sendIfOnline()
{
    // Nothing is sent without a main panel or while online updates are off, and transferStarted
    // follows only when the image accepts the map.
    if (m_panel != nullptr && m_panel->getOnlineUpdateActive() && m_image->transferMap2Proph(m_map))
        m_panel->transferStarted();
}

// ---- Clicks -----------------------------------------------------------------------------

void MapPanelImpl::OnLeftDown(wxMouseEvent&)
{
    // Each click flips the VCF graph between envelopes and amount, and the title follows at the
    // rebuild.
    m_vcfAmountView = !m_vcfAmountView;
    m_vcfRedraw = true;
    m_vcfTitlePending = true;
    updateGUI();
}

void MapPanelImpl::openSound(unsigned button)
{
    // If the half starts at sound f, button 2 opens sound f + 2.
    if (m_panel != nullptr)
        m_panel->activateSoundOnGui(static_cast<unsigned char>(firstSoundOfHalf(m_map) + button));
}

void MapPanelImpl::OnLoad(wxCommandEvent& event)
{
    // Load, save and copy are carried out by the controller; without one these buttons do nothing.
    if (m_controller != nullptr)
        m_controller->OnLoad(event);
}

void MapPanelImpl::OnSave(wxCommandEvent& event)
{
    if (m_controller != nullptr)
        m_controller->OnSave(event);
}

void MapPanelImpl::OnCopy(wxCommandEvent& event)
{
    if (m_controller != nullptr)
        m_controller->OnCopy(event);
}
