/*
 * Drives the samples page of a real main window whose engine runs on fakes: each slot's length,
 * rate and name, each bank's percentage, gauge and colour, which gate the transfer menu, the name
 * length limit, the keyboard focus, and the buttons that save, export, generate, import and play.
 * The fixture starts the window and routes the page's dialogs to ScriptedSampleDialogs. A test
 * therefore queues the paths and yes/no answers those dialogs will return before it acts, then
 * reads back what was asked and which errors were shown. File failures are forced through
 * AtomicFileWriter's switches, each reset right after the call it affects.
 */
#include "app/mainmenu.h"
#include "core/files/atomicfile.h"
#include "core/audio/audio.h"
#include "core/image/ziduz2000.h"
#include "samples/loadsample.h"
#include "samples/namelengthlimit.h"
#include "samples/samples.h"
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"
#include "support/controlevents.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace {

// Background colours of a bank's percentage field: white while the bank fits, red once it
// overflows.
const wxColour kWhite(255, 255, 255);
const wxColour kRed(255, 0, 0);

// The samples page on a real main window whose engine runs on fakes.
class SamplesPageTest : public ShellTest
{
protected:
    // Each test starts on a fresh window. The scripted dialogs are swapped in before the first
    // refresh and before any click that could open a dialog.
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        image = panel()->getImage();
        samples = panel()->getSamplesPage();
        ASSERT_NE(samples, nullptr);
        samples->setDialogs(&dialogs);
        samples->updateGUI();
    }

    // A sample of `count` words in `slot`; its length on the page is whole blocks less one.
    void fill(unsigned char slot, uint32_t count, unsigned rate = 31250)
    {
        // Every word is 2500, so only the count and the rate matter. 1000 words and 700 words both
        // show a length of 1023.
        std::vector<unsigned short> words(count, 2500);
        image->setSampleData(slot, words.data(), count, rate);
    }

    std::string text(wxTextCtrl* field) const { return field->GetValue().ToStdString(); }
    // The transfer-to-instrument menu item is enabled only while no bank overflows.
    bool transferAllowed() const { return menus()->IsEnabled(ID_TX2PROPHET); }


    std::set<std::string> filesIn(const std::filesystem::path& dir) const
    {
        std::set<std::string> names;
        // Paths are taken relative to the test folder, so cases compare names such as
        // "out/kit_02.wav".
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                names.insert(std::filesystem::relative(entry.path(), folder).string());
        return names;
    }

    Ziduz2000* image = nullptr;
    Samples* samples = nullptr;
    ScriptedSampleDialogs dialogs;
};

} // namespace

TEST_F(SamplesPageTest, AnEmptyImageShowsEmptySlotsAndAllowsTheTransfer)
{
    EXPECT_EQ(samples->m_bank[0].title->GetLabel(), "Bank A");
    EXPECT_EQ(samples->m_bank[1].title->GetLabel(), "Bank B");
    for (unsigned char slot = 0; slot < 16; ++slot) {
        const auto& row = samples->m_slot[slot];
        EXPECT_EQ(row.label->GetLabel(), wxString::Format("Sample %d", slot + 1));
        EXPECT_EQ(text(row.length), "0");
        EXPECT_EQ(text(row.rate), "");
        EXPECT_EQ(text(row.name), "");
        EXPECT_FALSE(row.name->IsEnabled());
        EXPECT_TRUE(row.play->IsEnabled());
        EXPECT_TRUE(row.generate->IsEnabled());
    }
    for (const auto& bank : samples->m_bank) {
        EXPECT_EQ(text(bank.percent), "0%");
        EXPECT_EQ(bank.percent->GetBackgroundColour(), kWhite);
        EXPECT_EQ(bank.gauge->GetValue(), 0);
    }
    EXPECT_TRUE(transferAllowed());
}

