/*
 * Implements the loop-editor sub-page on top of its generated layout. The panel hands point edits
 * and arrow presses to LoopPointModel m_points, constructed with the panel as its sink. The model
 * calls back writePoints, which sets each point in the view and the image, and refreshPage, which
 * re-reads the record via updateGUI. Switches and sliders write into the current SoundRecord
 * directly, re-encode the parameter bytes, refresh, and send online. activateSound must turn the
 * model's updates off while it reloads the fields, so that loading is not taken for a user edit.
 */
#include "sound/soundlooppanel.h"

#include "app/mypanel.h"
#include "controls/wavedisp.h"
#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {
const wxSize kPageSize(SoundLoopPanel::kWaveViewPanelWidth, SoundLoopPanel::kPageHeight);
constexpr int kPlayModeWidth = 125;
// Minimum width of the velocity-start slider.
constexpr int kVelocityStartWidth = 255;
// The slider shows the byte minus 128: byte 128 shows 0, byte 0 shows -128, and back again through
// +128 masked to 0xFF.
constexpr int kVelocityStartOffset = 128;
// Appended in wave_selection_te order, so a combo index is a selection value.
const char* const kWaveSelections[] = {"whole sample", "sustain loop", "release loop"};
// OnCheckboxChange rebuilds only these four status bits and keeps every other bit of
// sample_status.
constexpr unsigned char kLoopSwitchBits = SoundRecord::kSustainLoopOn | SoundRecord::kReleaseLoopOn |
                                          SoundRecord::kBackAndForth | SoundRecord::kReverse;

// Each point's field on the layout.
constexpr SoundLoopPanel::PointGroup_te kGroupOf[kLoopPoints] = {
    SoundLoopPanel::GROUP_START,         SoundLoopPanel::GROUP_END,
    SoundLoopPanel::GROUP_SUSTAIN_START, SoundLoopPanel::GROUP_SUSTAIN_END,
    SoundLoopPanel::GROUP_RELEASE_START, SoundLoopPanel::GROUP_RELEASE_END,
};

// Where each point goes when the points are written: the view's marker and the record.
struct PointWriters {
    void (WaveDisp::*marker)(uint32_t);
    void (Ziduz2000::*field)(unsigned char, unsigned int);
};
// Indexed by LoopPoint, in the same order as kGroupOf and pointsFromImage.
constexpr PointWriters kWritersOf[kLoopPoints] = {
    {&WaveDisp::setStartPoint, &Ziduz2000::setStartPoint},
    {&WaveDisp::setEndPoint, &Ziduz2000::setEndPoint},
    {&WaveDisp::setSustainLoopStart, &Ziduz2000::setSustainLoopStart},
    {&WaveDisp::setSustainLoopEnd, &Ziduz2000::setSustainLoopEnd},
    {&WaveDisp::setReleaseLoopStart, &Ziduz2000::setReleaseLoopStart},
    {&WaveDisp::setReleaseLoopEnd, &Ziduz2000::setReleaseLoopEnd},
};

wxString rateText(unsigned char code)
{
    switch (code) {
    case SoundRecord::kRate15625: return "15.625kHz";
    case SoundRecord::kRate41667: return "41.667kHz";
    case SoundRecord::kRate31250: return "31.250kHz";
    // Any code other than the three known rates shows as "invalid".
    default: return "invalid";
    }
}
} // namespace

// m_points takes the panel as its LoopPointSink. The unnamed sound argument is ignored, and the
// panel always starts on sound 0.
SoundLoopPanelImpl::SoundLoopPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char,
                                       MySoundParam* soundPage)
    : SoundLoopPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_panel(panel),
      m_image(image), m_soundPage(soundPage), m_points(*this)
{
    // Loads sound 0 before the controls are styled and filled, so the record's values are already
    // in the fields.
    activateSound(0);
    m_velocityStart->SetMinSize(wxSize(kVelocityStartWidth, -1));
    // The layout gives both sliders a sunken border; they look better without.
    m_tune->ToggleWindowStyle(wxSUNKEN_BORDER);
    m_velocityStart->ToggleWindowStyle(wxSUNKEN_BORDER);
    for (const char* mode : kWaveSelections)
        m_playMode->Append(mode);
    // Starts as whole sample, which matches the HIGHLIGHT_SAMPLE set below.
    m_playMode->SetSelection(WAVE_SELECTION_WHOLE_SAMPLE);
    // At least as wide as the toolkit needs for the longest mode and its button.
    m_playMode->SetMinSize(wxSize(std::max(kPlayModeWidth, m_playMode->GetBestSize().x), -1));
    m_panel155->Layout();
    Layout();
    m_waveView->setHighlightType(WaveDisp::HIGHLIGHT_SAMPLE);
    updateGUI();
}

