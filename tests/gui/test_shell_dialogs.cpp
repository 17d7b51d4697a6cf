// The windows the shell builds around the pages: the about box, the configuration
// dialog, the MIDI keyboard window and the sound selection row, driven by their events.
#include "test_shell_fixture.h"

#include "app/about.h"
#include "app/cfgdlg.h"
#include "core/audio/audio.h"
#include "core/midi/midi.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "preset/presetparam.h"
#include "sound/soundparam.h"
#include "sound/soundselection.h"
#include "support/controlevents.h"

#include <dlfcn.h>
#include <regex>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

namespace {

using ShellDialogsTest = ShellTest;

TEST_F(ShellDialogsTest, AboutBoxShowsVersionAndBuildDate)
{
    start();
    About* about = frame->getAboutBox();
    EXPECT_EQ(about->GetTitle(), "About");
    EXPECT_GE(about->GetSize().x, About::kWidth);
    EXPECT_GE(about->GetSize().y, About::kHeight);
    const wxSize needed = about->GetSizer()->GetMinSize();
    EXPECT_GE(about->GetClientSize().x, needed.x) << "nothing is cut off";
    EXPECT_GE(about->GetClientSize().y, needed.y);
    EXPECT_FALSE(about->IsShown());
    EXPECT_EQ(about->getVersionText(), "Version 1.3b");
    std::string build(about->getBuildText().utf8_str());
    EXPECT_TRUE(std::regex_match(build, std::regex("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}"))) << build;

    // The web address is a neutral one of this project, shown as its own link; the
    // disclaimer can be read and selected but not edited.
    int links = 0, texts = 0;
    for (wxWindow* child : about->GetChildren()) {
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child)) {
            ++links;
            EXPECT_EQ(link->GetURL(), link->GetLabel());
            EXPECT_TRUE(link->GetURL().EndsWith(".example.org")) << link->GetURL();
        } else if (auto* text = dynamic_cast<wxTextCtrl*>(child)) {
            ++texts;
            EXPECT_TRUE(text->IsMultiLine());
            EXPECT_FALSE(text->IsEditable());
        }
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(texts, 1);
}

TEST_F(ShellDialogsTest, ConfigurationDialogListsThePortsAndStoresChoices)
{
    start();
    CfgDlg* dialog = panel()->getConfigDialog();
    MIDI* midi = panel()->getMIDI();
    EXPECT_EQ(dialog->GetTitle(), "Configuration");
    ASSERT_EQ(dialog->getInDeviceBox()->GetCount(), 1u);
    EXPECT_EQ(dialog->getInDeviceBox()->GetString(0), "Loopback In");
    EXPECT_EQ(dialog->getOutDeviceBox()->GetString(0), "Loopback Out");
    EXPECT_EQ(dialog->getAudioDeviceBox()->GetString(0), "Fake Out");
    EXPECT_EQ(dialog->getFontSizeBox()->GetValue(), "8");

    midi->setInDeviceID(7);
    guitest::chooseComboItem(dialog->getInDeviceBox(), 0);
    EXPECT_EQ(midi->getInDeviceID(), 0);

    guitest::spinTo(dialog->getChannelControl(), 9);
    EXPECT_EQ(midi->getChannel(), 9);
}

TEST(CfgDlgRule, FontSizeShowsItsEntryAndAnyOtherSizeShowsEight)
{
    const std::pair<unsigned char, int> cases[] = {{4, 0}, {6, 1}, {8, 2}, {10, 3}, {12, 4}, {7, 2}, {9, 2}, {0, 2}};
    for (auto [size, entry] : cases)
        EXPECT_EQ(CfgDlg::fontSizeEntry(size), entry) << int(size);
}