TEST_F(SamplesPageTest, SlotRowsShowLengthRateAndName)
{
    const struct {
        unsigned rate;
        const char* text;
    } rates[] = {{15625, "15.625kHz"}, {31250, "31.250kHz"}, {41667, "41.667kHz"}};
    for (unsigned char i = 0; i < 3; ++i)
        fill(i, 1000, rates[i].rate);
    image->setSampleName("Kick", 1);
    samples->updateGUI();
    for (unsigned char i = 0; i < 3; ++i) {
        EXPECT_EQ(text(samples->m_slot[i].rate), rates[i].text);
        EXPECT_EQ(text(samples->m_slot[i].length), "1023") << "the slot's whole block less one";
        // A slot holding a sample enables its name field, while an empty slot keeps it disabled.
        EXPECT_TRUE(samples->m_slot[i].name->IsEnabled());
    }
    EXPECT_EQ(text(samples->m_slot[1].name), "Kick");
}

// Bank A holds slots 0 to 7 and bank B slots 8 to 15. Without extended memory, 131071 words fill a
// bank to exactly 100%; with it, the same bank takes twice as much, so 131072 words read 50%.
// Overflow turns the field red, disables the transfer and marks the frame overloaded, even when
// the percentage still reads 100%.
TEST_F(SamplesPageTest, BankUseColourAndTheTransferSwitch)
{
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned char, uint32_t>> samples;
        bool extended;
        const char* percentA;
        const char* percentB;
        bool redA, redB;
    } const cases[] = {
        {"bank A exactly full", {{0, 131071}}, false, "100%", "0%", false, false},
        {"over-full by percentage", {{0, 131071}, {1, 2048}}, false, "102%", "0%", true, false},
        {"over-full by one block at 100%", {{0, 131071}, {1, 1}}, false, "100%", "0%", true, false},
        {"bank B alone over-full", {{8, 131071}, {9, 1}}, false, "0%", "100%", false, true},
        {"far over-full", {{0, 131071}, {1, 131071}, {2, 65536}}, false, "250%", "0%", true, false},
        {"extended memory halves the use", {{0, 131072}}, true, "50%", "0%", false, false},
        {"extended: over-full by one block", {{0, 262143}, {1, 1}}, true, "100%", "0%", true, false},
    };
    for (const auto& c : cases) {
        // The image is cleared and the memory mode set before each case fills its slots.
        image->clear();
        panel()->setExtendedMemory(c.extended);
        for (const auto& [slot, count] : c.samples)
            fill(slot, count);
        samples->updateGUI();
        EXPECT_EQ(text(samples->m_bank[0].percent), c.percentA) << c.what;
        EXPECT_EQ(text(samples->m_bank[1].percent), c.percentB) << c.what;
        EXPECT_EQ(samples->m_bank[0].percent->GetBackgroundColour(), c.redA ? kRed : kWhite) << c.what;
        EXPECT_EQ(samples->m_bank[1].percent->GetBackgroundColour(), c.redB ? kRed : kWhite) << c.what;
        // The gauge shows the percentage capped at 100, so "250%" gives 100.
        EXPECT_EQ(samples->m_bank[0].gauge->GetValue(), std::min(100, std::atoi(c.percentA))) << c.what;
        EXPECT_EQ(transferAllowed(), !(c.redA || c.redB)) << c.what;
        EXPECT_EQ(frame->getMemoryOverloaded(), c.redA || c.redB) << c.what;
    }
}

TEST_F(SamplesPageTest, DeletingTheOverflowAllowsTheTransferAgain)
{
    fill(8, 131071);
    fill(9, 1);
    image->setSampleName("Overflow", 9);
    samples->updateGUI();
    ASSERT_FALSE(transferAllowed());
    // Removing the overflowing sample clears its length, its shown name and its stored name, and
    // lifts the red field and the transfer lock.
    guitest::clickButton(samples->m_slot[9].remove);
    EXPECT_TRUE(transferAllowed());
    EXPECT_EQ(samples->m_bank[1].percent->GetBackgroundColour(), kWhite);
    EXPECT_EQ(text(samples->m_slot[9].length), "0");
    EXPECT_EQ(text(samples->m_slot[9].name), "");
    EXPECT_STREQ(image->getSampleName(9), "");
    // Deleting an empty slot goes through the same steps.
    image->setSampleName("stale", 12);
    guitest::clickButton(samples->m_slot[12].remove);
    EXPECT_STREQ(image->getSampleName(12), "");
}

