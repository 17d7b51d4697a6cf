// The wave generator dialog in the running program: the first sample, the keyboard, Play,
// Export and the close box, the openers on the samples and sound pages, and the note kept
// across a restart.
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"
#include "support/controlevents.h"
#include "support/keypress.h"

#include "controls/keyboardgeometry.h"
#include "controls/pagefont.h"
#include "controls/wavedisp.h"
#include "core/audio/audio.h"
#include "core/image/ziduz2000.h"
#include "samples/samples.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "synth/dco.h"
#include "synth/freqlookup.h"
#include "synth/synthengine.h"
#include "wavegen/dcoset.h"
#include "wavegen/synmodel.h"
#include "wavegen/wavegen.h"
#include "core/files/wavegensettings.h"
#include "wavegen/wavekeyboard.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/tglbtn.h>

namespace {

// Fixture for the wave generator tests on the shell's fakes. `gen` and `image` stay null until
// startProgram runs, so every helper below needs it first.
class WaveGenTest : public ShellTest
{
protected:
    // The shell on the fixture's fakes.
    void startProgram()
    {
        start();
        // Both pointers are taken again on each start, so a test that starts the program a second
        // time reads the new dialog and image.
        gen = panel()->getWaveGen();
        image = panel()->getImage();
    }

    // A press and release on the dialog's keyboard, shown on the screen first.
    void pressKey(unsigned char note)
    {
        // The dialog is shown only when it is hidden, and the press waits until it is on the
        // screen. A dialog already shown, such as one in a modal run, is left as it is.
        if (!gen->IsShown()) {
            gen->Show();
            guitest::pumpUntil([&] { return gen->IsShownOnScreen(); });
        }
        guitest::pressKey(gen->getKeyboard(), note);
    }

    void setPlay(bool on) { guitest::setToggle(gen->getPlayButton(), on); }

    void clickExport() { guitest::clickButton(gen->getExportButton()); }

    // The first channel of `frames` frames the player renders next.
    std::vector<float> played(unsigned long frames)
    {
        // The player's output is interleaved, so every channelCount-th value from index 0 is the
        // first channel. For example, 2 channels and 4 frames give 8 values, and indices 0, 2, 4
        // and 6 are kept.
        std::vector<float> interleaved = audioHost->pull(frames);
        std::vector<float> first;
        for (std::size_t i = 0; i < interleaved.size(); i += std::size_t(audioHost->lastOpened.channelCount))
            first.push_back(interleaved[i]);
        return first;
    }

    // Words go through the same conversion the player uses, so the tests can compare them exactly,
    // value for value, with what `played` returns.
    std::vector<float> asPlayed(const uint16_t* words, std::size_t count)
    {
        std::vector<float> samples;
        for (std::size_t i = 0; i < count; ++i)
            samples.push_back(Audio::wordToSample(words[i]));
        return samples;
    }

    std::vector<uint16_t> sample() const
    {
        // This is a copy of the words as they are now, so a later render does not change a sample
        // taken before it; the before and after comparisons rely on that.
        return std::vector<uint16_t>(gen->getSampleData(), gen->getSampleData() + gen->getSampleWords());
    }

    wxColour keyColour(unsigned char note, bool upper = false)
    {
        // `upper` is passed on to guitest::keyColour as it is. The tests use it for note 42, whose
        // colour they expect to be the black band colour.
        return guitest::keyColour(gen->getKeyboard(), note, upper);
    }

    // Whether the sound page's loop editor view draws a waveform: a light grey line
    // (smoothed white) on black.
    bool loopViewShowsASample()
    {
        WaveDisp* view = panel()->getSoundPage()->getLoopPage()->getWaveView();
        const wxSize size = view->GetClientSize();
        // The view paints into a bitmap through its own paint method, so the check works without
        // reading the screen.
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            view->paint(dc, wxRect(wxPoint(0, 0), size));
        }
        const wxImage picture = bitmap.ConvertToImage();
        int line = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned char red = picture.GetRed(x, y);
                // A pixel counts when its red, green and blue are equal and at least 0xC0, which
                // covers the grey line and its smoothing.
                line += red >= 0xC0 && red == picture.GetGreen(x, y) && red == picture.GetBlue(x, y);
            }
        // There must be more than one such pixel for every two columns; a view 400 pixels wide
        // needs over 200 of them.
        return line > size.x / 2;
    }

    WaveGen* gen = nullptr;
    Ziduz2000* image = nullptr;
};