TEST(CfgDlgRule, SpeedTextComparesTheBurstRateWithPlainMidi)
{
    EXPECT_EQ(CfgDlg::speedText(16), "31250 baud (100%)");
    EXPECT_EQ(CfgDlg::speedText(6), "83333 baud (266%)");
    EXPECT_EQ(CfgDlg::speedText(4), "125000 baud (400%)");
    // A damaged file's divider shows the speed of the setting shown for it: 0 as plain
    // MIDI's rate, any other value outside 4..16 as the nearest end.
    EXPECT_EQ(CfgDlg::speedText(0), "31250 baud (100%)");
    EXPECT_EQ(CfgDlg::speedText(1), "125000 baud (400%)");
    EXPECT_EQ(CfgDlg::speedText(200), "31250 baud (100%)");
    const std::pair<unsigned char, int> shown[] = {{0, 16}, {1, 4}, {3, 4}, {4, 4}, {16, 16}, {17, 16}, {255, 16}};
    for (auto [stored, setting] : shown)
        EXPECT_EQ(CfgDlg::shownDivider(stored), setting) << int(stored);
    // Over the slider's range the percentage is 1600 / d truncated.
    for (int d = 4; d <= 16; ++d)
        EXPECT_EQ(CfgDlg::speedText(static_cast<unsigned char>(d)),
                  wxString::Format("%d baud (%d%%)", 500000 / d, 1600 / d))
            << d;
}

// A second dialog over the running panel's settings, built after the test has set them.
class ConfigDialogTest : public ShellDialogsTest
{
protected:
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->Destroy();
        ShellDialogsTest::TearDown();
    }

    CfgDlg* build()
    {
        dialog = new CfgDlg(frame.get(), wxID_ANY, panel()->getMIDI(), panel()->getImage(), panel()->getAudio(),
                            frame.get(), wxDefaultPosition);
        return dialog;
    }

    CfgDlg* dialog = nullptr;
};

