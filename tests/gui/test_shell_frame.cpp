// The main window and the main panel driven through their real windows: menus, pages,
// transfer state, navigation, file drops, resizing and quitting.
#include "test_shell_fixture.h"

#include "support/controlevents.h"
#include "support/pipereleaser.h"

#include "app/mainmenu.h"
#include "core/midi/midi.h"
#include "core/base/notenames.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "preset/presetparam.h"
#include "sound/soundlooppanel.h"
#include <wx/combobox.h>
#include "sound/soundparam.h"
#include "sound/soundselection.h"
#include "wavegen/wavegen.h"

#include <set>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

namespace {

// One expected menu row. The label and id are compared only for items that are not separators, and
// the checked state only for check items.
struct ExpectedItem {
    const char* label; // null: separator
    int id;
    wxItemKind kind;
    bool checked;
};

// A menu's title with its items in menu order. A menu's position in the vector must match its
// position in the menu bar.
struct ExpectedMenu {
    const char* title;
    std::vector<ExpectedItem> items;
};

// A separator row. Its null label, zero id and false check are never compared, because the test
// moves on once the kind matches.
ExpectedItem sep()
{
    return {nullptr, 0, wxITEM_SEPARATOR, false};
}

// The menus as a user sees them after a start without a settings file.
const std::vector<ExpectedMenu>& expectedMenus()
{
    // Built once, on the first call. The ids are written as numbers, not ID_ constants, so a
    // change to the constants fails here. "Intelligent Loop Points" is the only check item
    // expected to start checked.
    static const std::vector<ExpectedMenu> menus = {
        {"&File",
         {{"&Load", 5, wxITEM_NORMAL, false},
          {"&Save", 6, wxITEM_NORMAL, false},
          sep(),
          {"&Discard", 12, wxITEM_NORMAL, false},
          sep(),
          {"&About", 18, wxITEM_NORMAL, false}}},
        {"&Transfer",
         {{"&Transfer to PC", 3, wxITEM_NORMAL, false},
          sep(),
          {"&Transfer to Prophet", 4, wxITEM_NORMAL, false},
          sep(),
          {"&Get all parameter", 9, wxITEM_NORMAL, false},
          sep(),
          {"&Send all parameter", 10, wxITEM_NORMAL, false},
          sep(),
          {"&Send Panic", 20, wxITEM_NORMAL, false},
          sep(),
          {"Online", 8, wxITEM_CHECK, false}}},
        {"&Options",
         {{"Extended Memory (512MW)", 11, wxITEM_CHECK, false},
          {"Intelligent Loop Points", 17, wxITEM_CHECK, true},
          {"Apply parameter changes to all", 24, wxITEM_CHECK, false},
          sep(),
          {"&Config", 15, wxITEM_NORMAL, false}}},
        {"&View", {{"MIDI Keyboard", 7, wxITEM_NORMAL, false}, sep(), {"Show Log", 13, wxITEM_NORMAL, false}}},
    };
    return menus;
}

// Every id in expectedMenus, 16 in all. Id 14 is left out because it is the notebook's.
// disabledIds looks only at these ids, so an item added to a menu but not listed here is never
// seen as disabled.
const int kAllCommandIds[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 20, 24};
// Transfer to PC, Transfer to Prophet, Get all parameter, Load, Save and Discard. It is compared
// as a whole set, so one command too many disabled fails just as one too few does.
const std::set<int> kLockedDuringTransfer = {3, 4, 9, 5, 6, 12};

// The status bar's only field, as UTF-8, so it compares directly with plain string literals.
std::string statusText(MyFrame* frame)
{
    return std::string(frame->GetStatusBar()->GetStatusText(0).utf8_str());
}

class ShellFrameTest : public ShellTest
{
protected:
    // Asks the menu bar about each listed id. Returning a set makes the comparison independent of
    // order, and an empty set means every listed command is enabled.
    std::set<int> disabledIds() const
    {
        std::set<int> disabled;
        for (int id : kAllCommandIds)
            if (!menus()->IsEnabled(id))
                disabled.insert(id);
        return disabled;
    }

