/*
 * Drives the sample import dialog through its own controls and checks what it shows, reports and
 * writes into the image. The fixture builds an owner frame, an Audio object over a fake host with
 * one device, an image and scripted dialogs that hand out queued file paths and record every box
 * the dialog asks for. Tests write generated WAV or SoundFont bytes into a test folder, load them
 * through the Load button or loadFile, then read spin controls, texts, the sound list and the
 * image's slots. Failed loads are judged by comparing the state() line and the converted words
 * from before and after.
 */
#include "controls/wavedisp.h"
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "samples/loadsample.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/controlevents.h"
#include "support/logcapture.h"
#include "support/pipereleaser.h"
#include "test_samples_fakes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <wx/button.h>
#include <wx/odcombo.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

namespace {

// Builds a sine tone centred on 2048, one word per index; with amplitude 800 and period 40, index
// 10 gives 2848 and index 30 gives 1248. Callers keep the amplitude at 1500 or below, so every
// word stays between 548 and 3548.
std::vector<uint16_t> toneWords(uint32_t count, int amplitude, double period)
{
    std::vector<uint16_t> words(count);
    for (uint32_t i = 0; i < count; ++i)
        words[i] = static_cast<uint16_t>(2048 + std::lround(amplitude * std::sin(2 * M_PI * i / period)));
    return words;
}

// Stereo 16-bit: a tone on the left, silence with one loud word on the right.
Bytes stereoWav(uint32_t frames)
{
    // The format's other fields keep their defaults; only the channel count and the rate are set.
    WavFormat format;
    format.channels = 2;
    format.rate = 31250;
    std::vector<int16_t> pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        // Left sample of each frame: amplitude 16000, one period every 50 frames.
        pcm.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * i / 50.0)));
        // Right sample: zero except at frames / 2, so for 400 frames the only nonzero word is
        // frame 200, which the channel test reads back.
        pcm.push_back(static_cast<int16_t>(i == frames / 2 ? 8000 : 0));
    }
    return wavFile(format, s16Frames(pcm));
}

// A WAV file whose words the reader refuses: 32-bit float.
Bytes floatWav(uint16_t channels = 1)
{
    // Only the bit depth and channel count differ from the defaults; the 64 zero bytes serve as
    // data the reader never reaches once it rejects the depth.
    WavFormat format;
    format.bits = 32;
    format.channels = channels;
    return wavFile(format, Bytes(64, 0));
}

// Two headers over one 400-word pool: Flute takes words 0..200 with a loop from 20 to 180 and key
// 60, Drum takes 200..400 with an empty loop and key 255, which the dialog shows as no root key.
// Each tone word is moved to signed 16-bit by subtracting 2048 and scaling by 16, so 3548 becomes
// 24000.
Bytes soundFont()
{
    std::vector<int16_t> data;
    for (uint16_t w : toneWords(400, 1500, 25.0))
        data.push_back(static_cast<int16_t>((int(w) - 2048) * 16));
    Sf2Header flute;
    flute.name = "Flute";
    flute.start = 0;
    flute.end = 200;
    flute.startLoop = 20;
    flute.endLoop = 180;
    flute.rate = 31250;
    flute.key = 60;
    // Copied from Flute so Drum shares its rate and only overrides range, loop and key.
    Sf2Header drum = flute;
    drum.name = "Drum";
    drum.start = 200;
    drum.end = 400;
    drum.startLoop = 200;
    drum.endLoop = 200;
    drum.key = 255;
    return sf2File(data, {flute, drum});
}

