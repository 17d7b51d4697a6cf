// The sound page through the real main window: the sub-pages, the "Edit:" row, the play
// buttons, the commands of the sub-pages' context menus and the key mapping keyboard,
// with the image, the loopback wire and, where answers matter, the simulated instrument.
#include "test_sound_fixture.h"

#include "app/wxerrornotifier.h"
#include "controls/keyboardgeometry.h"
#include "controls/wavedisp.h"
#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "core/midi/midi.h"
#include "samples/loadsample.h"
#include "samples/samples.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundkeyboard.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "sound/soundsamplepanel.h"
#include "sound/soundselection.h"
#include "support/siminstrument.h"
#include "support/keypress.h"
#include "support/messageboxcloser.h"
#include "support/simlink.h"
#include "wavegen/wavegen.h"

#include <vector>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// The size the key mapping keyboard must come out at; the label tests paint into a bitmap of this
// size so that every key is drawn.
const wxSize kKeyboardSize(970, 100);

// Drives the sound page of the running main window: page(), panel(), record() and image() come
// from SoundTest, and the helpers below act on the page as a user would.
class SoundPageTest : public SoundTest
{
protected:
    // The loop editor's own play button; the page's "Play Sample" button is
    // page()->getPlayButton(), and several tests check that the two move together.
    wxToggleButton* loopPlay() const { return page()->getLoopPage()->getPlayButton(); }

    // Picks the "Edit:" entry by index through guitest::chooseComboItem, so the page's selection
    // handler runs as it would for a user's choice.
    void chooseEdit(int entry) { guitest::chooseComboItem(page()->getEditCombo(), entry); }

    // Clicks the keyboard on the key of the given note number; what the click stores depends on
    // the "Edit:" entry.
    void leftClick(unsigned char note) { guitest::clickKey(page()->getKeyboard(), note); }

    // Sends only a right button press on the key, which in a map mode sets that map's high key.
    void rightClick(unsigned char note) { guitest::mouseOnKey(page()->getKeyboard(), wxEVT_RIGHT_DOWN, note); }
};

// Collects a combo box's strings in order, so a whole item list can be compared in one assertion;
// an empty box gives an empty vector.
std::vector<std::string> items(wxComboBox* box)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        out.push_back(box->GetString(i).ToStdString());
    return out;
}

TEST_F(SoundPageTest, BuiltWithThreeSubPagesTheEditRowAndTheKeyboard)
{
    start();
    wxNotebook* notebook = page()->getSubNotebook();
    // ASSERT, not EXPECT: the checks below read pages up to index 2 and must not run on fewer
    // pages.
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), " Loop Editor ");
    EXPECT_EQ(notebook->GetPageText(1), " Sample Configuration ");
    EXPECT_EQ(notebook->GetPageText(2), " Analogue Settings ");
    EXPECT_EQ(notebook->GetPage(0), page()->getLoopPage());
    EXPECT_EQ(notebook->GetPage(1), page()->getSamplePage());
    // GTK sends no page-changed event while pages are added: what counts is the end state.
    EXPECT_EQ(notebook->GetSelection(), 0);
    // No preview runs before a play button is pressed.
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());

    wxComboBox* edit = page()->getEditCombo();
    EXPECT_EQ(edit->GetId(), 2001);
    // Nine items: "Root Key" and one entry for each of the eight maps of the current sound's half,
    // as the list checked for sound 12 shows.
    EXPECT_EQ(items(edit).size(), 9u);
    EXPECT_EQ(edit->GetSelection(), 0);
    EXPECT_EQ(edit->GetStringSelection(), "Root Key");
    // Entry 0 puts the keyboard in root key mode.
    EXPECT_EQ(page()->getKeyboard()->getKeyboardEditSelection(), MySoundParam::KEYBOARD_EDIT_ROOT_KEY);
    EXPECT_EQ(page()->getKeyboard()->GetSize(), kKeyboardSize);
    EXPECT_EQ(page()->getPlayButton()->GetLabel(), "Play Sample");

    SoundLoopPanelImpl* loop = page()->getLoopPage();
    // The loop editor's play button starts hidden.
    EXPECT_FALSE(loop->getPlayButton()->IsShown());
    EXPECT_EQ(loop->getPlayButton()->GetLabel(), "P L A Y");
    // Index 0 of the play mode box is "whole sample", the default play mode.
    EXPECT_EQ(loop->getWaveSelection(), 0);
    EXPECT_EQ(items(loop->getWaveSelectionBox()),
              (std::vector<std::string>{"whole sample", "sustain loop", "release loop"}));
    // Both the loop page and the page itself start with loop write-back on.
    EXPECT_TRUE(loop->getUpdateLoopParamsActive());
    EXPECT_TRUE(page()->getUpdateLoopParamsActive());
    EXPECT_NE(page()->getImportDialog(), panel()->getSamplesPage()->getLoadSampleDialog())
        << "the page imports through a dialog of its own";
}