    // A data file holding one short sample in slot 3.
    std::string writeDataFile(const std::string& name)
    {
        // Slot index 2 is the third sound, which the tests read back through getSampleWords(2) and
        // sound button 2. The name "Drop" is what the command-line test expects as that button's
        // tooltip.
        Ziduz2000 image(nullptr, nullptr, nullptr);
        std::vector<unsigned short> words(2000, 3000);
        image.setSampleData(2, words.data(), unsigned(words.size()), 31250);
        image.setSampleName("Drop", 2);
        std::string path = (folder / name).string();
        EXPECT_TRUE(image.save(path.c_str()));
        return path;
    }

    // The counter holds `changes` by reference, so it must be unbound before returning; a later
    // page change would otherwise write through a dangling reference. Skip lets the notebook's own
    // page-change handling still run.
    int countPageChanges(const std::function<void()>& action)
    {
        int changes = 0;
        auto counter = [&changes](wxBookCtrlEvent& event) {
            ++changes;
            event.Skip();
        };
        panel()->getNotebook()->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, counter);
        action();
        panel()->getNotebook()->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, counter);
        return changes;
    }

    // The panel at the window's own size: 1265 x 745, less what the client area lacks.
    wxSize fullPanelSize() const
    {
        // Each axis is clamped on its own: a client area of 1265 x 691 gives 1265 x 691, and one
        // of 1300 x 800 gives 1265 x 745.
        const wxSize client = frame->GetClientSize();
        return wxSize(std::min(1265, client.x), std::min(745, client.y));
    }
};

TEST_F(ShellFrameTest, WindowHasTitleFixedSizeAndNoResizeBorder)
{
    start();
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    // The size equals the maximum size, so the window cannot grow past what it opens at.
    EXPECT_EQ(frame->GetSize(), wxSize(1265, 765));
    EXPECT_EQ(frame->GetMaxSize(), wxSize(1265, 765));
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxCLOSE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxMINIMIZE_BOX));
    // The panel is built 1265 x 745 and stays inside the client area; the notebook fills
    // it, and its pages scroll to reach what the menu bar and status bar leave no room for.
    EXPECT_EQ(panel()->GetSize(), fullPanelSize());
    EXPECT_EQ(panel()->getNotebook()->GetSize(), fullPanelSize());
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_EQ(frame->GetFont().GetPointSize(), 8);
}

TEST_F(ShellFrameTest, MenusHaveTheirLabelsIdsKindsAndStartStates)
{
    start();
    const auto& expected = expectedMenus();
    // The counts are asserted before indexing, so a missing menu or item stops the test instead of
    // reading past the end.
    ASSERT_EQ(menus()->GetMenuCount(), expected.size());
    for (std::size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].title);
        EXPECT_EQ(menus()->GetMenuLabel(m), expected[m].title);
        wxMenu* menu = menus()->GetMenu(m);
        ASSERT_EQ(menu->GetMenuItemCount(), expected[m].items.size());
        for (std::size_t i = 0; i < expected[m].items.size(); ++i) {
            const ExpectedItem& want = expected[m].items[i];
            wxMenuItem* item = menu->FindItemByPosition(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(item->GetKind(), want.kind);
            // For a separator only the kind is checked; its label and id mean nothing.
            if (want.kind == wxITEM_SEPARATOR)
                continue;
            EXPECT_EQ(item->GetItemLabel(), want.label);
            EXPECT_EQ(item->GetId(), want.id);
            EXPECT_TRUE(item->IsEnabled());
            // No item carries help text or a keyboard accelerator.
            EXPECT_TRUE(item->GetHelp().empty());
            EXPECT_EQ(item->GetAccel(), nullptr);
            if (want.kind == wxITEM_CHECK) {
                EXPECT_EQ(item->IsChecked(), want.checked);
            }
        }
    }
    // The notebook uses id 14 (checked below), so no menu item may share it.
    EXPECT_EQ(menus()->FindItem(14), nullptr) << "id 14 belongs to the notebook";
}

