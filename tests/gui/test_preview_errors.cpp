// Every Play control of the program on an audio output that refuses to start: the user
// hears nothing, so one error box says why, and a play toggle does not stay pressed as if
// something sounded.
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"

#include "core/audio/audio.h"
#include "samples/loadsample.h"
#include "samples/samples.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "support/controlevents.h"
#include "wavegen/wavegen.h"

#include <functional>
#include <wx/button.h>
#include <wx/tglbtn.h>

namespace {

// The slot every Play control uses, and the number of words put in it.
constexpr unsigned char kSound = 2;
constexpr uint32_t kWords = 3000;

// Each start builds a fresh window whose audio host factory returns a FakeAudioHost broken in the
// way the given function sets.
class PreviewErrorTest : public ShellTest
{
public:
    // The program on an audio device whose streams the library refuses as `failure` says.
    void startWithRefusingAudio(const std::function<void(FakeAudioHost&)>& failure)
    {
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        // The factory stores a raw pointer in audioHost before handing the host to the program.
        // `failure` runs after the device list and error text are set, so it can clear the devices
        // or set failOpen or failStart.
        options.seams.makeAudioHost = [this, failure] {
            auto host = std::make_unique<FakeAudioHost>();
            host->devices = {{"Fake Out", 2, 0.01}};
            host->libraryErrorText = "Device unavailable";
            failure(*host);
            audioHost = host.get();
            return host;
        };
        startWith(options);
        // Each Play control needs a sample in kSound: 3000 words of 2500 at 31250. updateGUI then
        // makes the pages show it.
        std::vector<unsigned short> words(kWords, 2500);
        panel()->getImage()->setSampleData(kSound, words.data(), kWords, 31250);
        panel()->updateGUI();
    }

    // The four Play controls, pressed as the user does.

    // Plays the sound page's sustain loop, which keeps its toggle pressed while it sounds.
    void playSoundPageLoop()
    {
        MySoundParam* page = panel()->getSoundPage();
        panel()->activateSoundOnGui(kSound);
        Ziduz2000& image = *panel()->getImage();
        // The loop from 100 to 200 lies inside the 3000 words. The wave selection is set to the
        // sustain loop before the toggle is pressed.
        image.setSustainLoopStart(kSound, 100);
        image.setSustainLoopEnd(kSound, 200);
        guitest::chooseComboItem(page->getLoopPage()->getWaveSelectionBox(),
                                 SoundLoopPanelImpl::WAVE_SELECTION_SUSTAIN_LOOP);
        guitest::setToggle(page->getPlayButton(), true);
    }

    void playSamplesPage() { guitest::clickButton(panel()->getSamplesPage()->m_slot[kSound].play); }

    void playImportDialog()
    {
        LoadSampleDlg* dialog = panel()->getSamplesPage()->getLoadSampleDialog();
        // Loads a 900-word mono WAV written into the test folder, then clicks the dialog's own
        // Play button.
        dialog->loadFile(wxString::FromUTF8(folder.write("tone.wav", monoWavOfWords(std::vector<uint16_t>(900, 3000), 31250))));
        guitest::clickButton(dialog->m_playButton);
    }

    void playWaveGenerator() { guitest::setToggle(panel()->getWaveGen()->getPlayButton(), true); }

protected:
    ScriptedSampleDialogs dialogs;
    SampleTestFolder folder{"preview-errors"};
};

struct PlayControl {
    const char* name;
    void (PreviewErrorTest::*play)();
    std::function<wxToggleButton*(MyPanel&)> toggle; // none for a plain button
};

// The samples page and the import dialog play from plain buttons, so only the other two controls
// have a toggle to check.
const PlayControl kPlayControls[] = {
    {"samples page", &PreviewErrorTest::playSamplesPage, nullptr},
    {"import dialog", &PreviewErrorTest::playImportDialog, nullptr},
    {"sound page", &PreviewErrorTest::playSoundPageLoop,
     [](MyPanel& panel) { return panel.getSoundPage()->getPlayButton(); }},
    {"wave generator", &PreviewErrorTest::playWaveGenerator,
     [](MyPanel& panel) { return panel.getWaveGen()->getPlayButton(); }},
};

TEST_F(PreviewErrorTest, APlayerThatCannotStartSaysWhyOnceAndNoToggleStaysPressed)
{
    struct Failure {
        const char* what;
        std::function<void(FakeAudioHost&)> breakHost;
        const char* message;
    };
    const Failure failures[] = {
        {"open refused", [](FakeAudioHost& host) { host.failOpen = true; },
         "Could not play the sample: the audio output could not be opened (Device unavailable)"},
        {"start refused", [](FakeAudioHost& host) { host.failStart = true; },
         "Could not play the sample: the audio output could not be started (Device unavailable)"},
        {"no device", [](FakeAudioHost& host) { host.devices.clear(); },
         "Could not play the sample: no audio output device was found"},
    };
    // Three failures times four controls make twelve runs, each on a new window that is destroyed
    // afterwards. Clearing `asked` keeps one run's error box out of the next run's count.
    for (const Failure& failure : failures) {
        for (const PlayControl& control : kPlayControls) {
            SCOPED_TRACE(std::string(failure.what) + ", " + control.name);
            startWithRefusingAudio(failure.breakHost);
            (this->*control.play)();
            // There must be exactly one error box carrying the failure's message.
            EXPECT_EQ(dialogs.errors(), std::vector<std::string>{failure.message});
            if (control.toggle) {
                EXPECT_FALSE(control.toggle(*panel())->GetValue()) << "nothing sounds";
            }
            // The sound page's asynchronous play flag must stay down whichever control was
            // pressed.
            EXPECT_FALSE(panel()->getSoundPage()->getAsyncPlayActiveFlag());
            frame->Destroy();
            guitest::pump(20);
            dialogs.asked.clear();
        }
    }
}

TEST_F(PreviewErrorTest, APlayerThatStartsShowsNoBox)
{
    for (const PlayControl& control : kPlayControls) {
        SCOPED_TRACE(control.name);
        // The function leaves the host working, so every control must play with no box. Audio is
        // stopped before the window is destroyed.
        startWithRefusingAudio([](FakeAudioHost&) {});
        (this->*control.play)();
        EXPECT_TRUE(dialogs.errors().empty());
        EXPECT_TRUE(panel()->getAudio()->isPlaying());
        if (control.toggle) {
            EXPECT_TRUE(control.toggle(*panel())->GetValue()) << "a loop sounds";
        }
        panel()->getAudio()->stop();
        frame->Destroy();
        guitest::pump(20);
    }
}

} // namespace
