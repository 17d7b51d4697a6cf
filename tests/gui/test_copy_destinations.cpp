// Where "Copy" copies to in the preset, sound and map copy dialogs, with the destination
// typed or chosen through the real keyboard and mouse: only a destination the dialog
// takes is copied onto; any other text copies nothing, keeps the dialog open and shows a
// line beside the field that says why.
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"

#include "core/image/ziduz2000.h"
#include "map/mapcopydialog.h"
#include "map/mapparam.h"
#include "preset/presetcopydialog.h"
#include "preset/presetparam.h"
#include "sound/soundcopydlg.h"
#include "sound/soundparam.h"
#include "support/controlevents.h"
#include "support/firstpaint.h"
#include "support/realinput.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

// The source of every copy: preset, sound and map 3.
constexpr unsigned char kSource = 2;

// What a test drives in one of the three dialogs.
struct CopyDialogParts {
    wxDialog* dialog = nullptr;
    wxWindow* field = nullptr;
    wxToggleButton* copy = nullptr;
    wxToggleButton* cancel = nullptr;
};

// The dialog of the kind the table names, while it is modal.
template <class Dialog>
Dialog* modalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsModal())
            return dialog;
    return nullptr;
}

template <class SpinDialog>
CopyDialogParts partsOfSpinDialog(SpinDialog* d)
{
    if (d == nullptr)
        return {};
    return {d, d->m_destination, d->m_copyButton, d->m_cancelButton};
}
CopyDialogParts partsOf(MapCopyDialog* d)
{
    if (d == nullptr)
        return {};
    return {d, d->getDestinationBox(), d->getCopyButton(), d->getCancelButton()};
}

// The three dialogs: how "Copy" is given and which records a copy writes.
struct CopyCommand {
    const char* name;
    std::function<void(MyPanel&)> run;
    std::function<CopyDialogParts()> find;
    std::function<const unsigned char*(Ziduz2000&, unsigned)> record;
    unsigned records;
    std::size_t recordBytes;
};

const CopyCommand& command(int which)
{
    static const CopyCommand commands[] = {
        {"Copy Preset",
         [](MyPanel& p) {
             wxCommandEvent e;
             p.getPresetPage()->OnCopy(e);
         },
         [] { return partsOfSpinDialog(modalDialog<PresetCopyDialog>()); },
         [](Ziduz2000& image, unsigned i) -> const unsigned char* { return image.m_presetparam_au8[i]; },
         Ziduz2000::kPresets, Ziduz2000::kPresetParamBytes},
        {"Copy Sound",
         [](MyPanel& p) {
             wxCommandEvent e;
             p.getSoundPage()->OnCopy(e);
         },
         [] { return partsOfSpinDialog(modalDialog<SoundCopyDialog>()); },
         [](Ziduz2000& image, unsigned i) -> const unsigned char* { return image.m_soundparam_au8[i]; },
         Ziduz2000::kSounds, Ziduz2000::kSoundParamBytes},
        {"Copy Map",
         [](MyPanel& p) {
             wxCommandEvent e;
             p.getMapPage()->OnCopy(e);
         },
         [] { return partsOf(modalDialog<MapCopyDialog>()); },
         [](Ziduz2000& image, unsigned i) -> const unsigned char* { return image.m_mapparam_au8[i]; },
         Ziduz2000::kMaps, Ziduz2000::kMapParamBytes},
    };
    return commands[which];
}
enum { PRESETS, SOUNDS, MAPS };

// Counts the clicks a toggle button reports, seen before its handler.
class ToggleCounter : public wxEventFilter
{
public:
    explicit ToggleCounter(wxWindow* button) : m_button(button) { wxEvtHandler::AddFilter(this); }
    ~ToggleCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_TOGGLEBUTTON && event.GetEventObject() == m_button)
            ++count;
        return Event_Skip;
    }
    int count = 0;

private:
    wxWindow* m_button;
};

