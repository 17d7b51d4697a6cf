#include "controls/wavedisp.h"
#include "core/audio.h"
#include "core/logger.h"
#include "core/ziduz2000.h"
#include "samples/loadsample.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/logcapture.h"
#include "test_samples_fakes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

namespace {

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
    WavFormat format;
    format.channels = 2;
    format.rate = 31250;
    std::vector<int16_t> pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        pcm.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * i / 50.0)));
        pcm.push_back(static_cast<int16_t>(i == frames / 2 ? 8000 : 0));
    }
    return wavFile(format, s16Frames(pcm));
}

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
    Sf2Header drum = flute;
    drum.name = "Drum";
    drum.start = 200;
    drum.end = 400;
    drum.startLoop = 200;
    drum.endLoop = 200;
    drum.key = 255;
    return sf2File(data, {flute, drum});
}

class LoadSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guitest::ensureApp();
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300));
        auto host = std::make_unique<FakeAudioHost>();
        host->devices = {{"Fake Out", 2, 0.01}};
        audioHost = host.get();
        audio = std::make_unique<Audio>(&logger, std::move(host));
        dialog = new LoadSampleDlg(frame, wxDefaultPosition, 600, 500, nullptr, &image, audio.get(), &logger);
        dialog->setDialogs(&dialogs);
    }
    void TearDown() override
    {
        dialog->Destroy();
        frame->Destroy();
        guitest::pump(10);
    }

    void click(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void choose(wxRadioBox* box, int selection)
    {
        box->SetSelection(selection);
        wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
        event.SetInt(selection);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void spin(wxSpinCtrl* control, int value)
    {
        control->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, control->GetId());
        event.SetPosition(value);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void selectSound(int index)
    {
        dialog->m_soundCombo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, dialog->m_soundCombo->GetId());
        event.SetInt(index);
        event.SetEventObject(dialog->m_soundCombo);
        dialog->m_soundCombo->GetEventHandler()->ProcessEvent(event);
    }
    void loadThroughButton(const std::string& path)
    {
        dialogs.paths.push_back(path);
        click(dialog->m_loadButton);
    }
    std::string text(wxTextCtrl* field) const { return field->GetValue().ToStdString(); }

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
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 540));
    EXPECT_EQ(dialog->m_sampleRateBox->GetSelection(), 0);
    EXPECT_EQ(dialog->m_channelBox->GetSelection(), 2);
    EXPECT_FALSE(dialog->m_channelBox->IsEnabled());
    EXPECT_FALSE(dialog->m_soundCombo->IsEnabled());
    EXPECT_FALSE(dialog->m_rootKeyText->IsEnabled());
    EXPECT_EQ(dialog->m_endPointSpin->GetMax(), 0);
}

TEST_F(LoadSampleTest, LoadingAWavFileShowsItAtTheChosenRate)
{
    choose(dialog->m_sampleRateBox, 1);
    loadThroughButton(folder.write("tone.wav", monoWavOfWords(toneWords(1000, 800, 40.0), 31250)));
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

    choose(dialog->m_sampleRateBox, 0);
    EXPECT_NEAR(dialog->m_endPointSpin->GetValue(), 500, 2);
    EXPECT_EQ(text(dialog->m_sampleWordsText), std::to_string(dialog->m_endPointSpin->GetValue()));
    EXPECT_EQ(dialog->getImport().getTargetRate(), 15625u);
}

TEST_F(LoadSampleTest, OnlyTheFileNamesOwnExtensionDecidesWavOrSoundFont)
{
    const Bytes wav = monoWavOfWords(toneWords(300, 800, 40.0), 31250);
    const Bytes sf2 = soundFont();
    struct Case {
        const char* name;
        const Bytes& bytes;
        bool wavMode;
    } const cases[] = {
        {"CAPS.WAV", wav, true},
        {"folder.WAV/font.sf2", sf2, false},
        {"x.wav/inside.sf2", sf2, false},
    };
    for (const auto& c : cases) {
        dialog->loadFile(wxString::FromUTF8(folder.write(c.name, c.bytes)));
        EXPECT_EQ(dialog->m_channelBox->IsEnabled(), c.wavMode) << c.name;
        EXPECT_EQ(dialog->m_soundCombo->IsEnabled(), !c.wavMode) << c.name;
        EXPECT_GT(dialog->getImport().getConvertedWords(), 0u) << c.name;
    }
}

TEST_F(LoadSampleTest, TheChannelChoiceRereadsTheFile)
{
    const std::string path = folder.write("stereo.wav", stereoWav(400));
    dialog->loadFile(wxString::FromUTF8(path));
    choose(dialog->m_sampleRateBox, 1);
    // Right: silence with one loud word in the middle, normalised to full scale.
    const uint16_t* words = dialog->getImport().getWords();
    EXPECT_EQ(words[0], 2048);
    EXPECT_EQ(words[200], 4095);
    choose(dialog->m_channelBox, 1);
    EXPECT_NE(dialog->getImport().getWords()[200], 4095) << "left holds the tone";
    EXPECT_EQ(dialog->getFilePath(), wxString::FromUTF8(path));
}