TEST_F(SamplesPageTest, NamesAreStoredAsTypedAndLongNamesSurviveRefreshes)
{
    fill(0, 500);
    fill(1, 500);
    // The fifteen-character limit applies only to typing. A longer name set on the image is kept
    // through repeated refreshes.
    const std::string longName = "A name far longer than fifteen characters.wav";
    image->setSampleName(longName.c_str(), 1);
    for (int refresh = 0; refresh < 3; ++refresh)
        samples->updateGUI();
    EXPECT_EQ(text(samples->m_slot[1].name), longName);
    EXPECT_STREQ(image->getSampleName(1), longName.c_str());

    samples->m_slot[0].name->SetValue("Snare"); // raises the change, as typing does
    EXPECT_STREQ(image->getSampleName(0), "Snare");
}

TEST(SamplesNameLimit, RoomForTyping)
{
    struct Case {
        std::size_t length, selected, room;
    } const cases[] = {{0, 0, 15}, {14, 0, 1}, {15, 0, 0}, {40, 0, 0}, {15, 3, 3}, {40, 40, 15}, {40, 30, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(NameLengthLimit::roomForTyping(c.length, c.selected, 15), c.room)
            << c.length << " selected " << c.selected;
}

TEST_F(SamplesPageTest, AFullNameFieldTakesNoMoreTypedCharacters)
{
    fill(0, 500);
    samples->updateGUI();
    wxTextCtrl* field = samples->m_slot[0].name;
    const struct {
        const char* value;
        int key;
        bool passed;
    } cases[] = {
        {"fifteen chars!!", 'x', false}, {"fourteen chars", 'x', true}, {"fifteen chars!!", WXK_BACK, true},
        {"a stored name longer than fifteen", 'x', false},
    };
    for (const auto& c : cases) {
        field->ChangeValue(c.value);
        field->SetInsertionPointEnd();
        // Each case sends a raw character event to the field. A skipped event goes on to the
        // control and is typed; an unskipped one is swallowed. Backspace passes even when the
        // field is full.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = c.key;
        event.m_uniChar = static_cast<wxChar>(c.key);
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(event.GetSkipped(), c.passed) << c.value << " + " << c.key;
    }
}

// The widget that has the keyboard focus in the window, whether or not the display has
// made the window active.
void* focusWidgetOf(wxWindow* window)
{
    using Focus = void* (*)(void*);
    // The GTK function is looked up at run time, only once. Without it the test records a failure
    // instead of calling through a null pointer.
    static const auto focus = reinterpret_cast<Focus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    if (focus == nullptr) {
        ADD_FAILURE() << "GTK's focus is not reachable";
        return nullptr;
    }
    // Asks through the top-level window's native handle, so GTK reports its focus widget whether
    // or not the window is active.
    return focus(wxGetTopLevelParent(window)->GetHandle());
}

// Brought in front, the page gives the focus to the first slot's first button, never a
// bank's percentage with its text selected, where a typed key would replace it; the
// percentage stays editable.
TEST_F(SamplesPageTest, ThePageBroughtInFrontFocusesItsFirstButton)
{
    fill(0, 60000);
    image->setSampleName("Kick", 0);
    samples->updateGUI();
    // Two rounds check that the focus is given each time the page comes to the front. pumpUntil
    // waits until GTK reports the play button.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
        guitest::pump(20);
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SAMPLES);
        EXPECT_TRUE(guitest::pumpUntil([&] { return focusWidgetOf(samples) == samples->m_slot[0].play->GetHandle(); }));
        for (const SamplesPanel::BankHeader& bank : samples->m_bank) {
            EXPECT_NE(focusWidgetOf(samples), bank.percent->GetHandle());
            EXPECT_EQ(bank.percent->GetStringSelection(), "");
            EXPECT_TRUE(bank.percent->IsEditable());
        }
    }
}

