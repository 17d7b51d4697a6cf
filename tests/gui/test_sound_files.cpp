// The sound page's sound files, WAV export, sample preview and purge through the real
// main window, with the pages' file questions answered by a script and the audio player
// on a fake host whose output the tests pull.
#include "test_shell_fixture.h"

#include "core/audio/audio.h"
#include "core/files/atomicfile.h"
#include "core/files/soundfile.h"
#include "core/files/wave.h"
#include "core/image/ziduz2000.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "sound/soundsamplepanel.h"
#include "support/controlevents.h"
#include "support/scriptedsampledialogs.h"

#include <cmath>
#include <sys/stat.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/tglbtn.h>

namespace {

// The slot most tests work on; the log counts sounds from one and calls it sound 4, as the purge
// test shows.
constexpr unsigned char kSound = 3;

class SoundFilesTest : public ShellTest
{
protected:
    // Routes the pages' file questions to the script before the window starts, so every path and
    // yes/no answer comes from dialogs, then shows slot kSound on the GUI.
    void startPage()
    {
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        startWith(options);
        panel()->activateSoundOnGui(kSound);
    }

    MySoundParam* page() const { return panel()->getSoundPage(); }
    Ziduz2000& image() const { return *panel()->getImage(); }
    SoundLoopPanelImpl* loopPage() const { return page()->getLoopPage(); }

    // A sample whose word k is 1000 + k % 2000, so played words name their position.
    void loadSample(unsigned char sound, unsigned count, const char* name = "Take")
    {
        // E.g. word 100 is 1100 and word 2000 wraps back to 1000; the rate is 31250, and updateGUI
        // refreshes the pages so they see the new sample.
        std::vector<unsigned short> words(count);
        for (unsigned k = 0; k < count; ++k)
            words[k] = uint16_t(1000 + k % 2000);
        image().setSampleData(sound, words.data(), count, 31250);
        image().setSampleName(name, sound);
        panel()->updateGUI();
    }

    void choose(SoundCommandMenu::Command command)
    {
        SoundSamplePanelImpl* samplePage = page()->getSamplePage();
        // Looks up the item id for the command in the sample page's own context menu and chooses
        // it on that page.
        guitest::chooseMenuItem(samplePage, SoundCommandMenu::itemIds(*samplePage->getContextMenu())[command]);
    }

    // Picks the combo item whose index equals the mode.
    void playMode(unsigned mode) { guitest::chooseComboItem(loopPage()->getWaveSelectionBox(), int(mode)); }

    // The first `count` words the player sends out, as sample words again.
    std::vector<int> sounding(unsigned count)
    {
        std::vector<int> words;
        const std::vector<float> frames = audioHost->pull(count);
        // Only the first float of each interleaved pair is read; scaling by 2048 and adding 2048
        // maps a frame back onto the sample word scale, so 0.0 reads as 2048 and -0.5 as 1024.
        for (std::size_t k = 0; k < frames.size(); k += 2)
            words.push_back(int(std::lround(frames[k] * 2048.0f)) + 2048);
        return words;
    }

    bool playerRunning() const { return audioHost->isRunning(); }

    // Messages of the error dialogs in the order asked; questions of other kinds are skipped.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const auto& q : dialogs.asked)
            if (q.kind == "error")
                out.push_back(q.message);
        return out;
    }

    // How many questions of one kind, such as yesno, were asked.
    std::size_t questions(const char* kind) const
    {
        return std::size_t(std::count_if(dialogs.asked.begin(), dialogs.asked.end(),
                                         [kind](const auto& q) { return q.kind == kind; }));
    }

    std::vector<uint8_t> imageState() const
    {
        // Snapshot of every sound's parameters, every sample name and the whole slot of kSound,
        // all kSlotWords words at two bytes each, so a change beyond the used words also shows;
        // other slots' words are left out.
        std::vector<uint8_t> state(reinterpret_cast<const uint8_t*>(image().m_soundparam_au8),
                                   reinterpret_cast<const uint8_t*>(image().m_soundparam_au8) +
                                       sizeof image().m_soundparam_au8);
        const uint8_t* names = reinterpret_cast<const uint8_t*>(image().m_sample_name_ac);
        state.insert(state.end(), names, names + sizeof image().m_sample_name_ac);
        const auto* words = reinterpret_cast<const uint8_t*>(image().getSampleData(kSound));
        state.insert(state.end(), words, words + 2 * Ziduz2000::kSlotWords);
        return state;
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // Holds the paths and answers the tests script and records each question the program asks with
    // its kind, message and caption.
    ScriptedSampleDialogs dialogs;
};

// ---- Save, load, export ---------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* typed;            // relative to the test's folder
    const char* written;          // the file that appears
    bool existing;                // `written` exists before
    std::vector<bool> answers;    // the program's question, if asked
    // Whether exactly one yes/no question is expected; answers scripts the reply to it.
    bool asked;
    // Whether written must end up with new content rather than keep the old bytes.
    bool writes;
};