// Each test gets a fresh dialog over a fresh image, so slots and controls start empty.
class LoadSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The toolkit application has to exist before any window is created.
        guitest::ensureApp();
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300));
        auto host = std::make_unique<FakeAudioHost>();
        host->devices = {{"Fake Out", 2, 0.01}};
        // The raw pointer is taken before ownership moves into Audio, so tests can still read the
        // host's recorded calls.
        audioHost = host.get();
        audio = std::make_unique<Audio>(&logger, std::move(host));
        dialog = new LoadSampleDlg(frame, wxDefaultPosition, 600, 500, nullptr, &image, audio.get(), &logger);
        // Routes the file chooser and message boxes to the scripted dialogs, so no real modal box
        // blocks the test.
        dialog->setDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Destroy defers deletion to the event loop; the pump afterwards lets the dialog go before
        // the frame it is parented to.
        dialog->Destroy();
        frame->Destroy();
        guitest::pump(10);
    }

    void selectSound(int index) { guitest::chooseComboItem(dialog->m_soundCombo, index); }
    // Queues the path first, because clicking Load opens the chooser at once and it takes the next
    // queued path; the chooser itself counts as one entry in dialogs.asked.
    void loadThroughButton(const std::string& path)
    {
        dialogs.paths.push_back(path);
        guitest::clickButton(dialog->m_loadButton);
    }
    std::string text(wxTextCtrl* field) const { return field->GetValue().ToStdString(); }

    // Everything a load that fails must leave as it was, as one readable line.
    std::string state() const
    {
        std::ostringstream out;
        // Enablement is written as 0 or 1, so two snapshots compare equal only if every listed
        // control, the path, the list and its selection, the spin range, the three texts and the
        // sample name all match.
        out << "enabled: channel " << dialog->m_channelBox->IsEnabled() << " sound " << dialog->m_soundCombo->IsEnabled()
            << " root key " << dialog->m_rootKeyText->IsEnabled() << " import " << dialog->m_importButton->IsEnabled()
            << " | path " << dialog->getFilePath().ToStdString() << " | sounds";
        for (unsigned i = 0; i < dialog->m_soundCombo->GetCount(); ++i)
            out << " " << dialog->m_soundCombo->GetString(i).ToStdString();
        out << " @" << dialog->m_soundCombo->GetSelection() << " | points " << dialog->m_startPointSpin->GetValue()
            << ".." << dialog->m_endPointSpin->GetValue() << " of " << dialog->m_endPointSpin->GetMax() << " | texts "
            << text(dialog->m_sampleWordsText) << ", " << text(dialog->m_inputRateText) << ", "
            << text(dialog->m_rootKeyText) << " | name " << dialog->getImport().getSampleName();
        return out.str();
    }
    std::vector<uint16_t> words() const
    {
        const SampleImport& import = dialog->getImport();
        // Copies the converted words, so a later load cannot change a vector already taken.
        return {import.getWords(), import.getWords() + import.getConvertedWords()};
    }
    std::vector<std::string> errors() const { return dialogs.errors(); }

    // Members are built in declaration order: the logger exists before LogCapture and Audio
    // receive its address.
    SampleTestFolder folder{"loadsample"};
    Logger logger;
    LogCapture log{logger}; // keeps log lines out of the toolkit's message boxes
    Ziduz2000 image{nullptr, nullptr, nullptr};
    FakeAudioHost* audioHost = nullptr;
    std::unique_ptr<Audio> audio;
    ScriptedSampleDialogs dialogs;
    wxFrame* frame = nullptr;
    LoadSampleDlg* dialog = nullptr;
};

} // namespace

TEST_F(LoadSampleTest, StartsWithTheFileControlsDisabled)
{
    EXPECT_EQ(dialog->GetTitle(), "Import Sample");
    // The height asked for in SetUp was 500; the dialog is expected to come out 40 taller.
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 540));
    EXPECT_EQ(dialog->m_sampleRateBox->GetSelection(), 0);
    // Selection 2 is the channel the dialog reads by default, and the channel tests rely on it.
    EXPECT_EQ(dialog->m_channelBox->GetSelection(), 2);
    EXPECT_FALSE(dialog->m_channelBox->IsEnabled());
    EXPECT_FALSE(dialog->m_soundCombo->IsEnabled());
    EXPECT_FALSE(dialog->m_rootKeyText->IsEnabled());
    EXPECT_EQ(dialog->m_endPointSpin->GetMax(), 0);
}

