#include "layout/samplespanel.h"

#include "controls/label.h"
#include "controls/pagefont.h"

#include <algorithm>
#include <utility>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Controls keep 5 pixels to either side; above and below they keep none (and the lines
// 3), so that sixteen rows of the toolkit's controls fit the page's height.
constexpr int kBorder = 5;
constexpr int kLineBorder = 3;
constexpr int kFieldPadding = 24; // a text field's frame and inner margins on GTK
constexpr int kButtonWidth = 100;
constexpr int kGaugeWidth = 820;
constexpr int kGaugeMinWidth = 400;
constexpr int kPercentWidth = 40;
constexpr int kLineWidth = 935;
constexpr int kColumns = 9;

const char* const kBankTitles[SamplesPanel::kBanks] = {" Bank A ", " Bank B "};

wxButton* rowButton(wxWindow* parent, const wxString& label)
{
    return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxSize(kButtonWidth, -1));
}

wxStaticText* bankTitle(wxWindow* parent, const wxString& text)
{
    auto* title = Label::create(parent, text, wxDefaultSize,
                                   wxALIGN_RIGHT | wxBORDER_RAISED);
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    title->SetFont(wxFont(gui.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    title->SetForegroundColour(wxColour(255, 255, 255));
    title->SetBackgroundColour(wxColour(0, 0, 0));
    return title;
}

} // namespace

#define KARVENNA_SLOT_HANDLER_TABLE_ROW(N)                                                                             \
    {                                                                                                                  \
        wxCommandEventHandler(SamplesPanel::OnPlay##N), wxCommandEventHandler(SamplesPanel::OnDelete##N),              \
            wxCommandEventHandler(SamplesPanel::OnLoad##N), wxCommandEventHandler(SamplesPanel::OnSave##N),            \
            wxCommandEventHandler(SamplesPanel::OnGenerate##N), wxCommandEventHandler(SamplesPanel::OnNameChange##N)   \
    }

const SamplesPanel::SlotHandlers& SamplesPanel::handlersOf(int slot)
{
    static const SlotHandlers table[kSlots] = {
        KARVENNA_SLOT_HANDLER_TABLE_ROW(1),  KARVENNA_SLOT_HANDLER_TABLE_ROW(2),  KARVENNA_SLOT_HANDLER_TABLE_ROW(3),
        KARVENNA_SLOT_HANDLER_TABLE_ROW(4),  KARVENNA_SLOT_HANDLER_TABLE_ROW(5),  KARVENNA_SLOT_HANDLER_TABLE_ROW(6),
        KARVENNA_SLOT_HANDLER_TABLE_ROW(7),  KARVENNA_SLOT_HANDLER_TABLE_ROW(8),  KARVENNA_SLOT_HANDLER_TABLE_ROW(9),
        KARVENNA_SLOT_HANDLER_TABLE_ROW(10), KARVENNA_SLOT_HANDLER_TABLE_ROW(11), KARVENNA_SLOT_HANDLER_TABLE_ROW(12),
        KARVENNA_SLOT_HANDLER_TABLE_ROW(13), KARVENNA_SLOT_HANDLER_TABLE_ROW(14), KARVENNA_SLOT_HANDLER_TABLE_ROW(15),
        KARVENNA_SLOT_HANDLER_TABLE_ROW(16),
    };
    return table[slot];
}

#undef KARVENNA_SLOT_HANDLER_TABLE_ROW

SamplesPanel::SamplesPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int bank = 0; bank < kBanks; ++bank) {
        createBankHeader(column, bank);
        createSlotGrid(column, bank);
        m_separator[bank] =
            new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(kLineWidth, -1), wxLI_HORIZONTAL);
        column->Add(m_separator[bank], 0, wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, kLineBorder);
    }
    m_saveAllButton = new wxButton(this, wxID_ANY, "Save all");
    column->Add(m_saveAllButton, 0, wxLEFT | wxRIGHT, kBorder);
    SetSizer(column);

    for (int slot = 0; slot < kSlots; ++slot)
        connectSlot(slot);
    m_saveAllButton->Connect(wxEVT_BUTTON, wxCommandEventHandler(SamplesPanel::OnSaveAll), nullptr, this);
}

SamplesPanel::~SamplesPanel()
{
    for (int slot = 0; slot < kSlots; ++slot)
        disconnectSlot(slot);
    m_saveAllButton->Disconnect(wxEVT_BUTTON, wxCommandEventHandler(SamplesPanel::OnSaveAll), nullptr, this);
}

void SamplesPanel::setBankTitle(int bank, const wxString& text)
{
    wxStaticText* title = m_bank[bank].title;
    title->SetLabel(text);
    // Measured in its bold font, with room for the raised border.
    const wxSize textSize = title->GetTextExtent(text);
    title->SetMinSize(wxSize(textSize.x + 2 * kBorder, -1));
    Layout();
}

void SamplesPanel::createBankHeader(wxSizer* column, int bank)
{
    BankHeader& header = m_bank[bank];
    header.title = bankTitle(this, kBankTitles[bank]);
    header.title->SetMinSize(wxSize(header.title->GetTextExtent(kBankTitles[bank]).x + 2 * kBorder, -1));
    header.leftGap = Label::create(this, wxEmptyString);
    header.gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(kGaugeWidth, -1),
                               wxGA_HORIZONTAL | wxGA_SMOOTH | wxBORDER_DOUBLE);
    header.percent = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    // 40 pixels, or wide enough for "888%" inside the toolkit's own padding.
    const int width = std::max(kPercentWidth, header.percent->GetTextExtent("888%").x + kFieldPadding);
    header.percent->SetInitialSize(wxSize(width, -1));
    header.percent->SetMinSize(wxSize(width, -1));
    header.percent->SetMaxSize(wxSize(width, -1));
    header.percent->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    // Only the page writes it: the keyboard's way through the page (and the focus the page
    // takes when it is brought in front) passes it by, so no typed key replaces it
    // unseen. A click still reaches it.
    header.percent->DisableFocusFromKeyboard();
    header.rightGap = Label::create(this, wxEmptyString);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(header.title, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    row->Add(header.leftGap, 0, wxLEFT | wxRIGHT, kBorder);
    // The gauge gives way when the toolkit's title and field need more than the page's width.
    header.gauge->SetMinSize(wxSize(kGaugeMinWidth, -1));
    row->Add(header.gauge, 1, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    row->Add(header.percent, 0, wxLEFT | wxRIGHT, kBorder);
    row->Add(header.rightGap, 0, wxLEFT | wxRIGHT, kBorder);
    column->Add(row, 0, wxEXPAND);
}

void SamplesPanel::createSlotGrid(wxSizer* column, int bank)
{
    auto* grid = new wxFlexGridSizer(kColumns, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    for (int slot = bank * kSlotsPerBank; slot < (bank + 1) * kSlotsPerBank; ++slot)
        createSlotRow(grid, slot);
    column->Add(grid, 1, wxEXPAND);
}

void SamplesPanel::createSlotRow(wxSizer* grid, int slot)
{
    SlotRow& row = m_slot[slot];
    row.label = Label::create(this, wxString::Format("Sample %d", slot + 1));
    row.label->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma"));
    // Every label as wide as the widest, so the two banks' columns line up.
    row.label->SetMinSize(wxSize(row.label->GetTextExtent("Sample 16").x, -1));
    row.length = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    row.rate = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    // Shown, not edited: the keyboard passes them by, and the page's first control to take
    // the focus is the first slot's Play.
    row.length->DisableFocusFromKeyboard();
    row.rate->DisableFocusFromKeyboard();
    row.play = rowButton(this, "Play");
    row.remove = rowButton(this, "Delete");
    row.import = rowButton(this, "Import");
    row.exportWave = rowButton(this, "Export");
    row.generate = rowButton(this, "Generate");
    // No toolkit length limit: a longer stored name must show in full (the page limits
    // only what is typed).
    row.name = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    // Fields as tall as the buttons: some toolkit states measure a new field taller.
    // The rate and name fields as wide as their longest texts in the page's font: the
    // fastest rate, and as many of the widest letter as a name can be typed.
    const int height = row.play->GetBestSize().y;
    const std::pair<wxTextCtrl*, wxString> fields[] = {
        {row.length, wxEmptyString}, {row.rate, "41.667kHz"}, {row.name, wxString('W', kTypedNameChars)}};
    for (const auto& [field, widest] : fields) {
        PageFont::holdTextField(field, field->GetBestSize().x, widest);
        field->SetInitialSize(wxSize(field->GetMinSize().x, height));
    }

    grid->Add(row.label, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, kBorder);
    for (wxWindow* control : std::initializer_list<wxWindow*>{row.length, row.rate, row.play, row.remove, row.import,
                                                              row.exportWave, row.generate, row.name})
        grid->Add(control, 0, wxLEFT | wxRIGHT, kBorder);
}

void SamplesPanel::connectSlot(int slot)
{
    const SlotRow& row = m_slot[slot];
    const SlotHandlers& handlers = handlersOf(slot);
    row.play->Connect(wxEVT_BUTTON, handlers.play, nullptr, this);
    row.remove->Connect(wxEVT_BUTTON, handlers.remove, nullptr, this);
    row.import->Connect(wxEVT_BUTTON, handlers.import, nullptr, this);
    row.exportWave->Connect(wxEVT_BUTTON, handlers.exportWave, nullptr, this);
    row.generate->Connect(wxEVT_BUTTON, handlers.generate, nullptr, this);
    row.name->Connect(wxEVT_TEXT, handlers.nameChange, nullptr, this);
}

void SamplesPanel::disconnectSlot(int slot)
{
    const SlotRow& row = m_slot[slot];
    const SlotHandlers& handlers = handlersOf(slot);
    row.play->Disconnect(wxEVT_BUTTON, handlers.play, nullptr, this);
    row.remove->Disconnect(wxEVT_BUTTON, handlers.remove, nullptr, this);
    row.import->Disconnect(wxEVT_BUTTON, handlers.import, nullptr, this);
    row.exportWave->Disconnect(wxEVT_BUTTON, handlers.exportWave, nullptr, this);
    row.generate->Disconnect(wxEVT_BUTTON, handlers.generate, nullptr, this);
    row.name->Disconnect(wxEVT_TEXT, handlers.nameChange, nullptr, this);
}