class SoundFilePaths : public SoundFilesTest, public ::testing::WithParamInterface<PathCase>
{
};

// In each case the save asks one save question without the dialog's own overwrite check, asks
// yes/no only when the final name exists, and either writes the encoded sound or keeps the old
// bytes.
TEST_P(SoundFilePaths, SaveAppendsP2sToTheFileNameAndAsksOnceBeforeReplacing)
{
    const PathCase& c = GetParam();
    startPage();
    loadSample(kSound, 500, "Bell");
    // Made in every case so folder_named_p2s has a directory whose name ends in .p2s, which must
    // not count as the file's extension.
    std::filesystem::create_directories(folder / "a.p2s");
    const std::vector<uint8_t> old = {1, 2, 3};
    if (c.existing)
        writeFileBytes(file(c.written), old);
    dialogs.paths = {file(c.typed)};
    dialogs.answers = {c.answers.begin(), c.answers.end()};
    choose(SoundCommandMenu::SAVE);

    ASSERT_GE(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "save");
    EXPECT_EQ(dialogs.asked[0].message, "Save sound file");
    EXPECT_EQ(dialogs.asked[0].caption, "Sound files (*.p2s)|*.p2s");
    EXPECT_FALSE(dialogs.asked[0].confirmOverwrite) << "the program asks about the file it writes";
    EXPECT_EQ(questions("yesno"), c.asked ? 1u : 0u);
    if (c.writes)
        EXPECT_EQ(readFileBytes(file(c.written)), SoundFile::encode(image(), kSound));
    else
        EXPECT_EQ(readFileBytes(file(c.written)), old);
    EXPECT_TRUE(errors().empty());
}