TEST_F(LoadSampleTest, LoadingAWavFileShowsItAtTheChosenRate)
{
    // Rate index 1 matches the file's 31250 Hz, so 1000 file words become 1000 converted words.
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    loadThroughButton(folder.write("tone.wav", monoWavOfWords(toneWords(1000, 800, 40.0), 31250)));
    // The chooser is the only thing asked for on a load that succeeds.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "Load sound file");
    EXPECT_EQ(dialogs.asked[0].caption, "Wav/SoundFont files (*.wav;*.sf2)|*.wav;*.sf2");

    EXPECT_EQ(text(dialog->m_inputRateText), "31250 Hz");
    EXPECT_EQ(text(dialog->m_sampleWordsText), "1000");
    EXPECT_EQ(dialog->m_startPointSpin->GetValue(), 0);
    EXPECT_EQ(dialog->m_endPointSpin->GetValue(), 1000);
    EXPECT_EQ(dialog->m_endPointSpin->GetMax(), 1000);
    EXPECT_TRUE(dialog->m_channelBox->IsEnabled());
    EXPECT_FALSE(dialog->m_soundCombo->IsEnabled());

    // Index 0 converts to 15625 Hz, half the file's rate, so the end point drops to about 500; the
    // tolerance of 2 allows for rounding in the conversion.
    guitest::chooseRadio(dialog->m_sampleRateBox, 0);
    EXPECT_NEAR(dialog->m_endPointSpin->GetValue(), 500, 2);
    EXPECT_EQ(text(dialog->m_sampleWordsText), std::to_string(dialog->m_endPointSpin->GetValue()));
    EXPECT_EQ(dialog->getImport().getTargetRate(), 15625u);
}