TEST_F(SoundPageTest, ARefreshLeavesTheLoopWriteBackAsItFoundIt)
{
    start();
    // The values go off, on, off, so each direction of change is checked once and a refresh cannot
    // pass by leaving a stale value in place.
    for (bool before : {false, true, false}) {
        page()->setUpdateLoopParamsActive(before);
        // A page refresh, and then a whole panel refresh, must each leave the loop page's flag
        // equal to the one set on the page.
        page()->updateGUI();
        EXPECT_EQ(page()->getLoopPage()->getUpdateLoopParamsActive(), before);
        panel()->updateGUI();
        EXPECT_EQ(page()->getLoopPage()->getUpdateLoopParamsActive(), before);
    }
}

TEST_F(SoundPageTest, PlayModeWithoutASelectionReadsNone)
{
    start();
    SoundLoopPanelImpl* loop = page()->getLoopPage();
    // Text that matches no item leaves the box without a selection, which getWaveSelection reports
    // as 0xFFFF.
    loop->getWaveSelectionBox()->SetValue("typed");
    EXPECT_EQ(loop->getWaveSelection(), 0xFFFF);
}

TEST_F(SoundPageTest, TheEditIndexIsKeptAcrossHalvesAndTheKeyboardEditsTheNewSound)
{
    start();
    showSoundsPage();
    SoundSelectionPanelImpl* row = panel()->getSoundSelection();
    // Button 2 is the third sound, in the lower half, so entry 3 reads "Key mapping in Map 3".
    guitest::clickToggle(row->getButton(2));
    chooseEdit(3);
    EXPECT_EQ(page()->getEditCombo()->GetStringSelection(), "Key mapping in Map 3");
    EXPECT_EQ(page()->getKeyboard()->getKeyboardEditSelection(), 3);

    // Button 11 is sound 12, in the upper half: the list is rebuilt with maps 9 to G and index 3
    // is kept, which in that half is "Map B".
    guitest::clickToggle(row->getButton(11));
    EXPECT_EQ(page()->getCurrentSound(), 11);
    EXPECT_EQ(items(page()->getEditCombo()),
              (std::vector<std::string>{"Root Key", "Key mapping in Map 9", "Key mapping in Map A",
                                        "Key mapping in Map B", "Key mapping in Map C", "Key mapping in Map D",
                                        "Key mapping in Map E", "Key mapping in Map F", "Key mapping in Map G"}));
    EXPECT_EQ(page()->getEditCombo()->GetStringSelection(), "Key mapping in Map B");
    // The keyboard, the loop page and the sample page all follow the switch to sound 12.
    EXPECT_EQ(page()->getKeyboard()->getCurrentSound(), 11);
    EXPECT_EQ(page()->getKeyboard()->getKeyboardEditSelection(), 3);
    EXPECT_EQ(page()->getLoopPage()->getCurrentSound(), 11);
    EXPECT_EQ(page()->getSamplePage()->getCurrentSound(), 11);

    // A copy of sound 3's record, compared bytewise below to prove that the click edits only the
    // new sound.
    const SoundRecord sound3 = record(2);
    record(11).root_key = 60;
    // With the root key at 60 and Map B's index kept, clicking 67 stores the transpose 67 - 60 =
    // 7.
    leftClick(67);
    EXPECT_EQ(record(11)[50], 7) << "transpose_map3 of sound 12";
    EXPECT_EQ(std::memcmp(&record(2), &sound3, sizeof sound3), 0) << "sound 3 is untouched";

    // Within one half the item stays too; "Root Key" is "Root Key" everywhere.
    guitest::clickToggle(row->getButton(14));
    EXPECT_EQ(page()->getEditCombo()->GetStringSelection(), "Key mapping in Map B");
    // Back to "Root Key", then to sound 1 in the lower half: index 0 stays "Root Key" and the last
    // entry names a lower half map again.
    chooseEdit(0);
    guitest::clickToggle(row->getButton(0));
    EXPECT_EQ(page()->getEditCombo()->GetStringSelection(), "Root Key");
    EXPECT_EQ(page()->getEditCombo()->GetString(8), "Key mapping in Map 8");
}

