#include "map/mapparam.h"

#include "app/mypanel.h"
#include "controls/pagefont.h"
#include "core/files/mapfile.h"
#include "core/image/mapcopy.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "map/mapcopydialog.h"
#include "map/mapkeyboard.h"
#include "map/mappanelimpl.h"
#include "map/mapscalevaluesdlg.h"
#include "samples/filequestions.h"
#include "samples/sampledialogs.h"

#include <wx/sizer.h>

namespace {
const char* const kMapWildcard = "Map files (*.p2m)|*.p2m";
const char* const kMapExtension = ".p2m";
constexpr int kKeyboardGap = 36;
const wxSize kKeyboardSize(970, 100);
constexpr int kKeyboardRowHeight = 140;
constexpr int kKeyboardProportion = 1024; // the row's only stretching item
} // namespace

MyMapParam::MyMapParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_panel(panel), m_image(image), m_map_u8(map < kMaps ? map : 0)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_page = new MapPanelImpl(this, panel, image, m_map_u8, this);
    column->Add(m_page, 0, 0, 0);
    column->AddSpacer(kKeyboardGap);
    auto* keyboardRow = new wxBoxSizer(wxHORIZONTAL);
    keyboardRow->AddSpacer(5);
    m_keyboard = new MapKeyboard(this, wxID_ANY, wxDefaultPosition, kKeyboardSize, this, image, m_map_u8);
    keyboardRow->SetMinSize(wxSize(-1, kKeyboardRowHeight));
    keyboardRow->Add(m_keyboard, kKeyboardProportion, 0, 0);
    column->Add(keyboardRow, 0, 0, 0);
    // Fitted at once: a layout at the toolkit's default size would squeeze the page's
    // buttons below what GTK can draw.
    SetSizerAndFit(column);

    Bind(wxEVT_RIGHT_DOWN, &MyMapParam::OnMouseRightDown, this);
    updateGUI();
    m_refit = std::make_unique<FirstPaintRefit>(*this, [this] {
        PageFont::remeasureLabels(this);
        PageFont::fitAgain(this);
    });
}

MyMapParam::~MyMapParam()
{
    delete m_page;
    m_page = nullptr;
}

wxString MyMapParam::mapLabel(unsigned char map)
{
    return map < 9 ? wxString::Format("%d", map + 1) : wxString(wxUniChar('A' + (map - 9)));
}

wxToggleButton* MyMapParam::getMapButton(unsigned index) const
{
    return m_page->getMapButton(index);
}

void MyMapParam::updateGUI()
{
    m_page->displaySettings();
    m_page->updateGUI();
    m_keyboard->Refresh(true, nullptr);
}

void MyMapParam::activateMap(unsigned char map)
{
    if (map >= kMaps)
        return;
    m_map_u8 = map;
    m_page->activateMap(map);
    if (m_keyboard != nullptr)
        m_keyboard->activateMap(map);
}

void MyMapParam::showScaledSampleValues(unsigned char sound)
{
    MapScaleValuesDlg dialog(this, wxID_ANY, m_image, sound, m_map_u8, wxDefaultPosition);
    dialog.ShowModal();
}

void MyMapParam::makeActive(unsigned char map)
{
    m_page->makeActive(map);
}

// Right presses on the controller's own surface around the page and the keyboard end
// here and do nothing.
void MyMapParam::OnMouseRightDown(wxMouseEvent&) {}

SampleDialogs& MyMapParam::dialogs() const
{
    return m_panel != nullptr ? m_panel->getSampleDialogs() : SampleDialogs::toolkit();
}

bool MyMapParam::sendMapIfOnline(unsigned char map)
{
    if (m_panel == nullptr || !m_panel->getOnlineUpdateActive() || !m_image->transferMap2Proph(map))
        return false;
    m_panel->transferStarted();
    return true;
}

// Each of the eight sound records of the map's half, queued after the map in sound order.
void MyMapParam::sendSoundsOfHalf(unsigned char map)
{
    const unsigned first = MapScaling::firstSoundOfHalf(map);
    for (unsigned sound = first; sound < first + MapScaling::kMapsPerHalf; ++sound)
        if (!m_image->transferSoundParam2Proph(static_cast<unsigned char>(sound)))
            return;
}

// ---- Map files --------------------------------------------------------------------------

void MyMapParam::OnLoad(wxCommandEvent&)
{
    const wxString chosen = dialogs().chooseFileToOpen(this, "Load map file", kMapWildcard);
    if (chosen.empty())
        return;
    const std::string path = toFileSystemPath(chosen);
    // A file that is not a whole map changes nothing, so nothing is refreshed or sent.
    if (path.empty() || !MapFile::load(*m_image, m_map_u8, path)) {
        dialogs().showError(this, "Could not load map file");
        return;
    }
    if (m_panel != nullptr)
        m_panel->updateGUI();
    sendMapIfOnline(m_map_u8);
}

void MyMapParam::OnSave(wxCommandEvent&)
{
    const std::string path = chooseSaveTarget(dialogs(), this, "Save map file", kMapWildcard, kMapExtension,
                                              FileExtension::Match_te::ContainsCaseSensitive, "Save map file");
    if (path.empty())
        return;
    if (!MapFile::save(*m_image, m_map_u8, path))
        dialogs().showError(this, "Could not save map file");
}

// ---- Map copy ---------------------------------------------------------------------------

void MyMapParam::OnCopy(wxCommandEvent&)
{
    MapCopyDialog dialog(this, m_map_u8);
    dialog.ShowModal(); // the answers are read from the dialog, not from the return code
    if (!dialog.getCopyFlag())
        return;
    const unsigned char destination = dialog.getDestination();
    const bool withSoundMappings = dialog.getCopySoundMappingFlag();
    if (!MapCopy::copy(*m_image, m_map_u8, destination, withSoundMappings))
        return;
    if (m_panel != nullptr)
        m_panel->updateGUI();
    // The sound records hold the key ranges the copy gave the destination: the instrument
    // gets them too, or it would play other ranges than the editor shows.
    if (sendMapIfOnline(destination) && withSoundMappings)
        sendSoundsOfHalf(destination);
}