TEST_F(LoadSampleTest, TheFilesContentDecidesWavOrSoundFontNeverItsFolder)
{
    const Bytes wav = monoWavOfWords(toneWords(300, 800, 40.0), 31250);
    const Bytes sf2 = soundFont();
    struct Case {
        const char* name;
        // A reference is enough: it points at the locals wav and sf2, which outlive the case
        // array.
        const Bytes& bytes;
        bool wavMode;
    } const cases[] = {
        {"CAPS.WAV", wav, true},
        {"folder.WAV/font.sf2", sf2, false},
        {"x.wav/inside.sf2", sf2, false},
        {"x.wave", wav, true},
        {"take.wav.bak", wav, true},
        {"no-extension", wav, true},
        {"font-in-disguise.wav", sf2, false},
        {"wave-in-disguise.sf2", wav, true},
    };
    for (const auto& c : cases) {
        // loadFile skips the chooser, so dialogs.asked gains no entry here.
        dialog->loadFile(wxString::FromUTF8(folder.write(c.name, c.bytes)));
        EXPECT_EQ(dialog->m_channelBox->IsEnabled(), c.wavMode) << c.name;
        EXPECT_EQ(dialog->m_soundCombo->IsEnabled(), !c.wavMode) << c.name;
        // Any word converted shows the reader accepted the bytes, whatever the path suggested.
        EXPECT_GT(dialog->getImport().getConvertedWords(), 0u) << c.name;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(LoadSampleTest, AFileWhoseContentDoesNotTellGoesByItsExtension)
{
    // Each of these fails; the reader's reason shows which reader had it.
    const Bytes junk(64, 'x');
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } const cases[] = {
        {"plain.wav", junk, "plain.wav is no wave file"},
        {"PLAIN.WAV", junk, "PLAIN.WAV is no wave file"},
        {"video.wav", riffFile("AVI ", Bytes(16, 0)), "video.wav holds no sample words"},
        {"plain.sf2", junk, "plain.sf2 is no SoundFont file"},
        {"take.wav.bak", junk, "take.wav.bak is no SoundFont file"},
        {"no-extension", junk, "no-extension is no SoundFont file"},
    };
    for (const auto& c : cases) {
        // Cleared per case so errors() holds only this file's message.
        dialogs.asked.clear();
        dialog->loadFile(wxString::FromUTF8(folder.write(c.name, c.bytes)));
        EXPECT_EQ(errors(), std::vector<std::string>{std::string("Could not load sample file\n") + c.reason}) << c.name;
    }
}

TEST_F(LoadSampleTest, TheChannelChoiceRereadsTheFile)
{
    const std::string path = folder.write("stereo.wav", stereoWav(400));
    dialog->loadFile(wxString::FromUTF8(path));
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    // Right: silence with one loud word in the middle, normalised to full scale.
    const uint16_t* words = dialog->getImport().getWords();
    // Word 0 is silence and lands on the midpoint 2048.
    EXPECT_EQ(words[0], 2048);
    // The only nonzero word is scaled to the top of the range, 4095.
    EXPECT_EQ(words[200], 4095);
    // Choosing another channel rereads the same file; the path must stay as it was.
    guitest::chooseRadio(dialog->m_channelBox, 1);
    EXPECT_NE(dialog->getImport().getWords()[200], 4095) << "left holds the tone";
    EXPECT_EQ(dialog->getFilePath(), wxString::FromUTF8(path));
}

TEST_F(LoadSampleTest, ASoundFontListsItsSamplesWithRootKeys)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("font.sf2", soundFont())));
    ASSERT_EQ(dialog->m_soundCombo->GetCount(), 2u);
    EXPECT_EQ(dialog->m_soundCombo->GetString(0), "Flute");
    EXPECT_EQ(dialog->m_soundCombo->GetSelection(), 0);
    EXPECT_EQ(text(dialog->m_rootKeyText), "C4");
    EXPECT_TRUE(dialog->m_rootKeyText->IsEnabled());
    EXPECT_FALSE(dialog->m_channelBox->IsEnabled());
    // Flute spans 200 words at 31250 Hz, which rate index 1 keeps one to one.
    EXPECT_EQ(dialog->m_endPointSpin->GetValue(), 200);

    selectSound(1);
    EXPECT_EQ(text(dialog->m_rootKeyText), "") << "unpitched: no root key";
    EXPECT_EQ(dialog->getImport().getSampleName(), "Drum");

    // A file that lists nothing is reported and keeps the list, the entry and the sample.
    dialog->loadFile(wxString::FromUTF8(folder.write("empty.sf2", sf2File({}, {}))));
    EXPECT_EQ(dialog->m_soundCombo->GetCount(), 2u);
    EXPECT_EQ(dialog->m_soundCombo->GetSelection(), 1);
    EXPECT_EQ(dialog->getImport().getSampleName(), "Drum");
    // Exactly one error box, for the empty file only.
    EXPECT_EQ(errors().size(), 1u);
}

// Tens of thousands of headers fill the list in one go; any entry can be chosen, and the
// popup draws only what is in view (its speed is the benchmark's).
TEST_F(LoadSampleTest, ASoundFontWithManyHeadersListsThemAll)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    // Ten thousand headers are generated, which the list must hold in full.
    dialog->loadFile(wxString::FromUTF8(folder.write("bank.sf2", sf2WithManyHeaders(10000))));
    ASSERT_EQ(dialog->m_soundCombo->GetCount(), 10000u);
    EXPECT_EQ(dialog->m_soundCombo->GetValue(), "Sample 1");
    EXPECT_EQ(dialog->m_soundCombo->GetString(9999), "Sample 10000");
    selectSound(9999);
    EXPECT_EQ(dialog->getImport().getSampleName(), "Sample 10000");
    EXPECT_EQ(dialog->m_soundCombo->GetValue(), "Sample 10000");

    dialog->Show();
    dialog->m_soundCombo->Popup();
    // Popup may appear only after events run, so the test waits for it before drawing.
    ASSERT_TRUE(guitest::pumpUntil([&] { return dialog->m_soundCombo->IsPopupShown(); }));
    guitest::pump(100);
    guitest::screenshot(dialog->m_soundCombo->GetPopupControl()->GetControl(), "loadsample_sound_list");
    dialog->m_soundCombo->Dismiss();
    dialog->Hide();
}