SoundLoopPanelImpl::~SoundLoopPanelImpl() = default;

// ---- Current sound and refresh --------------------------------------------------------

void SoundLoopPanelImpl::activateSound(unsigned char sound)
{
    // An out-of-range sound is ignored and the previous sound stays current.
    if (m_image == nullptr || sound >= Ziduz2000::kSounds)
        return;
    m_sound_u8 = sound;
    // With updates off, the field changes made by the refreshes below are not ordered or written
    // back as edits.
    m_points.setUpdateActive(false);
    // The view needs the new sample's data before updateWaveView sets its markers.
    m_waveView->setSampleData(m_image->getSampleData(sound));
    updateWaveView();
    updateGUI();
    // The new sound's points, as the fields show them, are what its next edits are
    // measured from.
    m_points.rememberAll();
    m_points.setUpdateActive(true);
}

void SoundLoopPanelImpl::updateGUI()
{
    // Refreshes arriving while the model writes its points are dropped, so they cannot reset the
    // fields mid-write.
    if (m_image == nullptr || m_points.writing())
        return;
    const uint32_t words = m_image->getSampleWords(m_sound_u8);
    const SoundRecord& r = record();
    m_sampleSize->ChangeValue(wxString::Format("%d", int(words)));
    // The model learns the sample length before showPoints, so the field ranges follow it.
    m_points.setSampleWords(words);
    showLoopSwitches(r.sample_status);
    m_velocityStart->SetValue(int(r.velocity_start_point) - kVelocityStartOffset);
    m_tune->SetValue(r.tune_table);
    m_sampleRate->ChangeValue(rateText(r.sample_rate));
    showPoints();
}

// Sustain Loop and Back/Forward exclude each other: each ticked box disables the other.
// A record with both bits set shows Back/Forward ticked and both boxes disabled.
void SoundLoopPanelImpl::showLoopSwitches(unsigned char status)
{
    const bool sustain = (status & SoundRecord::kSustainLoopOn) != 0;
    m_sustainLoop->SetValue(sustain);
    m_backForward->Enable(!sustain);
    if (sustain)
        m_backForward->SetValue(false);
    m_releaseLoop->SetValue((status & SoundRecord::kReleaseLoopOn) != 0);
    const bool backAndForth = (status & SoundRecord::kBackAndForth) != 0;
    // Runs after the sustain part, so with both bits set this true overrides the false set above.
    // Sustain then shows unticked while its bit is still set, and the next OnCheckboxChange clears
    // that bit in the record.
    m_backForward->SetValue(backAndForth);
    m_sustainLoop->Enable(!backAndForth);
    if (backAndForth)
        m_sustainLoop->SetValue(false);
    m_reverse->SetValue((status & SoundRecord::kReverse) != 0);
}

void SoundLoopPanelImpl::updateWaveView()
{
    if (m_image == nullptr)
        return;
    const Ziduz2000& image = *m_image;
    const unsigned char s = m_sound_u8;
    // The sample may have been replaced or cut: the fields take its ranges as after a
    // switch of sound, so that they show what the record holds and the next edit is
    // measured from that.
    m_points.load(pointsFromImage(), image.getSampleWords(s));
    m_points.rememberAll();
    showPoints();
    m_waveView->setStartPoint(image.getStartPoint(s));
    m_waveView->setEndPoint(image.getEndPoint(s));
    m_waveView->setSampleWords(image.getSampleWords(s));
    m_waveView->setSustainLoopStart(image.getSustainLoopStart(s));
    m_waveView->setSustainLoopEnd(image.getSustainLoopEnd(s));
    m_waveView->setDisplaySustainLoop(image.sustainLoopEnabled(s));
    m_waveView->setReleaseLoopStart(image.getReleaseLoopStart(s));
    m_waveView->setReleaseLoopEnd(image.getReleaseLoopEnd(s));
    m_waveView->setDisplayReleaseLoop(image.releaseLoopEnabled(s));
    m_waveView->Refresh(true);
}