TEST_F(SoundPageTest, PlayButtonsFollowTheSlotNotTheTransfer)
{
    start();
    // Only sound 5 gets sample words; sound 0 has none, so its buttons stay disabled throughout.
    loadSample(5, 3000);
    struct Case {
        unsigned char sound;
        bool holdsWords;
    };
    for (Case c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(int(c.sound));
        // Each case makes the sound current, then checks both buttons before, during and after a
        // transfer.
        panel()->activateSoundOnGui(c.sound);
        EXPECT_EQ(page()->getPlayButton()->IsEnabled(), c.holdsWords);
        EXPECT_EQ(loopPlay()->IsEnabled(), c.holdsWords);
        // A started transfer disables both buttons whatever the slot holds.
        panel()->transferStarted();
        EXPECT_FALSE(page()->getPlayButton()->IsEnabled());
        EXPECT_FALSE(loopPlay()->IsEnabled());
        page()->updateGUI(); // a refresh during the transfer looks at the slot alone
        EXPECT_EQ(page()->getPlayButton()->IsEnabled(), c.holdsWords);
        EXPECT_EQ(loopPlay()->IsEnabled(), c.holdsWords);
        // A second start followed by a single end must still leave the buttons as the slot
        // decides.
        panel()->transferStarted();
        panel()->transferEnded();
        EXPECT_EQ(page()->getPlayButton()->IsEnabled(), c.holdsWords);
        EXPECT_EQ(loopPlay()->IsEnabled(), c.holdsWords);
    }
}