TEST_F(LoadSampleTest, AFileThatYieldsNoSampleIsReportedOnceAndChangesNothing)
{
    const Bytes good = monoWavOfWords(toneWords(100, 800, 40.0), 31250);
    // Cutting the file at 44 bytes keeps a data header that still claims 100 frames while no frame
    // follows.
    constexpr std::size_t kHeaderBytes = 44; // RIFF, format and data chunk headers
    struct Bad {
        const char* file;
        Bytes bytes;
        const char* message;
    } const bad[] = {
        {"float.wav", floatWav(), "Could not load sample file\nfloat.wav has 32 bits per sample; only 8, 16 and 24 are read"},
        {"cut.wav", Bytes(good.begin(), good.begin() + kHeaderBytes),
         "Could not load sample file\ncut.wav ends inside its data: 0 of 100 frames read"},
        {"nosamples.sf2", sf2File({}, {}), "Could not load sample file\nnosamples.sf2 lists no sample"},
        {"zerohz.wav", monoWavOfWords(toneWords(100, 800, 40.0), 0),
         "Could not load sample file\nzerohz.wav declares a sample rate of 0 Hz, which cannot be converted"},
    };
    // Nothing loaded yet, then a good WAV file, then a good SoundFont: after the bad files,
    // Import still writes what was loaded before (or nothing) into a slot of its own.
    struct Earlier {
        const char* file;
        Bytes bytes;
        // The slot Import writes into after this round of bad files.
        unsigned char slot;
        // How many words that slot must end up with: 100 for the WAV, 200 for Flute.
        uint32_t imported;
    } const earlier[] = {
        {nullptr, {}, 0, 0},
        {"good.wav", good, 1, 100},
        {"font.sf2", soundFont(), 2, 200},
    };
    // Rate index 1 keeps the words one to one, so the counts in earlier hold.
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    for (const auto& e : earlier) {
        if (e.file)
            dialog->loadFile(wxString::FromUTF8(folder.write(e.file, e.bytes)));
        // Taken after the earlier load, so every bad file is measured against what it replaced.
        const std::string stateBefore = state();
        const std::vector<uint16_t> wordsBefore = words();
        for (const auto& b : bad) {
            dialogs.asked.clear();
            loadThroughButton(folder.write(b.file, b.bytes));
            // Entry 0 is the chooser, entry 1 the single error box; a second box would fail the
            // count.
            ASSERT_EQ(dialogs.asked.size(), 2u) << "the file chooser, then one box: " << b.file;
            EXPECT_EQ(dialogs.asked[1].kind, "error");
            EXPECT_EQ(dialogs.asked[1].caption, "Error");
            EXPECT_EQ(dialogs.asked[1].message, b.message);
            EXPECT_EQ(state(), stateBefore) << b.file;
            EXPECT_EQ(words(), wordsBefore) << b.file;
        }
        // Scheduled before show, because show runs the dialog modally and returns only once Import
        // is clicked.
        whenModal([&] { guitest::clickButton(dialog->m_importButton); });
        dialog->show(e.slot);
        if (e.file == nullptr) {
            // With nothing loaded Import leaves the slot with zero words.
            EXPECT_EQ(image.getSampleWords(e.slot), 0u) << "nothing loaded, nothing written";
            continue;
        }
        EXPECT_EQ(image.getEndPoint(e.slot), e.imported) << e.file;
        const uint16_t* stored = image.getSampleData(e.slot);
        // The slot receives exactly the words held before the bad files were tried.
        EXPECT_EQ(std::vector<uint16_t>(stored, stored + e.imported), wordsBefore) << e.file;
    }
}