TEST_F(SamplesPageTest, SaveAllWritesOneNumberedFilePerUsedSlot)
{
    // Slots 1 and 9 are used, so the files are numbered by slot plus one in two digits: _02 and
    // _10.
    fill(1, 300);
    fill(9, 300);
    struct Case {
        const char* chosen;
        std::set<std::string> files;
    } const cases[] = {
        {"kit.wav", {"kit_02.wav", "kit_10.wav"}},
        {"plain/kit", {"plain/kit_02.wav", "plain/kit_10.wav"}},
        {"caps/KIT.WAV", {"caps/KIT_02.wav", "caps/KIT_10.wav"}},
        {"a.wav/kit.wav", {"a.wav/kit_02.wav", "a.wav/kit_10.wav"}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path out = folder / "out";
        std::filesystem::remove_all(out);
        // Creates the case's subfolder so the path the file dialog returns exists.
        std::filesystem::create_directories(out / std::filesystem::path(c.chosen).parent_path());
        dialogs.paths.push_back((out / c.chosen).string());
        guitest::clickButton(samples->m_saveAllButton);
        std::set<std::string> expected;
        for (const auto& name : c.files)
            expected.insert("out/" + name);
        EXPECT_EQ(filesIn(out), expected) << c.chosen;
    }
    // The page turns off the file dialog's own overwrite prompt and asks the question itself.
    EXPECT_EQ(dialogs.asked.front().message, "Save all wave files");
    EXPECT_FALSE(dialogs.asked.front().confirmOverwrite) << "the page asks about the files it writes";
}

TEST_F(SamplesPageTest, SaveAllAsksOnceBeforeReplacingFiles)
{
    fill(0, 300);
    fill(1, 300);
    fill(2, 300);
    const std::filesystem::path kit = folder / "kit";
    // Two of the three numbered files exist beforehand, each holding the three bytes "old".
    for (const char* existing : {"kit_01.wav", "kit_03.wav"})
        std::ofstream(folder / existing) << "old";

    dialogs.paths.push_back(kit.string());
    // asked[0] is the file dialog and asked[1] the yes/no question. Answering No writes none of
    // the files, not even kit_02, which would replace nothing.
    dialogs.answers.push_back(false);
    samples->saveAll();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, "yesno");
    EXPECT_FALSE(std::filesystem::exists(folder / "kit_02.wav")) << "No writes nothing";
    EXPECT_EQ(std::filesystem::file_size(folder / "kit_01.wav"), 3u);

    dialogs.paths.push_back(kit.string());
    dialogs.answers.push_back(true);
    samples->saveAll();
    // With Yes, one question covers both existing files, and all three are written larger than the
    // three-byte placeholder.
    EXPECT_EQ(dialogs.asked.size(), 4u) << "one question for both files";
    for (const char* name : {"kit_01.wav", "kit_02.wav", "kit_03.wav"})
        EXPECT_GT(std::filesystem::file_size(folder / name), 44u) << name;

    std::filesystem::remove_all(folder / "empty");
    std::filesystem::create_directories(folder / "empty");
    // With every slot cleared, the chosen folder must stay empty.
    image->clear();
    dialogs.paths.push_back((folder / "empty" / "kit.wav").string());
    samples->saveAll();
    EXPECT_TRUE(std::filesystem::is_empty(folder / "empty")) << "no used slot, no file";
}