TEST_F(SoundPageTest, EitherPlayButtonStartsThePreviewAndBothStopIt)
{
    start();
    loadSample(1, 3000);
    panel()->activateSoundOnGui(1);
    // A looped preview: a whole sample plays once and leaves both buttons up at once.
    page()->getLoopPage()->getWaveSelectionBox()->SetSelection(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    // Each button in turn starts the preview and is clicked again to stop it; afterwards neither
    // button stays pressed, whichever one started it.
    for (wxToggleButton* button : {page()->getPlayButton(), loopPlay()}) {
        guitest::clickToggle(button);
        EXPECT_TRUE(page()->getAsyncPlayActiveFlag());
        guitest::clickToggle(button);
        EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
        EXPECT_FALSE(page()->getPlayButton()->GetValue());
        EXPECT_FALSE(loopPlay()->GetValue());
    }
}

TEST_F(SoundPageTest, ChangingTheSubPageOrThePlayModeStopsTheLoopedPreviewFirst)
{
    start();
    loadSample(1, 3000);
    panel()->activateSoundOnGui(1);
    SoundLoopPanelImpl* loop = page()->getLoopPage();
    loop->getWaveSelectionBox()->SetSelection(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);

    // Starts the looped preview, then switches to "Sample Configuration": the change stops the
    // preview and the switch still takes place.
    guitest::clickToggle(page()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
    page()->getSubNotebook()->SetSelection(1);
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
    EXPECT_FALSE(page()->getPlayButton()->GetValue());
    EXPECT_EQ(page()->getSubNotebook()->GetSelection(), 1);

    // Back on the loop editor a new preview starts; choosing the release loop play mode stops it
    // and moves the wave view's highlight to that loop.
    page()->getSubNotebook()->SetSelection(0);
    guitest::clickToggle(page()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
    guitest::chooseComboItem(loop->getWaveSelectionBox(), SoundLoopPanelImpl::WAVE_SELECTION_RELEASE_LOOP);
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
    EXPECT_EQ(loop->getWaveView()->getHighlightType(), WaveDisp::HIGHLIGHT_RELEASE_LOOP);
}

// The commands that hand the sample to something else stop the page's looped preview
// first, so that no play flag or pressed button outlives it and the next loop point edit
// starts nothing. The import dialog and the wave generator play through the same player:
// a whole sample still playing out stops too, or the generator's first render would loop
// its own sample while its "Play" is up.
TEST_F(SoundPageTest, CommandsThatTakeOverTheSampleStopTheLoopedPreviewFirst)
{
    start();
    // A temporary folder for the wave file that the import case loads into its dialog.
    const SampleTestFolder folder("take-over");
    // 900 words, all 3000, at 31250 Hz: a short mono file of constant level.
    const std::string wave = folder.write("tone.wav", monoWavOfWords(std::vector<uint16_t>(900, 3000), 31250));
    struct Case {
        const char* name;
        SoundCommandMenu::Command command;
        int preview; // the loop editor's play mode
    } cases[] = {
        {"delete sample data", SoundCommandMenu::DELETE_SOUND, SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP},
        {"purge", SoundCommandMenu::PURGE, SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP},
        {"wave generator", SoundCommandMenu::WAVE_GENERATOR, SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP},
        {"wave generator over a whole sample", SoundCommandMenu::WAVE_GENERATOR, SoundLoopPanelImpl::WAVE_SELECTION_WHOLE_SAMPLE},
        {"import, the dialog's own Play", SoundCommandMenu::IMPORT_WAV, SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP},
        {"import over a whole sample", SoundCommandMenu::IMPORT_WAV, SoundLoopPanelImpl::WAVE_SELECTION_WHOLE_SAMPLE},
    };
    SoundLoopPanelImpl* loop = page()->getLoopPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads sound 1, since deleting and purging empty it, and starts the preview
        // in the case's play mode.
        loadSample(1, 3000);
        panel()->activateSoundOnGui(1);
        loop->getWaveSelectionBox()->SetSelection(c.preview);
        guitest::clickToggle(page()->getPlayButton());
        // The audio host plays in both play modes; only the flag differs between them.
        ASSERT_TRUE(audioHost->isRunning());
        // A whole sample plays once with both buttons up and never sets the flag.
        ASSERT_EQ(page()->getAsyncPlayActiveFlag(), c.preview == SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
        // Only the two dialog commands go through whenModal; for them the stop is checked while
        // the dialog is open, not after it closes.
        const bool opensADialog = c.command == SoundCommandMenu::WAVE_GENERATOR || c.command == SoundCommandMenu::IMPORT_WAV;
        bool stoppedOnOpening = false;
        if (opensADialog) {
            // Runs once the command's modal dialog is up: it records whether the flag and the
            // audio host were both off by then, then closes the dialog so the command returns.
            whenModal([&] {
                stoppedOnOpening = !page()->getAsyncPlayActiveFlag() && !audioHost->isRunning();
                if (c.command == SoundCommandMenu::WAVE_GENERATOR) {
                    panel()->getWaveGen()->Close();
                    return;
                }
                LoadSampleDlg* dialog = page()->getImportDialog();
                // In the sustain loop case the dialog loads the file and presses its own Play
                // before being cancelled, so the dialog's playback runs through the shared player
                // too.
                if (c.preview == SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP) {
                    dialog->loadFile(wxString::FromUTF8(wave));
                    guitest::clickButton(dialog->m_playButton);
                }
                dialog->EndModal(wxID_CANCEL);
            });
        }
        chooseCommand(loop, loop->getContextMenu(), c.command);
        if (opensADialog) {
            EXPECT_TRUE(stoppedOnOpening) << "stopped before the dialog opened";
        }
        EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
        EXPECT_FALSE(page()->getPlayButton()->GetValue());
        EXPECT_FALSE(loopPlay()->GetValue());
        // Counting the audio host's calls around a sustain end edit shows whether the edit starts
        // any playback.
        const std::size_t calls = audioHost->calls.size();
        guitest::spinTo(loop->getPointField(POINT_SUSTAIN_END), 900);
        EXPECT_EQ(audioHost->calls.size(), calls) << "a loop point edit afterwards starts nothing";
    }
}

TEST_F(SoundPageTest, EverySubPageMenuHoldsTheElevenCommandsInTheirGroups)
{
    start();
    for (wxMenu* menu : {page()->getLoopPage()->getContextMenu(), page()->getSamplePage()->getContextMenu()}) {
        std::string layout;
        // Separators become "|" and items their label in brackets, so order and grouping compare
        // as one string.
        for (const wxMenuItem* item : menu->GetMenuItems())
            layout += item->IsSeparator() ? std::string("|") : "[" + item->GetItemLabelText().ToStdString() + "]";
        EXPECT_EQ(layout, "[Load][Save]|[Get Sound][Get Sound Parameters]|[Copy][Copy Parameters to all]|"
                          "[Delete sample data]|[Import WAV][Export WAV]|[Wave Generator]|[Purge]");
        // The id check runs over both sub-pages' menus, not just one.
        for (int id : SoundCommandMenu::itemIds(*menu))
            EXPECT_LE(id, 32767);
    }
}

// One sub-page for the parameterised menu tests: name becomes the test name's suffix, subPage is
// the notebook index.
struct SubPageCase {
    const char* name;
    int subPage;
};

// Runs each menu test once per sub-page, choosing the command from that sub-page's own context
// menu.
class SoundPageMenus : public SoundPageTest, public ::testing::WithParamInterface<SubPageCase>
{
protected:
    // subPage 0 is the loop editor and 1 the sample configuration, the notebook order checked in
    // the first test.
    wxWindow* subPage() const { return page()->getSubNotebook()->GetPage(GetParam().subPage); }
    wxMenu* menu() const
    {
        return GetParam().subPage == 0 ? page()->getLoopPage()->getContextMenu()
                                       : page()->getSamplePage()->getContextMenu();
    }
    // Pops up the menu on the sub-page and picks the command, as a right click followed by a
    // choice would.
    void choose(SoundCommandMenu::Command command) { chooseCommand(subPage(), menu(), command); }
};

TEST_P(SoundPageMenus, WaveGeneratorOpensForTheCurrentSound)
{
    start();
    // Sound 6 counts from zero, so the title must read "Sound 7".
    panel()->activateSoundOnGui(6);
    WaveGen* waveGen = panel()->getWaveGen();
    wxString title;
    bool modal = false;
    // Captures the title and the modal state while the dialog is open, then cancels it so choose()
    // returns.
    whenModal([&] {
        title = waveGen->GetTitle();
        modal = waveGen->IsModal();
        waveGen->EndModal(wxID_CANCEL);
    });
    choose(SoundCommandMenu::WAVE_GENERATOR);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Wave Generator (Sound 7)");
    EXPECT_EQ(waveGen->getSound(), 6);
}

TEST_P(SoundPageMenus, ImportOpensThePagesDialogAndRefreshesWhenItCloses)
{
    start();
    panel()->activateSoundOnGui(9);
    // Changed behind the pages' backs: only the refresh after the dialog shows it.
    std::vector<unsigned short> words(4096, 2048);
    // Writes the words straight into the image, so the pages learn of them only when something
    // refreshes them.
    image().setSampleData(9, words.data(), unsigned(words.size()), 31250);
    wxString title;
    // Cancels the import at once: the refresh checked below must happen even when nothing is
    // imported.
    whenModal([&] {
        title = page()->getImportDialog()->GetTitle();
        page()->getImportDialog()->EndModal(wxID_CANCEL);
    });
    choose(SoundCommandMenu::IMPORT_WAV);
    // The title numbers sounds from one: index 9 shows as 10.
    EXPECT_EQ(title, "Import Sample 10");
    // The play button can only be enabled because the refresh after the dialog saw the new words.
    EXPECT_TRUE(page()->getPlayButton()->IsEnabled());
    // The selection row marks a sound holding words with a font weight other than normal.
    EXPECT_NE(panel()->getSoundSelection()->getButton(9)->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
}

TEST_P(SoundPageMenus, GetSoundWithoutMidiStartsNoTransfer)
{
    start();
    // Every attempt to open the MIDI output fails.
    wire->setFailOutputOpen(true);
    for (auto command : {SoundCommandMenu::GET_SOUND, SoundCommandMenu::GET_SOUND_PARAM}) {
        // Cleared for each command, so exactly one error box is counted per command.
        notifier.boxes.clear();
        choose(command);
        EXPECT_FALSE(panel()->getTransferInProgress()) << command;
        // The status bar must not claim a transfer either.
        EXPECT_NE(frame->GetStatusBar()->GetStatusText(0), "Transfer in Progress");
        EXPECT_EQ(notifier.countCaptioned("Error"), 1u) << command;
    }
}

TEST_P(SoundPageMenus, DeleteSampleDataEmptiesTheSoundKeepsItsWordsAndSendsNothing)
{
    start();
    // Sound 3 gets 2500 words and a name, and map 2 a transpose, so deleting has something to
    // clear.
    loadSample(3, 2500, "Bell");
    record(3).transposeMap(2) = 4;
    // Copies the words first, to show below that deleting leaves them in the slot.
    const std::vector<unsigned short> words(image().getSampleData(3), image().getSampleData(3) + 2500);
    panel()->activateSoundOnGui(3);
    // Online, so any send would reach the wire; the delete must send none.
    panel()->setOnlineUpdateActive(true);
    page()->getLoopPage()->getWaveSelectionBox()->SetSelection(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    guitest::clickToggle(page()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
    // Drops the messages sent before the command, so only the delete's own are checked.
    wire->takeSentMessages();

    choose(SoundCommandMenu::DELETE_SOUND);

    EXPECT_FALSE(page()->getAsyncPlayActiveFlag()) << "the preview stops first";
    EXPECT_STREQ(image().getSampleName(3), "");
    EXPECT_EQ(record(3).sample_status, 0);
    // All eight maps must be left without the sound.
    for (unsigned map = 0; map < 8; ++map)
        EXPECT_EQ(record(3).transposeMap(map), SoundRecord::kNotInMap) << map;
    // The word count drops to zero while the words themselves stay.
    EXPECT_EQ(image().getSampleWords(3), 0u);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), image().getSampleData(3))) << "the words stay in the slot";
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_EQ(page()->getLoopPage()->getWaveView()->getVirtualWidth(), 950u) << "zoom reset";
}

// Instantiated for both sub-pages, each named by its name field.
INSTANTIATE_TEST_SUITE_P(SubPages, SoundPageMenus,
                         ::testing::Values(SubPageCase{"loop_editor", 0}, SubPageCase{"sample_configuration", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPageTest, GetSoundFetchesTheSoundFromTheInstrument)
{
    start();
    attachInstrument();
    // 12-bit words from (i * 37) & 0xFFF, so neighbouring words differ and a shifted copy would
    // fail the comparison.
    std::vector<uint16_t> words(1500);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>((i * 37) & 0xFFF);
    // Loaded with rate code 0xFF; the fetched sound must arrive as SAMPLE_RATE_15625.
    instrument.memory().loadSample(4, words, 0xFF);
    instrument.memory().sound(4)[46] = 55; // root key
    panel()->activateSoundOnGui(4);

    // GET_SOUND starts a transfer; runUntilTransferEnds gives the instrument time to answer.
    chooseCommand(page()->getLoopPage(), page()->getLoopPage()->getContextMenu(), SoundCommandMenu::GET_SOUND);
    ASSERT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runUntilTransferEnds());

    // The fetch raises no error box.
    EXPECT_TRUE(notifier.boxes.empty());
    EXPECT_EQ(record(4).root_key, 55);
    // The image may hold more words than were sent, but the first 1500 must match.
    ASSERT_EQ(image().getSampleWords(4) >= words.size(), true);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), image().getSampleData(4)));
    EXPECT_EQ(image().getSampleRate(4), Ziduz2000::SAMPLE_RATE_15625);
}

// ---- Key mapping keyboard -------------------------------------------------------------

TEST_F(SoundPageTest, OneMouseClickOnTheKeyboardMovesTheRootKey)
{
    start();
    showSoundsPage();
    panel()->activateSoundOnGui(1);
    record(1).root_key = 60;
    // In "Root Key" mode, with the root at 60, one click on 72 stores 72.
    leftClick(72);
    EXPECT_EQ(record(1).root_key, 72);
    // Nibble byte 2 * 46 = 92 holds the low nibble of 72, which is 8.
    EXPECT_EQ(image().m_soundparam_au8[1][2 * 46], 72 & 0x0F) << "re-encoded";
    // The click releases the mouse capture that the press took.
    EXPECT_FALSE(page()->getKeyboard()->HasCapture());
}

TEST_F(SoundPageTest, RightClickInMapModeCeilsTheHighKeyAndInRootKeyModeChangesNothing)
{
    start();
    showSoundsPage();
    panel()->activateSoundOnGui(0);
    record(0).root_key = 60;
    record(0).transposeMap(1) = 0;
    record(0).sample_rate = SoundRecord::kRate31250;
    const SoundRecord before = record(0);
    // In "Root Key" mode a right click changes no byte of the record.
    rightClick(84);
    EXPECT_EQ(std::memcmp(&record(0), &before, sizeof before), 0) << "Root Key mode";
    // Entry 2 is Map 2, the map at index 1 of the record.
    chooseEdit(2);
    // Clicking 84 stores 72, not 84, while the lower 65 below is stored as clicked.
    rightClick(84);
    EXPECT_EQ(record(0).hiKeyMap(1), 72);
    rightClick(65);
    EXPECT_EQ(record(0).hiKeyMap(1), 65);
}

// Text typed into "Edit:" selects no item: clicks store nothing, and the keyboard labels
// only the root key, not the last map's high key and origin.
TEST_F(SoundPageTest, TypedTextInEditLeavesTheKeyboardShowingOnlyTheRootKey)
{
    start();
    showSoundsPage();
    panel()->activateSoundOnGui(0);
    record(0).root_key = 48;
    record(0).transposeMap(1) = 12;
    record(0).hiKeyMap(1) = 70;
    SoundKeyboard* keys = page()->getKeyboard();
    // Paints the keyboard into a memory bitmap, which fills its label maps, and returns each lower
    // label as a note and text pair.
    const auto labelsShown = [keys] {
        wxBitmap bitmap(kKeyboardSize);
        wxMemoryDC dc(bitmap);
        keys->paint(dc);
        std::vector<std::pair<int, std::string>> shown;
        for (const auto& [note, texts] : keys->getLowerLabels())
            for (const auto& text : texts)
                shown.emplace_back(note, text.getText().ToStdString());
        return shown;
    };
    chooseEdit(2);
    // The root at 48 shows "R"; transpose 12 puts the origin "O" at 48 + 12 = 60; the high key "H"
    // stands at 70.
    ASSERT_EQ(labelsShown(), (std::vector<std::pair<int, std::string>>{{48, "R"}, {60, "O"}, {70, "H"}}));

    // Types text that matches no entry.
    guitest::typeIntoCombo(page()->getEditCombo(), "typed");
    EXPECT_EQ(labelsShown(), (std::vector<std::pair<int, std::string>>{{48, "R"}}));
    const SoundRecord before = record(0);
    // A left and a right click must both leave the record as it was.
    leftClick(72);
    rightClick(72);
    EXPECT_EQ(std::memcmp(&record(0), &before, sizeof before), 0);
}

// The selection row's tooltips show the names as the samples page does, whatever their
// encoding.
TEST_F(SoundPageTest, SelectionTooltipsShowNamesAsTheSamplesPageDoes)
{
    start();
    // The first name is plain, the second is stored already in UTF-8 and shown unchanged, the
    // third is stored in another encoding and shown converted.
    const struct {
        const char* stored;
        const char* shown; // UTF-8
    } names[] = {{"Choir", "Choir"}, {"Ch\xc5\x93ur", "Ch\xc5\x93ur"}, {"Caf\xe9", "Caf\xc3\xa9"}};
    for (unsigned char sound = 0; sound < 3; ++sound)
        loadSample(sound, 100, names[sound].stored);
    std::vector<wxString> tips;
    // Making a sound current brings the row's tooltips up to date.
    panel()->activateSoundOnGui(0);
    // The tooltips are read before the samples page comes to the front, so they come from the
    // sound page alone.
    for (unsigned char sound = 0; sound < 3; ++sound)
        tips.push_back(panel()->getSoundSelection()->getButton(sound)->GetToolTipText());
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SAMPLES); // brought up to date in front
    Samples* samples = panel()->getSamplesPage();
    for (unsigned char sound = 0; sound < 3; ++sound) {
        EXPECT_EQ(tips[sound], wxString::FromUTF8(names[sound].shown)) << int(sound);
        // Each tooltip must also equal the samples page's name field for that slot.
        EXPECT_EQ(tips[sound], samples->m_slot[sound].name->GetValue()) << int(sound);
    }
}