void SoundLoopPanelImpl::resetWaveViewZoom()
{
    m_waveView->resetZoom();
    // The reset zoom is drawn at once rather than waiting for a repaint.
    m_waveView->render();
}

uint16_t SoundLoopPanelImpl::getWaveSelection() const
{
    const int selection = m_playMode->GetSelection();
    // wxNOT_FOUND becomes WAVE_SELECTION_NONE (0xFFFF).
    return selection == wxNOT_FOUND ? uint16_t(WAVE_SELECTION_NONE) : static_cast<uint16_t>(selection);
}

wxSpinCtrl* SoundLoopPanelImpl::getPointField(LoopPoint point) const
{
    // Points are in LoopPoint order; the layout's groups are in their own order, and kGroupOf maps
    // between them.
    return m_pointGroups[kGroupOf[point]].spin;
}

// ---- Points ---------------------------------------------------------------------------

void SoundLoopPanelImpl::OnStartPoint(wxSpinEvent&)
{
    editPoint(POINT_START);
}

void SoundLoopPanelImpl::OnSustainLoopStart(wxSpinEvent&)
{
    editPoint(POINT_SUSTAIN_START);
}

void SoundLoopPanelImpl::OnReleaseLoopStart(wxSpinEvent&)
{
    editPoint(POINT_RELEASE_START);
}

void SoundLoopPanelImpl::OnEndPoint(wxSpinEvent&)
{
    editPoint(POINT_END);
}

void SoundLoopPanelImpl::OnSustainLoopEnd(wxSpinEvent&)
{
    editPoint(POINT_SUSTAIN_END);
}

void SoundLoopPanelImpl::OnReleaseLoopEnd(wxSpinEvent&)
{
    editPoint(POINT_RELEASE_END);
}

void SoundLoopPanelImpl::editPoint(LoopPoint point)
{
    if (m_image == nullptr)
        return;
    // The model orders the edited point against the others within the current sample. With updates
    // active, it writes the points through writePoints.
    m_points.edit(point, getPointField(point)->GetValue(), currentWords());
    // The model may have moved this point or others to keep the order, so every field is shown
    // again.
    showPoints();
}

// Every press ends like a point edit, also when the point does not move: ordered, written,
// sent online and remembered.
void SoundLoopPanelImpl::pressArrow(LoopPoint point, SearchArrow arrow)
{
    if (m_image == nullptr)
        return;
    SearchSettings settings;
    // The search takes its back-and-forth setting from the record's bit, not from the check box.
    settings.backAndForth = (record().sample_status & SoundRecord::kBackAndForth) != 0;
    // Without a sound page, the search runs as intelligent.
    settings.intelligent = m_soundPage == nullptr || m_soundPage->getIntelligentLoopPoints();
    PointSearch::pressArrow(m_points, point, arrow, currentWords(), settings);
    showPoints();
}

// Defines one arrow-button handler that presses the given arrow on the given point.
#define KARVENNA_ARROW_HANDLER(Name, point, arrow)                                                                     \
    void SoundLoopPanelImpl::OnMove##Name(wxCommandEvent&)                                                             \
    {                                                                                                                  \
        pressArrow(point, arrow);                                                                                      \
    }