// The save check is case-sensitive: song.P2S becomes song.P2S.p2s; appending onto an existing
// x.p2s asks once and a no keeps the old bytes, and a typed existing name asks too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundFilePaths,
    ::testing::Values(PathCase{"plain", "song", "song.p2s", false, {}, false, true},
                      PathCase{"has_it", "song.p2s", "song.p2s", false, {}, false, true},
                      PathCase{"upper_case", "song.P2S", "song.P2S.p2s", false, {}, false, true},
                      PathCase{"folder_named_p2s", "a.p2s/song", "a.p2s/song.p2s", false, {}, false, true},
                      PathCase{"appended_onto_existing_yes", "x", "x.p2s", true, {true}, true, true},
                      PathCase{"appended_onto_existing_no", "x", "x.p2s", true, {false}, true, false},
                      PathCase{"typed_existing", "x.p2s", "x.p2s", true, {true}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ExportPaths : public SoundFilesTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(ExportPaths, ExportAppendsWavByTheFileNamesOwnExtension)
{
    const PathCase& c = GetParam();
    startPage();
    loadSample(kSound, 500);
    std::filesystem::create_directories(folder / "a.wav");
    const std::vector<uint8_t> old = {9, 9};
    if (c.existing)
        writeFileBytes(file(c.written), old);
    dialogs.paths = {file(c.typed)};
    dialogs.answers = {c.answers.begin(), c.answers.end()};
    choose(SoundCommandMenu::EXPORT_WAV);

    ASSERT_GE(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "Save Wave File");
    EXPECT_EQ(dialogs.asked[0].caption, "Wave Files (*.wav)|*.wav");
    EXPECT_FALSE(dialogs.asked[0].confirmOverwrite);
    EXPECT_EQ(questions("yesno"), c.asked ? 1u : 0u);
    // Written means the bytes now differ from {9, 9}; for a file that did not exist before, any
    // content other than those bytes counts.
    EXPECT_EQ(readFileBytes(file(c.written)) != old, c.writes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportPaths,
    ::testing::Values(PathCase{"plain", "song", "song.wav", false, {}, false, true},
                      PathCase{"upper_case_stays", "song.WAV", "song.WAV", false, {}, false, true},
                      PathCase{"not_at_the_end", "song.wav.old", "song.wav.old.wav", false, {}, false, true},
                      PathCase{"folder_named_wav", "a.wav/song", "a.wav/song.wav", false, {}, false, true},
                      PathCase{"appended_onto_existing_yes", "x", "x.wav", true, {true}, true, true},
                      PathCase{"appended_onto_existing_no", "x", "x.wav", true, {false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundFilesTest, ExportReadBackAndASoundWithoutWordsAsksNothing)
{
    startPage();
    loadSample(kSound, 3000);
    // The record's rate code must agree with the 31250 read back from the file, and the release
    // loop points reappear as the WAV loop.
    image().m_sound_ast[kSound].sample_rate = SoundRecord::kRate31250;
    image().setReleaseLoopStart(kSound, 100);
    image().setReleaseLoopEnd(kSound, 900);
    image().setReleaseLoopActive(kSound, true);
    dialogs.paths = {file("take")};
    choose(SoundCommandMenu::EXPORT_WAV);
    Wave wave(nullptr);
    ASSERT_TRUE(wave.load(file("take.wav").c_str(), Wave::CHANNEL_BOTH));
    EXPECT_EQ(wave.getSampleRate(), 31250u);
    EXPECT_EQ(wave.getSampleWords(), image().getSampleWords(kSound));
    EXPECT_EQ(wave.getLoopStart(), 100u);
    EXPECT_EQ(wave.getLoopEnd(), 900u);

    // Cleared so the check sees only the second export; slot 9, never loaded here, has no words
    // and must raise no question at all.
    dialogs.asked.clear();
    panel()->activateSoundOnGui(9);
    choose(SoundCommandMenu::EXPORT_WAV);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SoundFilesTest, LoadReplacesTheSoundInTheLogsOrderAndSendsNothing)
{
    startPage();
    loadSample(kSound, 800, "Choir");
    // The encoded sound is kept, then the slot emptied, so a load that works must restore exactly
    // these bytes.
    const std::vector<uint8_t> saved = SoundFile::encode(image(), kSound);
    writeFileBytes(file("choir.data"), saved); // any extension loads
    image().deleteSample(kSound);
    // With online update on and the wire drained, the empty wire after the load shows that loading
    // sends nothing to the instrument.
    panel()->setOnlineUpdateActive(true);
    wire->takeSentMessages();
    // Only log text written by the load itself is searched.
    const std::size_t logBefore = logText().size();

    dialogs.paths = {file("choir.data")};
    choose(SoundCommandMenu::LOAD);

    EXPECT_EQ(dialogs.asked[0].message, "Load Sound File");
    EXPECT_EQ(dialogs.asked[0].caption, "Sound Files (*.p2s)|*.p2s");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(SoundFile::encode(image(), kSound), saved);
    const std::string log = logText().substr(logBefore);
    // remapMemory() must appear before the name line and again after it.
    const std::size_t first = log.find("remapMemory()");
    const std::size_t name = log.find("name: Choir");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(name, std::string::npos);
    EXPECT_LT(first, name);
    EXPECT_NE(log.find("remapMemory()", name), std::string::npos);
    // Loop parameter updates must be active again after the load, and no transfer may have
    // started.
    EXPECT_TRUE(page()->getUpdateLoopParamsActive());
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_FALSE(panel()->getTransferInProgress());
}

TEST_F(SoundFilesTest, AFileThatIsNoWholeSoundChangesNothing)
{
    startPage();
    loadSample(kSound, 600);
    std::vector<uint8_t> whole = SoundFile::encode(image(), kSound);
    std::vector<uint8_t> hugeCount = whole;
    // Eight paths that hold no whole sound: empty, cut after 152 or 700 bytes, one byte short,
    // four 0xFF bytes at offset 152, a directory, a named pipe and a path that does not exist.
    std::fill_n(hugeCount.begin() + 152, 4, uint8_t(0xFF));
    writeFileBytes(file("empty.p2s"), std::vector<uint8_t>{});
    writeFileBytes(file("params.p2s"), std::vector<uint8_t>(whole.begin(), whole.begin() + 152));
    writeFileBytes(file("words.p2s"), std::vector<uint8_t>(whole.begin(), whole.begin() + 700));
    writeFileBytes(file("name.p2s"), std::vector<uint8_t>(whole.begin(), whole.end() - 1));
    writeFileBytes(file("count.p2s"), hugeCount);
    std::filesystem::create_directory(folder / "folder.p2s");
    ASSERT_EQ(mkfifo(file("pipe.p2s").c_str(), 0600), 0);
    const std::vector<uint8_t> before = imageState();
    for (const char* name : {"empty.p2s", "params.p2s", "words.p2s", "name.p2s", "count.p2s", "folder.p2s",
                             "pipe.p2s", "missing.p2s"}) {
        SCOPED_TRACE(name);
        dialogs.asked.clear();
        dialogs.paths = {file(name)};
        choose(SoundCommandMenu::LOAD);
        // Each must raise exactly the one load error and leave parameters, names and the slot's
        // words byte for byte as before.
        EXPECT_EQ(errors(), (std::vector<std::string>{"Could not load Dump File"}));
        // Compared with == so a failure prints one line instead of both byte vectors.
        EXPECT_TRUE(imageState() == before);
        EXPECT_TRUE(page()->getUpdateLoopParamsActive());
    }
}

TEST_F(SoundFilesTest, AFailedSaveReportsItAndKeepsTheOldFile)
{
    startPage();
    loadSample(kSound, 600);
    const std::vector<uint8_t> old = {7, 7, 7};
    writeFileBytes(file("keep.p2s"), old);
    dialogs.paths = {file("keep.p2s")};
    dialogs.answers = {true}; // replace it
    // The writer fails after 100 bytes during this save only and is reset with -1 right after the
    // command, before any check can stop the test.
    AtomicFileWriter::failAfterBytes(100);
    choose(SoundCommandMenu::SAVE);
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Could not save Sound File"}));
    // The failed save must leave keep.p2s as it was, neither cut nor partly written.
    EXPECT_EQ(readFileBytes(file("keep.p2s")), old);
}

// ---- Preview --------------------------------------------------------------------------

TEST_F(SoundFilesTest, AWholeSamplePlaysOnceAndPopsUpAtOnce)
{
    // With start 100 and end 104, four words sound, 1100 to 1103, so the end point itself is not
    // played; after them the player sends 2048, a zero frame, and both play buttons are already
    // up.
    startPage();
    loadSample(kSound, 2000);
    image().setStartPoint(kSound, 100);
    image().setEndPoint(kSound, 104);
    guitest::clickToggle(page()->getPlayButton());
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
    EXPECT_FALSE(page()->getPlayButton()->GetValue());
    EXPECT_FALSE(loopPage()->getPlayButton()->GetValue());
    EXPECT_EQ(sounding(6), (std::vector<int>{1100, 1101, 1102, 1103, 2048, 2048}));
}

// A sustain loop from 10 to 12 plays 1010, 1011, 1012 and back to 1010, so the loop end is played,
// unlike the whole-sample end point; each stop below must halt the player and pop up both buttons.
TEST_F(SoundFilesTest, ALoopSetsTheFlagAndEveryStopPopsBothButtonsUp)
{
    startPage();
    loadSample(kSound, 2000);
    image().setSustainLoopStart(kSound, 10);
    image().setSustainLoopEnd(kSound, 12);
    playMode(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);

    struct Stop {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Stop> stops = {
        {"play pressed again", [this] { guitest::clickToggle(page()->getPlayButton()); }},
        {"sub-page change", [this] { page()->getSubNotebook()->SetSelection(2); }},
        {"play mode change", [this] { playMode(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP); }},
        {"purge", [this] { choose(SoundCommandMenu::PURGE); }},
        {"refused purge", [this] {
             // Moves the end two words past the start so the range is too short to purge; even a
             // refused purge stops playback.
             image().setEndPoint(kSound, image().getStartPoint(kSound) + 2);
             choose(SoundCommandMenu::PURGE);
         }},
        {"delete", [this] { choose(SoundCommandMenu::DELETE_SOUND); }},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        // Back to sub-page 0 first so the sub-page change stop is a real change each time round.
        page()->getSubNotebook()->SetSelection(0);
        // Reloaded each round because purge and delete change the sample, with the loop points set
        // again on the fresh slot.
        loadSample(kSound, 2000);
        image().setSustainLoopStart(kSound, 10);
        image().setSustainLoopEnd(kSound, 12);
        guitest::clickToggle(page()->getPlayButton());
        ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
        EXPECT_TRUE(page()->getPlayButton()->GetValue());
        EXPECT_EQ(sounding(5), (std::vector<int>{1010, 1011, 1012, 1010, 1011}));
        stop.run();
        EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
        EXPECT_FALSE(page()->getPlayButton()->GetValue());
        EXPECT_FALSE(loopPage()->getPlayButton()->GetValue());
        EXPECT_FALSE(playerRunning());
    }
}

// With setBfLoopActive the release loop 10 to 13 runs up and back down; moving its start to 20,
// past the end, and restarting must stop the player rather than play.
TEST_F(SoundFilesTest, ARestartWithInvertedLoopPointsStopsThePlayer)
{
    startPage();
    loadSample(kSound, 2000);
    image().setReleaseLoopStart(kSound, 10);
    image().setReleaseLoopEnd(kSound, 13);
    image().setBfLoopActive(kSound, true);
    playMode(SoundLoopPanelImpl::WAVE_SELECTION_RELEASE_LOOP);
    guitest::clickToggle(loopPage()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
    EXPECT_EQ(sounding(7), (std::vector<int>{1010, 1011, 1012, 1013, 1012, 1011, 1010}));

    image().setReleaseLoopStart(kSound, 20);
    page()->startPlayback(); // what a loop point edit does while a loop runs
    EXPECT_FALSE(playerRunning());
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
    EXPECT_FALSE(page()->getPlayButton()->GetValue());
    EXPECT_FALSE(loopPage()->getPlayButton()->GetValue());

    // Typed text in the play mode box selects no mode: the same.
    image().setReleaseLoopStart(kSound, 10);
    // With the loop points valid again the play button restarts the loop, so only the typed text
    // can make the next restart fail.
    guitest::clickToggle(loopPage()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());
    loopPage()->getWaveSelectionBox()->SetValue("loud");
    page()->startPlayback();
    EXPECT_FALSE(playerRunning());
    EXPECT_FALSE(page()->getAsyncPlayActiveFlag());
}

// Sound 5's loop, 500 to 501, differs from kSound's, 10 to 11, so the words show which loop
// sounds.
TEST_F(SoundFilesTest, ATransferOrAnotherSoundLeavesTheLoopSounding)
{
    startPage();
    loadSample(kSound, 2000);
    loadSample(5, 2000);
    for (unsigned char sound : {kSound, (unsigned char)5}) {
        image().setSustainLoopStart(sound, sound == kSound ? 10 : 500);
        image().setSustainLoopEnd(sound, sound == kSound ? 11 : 501);
    }
    playMode(SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
    guitest::clickToggle(page()->getPlayButton());
    ASSERT_TRUE(page()->getAsyncPlayActiveFlag());

    // During a transfer both play buttons are disabled while the running loop keeps sounding;
    // transferEnded follows so the rest runs with no transfer.
    panel()->transferStarted();
    EXPECT_FALSE(page()->getPlayButton()->IsEnabled());
    EXPECT_FALSE(loopPage()->getPlayButton()->IsEnabled());
    EXPECT_TRUE(playerRunning());
    EXPECT_EQ(sounding(3), (std::vector<int>{1010, 1011, 1010}));
    panel()->transferEnded();

    // Switching to sound 5 keeps the flag and the player; the next pull continues the old loop
    // where the last three words left it.
    panel()->activateSoundOnGui(5);
    EXPECT_TRUE(page()->getAsyncPlayActiveFlag());
    EXPECT_TRUE(playerRunning());
    EXPECT_EQ(sounding(2), (std::vector<int>{1011, 1010})) << "the old loop sounds on";
    page()->startPlayback(); // the next loop edit
    // Only after the restart does the loop of sound 5 play, 1500 and 1501 in turn.
    EXPECT_EQ(sounding(3), (std::vector<int>{1500, 1501, 1500}));
}

// ---- Purge ----------------------------------------------------------------------------

TEST_F(SoundFilesTest, PurgeCutsTheSampleRefreshesAndSendsNothingOnline)
{
    // Purge keeps only the range from 500 to 1500, shifted to start at 0, and with online update
    // on still sends nothing.
    startPage();
    loadSample(kSound, 3000);
    image().setStartPoint(kSound, 500);
    image().setEndPoint(kSound, 1500);
    panel()->setOnlineUpdateActive(true);
    wire->takeSentMessages();
    choose(SoundCommandMenu::PURGE);
    EXPECT_EQ(image().getStartPoint(kSound), 0u);
    EXPECT_EQ(image().getEndPoint(kSound), 1000u);
    // The remaining word count is checked against 1023, not the 1000 words of the range.
    EXPECT_EQ(image().getSampleWords(kSound), 1023u);
    EXPECT_TRUE(wire->takeSentMessages().empty());

    // Refused: a range of three words changes nothing and says so in the log.
    image().setEndPoint(kSound, 3);
    const std::vector<uint8_t> before = imageState();
    choose(SoundCommandMenu::PURGE);
    EXPECT_TRUE(imageState() == before);
    // The log counts sounds from one, so slot 3 appears as sound 4.
    EXPECT_TRUE(logged("Purge of sound 4"));
}

} // namespace