TEST_F(SoundPageTest, TheKeyboardLabelsTheCurrentSoundInRed)
{
    start();
    // Sound 9 lies in the upper half; its first map gets transpose 12 and high key 70.
    panel()->activateSoundOnGui(9);
    record(9).root_key = 48;
    record(9).transposeMap(0) = 12;
    record(9).hiKeyMap(0) = 70;
    SoundKeyboard* keys = page()->getKeyboard();
    // Painting fills the label maps read below.
    wxBitmap bitmap(kKeyboardSize);
    wxMemoryDC dc(bitmap);
    keys->paint(dc);
    const NoteTextMap& labels = keys->getLowerLabels();
    ASSERT_EQ(labels.count(48), 1u);
    EXPECT_EQ(labels.at(48).front().getText(), "R");
    // The current sound's labels are drawn in red.
    EXPECT_EQ(labels.at(48).front().getColour(), *wxRED);
    ASSERT_EQ(labels.count(70), 1u);
    EXPECT_EQ(labels.at(70).front().getText(), "9");
    // No label is placed above the keys.
    EXPECT_TRUE(keys->getUpperLabels().empty());
}

TEST_F(SoundPageTest, AnOnlineClickSendsTheSoundRecordOnceAndOfflineNothing)
{
    start();
    attachInstrument();
    showSoundsPage();
    panel()->activateSoundOnGui(2);
    // Offline first, then online, clicking a different key each time so that every click changes
    // the root key.
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        panel()->setOnlineUpdateActive(online);
        // Cleared so each pass counts only its own messages.
        instrument.transcript().clear();
        leftClick(online ? 64 : 62);
        if (online) {
            EXPECT_TRUE(panel()->getTransferInProgress());
            ASSERT_TRUE(runUntilTransferEnds());
        }
        // Advances the link so that a send still under way reaches the instrument before the
        // count.
        link->advance(2000);
        EXPECT_EQ(instrument.transcript().count(SimDirection::ToInstrument, SimMsg::SoundParam), online ? 1u : 0u);
        EXPECT_FALSE(panel()->getTransferInProgress());
    }
    // Only the online click on 64 reached the instrument.
    EXPECT_EQ(instrument.memory().sound(2)[46], 64) << "the instrument holds the new root key";
}

