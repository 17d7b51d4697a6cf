#pragma once
#include <array>
#include <wx/panel.h>

class wxStaticLine;
class wxToggleButton;

// Declares the click handler of sound button N; it only lets the event go on.
#define KARVENNA_SOUND_SELECTION_HANDLER(N)                                                                            \
    virtual void OnSelectSound##N(wxCommandEvent& event) { event.Skip(); }

// Layout of the sound selection row: sixteen toggle buttons "1".."16" (white on black,
// slanted bold) with a vertical divider between the two halves, each button's click bound
// to its own handler. Every handler only lets the event go on; the row's subclass acts.
class SoundSelectionPanel : public wxPanel
{
public:
    static constexpr unsigned kButtons = 16;
    static constexpr int kWidth = 980;

    SoundSelectionPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);
    ~SoundSelectionPanel() override;

    // Sound buttons by sound index 0..15.
    wxToggleButton* getButton(unsigned index) const { return m_soundButtons[index]; }
    wxStaticLine* getDivider() const { return m_divider; }

protected:
    KARVENNA_SOUND_SELECTION_HANDLER(1)
    KARVENNA_SOUND_SELECTION_HANDLER(2)
    KARVENNA_SOUND_SELECTION_HANDLER(3)
    KARVENNA_SOUND_SELECTION_HANDLER(4)
    KARVENNA_SOUND_SELECTION_HANDLER(5)
    KARVENNA_SOUND_SELECTION_HANDLER(6)
    KARVENNA_SOUND_SELECTION_HANDLER(7)
    KARVENNA_SOUND_SELECTION_HANDLER(8)
    KARVENNA_SOUND_SELECTION_HANDLER(9)
    KARVENNA_SOUND_SELECTION_HANDLER(10)
    KARVENNA_SOUND_SELECTION_HANDLER(11)
    KARVENNA_SOUND_SELECTION_HANDLER(12)
    KARVENNA_SOUND_SELECTION_HANDLER(13)
    KARVENNA_SOUND_SELECTION_HANDLER(14)
    KARVENNA_SOUND_SELECTION_HANDLER(15)
    KARVENNA_SOUND_SELECTION_HANDLER(16)

    std::array<wxToggleButton*, kButtons> m_soundButtons{};
    wxStaticLine* m_divider = nullptr;

private:
    using Handler = void (SoundSelectionPanel::*)(wxCommandEvent&);
    static const std::array<Handler, kButtons>& handlers();
    wxToggleButton* createButton(unsigned index);
};

#undef KARVENNA_SOUND_SELECTION_HANDLER