TEST_F(ConfigDialogTest, TheInterfaceInUseDecidesWhatIsEnabled)
{
    start();
    for (bool plainMidi : {true, false}) {
        SCOPED_TRACE(plainMidi ? "plain MIDI" : "burst interface");
        panel()->getMIDI()->setUseMIDI(plainMidi);
        CfgDlg* d = build();
        EXPECT_FALSE(d->getBurstInterfaceBox()->IsEnabled()) << "no way to switch here";
        EXPECT_EQ(d->getBurstInterfaceBox()->GetValue(), !plainMidi);
        EXPECT_EQ(d->getInDeviceBox()->IsEnabled(), plainMidi);
        EXPECT_EQ(d->getOutDeviceBox()->IsEnabled(), plainMidi);
        EXPECT_EQ(d->getComPortBox()->IsEnabled(), !plainMidi);
        EXPECT_EQ(d->getDividerSlider()->IsEnabled(), !plainMidi);
        EXPECT_EQ(d->getBurstAlwaysBox()->IsEnabled(), !plainMidi);
        EXPECT_FALSE(d->getBurstAlwaysBox()->GetValue()) << "never stored, always starts clear";
        EXPECT_EQ(d->getSpeedText()->GetValue(), "31250 baud (100%)");
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(ConfigDialogTest, BurstControlsStoreWhatTheUserChooses)
{
    start();
    MIDI* midi = panel()->getMIDI();
    midi->setUseMIDI(false);
    CfgDlg* d = build();
    EXPECT_EQ(d->getComPortBox()->GetCount(), 9u);
    EXPECT_EQ(d->getComPortBox()->GetString(0), "COM1");
    guitest::chooseComboItem(d->getComPortBox(), 2);
    EXPECT_EQ(midi->getBurstHWCOM(), 3);

    for (int divider = 15; divider >= 4; --divider) {
        guitest::moveSlider(d->getDividerSlider(), divider);
        EXPECT_EQ(midi->getBurstSpeed(), divider);
        EXPECT_EQ(d->getSpeedText()->GetValue(), CfgDlg::speedText(static_cast<unsigned char>(divider)));
    }
    EXPECT_EQ(d->getSpeedText()->GetValue(), "125000 baud (400%)");

    guitest::setCheck(d->getBurstAlwaysBox(), true);
    EXPECT_TRUE(midi->getBurstState());
    guitest::setCheck(d->getBurstAlwaysBox(), false);
    EXPECT_FALSE(midi->getBurstState());
}

// Values only a damaged settings file can hold: nothing out of range is selected or divided
// by, and every stored value stays until the user picks an entry.
TEST_F(ConfigDialogTest, OutOfRangeStoredValuesSelectNothingAndStay)
{
    struct Case {
        const char* name;
        unsigned char device, com, divider, fontSize;
        int comEntry, sliderValue;
    };
    const Case cases[] = {
        {"past_every_list", 200, 12, 100, 9, wxNOT_FOUND, 16},
        {"com_zero", 1, 0, 1, 7, wxNOT_FOUND, 4},
        {"divider_zero", 1, 3, 0, 7, 2, 16},
        {"largest_byte", 255, 255, 255, 255, wxNOT_FOUND, 16},
    };
    start();
    MIDI* midi = panel()->getMIDI();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As a damaged settings file gives them.
        unsigned char block[] = {c.device, c.device, midi->getChannel(), 1, c.com, c.divider};
        FILE* file = fmemopen(block, sizeof block, "rb");
        midi->loadConfig(file);
        std::fclose(file);
        panel()->getAudio()->setAudioDeviceID(c.device);
        frame->setFontSize(c.fontSize);
        CfgDlg* d = build();
        EXPECT_EQ(d->getInDeviceBox()->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d->getOutDeviceBox()->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d->getAudioDeviceBox()->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d->getComPortBox()->GetSelection(), c.comEntry);
        EXPECT_EQ(d->getDividerSlider()->GetValue(), c.sliderValue);
        EXPECT_EQ(d->getFontSizeBox()->GetValue(), "8");
        EXPECT_EQ(d->getSpeedText()->GetValue(), CfgDlg::speedText(c.divider));
        EXPECT_EQ(midi->getInDeviceID(), c.device);
        EXPECT_EQ(midi->getOutDeviceID(), c.device);
        EXPECT_EQ(panel()->getAudio()->getAudioDeviceID(), c.device);
        EXPECT_EQ(midi->getBurstHWCOM(), c.com);
        EXPECT_EQ(midi->getBurstSpeed(), c.divider);
        EXPECT_EQ(frame->getFontSize(), c.fontSize);
        dialog->Destroy();
        dialog = nullptr;
    }
}

// Answers every message box in the user's place and keeps its caption and text.
class MessageBoxRecorder : public wxModalDialogHook
{
public:
    MessageBoxRecorder() { Register(); }

    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr)
            return wxID_NONE;
        shown.push_back(std::string((box->GetCaption() + "|" + box->GetMessage()).utf8_str()));
        return wxID_OK;
    }

    std::vector<std::string> shown;
};

const std::string kRemark = "Remark|Please restart application to make settings active";

// Makes entry `entry` the active row of a combo box the way GTK does when the user picks
// a row in its popup. GTK reports the pick only when the active row changes, which a
// synthetic wxEVT_COMBOBOX cannot show. The toolkit's GTK library is already loaded.
void gtkPickRow(wxComboBox* box, int entry)
{
    using SetActive = void (*)(void*, int);
    static const auto setActive = reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "gtk_combo_box_set_active"));
    ASSERT_NE(setActive, nullptr);
    setActive(box->GetHandle(), entry);
}