TEST_F(SoundPageTest, AnErrorBoxShownDuringAClickLeavesNoKeyHeld)
{
    // The real message box, shown and then closed as the user would: it takes the mouse
    // from the keyboard in the middle of the press.
    WxErrorNotifier realBoxes(nullptr);
    // The real notifier, so that real message boxes appear.
    ShellOptions options;
    options.seams.notifier = &realBoxes;
    startWith(options);
    showSoundsPage();
    panel()->activateSoundOnGui(0);
    panel()->setOnlineUpdateActive(true);
    // With MIDI closed and the output failing to open, each online click tries to send, fails and
    // shows a box in the middle of the press.
    panel()->getMIDI()->close();
    wire->setFailOutputOpen(true);

    // Closes each message box as it appears and records its text in shown.
    MessageBoxCloser closer;

    record(0).root_key = 60;
    leftClick(48);
    // The key is stored even though the send fails.
    EXPECT_EQ(record(0).root_key, 48);
    leftClick(50);
    EXPECT_EQ(record(0).root_key, 50);
    // One box per click, both with the same text.
    EXPECT_EQ(closer.shown, (std::vector<std::string>{"Could not open MIDI device", "Could not open MIDI device"}));
    // Neither press leaves the keyboard holding the mouse.
    EXPECT_FALSE(page()->getKeyboard()->HasCapture());
    EXPECT_FALSE(panel()->getTransferInProgress());
}

