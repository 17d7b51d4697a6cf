#pragma once
#include <cstddef>
#include <wx/panel.h>

class wxButton;
class wxGauge;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// Declares, for slot N, the six handlers of its row; each only lets the event go on.
#define KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(N)                                                                        \
    virtual void OnPlay##N(wxCommandEvent& event) { event.Skip(); }                                                    \
    virtual void OnDelete##N(wxCommandEvent& event) { event.Skip(); }                                                  \
    virtual void OnLoad##N(wxCommandEvent& event) { event.Skip(); }                                                    \
    virtual void OnSave##N(wxCommandEvent& event) { event.Skip(); }                                                    \
    virtual void OnGenerate##N(wxCommandEvent& event) { event.Skip(); }                                                \
    virtual void OnNameChange##N(wxCommandEvent& event) { event.Skip(); }

// Layout of the samples page: for each of the two banks a header row (title, memory
// gauge, percentage) and a grid of eight slot rows (label, length, rate, Play, Delete,
// Import, Export, Generate, name), separator lines and the "Save all" button. Every
// handler only lets the event go on; Samples does the work.
//
// The page is a panel that scrolls vertically: where the toolkit's controls are taller
// than the page was drawn for, every row stays reachable.
class SamplesPanel : public wxPanel
{
public:
    static constexpr int kSlots = 16;
    static constexpr int kBanks = 2;
    static constexpr int kSlotsPerBank = kSlots / kBanks;
    // Characters the user may type into a name field; its width shows as many.
    static constexpr std::size_t kTypedNameChars = 15;

    SamplesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxSize(960, 553), long style = wxTAB_TRAVERSAL);
    ~SamplesPanel() override;

    // One bank's header row, left to right.
    struct BankHeader {
        wxStaticText* title;
        wxStaticText* leftGap;
        wxGauge* gauge;
        wxTextCtrl* percent;
        wxStaticText* rightGap;
    };
    // One slot's row, left to right.
    struct SlotRow {
        wxStaticText* label;
        wxTextCtrl* length;
        wxTextCtrl* rate;
        wxButton* play;
        wxButton* remove;
        wxButton* import;
        wxButton* exportWave;
        wxButton* generate;
        wxTextCtrl* name;
    };

    // Replaces a bank's title and widens it to the text.
    void setBankTitle(int bank, const wxString& title);

    // The controls, for the subclass and for tests that drive them.
    BankHeader m_bank[kBanks];
    SlotRow m_slot[kSlots];
    wxStaticLine* m_separator[kBanks];
    wxButton* m_saveAllButton;

protected:
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(1)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(2)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(3)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(4)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(5)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(6)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(7)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(8)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(9)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(10)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(11)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(12)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(13)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(14)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(15)
    KARVENNA_SAMPLES_PANEL_SLOT_HANDLERS(16)
    virtual void OnSaveAll(wxCommandEvent& event) { event.Skip(); }

private:
    // The six handlers of one slot's row, in column order.
    struct SlotHandlers {
        wxObjectEventFunction play, remove, import, exportWave, generate, nameChange;
    };
    static const SlotHandlers& handlersOf(int slot);

    void createBankHeader(wxSizer* column, int bank);
    void createSlotGrid(wxSizer* column, int bank);
    void createSlotRow(wxSizer* grid, int slot);
    void connectSlot(int slot);
    void disconnectSlot(int slot);
};