// Files that cannot be written (a full disk, a folder where a file should go) are counted
// in one box with the first reason; the files that were written stay.
TEST_F(SamplesPageTest, SaveAllReportsTheFilesItCouldNotWriteOnce)
{
    for (unsigned char slot : {0, 1, 2, 3})
        fill(slot, 300);
    const std::filesystem::path kit = folder / "kit";
    // A folder under the second file's name makes only that file fail. The other three are still
    // written, and the box counts 1 of 4 with that file's reason.
    std::filesystem::create_directories(folder / "kit_02.wav"); // a folder under a file's name

    dialogs.paths.push_back(kit.string());
    dialogs.answers.push_back(true); // replace what is there
    samples->saveAll();
    ASSERT_EQ(dialogs.errors().size(), 1u);
    EXPECT_EQ(dialogs.errors()[0], "Could not save 1 of 4 wave files\nkit_02.wav: cannot be opened for writing: not a regular file");
    for (const char* name : {"kit_01.wav", "kit_03.wav", "kit_04.wav"})
        EXPECT_GT(std::filesystem::file_size(folder / name), 44u) << name;

    // A full disk: every file fails alike, and nothing is left half written.
    std::filesystem::remove_all(folder / "full");
    std::filesystem::create_directories(folder / "full");
    dialogs.asked.clear();
    dialogs.paths.push_back((folder / "full" / "kit").string());
    // A write failure is injected after 100 bytes and reset straight after the call, so later
    // tests write normally even if an expectation below fails.
    AtomicFileWriter::failAfterBytes(100);
    samples->saveAll();
    AtomicFileWriter::failAfterBytes(-1);
    ASSERT_EQ(dialogs.errors().size(), 1u);
    EXPECT_EQ(dialogs.errors()[0],
              "Could not save 4 of 4 wave files\nkit_01.wav: write failed: no space left on device (injected)");
    // None of the four failed files leaves anything behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "full"));

    // A read-only file system: the box gives the system's reason, not a permission.
    dialogs.asked.clear();
    dialogs.paths.push_back(kit.string());
    dialogs.answers.push_back(true);
    // Writes are refused with EROFS and the switch is reset to 0 after the call. The box quotes
    // the system's message for that error.
    AtomicFileWriter::refuseWritingWith(EROFS);
    samples->saveAll();
    AtomicFileWriter::refuseWritingWith(0);
    ASSERT_EQ(dialogs.errors().size(), 1u);
    EXPECT_EQ(dialogs.errors()[0],
              "Could not save 4 of 4 wave files\nkit_01.wav: cannot be opened for writing: Read-only file system");
}

TEST_F(SamplesPageTest, ExportNamesTheFileByItsOwnExtension)
{
    // Slot 4 is exported under three chosen names. ".wav" is added only when the name lacks a .wav
    // extension in any case, and "my.wavs" is a folder, so it does not count.
    fill(4, 300);
    struct Case {
        const char* chosen;
        const char* written;
    } const cases[] = {
        {"drum", "drum.wav"},
        {"upper.WAV", "upper.WAV"},
        {"my.wavs/drum", "my.wavs/drum.wav"},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories((folder / c.chosen).parent_path());
        dialogs.paths.push_back((folder / c.chosen).string());
        guitest::clickButton(samples->m_slot[4].exportWave);
        EXPECT_TRUE(std::filesystem::exists(folder / c.written)) << c.chosen;
    }
    EXPECT_EQ(dialogs.asked.front().message, "Save wave file");
    EXPECT_EQ(dialogs.asked.front().caption, "Wave files (*.wav)|*.wav");
    EXPECT_FALSE(dialogs.asked.front().confirmOverwrite) << "the page asks about the file it writes";

    // ".wav" appended onto an existing file: asked, and No keeps it.
    std::ofstream(folder / "taken.wav") << "old";
    // "taken" becomes "taken.wav", which already exists, so the page asks. No leaves the
    // three-byte file as it was.
    dialogs.paths.push_back((folder / "taken").string());
    dialogs.answers.push_back(false);
    samples->save(4);
    EXPECT_EQ(dialogs.asked.back().kind, "yesno");
    EXPECT_EQ(std::filesystem::file_size(folder / "taken.wav"), 3u);

    // Empty slot: no dialog at all.
    const std::size_t asked = dialogs.asked.size();
    // Slot 5 is empty, so save returns before any dialog opens.
    samples->save(5);
    EXPECT_EQ(dialogs.asked.size(), asked);
}

