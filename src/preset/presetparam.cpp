/*
 * Builds the presets page as one column: the preset page, an "Edit:" combo choosing which split
 * point a key click sets, and the preset keyboard, all working on the same image and current
 * preset. Activating a preset passes it to the page and the keyboard, then refreshes them. Key
 * clicks, loads and copies change the image and then call `finishChange`, which refreshes through
 * the main panel and, when online, sends the preset. The lambda given to FirstPaintRefit
 * remeasures labels and refits the page and the panel.
 */
#include "preset/presetparam.h"

#include "app/mypanel.h"
#include "controls/label.h"
#include "controls/pagefont.h"
#include "core/files/presetfile.h"
#include "core/image/ziduz2000.h"
#include "preset/presetcopydialog.h"
#include "preset/presetkeyboard.h"
#include "preset/presetpanelimpl.h"
#include "samples/filequestions.h"
#include "samples/sampledialogs.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
const wxSize kKeyboardSize(970, 100);
// The row is kept taller than the keyboard's 100 pixels.
constexpr int kKeyboardRowHeight = 140;
const char* const kExtension = ".p2p";
} // namespace

MyPresetParam::MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_panel(panel),
      m_image(image), m_preset_u8(preset < kPresets ? preset : 0)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Passing `this` as controller routes the page's Load, Save and Copy back here.
    m_page = new PresetPanelImpl(this, panel, image, m_preset_u8, this);
    column->Add(m_page, 0, 0, 0);
    column->AddSpacer(7);
    column->Add(createEditRow(), 0, 0, 0);
    column->AddSpacer(10);
    column->Add(createKeyboardRow(), 0, 0, 0);
    // Fitted to its contents: a smaller panel would squeeze them below what GTK draws.
    SetSizerAndFit(column);
    // This uses both `m_page` and `m_keyboard`, so it must come after both rows are built.
    updateGUI();
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] {
        PageFont::remeasureLabels(this);
        m_page->fitToContents();
        PageFont::fitAgain(this);
    });
}

MyPresetParam::~MyPresetParam()
{
    delete m_keyboard;
    m_keyboard = nullptr;
    delete m_page;
    m_page = nullptr;
}

wxSizer* MyPresetParam::createEditRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(6);
    row->Add(Label::create(this, "Edit:"), 0, 0, 0);
    row->AddSpacer(20);
    m_editSelector = new wxComboBox(this, kEditSelectorId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    nullptr, 0);
    m_editSelector->Append("Map Split Point");
    m_editSelector->Append("Arp Split Point");
    // Position 0 is EDIT_MAP_SPLIT_POINT because the entries are appended in enum order.
    m_editSelector->SetSelection(EDIT_MAP_SPLIT_POINT);
    row->Add(m_editSelector, 0, 0, 0);
    return row;
}

wxSizer* MyPresetParam::createKeyboardRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->SetMinSize(wxSize(-1, kKeyboardRowHeight));
    row->AddSpacer(5);
    m_keyboard = new PresetKeyboard(this, wxID_ANY, wxDefaultPosition, kKeyboardSize, this, m_image, nullptr,
                                    m_preset_u8);
    row->Add(m_keyboard, 0, 0, 0);
    return row;
}

void MyPresetParam::updateGUI()
{
    m_page->displaySettings();
    m_page->updateGUI();
    m_keyboard->Refresh(true);
}

void MyPresetParam::activatePreset(unsigned char preset)
{
    // Returns before anything changes, so page and keyboard keep the previous preset.
    if (preset >= kPresets)
        return;
    m_preset_u8 = preset;
    m_page->activatePreset(preset);
    m_keyboard->setPreset(preset);
    updateGUI();
}

wxToggleButton* MyPresetParam::getPresetButton(unsigned index) const
{
    return m_page->m_presetButton[index];
}

void MyPresetParam::handleKeyboardNoteEvent(unsigned char note)
{
    // `m_preset_u8` is set only by the constructor (clamped) and `activatePreset` (checked), so
    // this index stays in 0..11.
    PresetRecord& record = m_image->m_preset_ast[m_preset_u8];
    switch (m_editSelector->GetSelection()) {
    case EDIT_MAP_SPLIT_POINT:
        record.split_point = note;
        break;
    case EDIT_ARP_SPLIT_POINT:
        record.arp_split_point = note;
        break;
    default: // typed text left no entry selected: nothing to set, the rest runs as ever
        break;
    }
    // Encoded here because `finishChange` only refreshes and sends.
    m_image->updateParamBytesFromStruct();
    finishChange(m_preset_u8);
}

// After the image changed: every page refreshed and, online, the preset sent.
void MyPresetParam::finishChange(unsigned char preset)
{
    // Without a main panel nothing is refreshed, not even this page, and nothing is sent.
    if (m_panel == nullptr)
        return;
    m_panel->updateGUI();
    if (m_panel->getOnlineUpdateActive() && m_image->transferPreset2Proph(preset))
        m_panel->transferStarted();
}

SampleDialogs& MyPresetParam::dialogs() const
{
    // Without a main panel, the toolkit's own dialogs are used.
    return m_panel != nullptr ? m_panel->getSampleDialogs() : SampleDialogs::toolkit();
}

// ---- Files and copy -------------------------------------------------------------------

void MyPresetParam::OnSave(wxCommandEvent&)
{
    const std::string path =
        chooseSaveTarget(dialogs(), this, "Save Preset File", "Preset Files (*.p2p)|*.p2p", kExtension,
                         FileExtension::Match_te::ContainsCaseSensitive, "Save Preset File");
    // An empty path means no target was chosen, so nothing is saved and no error is shown.
    if (path.empty())
        return;
    if (!PresetFile::save(*m_image, m_preset_u8, path))
        dialogs().showError(this, "Could not save Preset File");
}

void MyPresetParam::OnLoad(wxCommandEvent&)
{
    const wxString chosen = dialogs().chooseFileToOpen(this, "Load preset file", "Preset files (*.p2p)|*.p2p");
    if (chosen.empty())
        return;
    // A name that gives no file-system path counts as a failed load.
    const std::string path = toFileSystemPath(chosen);
    // A file that is not a whole preset changes nothing, so nothing is refreshed or sent.
    if (path.empty() || !PresetFile::load(*m_image, m_preset_u8, path)) {
        dialogs().showError(this, "Could not load Preset File");
        return;
    }
    finishChange(m_preset_u8);
}

void MyPresetParam::OnCopy(wxCommandEvent&)
{
    PresetCopyDialog dialog(this);
    dialog.ShowModal();
    // The dialog numbers presets from 1, so only 1..12 pass: 12 becomes index 11, and 0 becomes -1
    // and is refused.
    const int destination = dialog.getDestination() - 1;
    if (!dialog.getCopyFlag() || destination < 0 || destination >= int(kPresets))
        return;
    PresetFile::copy(*m_image, m_preset_u8, static_cast<unsigned>(destination));
    // The current preset stays on the page; the copy goes to the instrument online.
    finishChange(static_cast<unsigned char>(destination));
}