// The text of the lines the dialog shows beside its fields, besides its fixed labels.
std::vector<std::string> shownLines(wxWindow* dialog)
{
    std::vector<std::string> lines;
    for (wxWindow* child : dialog->GetChildren()) {
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label != nullptr && label->IsShown() && !label->GetLabel().empty() && label->GetLabel() != "Destination:")
            lines.push_back(label->GetLabel().ToStdString());
    }
    return lines;
}

wxString fieldText(wxWindow* field)
{
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field))
        return spin->GetTextValue();
    return static_cast<wxComboBox*>(field)->GetValue();
}

// The user goes to the field, selects its text and types `keys`; then presses `key` (an
// arrow, say) when there is one. Waits until the field shows `shown`.
void typeInto(wxWindow* field, const char* keys, int key, const char* shown)
{
    field->SetFocus();
    ASSERT_TRUE(guitest::pumpUntil([field] { return field->HasFocus(); }));
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field))
        spin->SetSelection(-1, -1);
    else
        static_cast<wxComboBox*>(field)->SelectAll();
    wxUIActionSimulator user;
    user.Text(keys);
    if (key != 0)
        user.Char(key);
    EXPECT_TRUE(guitest::pumpUntil([&] { return fieldText(field) == shown; })) << fieldText(field);
}

// Which records differ from `before`.
std::vector<unsigned> changedRecords(const CopyCommand& c, Ziduz2000& image, const std::vector<unsigned char>& before)
{
    std::vector<unsigned> changed;
    for (unsigned i = 0; i < c.records; ++i)
        if (std::memcmp(c.record(image, i), &before[i * c.recordBytes], c.recordBytes) != 0)
            changed.push_back(i);
    return changed;
}

class CopyDestinationRealInput : public ShellTest
{
protected:
    // Records unlike each other, so that a copy onto any of them shows.
    void markRecords()
    {
        Ziduz2000& image = *panel()->getImage();
        for (unsigned i = 0; i < Ziduz2000::kPresets; ++i)
            image.m_preset_ast[i].lfo_freq = static_cast<unsigned char>(10 + i);
        for (unsigned i = 0; i < Ziduz2000::kSounds; ++i)
            image.m_sound_ast[i].amp_attack_rate = static_cast<unsigned char>(10 + i);
        for (unsigned i = 0; i < Ziduz2000::kMaps; ++i)
            image.m_map_ast[i][0] = static_cast<unsigned char>(10 + i);
        image.updateParamBytesFromStruct();
        panel()->activatePreset(kSource);
        panel()->activateSoundOnGui(kSource);
        panel()->activateMapOnGui(kSource);
        panel()->updateGUI();
    }

    std::vector<unsigned char> records(const CopyCommand& c)
    {
        std::vector<unsigned char> bytes;
        for (unsigned i = 0; i < c.records; ++i) {
            const unsigned char* record = c.record(*panel()->getImage(), i);
            bytes.insert(bytes.end(), record, record + c.recordBytes);
        }
        return bytes;
    }
};

