// The windows the shell builds around the pages: the about box, the configuration
// dialog, the MIDI keyboard window and the sound selection row, driven by their events.
#include "test_shell_fixture.h"

#include "app/about.h"
#include "app/cfgdlg.h"
#include "core/midi.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "preset/presetparam.h"
#include "sound/soundparam.h"
#include "sound/soundselection.h"

#include <regex>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/tglbtn.h>

namespace {

class ShellDialogsTest : public ShellTest
{
protected:
    void clickToggle(wxToggleButton* button)
    {
        button->SetValue(!button->GetValue()); // the toolkit flips the button before it reports
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    void choose(wxComboBox* box, int entry)
    {
        box->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(entry);
        box->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(ShellDialogsTest, AboutBoxShowsVersionAndBuildDate)
{
    start();
    About* about = frame->getAboutBox();
    EXPECT_EQ(about->GetTitle(), "About");
    EXPECT_EQ(about->GetSize(), wxSize(About::kWidth, About::kHeight));
    EXPECT_FALSE(about->IsShown());
    EXPECT_EQ(about->getVersionText(), "Version 1.3b");
    std::string build(about->getBuildText().utf8_str());
    EXPECT_TRUE(std::regex_match(build, std::regex("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}"))) << build;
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
    EXPECT_EQ(dialog->getFontSizeBox()->GetStringSelection(), "8");

    midi->setInDeviceID(7);
    choose(dialog->getInDeviceBox(), 0);
    EXPECT_EQ(midi->getInDeviceID(), 0);

    dialog->getChannelControl()->SetValue(9);
    wxSpinEvent spin(wxEVT_SPINCTRL, dialog->getChannelControl()->GetId());
    spin.SetEventObject(dialog->getChannelControl());
    spin.SetInt(9);
    dialog->getChannelControl()->GetEventHandler()->ProcessEvent(spin);
    EXPECT_EQ(midi->getChannel(), 9);
}

TEST(CfgDlgRule, FontSizeShowsItsEntryAndAnyOtherSizeShowsEight)
{
    const std::pair<unsigned char, int> cases[] = {{4, 0}, {6, 1}, {8, 2}, {10, 3}, {12, 4}, {7, 2}, {9, 2}, {0, 2}};
    for (auto [size, entry] : cases)
        EXPECT_EQ(CfgDlg::fontSizeEntry(size), entry) << int(size);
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
    clickToggle(keyboard->getPresetButton(4));
    EXPECT_EQ(panel()->getPresetPage()->getCurrentPreset(), 4);
    for (unsigned i = 0; i < 12; ++i) {
        EXPECT_EQ(keyboard->getPresetButton(i)->GetValue(), i == 4) << i;
        EXPECT_EQ(panel()->getPresetPage()->getPresetButton(i)->GetValue(), i == 4) << i;
    }
    EXPECT_EQ(wire->takeSentMessages().size(), 32u) << "online: a program change on every channel, twice";
}

TEST_F(ShellDialogsTest, SoundButtonClickActivatesThatSoundOnly)
{
    start();
    SoundSelectionPanelImpl* row = panel()->getSoundSelection();
    EXPECT_EQ(row->GetSize().x, SoundSelectionPanelImpl::kWidth);
    clickToggle(row->getButton(8));
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 8);
    // A click on the pressed button leaves it pressed.
    clickToggle(row->getButton(8));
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
    clickToggle(maps->getMapButton(10));
    EXPECT_EQ(maps->getCurrentMap(), 10);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(maps->getMapButton(i)->GetValue(), i == 10) << i;
}

} // namespace