bool fullScale(const std::vector<uint16_t>& words)
{
    auto [low, high] = std::minmax_element(words.begin(), words.end());
    // Every word must lie in 1..4095 and the sample must reach at least one end. A minimum of 1
    // with a maximum of 3000 passes; 2 and 4094 fail.
    return *low >= 1 && *high <= 4095 && (*low == 1 || *high == 4095);
}

TEST_F(WaveGenTest, WithoutASettingsFileItHoldsAThousandWordsOfNote36)
{
    startProgram();
    EXPECT_FALSE(gen->IsShown());
    EXPECT_EQ(gen->GetTitle(), "Wave Generator (Sound 1)");
    EXPECT_EQ(gen->getCurrentNote(), 36);
    EXPECT_EQ(gen->getSampleWords(), 1000u);
    EXPECT_TRUE(fullScale(sample()));
    EXPECT_EQ(keyColour(36), WaveKeyboard::noteColour());
    EXPECT_EQ(keyColour(43), WaveKeyboard::bandColour());
    EXPECT_EQ(keyColour(42, true), WaveKeyboard::blackBandColour());
    EXPECT_EQ(keyColour(45), *wxWHITE);

    const unsigned long renders = gen->getRenderCount();
    gen->setSound(15);
    // The title shows the sound's index plus one, so index 15 reads "Sound 16".
    EXPECT_EQ(gen->GetTitle(), "Wave Generator (Sound 16)");
    EXPECT_EQ(gen->getRenderCount(), renders) << "choosing the sound renders nothing";
}

TEST_F(WaveGenTest, AKeyPressRendersTheNewNoteOnceAndMarksItsBand)
{
    startProgram();
    const std::vector<uint16_t> before = sample();
    const unsigned long renders = gen->getRenderCount();
    pressKey(60);
    // Exactly one render per press. The count is read before the press because the first sample
    // has already been rendered at start.
    EXPECT_EQ(gen->getRenderCount(), renders + 1);
    EXPECT_EQ(gen->getCurrentNote(), 60);
    EXPECT_NE(sample(), before);
    EXPECT_TRUE(fullScale(sample()));
    EXPECT_EQ(keyColour(60), WaveKeyboard::noteColour());
    EXPECT_EQ(keyColour(36), *wxWHITE) << "the old note lost its mark";
    EXPECT_EQ(keyColour(38), WaveKeyboard::bandColour()) << "23 keys below";
    EXPECT_EQ(keyColour(67), WaveKeyboard::bandColour()) << "7 keys above";
    EXPECT_EQ(keyColour(69), *wxWHITE);
}

TEST_F(WaveGenTest, PlayLoopsTheSampleAndARenderRestartsItFromTheFirstWord)
{
    startProgram();
    setPlay(true);
    ASSERT_TRUE(audioHost->isRunning());
    // 41667 is the rate the player opens with for the generator's sample; the preview test below
    // tells it apart from a slot's own 31250.
    EXPECT_EQ(audioHost->lastOpened.sampleRate, 41667.0);
    const std::vector<uint16_t> first = sample();
    // 1200 frames of a 1000-word sample: the first 1000 are the sample and the last 200 are its
    // first 200 words again.
    std::vector<float> heard = played(1200);
    EXPECT_EQ(std::vector<float>(heard.begin(), heard.begin() + 1000), asPlayed(first.data(), 1000));
    EXPECT_EQ(std::vector<float>(heard.begin() + 1000, heard.end()), asPlayed(first.data(), 200)) << "looped";

    pressKey(48);
    ASSERT_TRUE(audioHost->isRunning());
    const std::vector<uint16_t> second = sample();
    EXPECT_EQ(played(20), asPlayed(second.data(), 20)) << "from the new sample's first word";

    setPlay(false);
    EXPECT_FALSE(audioHost->isRunning());
    // The host's call count is kept so the check can prove that the render made no call to the
    // player at all, not just that it stayed stopped.
    const std::size_t calls = audioHost->calls.size();
    pressKey(50);
    EXPECT_FALSE(audioHost->isRunning()) << "a render while stopped leaves it stopped";
    EXPECT_EQ(audioHost->calls.size(), calls);
}