TEST_F(SoundPageTest, ScreenshotOfTheSoundsTab)
{
    start();
    // A sound with words, a root key and one mapped range, so the screenshot shows keyboard
    // labels.
    loadSample(2, 6000, "Pad");
    record(2).root_key = 60;
    record(2).transposeMap(0) = 0;
    record(2).hiKeyMap(0) = 72;
    panel()->activateSoundOnGui(2);
    // Lets the window finish its layout before scrolling.
    guitest::pump(300);
    // GTK's menu and status bars are taller than the window was drawn for: the panel
    // scrolls down to show the keyboard's lower edge, where its labels stand.
    panel()->Scroll(0, panel()->GetScrollRange(wxVERTICAL) - panel()->GetScrollThumb(wxVERTICAL));
    guitest::pump(100);
    const wxRect keys = page()->getKeyboard()->GetScreenRect();
    // The keyboard must lie inside the current tab and inside the panel's visible area.
    EXPECT_TRUE(panel()->getNotebook()->GetCurrentPage()->GetScreenRect().Contains(keys));
    EXPECT_TRUE(panel()->GetScreenRect().Contains(keys)) << "scrolled into view";
    // The screenshot file must be written.
    EXPECT_FALSE(guitest::screenshot(frame.get(), "sounds_tab").empty());
}

} // namespace