// Whether a GTK popup menu (a combo box's list) is mapped and the keyboard is grabbed:
// keys pressed before then do not reach the menu. Through the toolkit's GTK library.
bool popupMenuHoldsKeyboard()
{
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    using Toplevels = List* (*)();
    using FreeList = void (*)(List*);
    using OfWidget = void* (*)(void*);
    using Flag = int (*)(void*);
    using MenuType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Default = void* (*)();
    using Grabbed = int (*)(void*, void*);
    static const auto toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    static const auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
    static const auto child = reinterpret_cast<OfWidget>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    static const auto gdkWindow = reinterpret_cast<OfWidget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto viewable = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gdk_window_is_viewable"));
    static const auto menuType = reinterpret_cast<MenuType>(dlsym(RTLD_DEFAULT, "gtk_menu_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto display = reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto seat = reinterpret_cast<OfWidget>(dlsym(RTLD_DEFAULT, "gdk_display_get_default_seat"));
    static const auto keyboard = reinterpret_cast<OfWidget>(dlsym(RTLD_DEFAULT, "gdk_seat_get_keyboard"));
    static const auto grabbed = reinterpret_cast<Grabbed>(dlsym(RTLD_DEFAULT, "gdk_display_device_is_grabbed"));
    if (!toplevels || !freeList || !child || !gdkWindow || !viewable || !menuType || !isA || !display || !seat ||
        !keyboard || !grabbed)
        return false;
    bool menuShown = false;
    List* windows = toplevels();
    for (List* window = windows; window != nullptr; window = window->next) {
        void* inside = child(window->data);
        void* drawn = gdkWindow(window->data);
        menuShown |= inside != nullptr && isA(inside, menuType()) && drawn != nullptr && viewable(drawn);
    }
    freeList(windows);
    void* screen = display();
    return menuShown && grabbed(screen, keyboard(seat(screen)));
}

struct FontPickCase {
    const char* name;
    unsigned char storedSize;
    const char* shown;
};

void PrintTo(const FontPickCase& c, std::ostream* out)
{
    *out << c.name;
}

class FontSizePick : public ConfigDialogTest, public ::testing::WithParamInterface<FontPickCase> {};

TEST_P(FontSizePick, PickingTheShownEntryStoresItAndRemarksEveryTime)
{
    const FontPickCase& c = GetParam();
    start();
    MessageBoxRecorder boxes;
    frame->setFontSize(c.storedSize);
    wxComboBox* box = build()->getFontSizeBox();
    EXPECT_EQ(box->GetValue(), c.shown);
    EXPECT_EQ(int(frame->getFontSize()), int(c.storedSize)) << "nothing stored before a pick";

    const int shownEntry = box->FindString(c.shown);
    for (std::size_t time = 1; time <= 2; ++time) {
        gtkPickRow(box, shownEntry);
        EXPECT_EQ(int(frame->getFontSize()), wxAtoi(c.shown));
        EXPECT_EQ(box->GetValue(), c.shown);
        EXPECT_EQ(boxes.shown, std::vector<std::string>(time, kRemark));
    }
    gtkPickRow(box, 3);
    EXPECT_EQ(int(frame->getFontSize()), 10);
    EXPECT_EQ(box->GetValue(), "10");
    EXPECT_EQ(boxes.shown.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontSizePick,
                         ::testing::Values(FontPickCase{"nine_shows_eight", 9, "8"},
                                           FontPickCase{"seven_shows_eight", 7, "8"},
                                           FontPickCase{"eight", 8, "8"}, FontPickCase{"twelve", 12, "12"},
                                           FontPickCase{"four", 4, "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same through the popup and the keyboard, as the user does it. One test rather than
// a table: CTest runs tests as parallel processes on one display, and only one popup at a
// time can hold the keyboard.
class FontSizePopupRealInput : public ConfigDialogTest
{
protected:
    void watchPopup(wxComboBox* box)
    {
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
            popupOpen = true;
            event.Skip();
        });
        box->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
            popupClosed = true;
            event.Skip();
        });
    }

    // Opens the popup with a click on the box's arrow, as a user does (a popup opened
    // without a pointer event makes GTK warn), and presses `keys` in it. Another program
    // holding the mouse for a moment keeps the popup from opening, so it is tried again.
    void answerPopup(wxComboBox* box, const std::vector<int>& keys)
    {
        popupOpen = popupClosed = false;
        wxUIActionSimulator user;
        const wxRect area = box->GetScreenRect();
        for (int attempt = 0; attempt < 5 && !popupOpen; ++attempt) {
            user.MouseMove(area.GetRight() - area.GetHeight() / 2, area.GetTop() + area.GetHeight() / 2);
            guitest::pump(20);
            user.MouseClick();
            guitest::pumpUntil([this] { return popupOpen; }, 1000);
        }
        ASSERT_TRUE(popupOpen);
        ASSERT_TRUE(guitest::pumpUntil(popupMenuHoldsKeyboard));
        for (int key : keys) {
            user.Char(key);
            guitest::pump(20);
        }
        ASSERT_TRUE(guitest::pumpUntil([this] { return popupClosed; }));
    }

    bool popupOpen = false;
    bool popupClosed = false;
};

TEST_F(FontSizePopupRealInput, ReturnTakesTheShownEntryAgainAndEscapeTakesNothing)
{
    start();
    MessageBoxRecorder boxes;
    frame->setFontSize(9);
    CfgDlg* d = build();
    wxComboBox* box = d->getFontSizeBox();
    watchPopup(box);
    d->Show();
    ASSERT_TRUE(guitest::pumpUntil([box] { return box->IsShownOnScreen(); }));

    struct Step {
        const char* what;
        std::vector<int> keys;
        int size;
        const char* shown;
        std::size_t remarks;
    };
    const Step steps[] = {
        {"escape before any pick", {WXK_ESCAPE}, 9, "8", 0},
        {"return takes the shown 8", {WXK_RETURN}, 8, "8", 1},
        {"return takes 8 again", {WXK_RETURN}, 8, "8", 2},
        {"down and return take 10", {WXK_DOWN, WXK_RETURN}, 10, "10", 3},
        {"escape after a pick", {WXK_ESCAPE}, 10, "10", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        answerPopup(box, step.keys);
        // The pick, if any, follows the closing; its remark tells that it was taken.
        EXPECT_TRUE(guitest::pumpUntil([&] { return boxes.shown.size() == step.remarks; }));
        EXPECT_EQ(int(frame->getFontSize()), step.size);
        EXPECT_EQ(box->GetValue(), step.shown);
        EXPECT_EQ(boxes.shown, std::vector<std::string>(step.remarks, kRemark));
    }
    d->Hide();
}

// Shown in their fullest states: the burst rows enabled with the longest speed text, and
// the about box with its scrolling disclaimer. GTK's complaints about a control too small
// to draw fail the test through the fixture.
TEST_F(ConfigDialogTest, Screenshots)
{
    start();
    panel()->getMIDI()->setUseMIDI(false);
    panel()->getMIDI()->setBurstSpeed(4);
    CfgDlg* d = build();
    // A freshly shown dialog is mapped and painted a little later; on a busy machine 50 ms
    // is not enough and the picture comes out black.
    d->Show();
    d->Update();
    guitest::pump(300);
    wxTextCtrl* speed = d->getSpeedText();
    EXPECT_EQ(speed->GetValue(), "125000 baud (400%)");
    EXPECT_GE(speed->GetSize().x, speed->GetSizeFromTextSize(speed->GetTextExtent(speed->GetValue())).x)
        << "the whole text shows";
    EXPECT_GE(d->getChannelControl()->GetSize().x, d->getChannelControl()->GetBestSize().x)
        << "room for the digits and the buttons";
    EXPECT_FALSE(guitest::screenshot(d, "configuration_dialog").empty());
    d->Hide();
    frame->getAboutBox()->Show();
    frame->getAboutBox()->Update();
    guitest::pump(300);
    EXPECT_FALSE(guitest::screenshot(frame->getAboutBox(), "about_box").empty());
    frame->getAboutBox()->Hide();
}

TEST_F(ShellDialogsTest, MidiKeyboardWindowIsATopLevelWindowWhosePresetButtonsSelectEverywhere)
{
    start();
    MIDIKeyboardDlg* keyboard = panel()->getMIDIKeyboard();
    EXPECT_EQ(keyboard->GetParent(), nullptr);
    EXPECT_EQ(keyboard->GetTitle(), "MIDI Keyboard");
    EXPECT_EQ(keyboard->GetSize(), wxSize(1024, 240));

    panel()->setOnlineUpdateActive(true);
    wire->takeSentMessages();
    guitest::clickToggle(keyboard->getPresetButton(4));
    EXPECT_EQ(panel()->getPresetPage()->getCurrentPreset(), 4);
    for (unsigned i = 0; i < 12; ++i) {
        EXPECT_EQ(keyboard->getPresetButton(i)->GetValue(), i == 4) << i;
        EXPECT_EQ(panel()->getPresetPage()->getPresetButton(i)->GetValue(), i == 4) << i;
    }
    EXPECT_EQ(wire->takeSentMessages().size(), 32u) << "online: a program change on every channel, twice";
}

TEST_F(ShellDialogsTest, MidiKeyboardWindowPlaysEveryPressAndOpensThePortsOnlyOnAPress)
{
    start();
    panel()->getMIDIKeyboard()->Show(); // a hidden window cannot take the mouse
    guitest::pump(50);
    wxWindow* keys = panel()->getMIDIKeyboard()->getKeys();
    const auto mouse = [&](wxEventType type, int x, int y) {
        guitest::mouseAt(keys, type, wxPoint(x, y), type == wxEVT_LEFT_DOWN);
    };
    panel()->getMIDI()->close();
    wire->takeSentMessages();

    // A press on the very top of key 36 has velocity 0, which the instrument would take
    // for a note-off: it sounds at the softest velocity instead.
    mouse(wxEVT_LEFT_DOWN, 10, 0);
    mouse(wxEVT_LEFT_UP, 10, 0);
    const auto sent = wire->takeSentMessages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (LoopbackMidiBackend::Message{0x90, 36, 1}));
    EXPECT_EQ(sent[2], (LoopbackMidiBackend::Message{0x80, 36, 0}));

    // Ports that do not open are reported once per press, not again on the release.
    panel()->getMIDI()->close();
    wire->setFailOutputOpen(true);
    mouse(wxEVT_LEFT_DOWN, 10, 50);
    mouse(wxEVT_LEFT_UP, 10, 50);
    EXPECT_EQ(notifier.countCaptioned("Error"), 1u);
    EXPECT_TRUE(wire->takeSentMessages().empty());
}

TEST_F(ShellDialogsTest, SoundButtonClickActivatesThatSoundOnly)
{
    start();
    SoundSelectionPanelImpl* row = panel()->getSoundSelection();
    EXPECT_EQ(row->GetSize().x, SoundSelectionPanelImpl::kWidth);
    guitest::clickToggle(row->getButton(8));
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 8);
    // A click on the pressed button leaves it pressed.
    guitest::clickToggle(row->getButton(8));
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(row->getButton(i)->GetValue(), i == 8) << i;
    EXPECT_EQ(row->getButton(8)->GetLabel(), "9");
    EXPECT_EQ(row->getButton(15)->GetLabel(), "16");
}

TEST_F(ShellDialogsTest, MapButtonClickMakesThatMapCurrent)
{
    start();
    MyMapParam* maps = panel()->getMapPage();
    EXPECT_EQ(maps->getMapButton(9)->GetLabel(), "A");
    EXPECT_EQ(maps->getMapButton(15)->GetLabel(), "G");
    guitest::clickToggle(maps->getMapButton(10));
    EXPECT_EQ(maps->getCurrentMap(), 10);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(maps->getMapButton(i)->GetValue(), i == 10) << i;
}

} // namespace