// A named pipe chosen for import would block the reader: it is refused at once with the
// usual box, and the dialog stays as it was.
TEST_F(LoadSampleTest, ANamedPipeIsRefusedAtOnce)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("good.wav", monoWavOfWords(toneWords(100, 800, 40.0), 31250))));
    const std::string before = state();
    const std::pair<const char*, const char*> pipes[] = {{"pipe.wav", "cannot be opened"},
                                                         {"pipe.sf2", "is no SoundFont file"}};
    for (const auto& [name, reason] : pipes) {
        // Creates a named pipe at that path; made() reports whether that worked.
        PipeReleaser pipe(folder.path / name);
        ASSERT_TRUE(pipe.made());
        dialogs.asked.clear();
        // The whole load, chooser and error box included, must finish within kAtOnceMs.
        EXPECT_LT(PipeReleaser::millisecondsOf([&] { loadThroughButton(pipe.path().string()); }), PipeReleaser::kAtOnceMs) << name;
        // False when no reader opened the pipe and had to be released.
        EXPECT_FALSE(pipe.releasedAReader()) << name;
        ASSERT_EQ(errors().size(), 1u) << name;
        EXPECT_EQ(errors()[0], std::string("Could not load sample file\n") + name + " " + reason);
        EXPECT_EQ(state(), before) << name;
    }
}

// A file named in Latin-1 ("caf\xe9", no valid UTF-8) loads and keeps its name's bytes
// for the slot; a message about such a file shows the name readably.
TEST_F(LoadSampleTest, ALatinFileNameLoadsAndShowsReadably)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    loadThroughButton(folder.write("caf\xe9.wav", monoWavOfWords(toneWords(100, 800, 40.0), 31250)));
    EXPECT_TRUE(errors().empty());
    // The sample name keeps the file name's own bytes, not a converted form.
    EXPECT_EQ(dialog->getImport().getSampleName(), "caf\xe9.wav");
    EXPECT_EQ(words().size(), 100u);

    loadThroughButton(folder.write("caf\xe9-float.wav", floatWav()));
    ASSERT_EQ(errors().size(), 1u);
    // The message carries the same name converted to UTF-8, so the box can show it readably.
    EXPECT_EQ(errors()[0], "Could not load sample file\ncaf\xc3\xa9-float.wav has 32 bits per sample; only 8, 16 and 24 are read");
}

TEST_F(LoadSampleTest, AChannelRereadThatFailsKeepsTheWordsAndTheChannel)
{
    const std::string path = folder.write("stereo.wav", stereoWav(400));
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(path));
    const std::vector<uint16_t> before = words();
    // Overwrites the file on disk with a float WAV, so the next reread fails.
    folder.write("stereo.wav", floatWav(2)); // replaced behind the dialog's back

    guitest::chooseRadio(dialog->m_channelBox, 1);
    EXPECT_EQ(errors().size(), 1u);
    // The channel box returns to 2, the channel the kept words came from.
    EXPECT_EQ(dialog->m_channelBox->GetSelection(), 2) << "the channel the words were read with";
    EXPECT_EQ(words(), before);
    EXPECT_EQ(dialog->getFilePath(), wxString::FromUTF8(path));
}

TEST_F(LoadSampleTest, PointControlsSnapAndShowTheSelection)
{
    // 2000 loud words with quiet words at 0, 1000 and 1010, and the midpoint at the very end.
    std::vector<uint16_t> words(2000, 3000);
    for (uint32_t quiet : {0u, 1000u, 1010u})
        words[quiet] = 2050;
    words[1999] = 2048;
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("steps.wav", monoWavOfWords(words, 31250))));

    // A typed value is kept even when it is a quiet word only by chance.
    guitest::spinTo(dialog->m_startPointSpin, 1000); // typed: taken as it is
    guitest::spinTo(dialog->m_startPointSpin, 1001); // one step up: to the next quiet word
    // A step of one moves on to the next quiet word, 1010, not to 1001.
    EXPECT_EQ(dialog->m_startPointSpin->GetValue(), 1010);
    // The end stays at 2000, so 2000 - 1010 leaves 990 words.
    EXPECT_EQ(text(dialog->m_sampleWordsText), "990");
    guitest::spinTo(dialog->m_endPointSpin, 1010); // typed onto the start
    // The end cannot equal the start; it is pushed one past it, leaving one word.
    EXPECT_EQ(dialog->m_endPointSpin->GetValue(), 1011);
    EXPECT_EQ(text(dialog->m_sampleWordsText), "1");
}