// The sound page's preview counts as playing: a render takes the player over, as the
// player cannot tell whose sound it plays.
TEST_F(WaveGenTest, ARenderWhileTheSoundPagesPreviewPlaysPlaysTheGeneratorsSample)
{
    startProgram();
    const std::vector<uint16_t> words(3000, 3000);
    // Slot 0 gets 3000 words at 31250 so that the preview opens the player at a rate different
    // from the generator's.
    image->setSampleData(0, words.data(), 3000, 31250);
    panel()->getSoundPage()->startPlayback();
    ASSERT_TRUE(audioHost->isRunning());
    EXPECT_EQ(audioHost->lastOpened.sampleRate, 31250.0);

    pressKey(53);
    ASSERT_TRUE(audioHost->isRunning());
    EXPECT_EQ(audioHost->lastOpened.sampleRate, 41667.0);
    const std::vector<uint16_t> generated = sample();
    // The expected output is the whole generated sample followed by its first 10 words, which
    // shows the loop started from word 0.
    EXPECT_EQ(played(gen->getSampleWords() + 10), [&] {
        std::vector<float> looped = asPlayed(generated.data(), generated.size());
        std::vector<float> again = asPlayed(generated.data(), 10);
        looped.insert(looped.end(), again.begin(), again.end());
        return looped;
    }());
}

TEST_F(WaveGenTest, ExportFromGenerateStopsPlaybackAndStoresTheSampleInTheSlot)
{
    startProgram();
    Samples* samples = panel()->getSamplesPage();
    wxString title;
    bool modalEnded = false;
    // These steps run while the dialog is modal; the generate click below does not return until
    // Export has ended the modal run.
    whenModal([&] {
        title = gen->GetTitle();
        setPlay(true);
        clickExport();
        modalEnded = !gen->IsModal();
    });
    // Slot index 4 opens the dialog for "Sound 5", as the title check shows.
    guitest::clickButton(samples->m_slot[4].generate);

    EXPECT_EQ(title, "Wave Generator (Sound 5)");
    EXPECT_TRUE(modalEnded);
    EXPECT_FALSE(gen->IsShown());
    EXPECT_FALSE(gen->getPlayButton()->GetValue());
    EXPECT_FALSE(audioHost->isRunning());
    EXPECT_STREQ(image->getSampleName(4), "WaveGen C1");
    EXPECT_EQ(samples->m_slot[4].name->GetValue(), "WaveGen C1");
    // The end point, root key and release loop are all checked together with the name, so the slot
    // holds a whole sample and not only its words.
    EXPECT_EQ(image->getEndPoint(4), 1000u);
    EXPECT_EQ(image->m_sound_ast[4].root_key, 36);
    EXPECT_TRUE(image->releaseLoopEnabled(4));
    const std::vector<uint16_t> exported = sample();
    EXPECT_TRUE(std::equal(exported.begin(), exported.end(), image->getSampleData(4)));
}

TEST_F(WaveGenTest, ExportFromTheSoundPageGoesToItsCurrentSoundAndShowsThere)
{
    startProgram();
    panel()->setOnlineUpdateActive(true);
    panel()->activateSoundOnGui(6);
    guitest::pump(20);
    EXPECT_FALSE(loopViewShowsASample());
    // Bytes queued before the export are taken and dropped, so the check at the end sees only what
    // the export sent.
    wire->takeSentBytes();
    wxString title;
    whenModal([&] {
        title = gen->GetTitle();
        clickExport();
    });
    wxCommandEvent open(wxEVT_MENU);
    // The dialog is opened the way the sound page's menu opens it, with a plain menu event.
    panel()->getSoundPage()->OnWaveGen(open);
    guitest::pump(20);

    EXPECT_EQ(title, "Wave Generator (Sound 7)");
    EXPECT_STREQ(image->getSampleName(6), "WaveGen C1");
    EXPECT_EQ(image->getEndPoint(6), 1000u);
    EXPECT_TRUE(loopViewShowsASample());
    EXPECT_TRUE(wire->takeSentBytes().empty()) << "nothing goes to the instrument, also online";
}

TEST_F(WaveGenTest, TheCloseBoxWhilePlayingStopsAndWritesNothing)
{
    startProgram();
    bool modalEnded = false;
    whenModal([&] {
        setPlay(true);
        gen->Close();
        modalEnded = !gen->IsModal();
    });
    // Sound index 3 is set before the modal run so the checks below can look at that slot and find
    // it still empty.
    gen->setSound(3);
    gen->ShowModal();
    EXPECT_TRUE(modalEnded);
    EXPECT_FALSE(gen->IsShown());
    EXPECT_FALSE(gen->getPlayButton()->GetValue());
    EXPECT_FALSE(audioHost->isRunning());
    EXPECT_EQ(image->getSampleWords(3), 0u);
    EXPECT_STREQ(image->getSampleName(3), "");
}