TEST_F(ShellFrameTest, NotebookHasTheFourPagesWithTheirBlanks)
{
    start();
    wxNotebook* notebook = panel()->getNotebook();
    EXPECT_EQ(notebook->GetId(), 14);
    // The notebook's name and every page label carry a blank on each side.
    EXPECT_EQ(notebook->GetName(), " Karvenna ");
    const char* labels[] = {" Samples ", " Sounds ", " Maps ", " Presets "};
    ASSERT_EQ(notebook->GetPageCount(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i)
        EXPECT_EQ(notebook->GetPageText(i), labels[i]);
    EXPECT_EQ(notebook->GetSelection(), 0);
    // The keyboard and wave generator windows exist from the start but stay hidden.
    EXPECT_FALSE(panel()->getMIDIKeyboard()->IsShown());
    EXPECT_FALSE(panel()->getWaveGen()->IsShown());
}

TEST_F(ShellFrameTest, StartsWithoutAnyMessageBox)
{
    start();
    EXPECT_TRUE(notifier.boxes.empty());
    // Any other top-level window, such as the log window or the keyboard dialog, must be hidden. A
    // box shown straight through the toolkit instead of the notifier would fail here.
    for (wxWindow* window : wxTopLevelWindows)
        if (window != frame.get()) {
            EXPECT_FALSE(window->IsShown()) << window->GetLabel();
        }
}

TEST_F(ShellFrameTest, TransferDisablesExactlyTheSixCommandsAndFinishingBringsThemBack)
{
    start();
    panel()->transferStarted();
    EXPECT_EQ(statusText(frame), "Transfer in Progress");
    EXPECT_EQ(disabledIds(), kLockedDuringTransfer);
    EXPECT_TRUE(panel()->getTransferInProgress());
    EXPECT_TRUE(panel()->getMIDIKeyboard()->getMIDIInhibit());

    // With false, finishing only unlocks the commands and clears the inhibit; MIDI is left as it
    // was.
    panel()->transferFinished(false);
    EXPECT_EQ(statusText(frame), "");
    EXPECT_TRUE(disabledIds().empty());
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_FALSE(panel()->getMIDIKeyboard()->getMIDIInhibit());
    EXPECT_TRUE(notifier.boxes.empty());
}

TEST_F(ShellFrameTest, AnOverfullBankKeepsTransferToProphetOffAfterATransfer)
{
    start();
    // An overfull report disables Transfer to Prophet and sets the frame's overload flag.
    panel()->enableTransfer2ProphetControls(false);
    EXPECT_FALSE(menus()->IsEnabled(ID_TX2PROPHET));
    EXPECT_TRUE(frame->getMemoryOverloaded());

    panel()->transferStarted();
    // Reports during a transfer change nothing: neither the item nor the flag.
    panel()->enableTransfer2ProphetControls(true);
    EXPECT_TRUE(frame->getMemoryOverloaded());
    EXPECT_FALSE(menus()->IsEnabled(ID_TX2PROPHET));

    // Ending the transfer re-enables only the other five locked commands; the overload flag still
    // keeps Transfer to Prophet off.
    panel()->transferEnded();
    EXPECT_FALSE(menus()->IsEnabled(ID_TX2PROPHET));
    EXPECT_EQ(disabledIds(), std::set<int>{ID_TX2PROPHET});

    // Only a report made after the transfer clears the flag and enables the item.
    panel()->enableTransfer2ProphetControls(true);
    EXPECT_TRUE(menus()->IsEnabled(ID_TX2PROPHET));
    EXPECT_FALSE(frame->getMemoryOverloaded());
}

TEST_F(ShellFrameTest, SamplesPageReportsAnOverfullBankAndExtendedMemoryLiftsIt)
{
    // Two long samples in the first bank: more than its 131072 standard words.
    Ziduz2000 image(nullptr, nullptr, nullptr);
    // Slots 0 and 1 each hold 100000 words, 200000 in all, which is more than the 131072 standard
    // words of the first bank.
    std::vector<unsigned short> words(100000, 3000);
    image.setSampleData(0, words.data(), unsigned(words.size()), 31250);
    image.setSampleData(1, words.data(), unsigned(words.size()), 31250);
    std::string path = (folder / "full.p2k").string();
    ASSERT_TRUE(image.save(path.c_str()));

    start(path);
    ASSERT_NE(panel()->getSamplesPage(), nullptr);
    EXPECT_TRUE(frame->getMemoryOverloaded());
    EXPECT_FALSE(menus()->IsEnabled(ID_TX2PROPHET));

    // Switching to extended memory re-evaluates the bank, so the same image no longer overflows.
    sendMenuCommand(ID_EXTENDED_MEMORY);
    EXPECT_FALSE(frame->getMemoryOverloaded());
    EXPECT_TRUE(menus()->IsEnabled(ID_TX2PROPHET));
}

TEST_F(ShellFrameTest, PlayButtonIsOffDuringATransferAndBackOnlyWhenTheSoundHasASample)
{
    std::string data = writeDataFile("one.p2k");
    start(data);
    wxToggleButton* play = panel()->getSoundPage()->getPlayButton();
    struct Case {
        unsigned char sound;
        bool enabledAfter;
    };
    // Sound 2 holds the sample from writeDataFile and sound 0 is empty. After a transfer the
    // button comes back only for a sound with a sample; it is not simply re-enabled.
    for (Case c : {Case{2, true}, Case{0, false}}) {
        panel()->activateSoundOnGui(c.sound);
        EXPECT_EQ(play->IsEnabled(), c.enabledAfter) << int(c.sound);
        panel()->transferStarted();
        EXPECT_FALSE(play->IsEnabled());
        panel()->transferEnded();
        EXPECT_EQ(play->IsEnabled(), c.enabledAfter) << int(c.sound);
    }
}

TEST_F(ShellFrameTest, FinishingClosesMidiOnlyWhenAskedAndOpen)
{
    start();
    struct Case {
        bool open;
        bool closeMIDI;
        bool openAfter;
        bool closingLogged;
    };
    // Open and asked to close: closed and logged. Open but not asked: stays open, nothing logged.
    // Not open but asked: nothing is logged, so closing happens only on an open port.
    const Case cases[] = {{true, true, false, true}, {true, false, true, false}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.closeMIDI);
        MIDI* midi = panel()->getMIDI();
        if (c.open) {
            ASSERT_TRUE(midi->init());
        }
        // Only log text added during this case is searched, because the log keeps the earlier
        // cases' lines.
        std::size_t before = logText().size();
        panel()->transferStarted();
        panel()->transferFinished(c.closeMIDI);
        EXPECT_EQ(midi->isMIDIopen(), c.openAfter);
        EXPECT_EQ(logText().substr(before).find("Closing MIDI IF") != std::string::npos, c.closingLogged);
        // Every case ends with the port closed, so the next case starts from a known state.
        midi->close();
    }
}