TEST_F(LoadSampleTest, PlayPreviewsTheSelectionAtTheInstrumentRate)
{
    // Rate index 2 is used with a 41667 Hz file, and playback is expected at that rate.
    guitest::chooseRadio(dialog->m_sampleRateBox, 2);
    guitest::clickButton(dialog->m_playButton);
    // Play with nothing loaded must not start the host.
    EXPECT_EQ(std::count(audioHost->calls.begin(), audioHost->calls.end(), "start"), 0) << "nothing loaded";
    dialog->loadFile(wxString::FromUTF8(folder.write("tone.wav", monoWavOfWords(toneWords(900, 800, 40.0), 41667))));
    guitest::clickButton(dialog->m_playButton);
    EXPECT_TRUE(audioHost->isRunning());
    EXPECT_EQ(audioHost->lastOpened.sampleRate, 41667.0);
    // Stopped here so no stream outlives the fixture.
    audio->stop();
}

TEST_F(LoadSampleTest, ImportWritesTheSlotAndCancelWritesNothing)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("kick.wav", monoWavOfWords(toneWords(3000, 900, 60.0), 31250))));
    guitest::spinTo(dialog->m_startPointSpin, 300);
    guitest::spinTo(dialog->m_endPointSpin, 2300);

    wxString title;
    whenModal([&] {
        title = dialog->GetTitle();
        guitest::clickButton(dialog->m_cancelButton);
    });
    // Slot 3 is titled "Import Sample 4": the title counts slots from one.
    dialog->show(3);
    EXPECT_EQ(title, "Import Sample 4");
    // Cancel leaves the slot with no words.
    EXPECT_EQ(image.getSampleWords(3), 0u) << "Cancel writes nothing";
    EXPECT_FALSE(dialog->IsShown());

    whenModal([&] {
        // Hiding after Cancel keeps the points chosen before it.
        EXPECT_EQ(dialog->m_startPointSpin->GetValue(), 300) << "the points survive hiding";
        guitest::clickButton(dialog->m_importButton);
    });
    dialog->show(6);
    // The slot ends at 2000, the span from 300 to 2300.
    EXPECT_EQ(image.getEndPoint(6), 2000u);
    EXPECT_EQ(image.getSampleRate(6), Ziduz2000::SAMPLE_RATE_31250);
    EXPECT_STREQ(image.getSampleName(6), "kick.wav");
    EXPECT_FALSE(dialog->IsShown());
}

// Shown with the longest sample a user meets: the point controls keep whole −/+ buttons
// at six digits and the view shows all of its 185 rows. GTK's complaints about a control
// too small to draw fail the test through the fixture.
TEST_F(LoadSampleTest, ScreenshotWithALoadedFile)
{
    guitest::chooseRadio(dialog->m_sampleRateBox, 1);
    dialog->loadFile(
        wxString::FromUTF8(folder.write("tone.wav", monoWavOfWords(toneWords(300000, 1500, 300.0), 31250))));
    // 300000 words set a six-digit maximum for the point controls.
    ASSERT_EQ(dialog->m_endPointSpin->GetMax(), 300000);
    guitest::spinTo(dialog->m_startPointSpin, 400);
    dialog->Show();
    guitest::pump(300);
    // Draws the wave view now instead of waiting for a paint.
    dialog->m_waveDisp->render();
    guitest::pump(100);
    for (wxSpinCtrl* control : {dialog->m_startPointSpin, dialog->m_endPointSpin}) {
        // Makes the best size follow the six-digit maximum set by the load.
        control->InvalidateBestSize();
        EXPECT_GE(control->GetSize().x, control->GetBestSize().x) << "room for six digits and the buttons";
    }
    EXPECT_EQ(dialog->m_waveDisp->GetClientSize().y, 185) << "every row of the view shows";
    const std::string path = guitest::screenshot(dialog, "loadsample_dialog");
    EXPECT_TRUE(std::filesystem::exists(path));
    dialog->Hide();
}