TEST_F(SamplesPageTest, AFailedExportShowsTheErrorAndKeepsTheOldFile)
{
    fill(4, 300);
    std::ofstream(folder / "keep.wav") << "old";
    dialogs.paths.push_back((folder / "keep.wav").string());
    dialogs.answers.push_back(true); // replace it
    // The file exists and Yes is answered, then the write fails after 10 bytes. An error box
    // follows, and keep.wav keeps its three bytes.
    AtomicFileWriter::failAfterBytes(10);
    samples->save(4);
    AtomicFileWriter::failAfterBytes(-1);
    ASSERT_EQ(dialogs.asked.back().kind, "error");
    EXPECT_EQ(dialogs.asked.back().message, "Could not save wave file");
    EXPECT_EQ(std::filesystem::file_size(folder / "keep.wav"), 3u);
}

TEST_F(SamplesPageTest, GenerateTitlesTheWaveGeneratorForTheSlot)
{
    WaveGen* waveGen = panel()->getWaveGen();
    wxString title;
    // whenModal runs once the generator is shown modally. It captures the title while the dialog
    // is open, then cancels it.
    whenModal([&] {
        title = waveGen->GetTitle();
        waveGen->EndModal(wxID_CANCEL);
    });
    guitest::clickButton(samples->m_slot[2].generate);
    // The title names the slot's sound counted from 1, so slot 2 is Sound 3.
    EXPECT_EQ(title, "Wave Generator (Sound 3)");
    EXPECT_EQ(waveGen->getSound(), 2);
    EXPECT_EQ(image->getSampleWords(2), 0u) << "closing without export leaves the slot";
}

TEST_F(SamplesPageTest, GenerateStopsASlotStillPlayingFirst)
{
    Audio* audio = panel()->getAudio();
    fill(0, 60000, 15625);
    guitest::clickButton(samples->m_slot[0].play);
    ASSERT_TRUE(audio->isPlaying());
    bool stoppedOnOpening = false;
    // The check inside whenModal records whether slot 0's playback had already stopped when the
    // generator appeared.
    whenModal([&] {
        stoppedOnOpening = !audio->isPlaying();
        panel()->getWaveGen()->EndModal(wxID_CANCEL);
    });
    guitest::clickButton(samples->m_slot[2].generate);
    EXPECT_TRUE(stoppedOnOpening) << "the generator's first render would loop its sample";
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(SamplesPageTest, ImportRefreshesThePageEvenWhenCancelled)
{
    fill(6, 700);
    // Changed behind the page's back: only a refresh shows it.
    whenModal([&] { samples->getLoadSampleDialog()->EndModal(wxID_CANCEL); });
    guitest::clickButton(samples->m_slot[6].import);
    EXPECT_EQ(text(samples->m_slot[6].length), "1023");
    // The import dialog was opened for slot 6.
    EXPECT_EQ(samples->getLoadSampleDialog()->getSlot(), 6);
}

TEST_F(SamplesPageTest, PlayPreviewsAUsedSlotOnly)
{
    Audio* audio = panel()->getAudio();
    // Play on an empty slot sounds nothing. Once slot 0 holds 2000 words, the same click plays.
    guitest::clickButton(samples->m_slot[0].play);
    EXPECT_FALSE(audio->isPlaying());
    fill(0, 2000, 15625);
    guitest::clickButton(samples->m_slot[0].play);
    EXPECT_TRUE(audio->isPlaying());
    audio->stop();
}

TEST_F(SamplesPageTest, Screenshot)
{
    // Mixes rates, long and short names, and full and partly filled slots in both banks, so the
    // screenshot shows the page's different states.
    fill(0, 60000, 31250);
    fill(1, 80000, 41667);
    fill(8, 131071, 15625);
    fill(9, 5000, 15625);
    image->setSampleName("Grand piano C3", 0);
    image->setSampleName("Strings.wav", 1);
    image->setSampleName("Choir", 8);
    image->setSampleName("Overflow", 9);
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_SAMPLES);
    panel()->updateGUI();
    guitest::pump(300);
    EXPECT_TRUE(std::filesystem::exists(guitest::screenshot(frame.get(), "samples_page")));
}
