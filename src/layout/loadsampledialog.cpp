/*
 * Builds the sample import dialog as one vertical column: a waveform view on top, the rate, point,
 * channel and sound settings in the middle, and a row of four buttons below. The constructor sets
 * up the font before any control exists, then makes the three panels, and binds the nine handlers
 * only once every control they name has been made. The destructor unbinds the same nine. Each
 * handler is reached through a pointer to a virtual member, so a subclass's override is what runs.
 */
#include "layout/loadsampledialog.h"

#include "controls/centrewhenshown.h"
#include "controls/label.h"
#include "controls/pagefont.h"

#include "controls/wavedisp.h"
#include "core/import/sampleimport.h"

#include <wx/button.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The border around each grid cell and around each of the three panels in the dialog's column.
constexpr int kBorder = 5;
// The size the waveform view is made with; its height also becomes its minimum height below.
const wxSize kViewSize(570, 185);
// The view's 5-pixel border on top comes out of its panel: five rows more, so all 185
// rows of the view show.
const wxSize kViewPanelSize(570, 185 + kBorder);

// Starts at 0..0, but takes the width GTK needs for the longest sample's digits and the
// −/+ buttons, so the buttons stay whole once a file sets the range.
wxSpinCtrl* pointSpin(wxWindow* parent)
{
    // The control is made with the widest range first, so GetBestSize measures the largest number
    // of digits. The minimum width is taken from that, and only then is the range narrowed to 0..0
    // until a sample sets it. Narrowing before measuring would size the control for a single
    // digit.
    auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                0, static_cast<int>(SampleImport::kMaxConvertedWords), 0);
    spin->SetMinSize(spin->GetBestSize());
    spin->SetRange(0, 0);
    return spin;
}

// A label and its control as two cells of a grid.
void addPair(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control)
{
    // The label cell is centred vertically, and the control cell is stretched to fill its column.
    grid->Add(Label::create(parent, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    grid->Add(control, 0, wxALL | wxEXPAND, kBorder);
}

} // namespace

LoadSampleDialog::LoadSampleDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::KeepSize);
    // Only the settings panel has proportion 1. When the dialog grows, the view and the button row
    // keep their height and the settings take all the extra room.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(createViewPanel(), 0, wxALL | wxEXPAND, kBorder);
    column->Add(createSettingsPanel(), 1, wxALL | wxEXPAND, kBorder);
    column->Add(createButtonPanel(), 0, wxALL | wxEXPAND, kBorder);
    SetSizer(column);
    Layout();
    centreWhenShown(*this);
    // This comes last because it binds handlers to controls that the create functions above have
    // just made.
    connectEvents();
}

LoadSampleDialog::~LoadSampleDialog()
{
    // Removes exactly what connectEvents added, with the same event types, handlers and sink, one
    // Disconnect for each Connect.
    disconnectEvents();
}

wxPanel* LoadSampleDialog::createViewPanel()
{
    // The panel is 190 rows high while the view is 185. The five rows left over hold the view's
    // top border; the view has no bottom border.
    m_viewPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, kViewPanelSize, wxTAB_TRAVERSAL);
    m_waveDisp = new WaveDisp(m_viewPanel, wxID_ANY, wxDefaultPosition, kViewSize);
    // A width of -1 leaves the width to the sizer, which stretches the view across the panel; only
    // the height has a floor.
    m_waveDisp->SetMinSize(wxSize(-1, kViewSize.GetHeight()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_waveDisp, 1, wxTOP | wxLEFT | wxRIGHT | wxEXPAND, kBorder);
    m_viewPanel->SetSizer(sizer);
    return m_viewPanel;
}