TEST_F(CopyDestinationRealInput, OnlyADestinationTheDialogTakesIsCopiedOnto)
{
    const char* const presets = "Type a number from 1 to 12";
    const char* const sounds = "Type a number from 1 to 16";
    const char* const maps = "Choose a destination from the list";
    struct Row {
        int dialog;
        const char* what;
        const char* typed; // null: entry `chosen` taken from the list
        int key;           // a key pressed after typing, or 0
        const char* shown; // the field's text then
        int chosen;
        int destination; // index copied onto, or -1: none, the dialog stays open
        const char* problem;
    };
    const Row rows[] = {
        {PRESETS, "typed in range", "5", 0, "5", 0, 4, nullptr},
        {PRESETS, "typed 0", "0", 0, "0", 0, -1, presets},
        {PRESETS, "typed 13", "13", 0, "13", 0, -1, presets},
        {PRESETS, "no number (letters are refused)", "H", 0, "", 0, -1, presets},
        {PRESETS, "a sign alone", "-", 0, "-", 0, -1, presets},
        {PRESETS, "stepped with the arrow key", "4", WXK_UP, "5", 0, 4, nullptr},
        {SOUNDS, "typed in range", "5", 0, "5", 0, 4, nullptr},
        {SOUNDS, "typed 0", "0", 0, "0", 0, -1, sounds},
        {SOUNDS, "typed 17", "17", 0, "17", 0, -1, sounds},
        {SOUNDS, "no number (letters are refused)", "H", 0, "", 0, -1, sounds},
        {SOUNDS, "stepped with the arrow key", "4", WXK_UP, "5", 0, 4, nullptr},
        {MAPS, "typed in range", "5", 0, "5", 0, -1, maps},
        {MAPS, "typed 0", "0", 0, "0", 0, -1, maps},
        {MAPS, "typed 17", "17", 0, "17", 0, -1, maps},
        {MAPS, "typed H", "H", 0, "H", 0, -1, maps},
        {MAPS, "chosen from the list", nullptr, 0, "5", 4, 4, nullptr},
    };
    start();
    frame->Raise();
    ASSERT_TRUE(guitest::pumpUntil([this] { return frame->IsShownOnScreen(); }));
    for (const Row& row : rows) {
        const CopyCommand& c = command(row.dialog);
        SCOPED_TRACE(std::string(c.name) + ", " + row.what);
        markRecords();
        const std::vector<unsigned char> before = records(c);
        bool shown = false;
        bool stayedOpen = false;
        std::vector<std::string> lines;
        // Everything the user does in the dialog, and what it shows afterwards.
        auto use = [&](const CopyDialogParts& d) {
            ASSERT_TRUE(guitest::giveKeyboard(d.dialog));
            if (row.typed != nullptr)
                typeInto(d.field, row.typed, row.key, row.shown);
            else
                guitest::chooseComboItem(static_cast<wxComboBox*>(d.field), row.chosen);
            EXPECT_EQ(fieldText(d.field), row.shown);
            // A click on "Copy" as the user gives it, which takes the keyboard from the field;
            // a greyed-out "Copy" takes no click.
            if (d.copy->IsEnabled()) {
                ToggleCounter clicks(d.copy);
                guitest::realClick(d.copy);
                EXPECT_TRUE(guitest::pumpUntil([&] { return clicks.count > 0 || !d.dialog->IsModal(); }));
            }
            stayedOpen = d.dialog->IsModal();
            lines = shownLines(d.dialog);
            if (stayedOpen) {
                EXPECT_FALSE(d.copy->GetValue()) << "\"Copy\" pops up again";
                EXPECT_EQ(fieldText(d.field), row.shown) << "the text stays as typed";
                guitest::clickToggle(d.cancel);
            }
        };
        whenModal([&] {
            const CopyDialogParts d = c.find();
            if (d.dialog == nullptr)
                return;
            shown = true;
            use(d);
            if (d.dialog->IsModal()) // a failed step left it open: leave as the close box does
                d.dialog->Close();
        });
        c.run(*panel());
        ASSERT_TRUE(shown);
        EXPECT_EQ(stayedOpen, row.destination < 0);
        const std::vector<unsigned> expected =
            row.destination < 0 ? std::vector<unsigned>{} : std::vector<unsigned>{unsigned(row.destination)};
        EXPECT_EQ(changedRecords(c, *panel()->getImage(), before), expected);
        if (row.destination >= 0) {
            EXPECT_EQ(0, std::memcmp(c.record(*panel()->getImage(), unsigned(row.destination)),
                                     c.record(*panel()->getImage(), kSource), c.recordBytes));
        }
        EXPECT_EQ(lines, row.problem ? std::vector<std::string>{row.problem} : std::vector<std::string>{});
    }
}