TEST_F(LoadSampleTest, ASoundFontListsItsSamplesWithRootKeys)
{
    choose(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("font.sf2", soundFont())));
    ASSERT_EQ(dialog->m_soundCombo->GetCount(), 2u);
    EXPECT_EQ(dialog->m_soundCombo->GetString(0), "Flute");
    EXPECT_EQ(dialog->m_soundCombo->GetSelection(), 0);
    EXPECT_EQ(text(dialog->m_rootKeyText), "C4");
    EXPECT_TRUE(dialog->m_rootKeyText->IsEnabled());
    EXPECT_FALSE(dialog->m_channelBox->IsEnabled());
    EXPECT_EQ(dialog->m_endPointSpin->GetValue(), 200);

    selectSound(1);
    EXPECT_EQ(text(dialog->m_rootKeyText), "") << "unpitched: no root key";
    EXPECT_EQ(dialog->getImport().getSampleName(), "Drum");

    // A file that lists nothing empties the list and keeps the sample.
    dialog->loadFile(wxString::FromUTF8(folder.write("empty.sf2", sf2File({}, {}))));
    EXPECT_EQ(dialog->m_soundCombo->GetCount(), 0u);
    EXPECT_EQ(dialog->getImport().getSampleName(), "Drum");
}

TEST_F(LoadSampleTest, PointControlsSnapAndShowTheSelection)
{
    std::vector<uint16_t> words(2000, 3000);
    for (uint32_t quiet : {0u, 1000u, 1010u})
        words[quiet] = 2050;
    words[1999] = 2048;
    choose(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("steps.wav", monoWavOfWords(words, 31250))));

    spin(dialog->m_startPointSpin, 1000); // typed: taken as it is
    spin(dialog->m_startPointSpin, 1001); // one step up: to the next quiet word
    EXPECT_EQ(dialog->m_startPointSpin->GetValue(), 1010);
    EXPECT_EQ(text(dialog->m_sampleWordsText), "990");
    spin(dialog->m_endPointSpin, 1010); // typed onto the start
    EXPECT_EQ(dialog->m_endPointSpin->GetValue(), 1011);
    EXPECT_EQ(text(dialog->m_sampleWordsText), "1");
}

TEST_F(LoadSampleTest, PlayPreviewsTheSelectionAtTheInstrumentRate)
{
    choose(dialog->m_sampleRateBox, 2);
    click(dialog->m_playButton);
    EXPECT_EQ(std::count(audioHost->calls.begin(), audioHost->calls.end(), "start"), 0) << "nothing loaded";
    dialog->loadFile(wxString::FromUTF8(folder.write("tone.wav", monoWavOfWords(toneWords(900, 800, 40.0), 41667))));
    click(dialog->m_playButton);
    EXPECT_TRUE(audioHost->isRunning());
    EXPECT_EQ(audioHost->lastOpened.sampleRate, 41667.0);
    audio->stop();
}

TEST_F(LoadSampleTest, ImportWritesTheSlotAndCancelWritesNothing)
{
    choose(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("kick.wav", monoWavOfWords(toneWords(3000, 900, 60.0), 31250))));
    spin(dialog->m_startPointSpin, 300);
    spin(dialog->m_endPointSpin, 2300);

    wxString title;
    whenModal([&] {
        title = dialog->GetTitle();
        click(dialog->m_cancelButton);
    });
    dialog->show(3);
    EXPECT_EQ(title, "Import Sample 4");
    EXPECT_EQ(image.getSampleWords(3), 0u) << "Cancel writes nothing";
    EXPECT_FALSE(dialog->IsShown());

    whenModal([&] {
        EXPECT_EQ(dialog->m_startPointSpin->GetValue(), 300) << "the points survive hiding";
        click(dialog->m_importButton);
    });
    dialog->show(6);
    EXPECT_EQ(image.getEndPoint(6), 2000u);
    EXPECT_EQ(image.getSampleRate(6), Ziduz2000::SAMPLE_RATE_31250);
    EXPECT_STREQ(image.getSampleName(6), "kick.wav");
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(LoadSampleTest, ScreenshotWithALoadedFile)
{
    choose(dialog->m_sampleRateBox, 1);
    dialog->loadFile(wxString::FromUTF8(folder.write("tone.wav", monoWavOfWords(toneWords(4000, 1500, 300.0), 31250))));
    spin(dialog->m_startPointSpin, 400);
    dialog->Show();
    guitest::pump(300);
    dialog->m_waveDisp->render();
    guitest::pump(100);
    const std::string path = guitest::screenshot(dialog, "loadsample_dialog");
    EXPECT_TRUE(std::filesystem::exists(path));
    dialog->Hide();
}