TEST_F(ShellFrameTest, ActivateSoundOnGuiShowsTheSoundsPageWithThatSoundAndButton)
{
    start();
    panel()->activateSoundOnGui(9);
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SOUNDS);
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 9);
    // Exactly one of the 16 sound buttons is down, the one for sound 9.
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(panel()->getSoundSelection()->getButton(i)->GetValue(), i == 9) << i;
}

TEST_F(ShellFrameTest, ActivateMapOnGuiShowsTheMapsPageWithThatMapAndButton)
{
    start();
    panel()->activateMapOnGui(12);
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_MAPS);
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 12);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(panel()->getMapPage()->getMapButton(i)->GetValue(), i == 12) << i;
}

TEST_F(ShellFrameTest, NavigationIgnoresNumbersOutsideTheirRange)
{
    start();
    // 16 is one past the last of 16 sounds, 200 is far past any map, and 12 is one past the 12
    // preset buttons (0 to 11). None of them moves the page or changes a selection.
    panel()->activateSoundOnGui(16);
    panel()->activateMapOnGui(200);
    panel()->activatePreset(12);
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SAMPLES);
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 0);
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 0);
    EXPECT_EQ(panel()->getPresetPage()->getCurrentPreset(), 0);
}

TEST_F(ShellFrameTest, ActivatePresetSendsAProgramChangeOnlyOnlineAndWithoutATransfer)
{
    start();
    struct Case {
        bool online;
        bool transfer;
        std::size_t messages; // the program change goes twice to each of the 16 channels
    };
    // Offline or during a transfer nothing is sent. Online and idle, 32 messages go out, the
    // program change twice on each of 16 channels.
    const Case cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 32}};
    // The preset goes up by one per case (3, 4, 5), so each case shows a fresh selection even when
    // nothing was sent.
    unsigned char preset = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " transfer " << c.transfer);
        panel()->setOnlineUpdateActive(c.online);
        if (c.transfer)
            panel()->transferStarted();
        // Drains earlier traffic, so only what activatePreset sends is counted.
        wire->takeSentMessages();
        panel()->activatePreset(preset);
        auto sent = wire->takeSentMessages();
        EXPECT_EQ(sent.size(), c.messages);
        if (!sent.empty()) {
            // 0xC0 is the program-change status on the first channel, followed by the preset
            // number.
            EXPECT_EQ(sent.front(), (LoopbackMidiBackend::Message{0xC0, preset}));
        }
        EXPECT_EQ(panel()->getPresetPage()->getCurrentPreset(), preset);
        for (unsigned i = 0; i < 12; ++i)
            EXPECT_EQ(panel()->getMIDIKeyboard()->getPresetButton(i)->GetValue(), i == preset) << i;
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SAMPLES) << "the page stays";
        if (c.transfer)
            panel()->transferEnded();
        ++preset;
    }
}