// ---- How the line looks ----------------------------------------------------------------

// The window's rectangle in its dialog's client area.
wxRect inDialog(wxWindow* window)
{
    wxWindow* dialog = wxGetTopLevelParent(window);
    return wxRect(dialog->ScreenToClient(window->GetScreenPosition()), window->GetSize());
}

// Text put into a field as GTK takes a typed one, so that the field's change event follows.
void gtkSetText(wxWindow* field, const char* text)
{
    using SetText = void (*)(void*, const char*);
    static const auto setText = reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_entry_set_text"));
    ASSERT_NE(setText, nullptr);
    setText(field->GetHandle(), text);
}

using CopyDialogLooksTest = ShellTest;

// At the smallest, the usual and the largest font, each dialog with its line shown keeps
// the line whole beside the field and inside the dialog. GTK's complaints about a control
// too small to draw fail the test through the fixture.
TEST_F(CopyDialogLooksTest, TheLineFitsBesideTheFieldAtEveryFontSize)
{
    for (int points : {4, 8, 12}) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        writeConfig({static_cast<unsigned char>(points)});
        start();
        struct Shown {
            const char* name;
            wxDialog* dialog;
            wxWindow* field;
            wxWindow* line;
        };
        auto* preset = new PresetCopyDialog(panel()->getPresetPage());
        SoundCopyDialog* sound = panel()->getSoundPage()->getCopyDialog();
        auto* map = new MapCopyDialog(panel()->getMapPage(), kSource);
        const Shown dialogs[] = {
            {"preset", preset, preset->m_destination, preset->m_destinationProblem},
            {"sound", sound, sound->m_destination, sound->m_destinationProblem},
            {"map", map, map->getDestinationBox(), nullptr},
        };
        for (const Shown& shown : dialogs) {
            SCOPED_TRACE(shown.name);
            guitest::PaintCounter paints(shown.dialog);
            shown.dialog->Show();
            ASSERT_TRUE(guitest::waitForFirstPaintRefit(paints));
            const std::string name = std::string("copy_dialog_") + shown.name + "_" + std::to_string(points);
            guitest::screenshot(shown.dialog, name);
            const wxSize before = shown.dialog->GetSize();

            if (auto* box = dynamic_cast<wxComboBox*>(shown.field))
                box->SetValue("17");
            else
                gtkSetText(shown.field, "17");
            std::vector<wxWindow*> lines;
            ASSERT_TRUE(guitest::pumpUntil([&] {
                lines.clear();
                for (wxWindow* child : shown.dialog->GetChildren())
                    if (dynamic_cast<wxStaticText*>(child) && child->IsShownOnScreen() &&
                        child->GetLabel() != "Destination:" && !child->GetLabel().empty())
                        lines.push_back(child);
                return lines.size() == 1;
            }));
            wxWindow* line = lines[0];
            if (shown.line != nullptr) {
                EXPECT_EQ(line, shown.line);
            }
            EXPECT_EQ(shown.dialog->GetSize(), before) << "the dialog keeps its size";
            const wxRect field = inDialog(shown.field);
            const wxRect placed = inDialog(line);
            const wxSize text = line->GetTextExtent(line->GetLabel());
            EXPECT_GE(placed.width, text.x) << "the whole line shows";
            EXPECT_GE(placed.height, text.y);
            EXPECT_GT(placed.x, field.GetRight()) << "beside the field";
            EXPECT_LT(placed.y, field.GetBottom());
            EXPECT_GT(placed.GetBottom(), field.y);
            EXPECT_TRUE(wxRect(shown.dialog->GetClientSize()).Contains(placed)) << "inside the dialog";
            line->Update();
            guitest::pump(20);
            guitest::screenshot(shown.dialog, name + "_line");
            shown.dialog->Hide();
        }
        preset->Destroy();
        map->Destroy();
        frame->Destroy();
        frame = nullptr;
        guitest::pump(50);
    }
}

} // namespace