// Only the note changed: the block holds it, and the oscillators' frequencies that its
// key-on set; everything else is as a fresh program writes it.
TEST_F(WaveGenTest, TheNoteComesBackAfterARestart)
{
    startProgram();
    pressKey(65);
    const std::vector<uint16_t> rendered = sample();
    closeByCloseBox();
    const std::vector<unsigned char> saved = readConfig();
    // The settings file is 2930 bytes, and the wave generator's block starts at byte 12.
    ASSERT_EQ(saved.size(), 2930u);
    constexpr std::size_t kBlock = 12;
    WaveGenSettings::Block block{};
    std::copy(saved.begin() + kBlock, saved.begin() + kBlock + WaveGenSettings::kBlockSize, block.begin());
    WaveGenSettings::Settings expected = WaveGenSettings::defaultSettings();
    expected.note = 65;
    for (auto& oscillator : expected.oscillators)
        oscillator.freq_mHz_u32 = FREQ_u32GetFreq(65);
    EXPECT_TRUE(WaveGenSettings::decode(block) == expected);

    startProgram();
    EXPECT_EQ(gen->getCurrentNote(), 65);
    EXPECT_EQ(keyColour(65), WaveKeyboard::noteColour());
    EXPECT_EQ(sample(), rendered);
}

// The volume LFO's speed follows a change of rate: the sample after it is the one a
// restart with the same settings renders (one oscillator and its volume LFO carry
// nothing from one render to the next).
TEST_F(WaveGenTest, AfterARateChangeTheSampleIsTheOneARestartRenders)
{
    startProgram();
    DCOSet* page = gen->getDCOSet(0);
    guitest::chooseRadio(page->m_modWaveRadio, DCO_SINE);
    guitest::moveSlider(page->m_modulationSlider, 100);
    guitest::moveSlider(page->m_frequencySlider, 5000);
    guitest::chooseRadio(gen->getSynModel()->m_sampleRateRadio, 0);
    // Radio choice 0 stands for a rate of 15625, read here from the global the generator renders
    // with.
    ASSERT_EQ(wavegen_sample_rate, 15625);
    const std::vector<uint16_t> changed = sample();
    closeByCloseBox();

    startProgram();
    // The rate is checked again after the restart, so the two samples are compared at the same
    // rate.
    ASSERT_EQ(wavegen_sample_rate, 15625);
    EXPECT_EQ(sample(), changed);
}

TEST_F(WaveGenTest, Screenshot)
{
    startProgram();
    pressKey(48);
    guitest::pump(200);
    EXPECT_TRUE(std::filesystem::exists(guitest::screenshot(gen, "wavegen_dialog")));
    gen->getNotebook()->SetSelection(1);
    guitest::pump(200);
    EXPECT_TRUE(std::filesystem::exists(guitest::screenshot(gen, "wavegen_dco1")));
    // Page 0 is selected again and the dialog hidden, leaving it as the other tests find it.
    gen->getNotebook()->SetSelection(0);
    gen->Hide();
}

// "Play" and "Export" stand side by side: one row of buttons of one height at every font
// size the program offers.
class WaveGenButtonsTest : public WaveGenTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(WaveGenButtonsTest, PlayAndExportAreOfOneHeight)
{
    // The settings file is written with a single byte, which the start reads as the font size; the
    // next check confirms that.
    writeConfig({static_cast<unsigned char>(GetParam())});
    startProgram();
    ASSERT_EQ(frame->GetFont().GetPointSize(), GetParam());
    guitest::PaintCounter dialogPaints(gen);
    guitest::PaintCounter keyboardPaints(gen->getKeyboard());
    gen->Show();
    // Measured again with its font, laid out and drawn down to its last row.
    ASSERT_TRUE(guitest::pumpUntil([&] {
        // The rectangles are read only after both the dialog and its keyboard have painted and no
        // first-paint refit is pending, since a refit can still move the buttons.
        return dialogPaints.count() >= 1 && keyboardPaints.count() >= 1 && !FirstPaintRefit::pendingIn(gen);
    }));
    EXPECT_FALSE(guitest::screenshot(gen, "wavegen_buttons_font" + std::to_string(GetParam())).empty());
    const wxRect play = gen->getPlayButton()->GetRect();
    const wxRect exportButton = gen->getExportButton()->GetRect();
    EXPECT_EQ(play.height, exportButton.height);
    EXPECT_EQ(play.y, exportButton.y);
    EXPECT_GE(play.height, gen->getPlayButton()->GetBestSize().y) << "the label fits";
    gen->Hide();
}

// Each size runs as its own test, named "Font4", "Font8" or "Font12".
INSTANTIATE_TEST_SUITE_P(FontSizes, WaveGenButtonsTest, ::testing::Values(4, 8, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return "Font" + std::to_string(info.param); });

} // namespace