TEST_F(ShellFrameTest, RefreshNotebookSwitchesAwayAndBackWithTwoPageChanges)
{
    start();
    // The first and the last page. Each refresh leaves the page and comes back: two change events,
    // and the selection is unchanged.
    for (int page : {0, 3}) {
        panel()->getNotebook()->SetSelection(page);
        EXPECT_EQ(countPageChanges([this] { panel()->refreshNotebook(); }), 2) << page;
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), page);
    }
}

TEST_F(ShellFrameTest, PageChangeStopsTheSoundPreview)
{
    std::string data = writeDataFile("preview.p2k");
    start(data);
    panel()->activateSoundOnGui(2);
    // A looped preview: a whole sample plays once and is not stopped.
    panel()->getSoundPage()->getLoopPage()->getWaveSelectionBox()->SetSelection(
        SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    wxToggleButton* play = panel()->getSoundPage()->getPlayButton();
    // Pressing the toggle starts an asynchronous preview. The page change must stop it and release
    // the button.
    guitest::setToggle(play, true);
    ASSERT_TRUE(panel()->getSoundPage()->getAsyncPlayActiveFlag());
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    EXPECT_FALSE(panel()->getSoundPage()->getAsyncPlayActiveFlag());
    EXPECT_FALSE(play->GetValue());
}

TEST_F(ShellFrameTest, SwitchMenusReachThePanel)
{
    start();
    sendMenuCommand(ID_ONLINE);
    EXPECT_TRUE(panel()->getOnlineUpdateActive());
    sendMenuCommand(ID_EXTENDED_MEMORY);
    EXPECT_TRUE(panel()->getImage()->getExtendedMemory());
    EXPECT_TRUE(logged("Extended memory"));
    // Extended memory is sent twice so that both directions and their log lines are seen.
    sendMenuCommand(ID_EXTENDED_MEMORY);
    EXPECT_FALSE(panel()->getImage()->getExtendedMemory());
    EXPECT_TRUE(logged("Standard memory"));
    // Intelligent Loop Points starts checked, so one command turns it off.
    sendMenuCommand(ID_INTELLIGENT_LOOP_POINTS);
    EXPECT_FALSE(panel()->getSoundPage()->getIntelligentLoopPoints());
    sendMenuCommand(ID_APPLY_TO_ALL);
    EXPECT_TRUE(panel()->getSoundPage()->getApplyParameterToAll());
    sendMenuCommand(ID_MIDI_KEYBOARD);
    EXPECT_TRUE(panel()->getMIDIKeyboard()->IsShown());
    sendMenuCommand(ID_SHOW_LOG);
    EXPECT_TRUE(frame->getLogWindow()->GetFrame()->IsShown());
}

TEST_F(ShellFrameTest, PanicOpensThePortsAndLeavesThemOpen)
{
    start();
    // Panic opens the MIDI ports itself, and they stay open after it.
    sendMenuCommand(ID_PANIC);
    EXPECT_TRUE(panel()->getMIDI()->isMIDIopen());
}

TEST_F(ShellFrameTest, MidiKeyboardCloseBoxOnlyHidesIt)
{
    start();
    MIDIKeyboardDlg* keyboard = panel()->getMIDIKeyboard();
    keyboard->Show();
    guitest::pump(50);
    ASSERT_TRUE(keyboard->IsShown());
    // The dialog's close box only hides it. The panel keeps the same dialog, and the weak
    // reference shows the frame is still alive.
    keyboard->Close(false);
    guitest::pump(20);
    EXPECT_FALSE(keyboard->IsShown());
    EXPECT_EQ(panel()->getMIDIKeyboard(), keyboard);
    EXPECT_TRUE(frame);
}

TEST_F(ShellFrameTest, CommandLineFileIsLoadedWithItsPathInTheTitle)
{
    std::string data = writeDataFile("song.p2k");
    start(data);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - " + data);
    EXPECT_NE(panel()->getImage()->getSampleWords(2), 0u);
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    // Sound button 2, whose sound has a sample, is drawn in a non-normal weight; empty sound 0
    // keeps the normal weight.
    EXPECT_FALSE(panel()->getSoundSelection()->getButton(2)->GetFont().GetWeight() == wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(panel()->getSoundSelection()->getButton(0)->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(panel()->getSoundSelection()->getButton(2)->GetToolTipText(), "Drop");
}

TEST_F(ShellFrameTest, UnreadableCommandLineFileIsIgnoredSilently)
{
    // A missing file gives no box and no title, and sound slot 2 stays empty.
    start((folder / "missing.p2k").string());
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    EXPECT_TRUE(notifier.boxes.empty());
    EXPECT_EQ(panel()->getImage()->getSampleWords(2), 0u);
}

// A named pipe would block the reader until something writes to it: given on the command
// line or dropped, it is refused at once, as silently as any file that does not load.
TEST_F(ShellFrameTest, ANamedPipeGivenOrDroppedIsRefusedAtOnce)
{
    // Makes a named pipe at the data file's name. releasedAReader tells whether anything opened it
    // for reading.
    PipeReleaser pipe(folder / "song.p2k");
    ASSERT_TRUE(pipe.made());
    // A start-up takes seconds on a loaded machine; what counts is that nothing waited on
    // the pipe.
    start(pipe.path().string());
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_EQ(frame->GetTitle(), "Karvenna");

    auto* files = new wxString[1]{wxString(pipe.path().string())}; // the event owns the list
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    // The drop must return within kAtOnceMs; a blocking open of the pipe would exceed that.
    EXPECT_LT(PipeReleaser::millisecondsOf([&] { frame->GetEventHandler()->ProcessEvent(drop); }), PipeReleaser::kAtOnceMs);
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    EXPECT_TRUE(notifier.boxes.empty());
    // The log line is the only trace of the refused pipe.
    EXPECT_TRUE(logged("load " + pipe.path().string() + " failed"));
}

TEST_F(ShellFrameTest, DropLoadsOnlyTheFirstFileAndNothingDuringATransfer)
{
    start();
    std::string first = writeDataFile("first.p2k");
    // The event owns the list it is given.
    auto dropThreeFiles = [&] {
        // Only the first of the three files exists; the third is a bare relative name.
        auto* files = new wxString[3]{wxString(first), wxString((folder / "b.p2k").string()), wxString("c.p2k")};
        wxDropFilesEvent drop(wxEVT_DROP_FILES, 3, files);
        frame->GetEventHandler()->ProcessEvent(drop);
    };

    panel()->transferStarted();
    // A drop during a transfer is ignored: the image and title stay as they were.
    dropThreeFiles();
    EXPECT_EQ(panel()->getImage()->getSampleWords(2), 0u) << "the running job keeps its image";
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    panel()->transferEnded();

    dropThreeFiles();
    EXPECT_NE(panel()->getImage()->getSampleWords(2), 0u);
    // After the transfer the first file loads, and the title shows its whole path, as for a
    // command-line file.
    EXPECT_EQ(frame->GetTitle(), "Karvenna - " + first);
}

TEST_F(ShellFrameTest, FileCommandsSetTitleAndReportFailures)
{
    start();
    std::string data = writeDataFile("loaded.p2k");
    // loadChosenFile and saveChosenFile take a path directly and title the window with the file
    // name only.
    EXPECT_TRUE(panel()->loadChosenFile(data));
    EXPECT_EQ(frame->GetTitle(), "Karvenna - loaded.p2k");

    std::string song = (folder / "song").string();
    // Saving "song" writes "song.p2k", while the title keeps the name as chosen.
    EXPECT_TRUE(panel()->saveChosenFile(song));
    EXPECT_TRUE(std::filesystem::exists(song + ".p2k"));
    EXPECT_EQ(frame->GetTitle(), "Karvenna - song");

    // A failed load keeps the previous title and adds exactly one "Error" box.
    EXPECT_FALSE(panel()->loadChosenFile((folder / "nothing.p2k").string()));
    EXPECT_EQ(frame->GetTitle(), "Karvenna - song");
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].caption, "Error");
    EXPECT_EQ(notifier.boxes[0].message, "Could not load Data File");

    // A save into a missing folder adds a second box and no other.
    EXPECT_FALSE(panel()->saveChosenFile((folder / "no-folder" / "x.p2k").string()));
    ASSERT_EQ(notifier.boxes.size(), 2u);
    EXPECT_EQ(notifier.boxes[1].message, "Could not save Data File");

    // Discard empties the image and drops the name from the title.
    sendMenuCommand(ID_DISCARD);
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    EXPECT_EQ(panel()->getImage()->getSampleWords(2), 0u);
}

TEST_F(ShellFrameTest, SmallerWindowShrinksThePanelItsPagesScrollAndTheFullSizeRestoresIt)
{
    start();
    frame->SetSize(1000, 765);
    // Sizes are waited for, because the toolkit lays the window out through queued events.
    guitest::pumpUntil([&] { return panel()->GetSize() == wxSize(990, 689); });
    EXPECT_EQ(panel()->GetSize(), wxSize(990, 689));
    guitest::pumpUntil([&] { return panel()->getNotebook()->GetSize() == wxSize(990, 689); });
    EXPECT_EQ(panel()->getNotebook()->GetSize(), wxSize(990, 689));
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    wxWindow* page = panel()->getNotebook()->GetCurrentPage();
    // The page's virtual width exceeds its client width, so the cut-off part is reachable by
    // scrolling.
    guitest::pumpUntil([&] { return page->GetVirtualSize().x > page->GetClientSize().x; });
    EXPECT_GT(page->GetVirtualSize().x, page->GetClientSize().x) << "the page scrolls over what is cut";

    frame->SetSize(1265, 765);
    guitest::pumpUntil([&] { return panel()->GetSize() == fullPanelSize(); });
    EXPECT_EQ(panel()->GetSize(), fullPanelSize());
}

TEST_F(ShellFrameTest, CloseBoxQuitsAndSavesTheSettingsOnce)
{
    start();
    // The first close request saves the settings. The setting changed before the second request
    // must not reach the file.
    frame->Close(false);
    // A second request before the window is gone must not save again.
    panel()->setOnlineUpdateActive(true);
    frame->Close(true);
    guitest::pump(50);
    EXPECT_FALSE(frame) << "the window is destroyed";
    std::vector<unsigned char> saved = readConfig();
    // The settings file is written at its full fixed size.
    ASSERT_EQ(saved.size(), ConfigFile::kSize);
    EXPECT_EQ(saved[2926], 0) << "the settings of the first close";
}

// The wave generator names notes as every other page does (octaves rounded down).
TEST(WaveGenNotes, AreTheProgramsOneNoteNames)
{
    // All 256 note values must give the same name through both functions.
    for (int note = 0; note < 256; ++note)
        EXPECT_EQ(WaveGen::getNote(static_cast<unsigned char>(note)).ToStdString(),
                  NoteNames::getNote(static_cast<unsigned char>(note)));
    EXPECT_EQ(WaveGen::getNote(13), "C#-1");
}

TEST_F(ShellFrameTest, ScreenshotOfTheMainWindow)
{
    std::string data = writeDataFile("screenshot.p2k");
    start(data);
    // Index 1 is the sounds page, shown with sound 2 active and saved as the main window's shot.
    const char* pages[] = {"shell_page_samples", "shell_main_window", "shell_page_maps", "shell_page_presets"};
    panel()->activateSoundOnGui(2);
    for (int page = 0; page < 4; ++page) {
        panel()->getNotebook()->SetSelection(page);
        guitest::pump(150);
        int viewX = -1, viewY = -1;
        panel()->GetViewStart(&viewX, &viewY);
        // Selecting a page must not scroll the panel down and hide the tabs.
        EXPECT_EQ(viewY, 0) << "the tabs stay in sight when a page takes the focus";
        std::string path = guitest::screenshot(frame.get(), pages[page]);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

} // namespace