// Generates a point's four handlers: Backward10 and Forward10 press the _2000 arrows, and
// Backward1 and Forward1 press the single-step arrows.
#define KARVENNA_ARROW_HANDLERS(Name, point)                                                                           \
    KARVENNA_ARROW_HANDLER(Name##Backward10, point, ARROW_BACKWARD_2000)                                               \
    KARVENNA_ARROW_HANDLER(Name##Backward1, point, ARROW_BACKWARD)                                                     \
    KARVENNA_ARROW_HANDLER(Name##Forward1, point, ARROW_FORWARD)                                                       \
    KARVENNA_ARROW_HANDLER(Name##Forward10, point, ARROW_FORWARD_2000)
// Six points times four arrows gives the 24 handlers declared in the header.
KARVENNA_ARROW_HANDLERS(StartPoint, POINT_START)
KARVENNA_ARROW_HANDLERS(SustainStartPoint, POINT_SUSTAIN_START)
KARVENNA_ARROW_HANDLERS(ReleaseStartPoint, POINT_RELEASE_START)
KARVENNA_ARROW_HANDLERS(EndPoint, POINT_END)
KARVENNA_ARROW_HANDLERS(SustainEndPoint, POINT_SUSTAIN_END)
KARVENNA_ARROW_HANDLERS(ReleaseEndPoint, POINT_RELEASE_END)
#undef KARVENNA_ARROW_HANDLERS
#undef KARVENNA_ARROW_HANDLER

void SoundLoopPanelImpl::showPoints()
{
    for (int point = 0; point < kLoopPoints; ++point) {
        const PointField& field = m_points.field(LoopPoint(point));
        const int shown = field.read();
        // The toolkit takes no inverted range: such a field offers the one value its
        // point reads.
        const int minimum = field.inverted() ? shown : field.minimum;
        // For example, a field with minimum 500 and maximum 300 that reads 300 gets the range
        // 300..300.
        const int maximum = field.inverted() ? shown : field.maximum;
        wxSpinCtrl* spin = getPointField(LoopPoint(point));
        // The range is set before the value so the new value fits it. Fields already showing the
        // right range and value are left untouched.
        if (spin->GetMin() != minimum || spin->GetMax() != maximum)
            spin->SetRange(minimum, maximum);
        if (spin->GetValue() != shown)
            spin->SetValue(shown);
    }
}

// The model's callback. It runs once per ordered write, with all six points in LoopPoint order.
void SoundLoopPanelImpl::writePoints(const LoopPointValues& points)
{
    for (int point = 0; point < kLoopPoints; ++point) {
        // The model's points never read below 0.
        const uint32_t value = uint32_t(std::max(points[point], 0));
        (m_waveView->*kWritersOf[point].marker)(value);
        (m_image->*kWritersOf[point].field)(m_sound_u8, value);
    }
    m_waveView->Refresh(true);
    // The record and view already hold the new points when the preview restarts and the sound is
    // sent.
    restartLoopedPreview();
    sendOnline();
}

// ---- Loop switches, play mode, sliders -------------------------------------------------

void SoundLoopPanelImpl::OnCheckboxChange(wxCommandEvent&)
{
    if (m_image == nullptr)
        return;
    SoundRecord& r = record();
    // For example, status 0x81 with only Reverse ticked keeps every bit outside the mask and sets
    // only kReverse among the four.
    unsigned char status = r.sample_status & ~kLoopSwitchBits;
    if (m_sustainLoop->GetValue())
        status |= SoundRecord::kSustainLoopOn;
    if (m_releaseLoop->GetValue())
        status |= SoundRecord::kReleaseLoopOn;
    if (m_backForward->GetValue())
        status |= SoundRecord::kBackAndForth;
    if (m_reverse->GetValue())
        status |= SoundRecord::kReverse;
    r.sample_status = status;
    // The record is re-encoded before sending, so the instrument receives the new bits.
    m_image->updateParamBytesFromStruct();
    // Shows the switches again from the stored status, which re-applies their mutual exclusion.
    updateGUI();
    sendOnline();
    restartLoopedPreview();
}

void SoundLoopPanelImpl::OnSustLoopChange(wxCommandEvent& event)
{
    // The exclusion is applied before OnCheckboxChange reads the boxes, so the record never keeps
    // both bits from this click.
    if (m_sustainLoop->GetValue()) {
        m_backForward->SetValue(false);
        m_backForward->Disable();
    } else {
        m_backForward->Enable();
    }
    OnCheckboxChange(event);
    // Runs after the record has changed, so the view's loops follow the new bits.
    showLoopDisplay();
}

void SoundLoopPanelImpl::OnForwardLoopChange(wxCommandEvent& event)
{
    // Mirrors OnSustLoopChange with the roles swapped.
    if (m_backForward->GetValue()) {
        m_sustainLoop->SetValue(false);
        m_sustainLoop->Disable();
    } else {
        m_sustainLoop->Enable();
    }
    OnCheckboxChange(event);
    showLoopDisplay();
}

// Which loops the view draws; it shows them with its next repaint.
void SoundLoopPanelImpl::showLoopDisplay()
{
    if (m_image == nullptr)
        return;
    m_waveView->setDisplaySustainLoop(m_image->sustainLoopEnabled(m_sound_u8));
    // No Refresh here: the loops appear with the view's next repaint.
    m_waveView->setDisplayReleaseLoop(m_image->releaseLoopEnabled(m_sound_u8));
}

void SoundLoopPanelImpl::OnWaveSelection(wxCommandEvent&)
{
    // Playback stops before the highlight changes, whatever the selection.
    if (m_soundPage != nullptr)
        m_soundPage->stopPlayback();
    const uint16_t selection = getWaveSelection();
    // Selections 0..2 map to highlight types 1..3; WAVE_SELECTION_NONE leaves the highlight as it
    // is.
    if (selection <= WAVE_SELECTION_RELEASE_LOOP)
        m_waveView->setHighlightType(static_cast<WaveDisp::hightlighttype_te>(selection + 1));
}

// Both bytes from both sliders, whichever moved.
void SoundLoopPanelImpl::OnSliderChange(wxScrollEvent&)
{
    if (m_image == nullptr)
        return;
    SoundRecord& r = record();
    // The slider value's low byte is stored; a negative value wraps through the mask.
    r.tune_table = static_cast<unsigned char>(m_tune->GetValue() & 0xFF);
    r.velocity_start_point = static_cast<unsigned char>((m_velocityStart->GetValue() + kVelocityStartOffset) & 0xFF);
    m_image->updateParamBytesFromStruct();
    // No preview restart here, unlike the point and switch edits.
    updateGUI();
    sendOnline();
}

void SoundLoopPanelImpl::sendOnline()
{
    // Only an image transfer that reports it started tells the panel, and only in online mode.
    if (m_panel != nullptr && m_panel->getOnlineUpdateActive() && m_image->transferSoundParam2Proph(m_sound_u8))
        m_panel->transferStarted();
}

// Only a looped preview follows the edit; a whole-sample preview plays to its end.
void SoundLoopPanelImpl::restartLoopedPreview()
{
    if (m_soundPage != nullptr && m_soundPage->getAsyncPlayActiveFlag())
        m_soundPage->startPlayback();
}

// Requires m_image to be set; every caller checks it first.
SoundRecord& SoundLoopPanelImpl::record() const
{
    return m_image->m_sound_ast[m_sound_u8];
}

BoundedSamples SoundLoopPanelImpl::currentWords() const
{
    // The current sound's sample data, bounded by its word count, for the point searches.
    return BoundedSamples(m_image->getSampleData(m_sound_u8), m_image->getSampleWords(m_sound_u8));
}

// A point stored before the sample's begin address (a damaged record) comes out of the
// image's 24-bit subtraction as a huge offset; as a signed value it lies below 0 and
// reads as its field's minimum.
LoopPointValues SoundLoopPanelImpl::pointsFromImage() const
{
    const Ziduz2000& image = *m_image;
    const unsigned char s = m_sound_u8;
    // Each unsigned offset is reinterpreted as signed, so a wrapped offset becomes negative; the
    // list is in LoopPoint order.
    return {int32_t(image.getStartPoint(s)),         int32_t(image.getEndPoint(s)),
            int32_t(image.getSustainLoopStart(s)),   int32_t(image.getSustainLoopEnd(s)),
            int32_t(image.getReleaseLoopStart(s)),   int32_t(image.getReleaseLoopEnd(s))};
}

// ---- Commands, handed to the sound page -----------------------------------------------

#define KARVENNA_FORWARD_TO_SOUND_PAGE(Handler)                                                                        \
    void SoundLoopPanelImpl::Handler(wxCommandEvent& event)                                                            \
    {                                                                                                                  \
        if (m_soundPage != nullptr)                                                                                    \
            m_soundPage->Handler(event);                                                                               \
    }
// Each of these twelve handlers passes its event unchanged to the sound page's handler of the same
// name. Without a page, they do nothing.
KARVENNA_FORWARD_TO_SOUND_PAGE(OnLoad)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnSave)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnGetSound)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnGetSoundParam)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnCopy)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnCopyParamToAll)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnDeleteSound)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnImport)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnExport)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnWaveGen)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnPurge)
KARVENNA_FORWARD_TO_SOUND_PAGE(OnPlay)
#undef KARVENNA_FORWARD_TO_SOUND_PAGE