wxPanel* LoadSampleDialog::createSettingsPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);

    const wxString rates[] = {"15.625kHz", "31.250kHz", "41.667kHz"};
    // One column, so the three rates stack. Selection 0, the first rate, holds until the user
    // picks another.
    m_sampleRateBox = new wxRadioBox(panel, wxID_ANY, "Sample rate", wxDefaultPosition, wxDefaultSize, 3, rates, 1,
                                     wxRA_SPECIFY_COLS);
    m_sampleRateBox->SetSelection(0);
    m_inputRateText = new wxTextCtrl(panel, wxID_ANY);
    m_sampleWordsText = new wxTextCtrl(panel, wxID_ANY);
    m_startPointSpin = pointSpin(panel);
    m_endPointSpin = pointSpin(panel);
    // Two columns built by addPair: each label sits left of its field, one pair per row.
    auto* pointGrid = new wxFlexGridSizer(2);
    addPair(pointGrid, panel, "Input sample rate:", m_inputRateText);
    addPair(pointGrid, panel, "Sample words:", m_sampleWordsText);
    addPair(pointGrid, panel, "Start point:", m_startPointSpin);
    addPair(pointGrid, panel, "End point:", m_endPointSpin);

    const wxString channels[] = {"both (merge)", "left", "right"};
    m_channelBox = new wxRadioBox(panel, wxID_ANY, "Channel", wxDefaultPosition, wxDefaultSize, 3, channels, 1,
                                  wxRA_SPECIFY_COLS);
    // Index 2 of the channel list, "right", starts selected.
    m_channelBox->SetSelection(2);
    m_soundCombo = new wxOwnerDrawnComboBox(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(120, -1));
    m_rootKeyText = new wxTextCtrl(panel, wxID_ANY);
    auto* soundGrid = new wxFlexGridSizer(2);
    // Only the label column of the sound grid grows. The control column keeps the width of its
    // widest control, so the combo box stays at its 120 pixels.
    soundGrid->AddGrowableCol(0);
    addPair(soundGrid, panel, "Sound:", m_soundCombo);
    addPair(soundGrid, panel, "Root key:", m_rootKeyText);

    // Two by two: the rate box beside the point fields, and the channel box beside the sound
    // fields.
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->Add(m_sampleRateBox, 0, wxALL | wxEXPAND, kBorder);
    grid->Add(pointGrid, 1, wxALL | wxEXPAND, kBorder);
    grid->Add(m_channelBox, 0, wxALL | wxEXPAND, kBorder);
    grid->Add(soundGrid, 1, wxALL | wxEXPAND, kBorder);
    panel->SetSizer(grid);
    return panel;
}

wxPanel* LoadSampleDialog::createButtonPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // All four buttons are made with wxID_ANY, so each one acts only through the handler bound to
    // it in connectEvents.
    m_loadButton = new wxButton(panel, wxID_ANY, "Load");
    m_playButton = new wxButton(panel, wxID_ANY, "Play");
    m_importButton = new wxButton(panel, wxID_ANY, "Import");
    m_cancelButton = new wxButton(panel, wxID_ANY, "Cancel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {m_loadButton, m_playButton, m_importButton, m_cancelButton})
        row->Add(button, 0, wxALL, kBorder);
    panel->SetSizer(row);
    return panel;
}

void LoadSampleDialog::connectEvents()
{
    // wxCommandEventHandler wraps a pointer to a virtual member. Calling through it dispatches
    // virtually, so a subclass override of OnDestSampleRate and of each handler below receives the
    // event.
    m_sampleRateBox->Connect(wxEVT_RADIOBOX, wxCommandEventHandler(LoadSampleDialog::OnDestSampleRate), nullptr, this);
    m_startPointSpin->Connect(wxEVT_SPINCTRL, wxSpinEventHandler(LoadSampleDialog::OnStartPoint), nullptr, this);
    m_endPointSpin->Connect(wxEVT_SPINCTRL, wxSpinEventHandler(LoadSampleDialog::OnEndPoint), nullptr, this);
    m_channelBox->Connect(wxEVT_RADIOBOX, wxCommandEventHandler(LoadSampleDialog::OnChannelSelect), nullptr, this);
    m_soundCombo->Connect(wxEVT_COMBOBOX, wxCommandEventHandler(LoadSampleDialog::OnSoundChange), nullptr, this);
    m_loadButton->Connect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnLoad), nullptr, this);
    m_playButton->Connect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnPlay), nullptr, this);
    m_importButton->Connect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnImport), nullptr, this);
    m_cancelButton->Connect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnCancel), nullptr, this);
}

void LoadSampleDialog::disconnectEvents()
{
    m_sampleRateBox->Disconnect(wxEVT_RADIOBOX, wxCommandEventHandler(LoadSampleDialog::OnDestSampleRate), nullptr,
                                this);
    m_startPointSpin->Disconnect(wxEVT_SPINCTRL, wxSpinEventHandler(LoadSampleDialog::OnStartPoint), nullptr, this);
    m_endPointSpin->Disconnect(wxEVT_SPINCTRL, wxSpinEventHandler(LoadSampleDialog::OnEndPoint), nullptr, this);
    m_channelBox->Disconnect(wxEVT_RADIOBOX, wxCommandEventHandler(LoadSampleDialog::OnChannelSelect), nullptr, this);
    m_soundCombo->Disconnect(wxEVT_COMBOBOX, wxCommandEventHandler(LoadSampleDialog::OnSoundChange), nullptr, this);
    m_loadButton->Disconnect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnLoad), nullptr, this);
    m_playButton->Disconnect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnPlay), nullptr, this);
    m_importButton->Disconnect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnImport), nullptr, this);
    m_cancelButton->Disconnect(wxEVT_BUTTON, wxCommandEventHandler(LoadSampleDialog::OnCancel), nullptr, this);
}
