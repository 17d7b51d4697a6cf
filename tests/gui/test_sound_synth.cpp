// The analogue settings sub-page and the sound copies through the real main window.
#include "test_sound_fixture.h"

#include "app/mainmenu.h"
#include "controls/envdisp.h"
#include "core/base/soundpalette.h"
#include "map/mapparam.h"
#include "sound/soundcopydlg.h"
#include "sound/soundselection.h"
#include "sound/soundsynthpanel.h"
#include "sound/synthcontrols.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

using SynthControls::Control;

// Fixture for the analogue settings sub-page. Its helpers reach the page's sliders, value fields
// and VCF graph through the sound page that SoundTest builds.
class SoundSynthTest : public SoundTest
{
protected:
    // Every helper below goes through this accessor. They can only run after start() has built the
    // window and its pages.
    SoundSynthPanelImpl* synth() const { return page()->getSynthPage(); }

    // Moves a slider the way the toolkit reports a drag step: value first, then the event.
    void scroll(Control control, int value, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
    {
        // The default event kind is a single drag step. The INST. test passes each other scroll
        // event kind so that every handler path is exercised.
        guitest::moveSlider(synth()->slider(control), value, type);
    }


    // Converted to std::string so that the tests can compare the field's text with plain literals
    // and with SynthControls::text.
    std::string field(Control control) const { return synth()->valueField(control)->GetValue().ToStdString(); }

    // The first envelope drawn in the VCF graph. The tests read its volume and colour to see which
    // view is shown and which sound it follows.
    const EnvDispObj& vcfCurve() const { return synth()->m_vcf_env_graph->getEnvelopes().front(); }
};

// Walks every control of the analogue page through three values each: its minimum, its maximum and
// one past the midpoint. For a range of 0 to 62 these are 0, 62 and (0 + 62) / 2 + 1 = 32.
TEST_F(SoundSynthTest, EverySliderWritesItsOwnFieldAndShowsItsText)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    panel()->activateSoundOnGui(5);
    for (int c = 0; c < SynthControls::kControls; ++c) {
        const Control control = Control(c);
        const SynthControls::Range range = SynthControls::range(control);
        for (int value : {range.minimum, range.maximum, (range.minimum + range.maximum) / 2 + 1}) {
            SCOPED_TRACE(testing::Message() << "control " << c << " value " << value);
            // The expectation is the current record with only this control stored into it. The
            // byte-by-byte comparison therefore fails if the slider writes any byte that store
            // would not.
            SoundRecord expected = record(5);
            SynthControls::store(expected, control, value);
            scroll(control, value);
            // ASSERT stops at the first differing byte, so one broken control does not flood the
            // log with one failure per byte.
            for (unsigned i = 0; i < SoundRecord::kSize; ++i)
                ASSERT_EQ(int(record(5)[i]), int(expected[i])) << "byte " << i;
            EXPECT_EQ(field(control), SynthControls::text(expected, control));
            EXPECT_EQ(synth()->slider(control)->GetValue(), value);
            unsigned char pair[2];
            // Byte 4 of the record encodes to two bytes. The image must hold the first of them at
            // slot 8 = 2 × 4 of sound 5, which shows that the image's byte form is rebuilt after a
            // slider edit.
            NibblePair::encode(record(5)[4], pair);
            EXPECT_EQ(image().m_soundparam_au8[5][8], pair[0]) << "re-encoded";
        }
    }
}

// Every scroll event kind that moves the attack slider to 0 must store 0 in byte 4 and show
// "INST." rather than a number.
TEST_F(SoundSynthTest, AttackAtZeroReadsExactlyInstInEveryKindOfSliderMovement)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    const wxEventType kinds[] = {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
                                 wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
                                 wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    for (wxEventType kind : kinds) {
        // The attack rate is reset to 30 before each kind. Otherwise every kind after the first
        // would find the byte already at 0 and pass without its handler doing anything.
        record(0).amp_attack_rate = 30;
        scroll(SynthControls::AMP_ATTACK, 0, kind);
        EXPECT_EQ(record(0)[4], 0) << kind;
        EXPECT_EQ(field(SynthControls::AMP_ATTACK), "INST.") << kind;
    }
}

// Out-of-range values are shown as they stand in the text field, while the slider is clamped.
// Attack 200 reads "200" with the slider at 62, and velocity byte 0 reads "-128" with the slider
// at -127.
TEST_F(SoundSynthTest, ShowingARecordWritesNothingIntoIt)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    SoundRecord& r = record(4);
    r.amp_attack_rate = 200;         // above its slider
    r.attack_vel_sensitivity = 0;    // below its slider
    r.filt_cutoff[0] = r.filt_cutoff[1] = 0; // below the lowest cutoff
    // Keeps the image's parameter bytes in step with the edited struct before the sound is shown.
    image().updateParamBytesFromStruct();
    // Snapshot taken after the sync, so any byte that displaying the sound rewrites shows up in
    // the comparison below.
    const SoundRecord before = r;
    panel()->activateSoundOnGui(4);
    page()->updateGUI();
    for (unsigned i = 0; i < SoundRecord::kSize; ++i)
        EXPECT_EQ(int(r[i]), int(before[i])) << "byte " << i;
    EXPECT_EQ(field(SynthControls::AMP_ATTACK), "200");
    EXPECT_EQ(synth()->slider(SynthControls::AMP_ATTACK)->GetValue(), 62);
    EXPECT_EQ(field(SynthControls::VELOCITY_ATTACK), "-128");
    EXPECT_EQ(synth()->slider(SynthControls::VELOCITY_ATTACK)->GetValue(), -127);

    struct Word {
        Control control;
        int high, low;
    };
    // The cutoff word sits in bytes 14 and 15 and resonance in bytes 12 and 13. Each word here
    // lies at or below the lowest step, so the slider and the text must both read 0 while the
    // stored low byte is left as it was.
    for (Word w : {Word{SynthControls::FILTER_CUTOFF, 0, 0}, Word{SynthControls::FILTER_CUTOFF, 0, 126},
                   Word{SynthControls::FILTER_RESONANCE, 0, 62}, Word{SynthControls::FILTER_RESONANCE, 0, 0}}) {
        const std::size_t high = w.control == SynthControls::FILTER_CUTOFF ? 14 : 12;
        r[high] = static_cast<unsigned char>(w.high);
        r[high + 1] = static_cast<unsigned char>(w.low);
        // The slider is preset to 100 so that reading 0 afterwards proves displaySettings wrote
        // it, rather than it keeping an earlier 0.
        synth()->slider(w.control)->SetValue(100);
        synth()->displaySettings();
        EXPECT_EQ(synth()->slider(w.control)->GetValue(), 0) << w.control << " word " << w.low;
        EXPECT_EQ(field(w.control), "0") << w.control << " word " << w.low;
        EXPECT_EQ(int(r[high + 1]), w.low) << "unchanged";
    }
}

// A click on the VCF graph switches between the envelope view and the amount view. The view is a
// page setting, so it stays when another sound is activated.
TEST_F(SoundSynthTest, TheVcfGraphSwitchesToTheAmountViewAndKeepsItAcrossSounds)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    record(0).filt_env_amount = 1;
    record(1).filt_env_amount = 200;
    panel()->updateGUI();
    EXPECT_EQ(synth()->getVcfTitle(), "VCF Envelope Graph");
    // In the graph view an amount of 1 still draws at full volume 255.
    EXPECT_EQ(vcfCurve().getVol(), 255);

    const SoundRecord before = record(0);
    guitest::leftDown(synth()->m_vcf_env_graph, wxPoint(20, 20));
    EXPECT_EQ(synth()->getVcfTitle(), "VCF Envelope Amount");
    // In the amount view the volume is 2 × amount − 256: amount 1 gives −254, and sound 1's amount
    // of 200 gives 144.
    EXPECT_EQ(vcfCurve().getVol(), -254) << "amount byte 1 hangs from the top";
    // The whole record is compared, so switching the view must leave every byte untouched.
    EXPECT_EQ(std::memcmp(&record(0), &before, sizeof before), 0) << "a view, not an edit";

    panel()->activateSoundOnGui(1);
    EXPECT_TRUE(synth()->getVcfAmountView());
    EXPECT_EQ(synth()->getVcfTitle(), "VCF Envelope Amount");
    EXPECT_EQ(vcfCurve().getVol(), 2 * 200 - 256);
    // The curve takes sound 1's palette colour, so it follows the activated sound rather than the
    // one that was clicked.
    const SoundColour blue = SoundPalette::colour(1);
    EXPECT_EQ(vcfCurve().getColour(), wxColour(blue.red, blue.green, blue.blue)) << "the sound's colour";

    // The VCA graph has no click.
    const std::size_t vcaCurves = synth()->m_vca_env_graph->getEnvelopes().size();
    // A click on the VCA graph must neither flip the VCF view nor add curves to the VCA graph.
    guitest::leftDown(synth()->m_vca_env_graph, wxPoint(20, 20));
    EXPECT_TRUE(synth()->getVcfAmountView());
    EXPECT_EQ(synth()->m_vca_env_graph->getEnvelopes().size(), vcaCurves);
    EXPECT_EQ(synth()->m_vca_env_graph->getEnvelopes().front().getVol(), 255);

    // A second click on the VCF graph returns to the envelope view.
    guitest::leftDown(synth()->m_vcf_env_graph, wxPoint(20, 20));
    EXPECT_EQ(synth()->getVcfTitle(), "VCF Envelope Graph");
}

// Sound 8's toggles are labelled 9 to G, and sound 2's start at 1. getCurrentMap counts from zero:
// toggle 1 of sound 8, labelled A, opens map 9, and toggle 7 of sound 2 opens map 7.
TEST_F(SoundSynthTest, UsedInMapTogglesFollowTheRecordAndOpenTheirMap)
{
    start();
    // With transpose values 0 and 12 on maps 1 and 6, exactly toggles 1 and 6 are set.
    record(8).transposeMap(1) = 0;
    record(8).transposeMap(6) = 12;
    panel()->activateSoundOnGui(8);
    const char* labels[] = {"9", "A", "B", "C", "D", "E", "F", "G"};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(synth()->m_used_in_map[k]->GetLabel(), labels[k]);
        EXPECT_EQ(synth()->m_used_in_map[k]->GetValue(), k == 1 || k == 6) << k;
    }
    guitest::clickToggle(synth()->m_used_in_map[1]);
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_MAPS);
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 9);
    EXPECT_EQ(record(8).transposeMap(1), 0) << "the click changes no record";

    panel()->activateSoundOnGui(2);
    EXPECT_EQ(synth()->m_used_in_map[0]->GetLabel(), "1");
    guitest::clickToggle(synth()->m_used_in_map[7]);
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 7);
}

// Checks the page's minimum and actual height, the VCA graph's fixed size, the tooltips, and that
// the seven group panels sit inside the page without overlapping one another.
TEST_F(SoundSynthTest, ThePageIsAtLeast410PixelsHighAndItsGroupsDoNotOverlap)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    // As high as its groups, and no less than it was drawn: so the page fits below GTK's
    // menu bar.
    EXPECT_GE(synth()->GetMinSize().y, SoundSynthPanel::kHeight);
    EXPECT_GE(synth()->GetSize().y, synth()->GetMinSize().y);
    EXPECT_EQ(synth()->m_vca_env_graph->getGraphSize(), wxSize(285, 169));
    EXPECT_EQ(synth()->m_vca_env_graph->GetToolTipText(), "");
    EXPECT_TRUE(synth()->m_vcf_env_graph->GetToolTipText().StartsWith("Click to switch"));
    EXPECT_EQ(synth()->valueField(SynthControls::AMP_ATTACK)->GetToolTipText(), "Value as seen on Prophet Display");
    const wxWindow* groups[] = {synth()->m_vca_env_panel, synth()->m_vcf_env_panel, synth()->m_panel64111,
                                synth()->m_panel62,       synth()->m_panel59,       synth()->m_panel641,
                                synth()->m_panel6411};
    // Each pair of groups is tested in both orders. The self-pair is skipped because a rectangle
    // always intersects itself.
    for (const wxWindow* a : groups) {
        EXPECT_TRUE(wxRect(synth()->GetSize()).Contains(a->GetRect())) << "inside the page";
        for (const wxWindow* b : groups) {
            if (a != b) {
                EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()));
            }
        }
    }
}

// Eight menus: one for each of the seven group panels, in the same order as the groups above, and
// the page's own menu last.
TEST_F(SoundSynthTest, EveryMenuOfThePagePassesItsCommandsOn)
{
    start();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    const auto& menus = synth()->contextMenus();
    ASSERT_EQ(menus.size(), 8u);
    wxWindow* owners[] = {synth()->m_vca_env_panel, synth()->m_vcf_env_panel, synth()->m_panel64111,
                          synth()->m_panel62,       synth()->m_panel59,       synth()->m_panel641,
                          synth()->m_panel6411,     synth()};
    for (std::size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE(m);
        // Deleting clears sample_status, so the sample is reloaded before each menu. Every menu
        // then starts from a used sound 3.
        loadSample(3, 2000);
        panel()->activateSoundOnGui(3);
        ASSERT_NE(record(3).sample_status, 0);
        // DELETE_SOUND is handled by the sound page. A cleared status therefore shows that this
        // menu forwarded its command.
        chooseCommand(owners[m], menus[m]->menu(), SoundCommandMenu::DELETE_SOUND);
        EXPECT_EQ(record(3).sample_status, 0) << "reached the sound page";
    }
}

// ---- Edits and the instrument ---------------------------------------------------------

TEST_F(SoundSynthTest, OfflineAnEditSendsNothingAndApplyToAllChangesOnlyTheCurrentSound)
{
    // Offline, with apply-to-all on, only the current sound's record changes and nothing is sent.
    start();
    attachInstrument();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    panel()->activateSoundOnGui(6);
    page()->applyParameterToAll(true);
    const SoundRecord other = record(7);
    // Clears the messages sent so far, so the check below sees only what the edit sent.
    wire->takeSentMessages();
    scroll(SynthControls::AMP_DECAY, 20);
    EXPECT_EQ(record(6).amp_decay_rate, 20);
    EXPECT_EQ(std::memcmp(&record(7), &other, sizeof other), 0);
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_TRUE(wire->takeSentMessages().empty());
}

// Online, one slider edit triggers a transfer that delivers exactly sound 6 to the instrument.
TEST_F(SoundSynthTest, OnlineAnEditSendsThatSoundOnce)
{
    start();
    attachInstrument();
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    panel()->activateSoundOnGui(6);
    panel()->setOnlineUpdateActive(true);
    instrument.transcript().clear();
    scroll(SynthControls::FILTER_CUTOFF, 100);
    ASSERT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runUntilTransferEnds());
    link->advance(2000);
    EXPECT_EQ(soundRecordsReceived(), std::vector<int>{6});
    // Cutoff 100 is stored as the word 128 × 100 + 127 = 12927, which is high byte 50 and low byte
    // 127 at offsets 14 and 15.
    EXPECT_EQ(instrument.memory().sound(6)[14], (128 * 100 + 127) >> 8);
    EXPECT_EQ(instrument.memory().sound(6)[15], (128 * 100 + 127) & 0xFF);
}

// Online with apply-to-all, all 16 records take the new sustain value. One all-parameters job
// runs, and only sounds with samples, here 2 and 11, reach the instrument.
TEST_F(SoundSynthTest, OnlineWithApplyToAllEveryRecordGetsTheParametersAndOnlyUsedSoundsAreSent)
{
    start();
    attachInstrument();
    loadSample(2, 1500);
    loadSample(11, 1500);
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    panel()->activateSoundOnGui(2);
    // Apply-to-all is switched on through the menu command, and the next line confirms that the
    // command reached the page.
    sendMenuCommand(ID_APPLY_TO_ALL);
    ASSERT_TRUE(page()->getApplyParameterToAll());
    panel()->setOnlineUpdateActive(true);
    instrument.transcript().clear();

    scroll(SynthControls::AMP_SUSTAIN, 40);

    for (unsigned char s = 0; s < 16; ++s)
        EXPECT_EQ(record(s).amp_sustain_level, 40) << int(s);
    EXPECT_EQ(image().getCurrentJob(), Ziduz2000::JOB_ALL_SOUND_PARAMS_TO_PROPHET) << "no single-sound send";
    ASSERT_TRUE(runUntilTransferEnds());
    link->advance(2000);
    EXPECT_EQ(soundRecordsReceived(), (std::vector<int>{2, 11}));
    // Byte 3 of the received record holds the sustain level.
    EXPECT_EQ(instrument.memory().sound(11)[3], 40);
}

// ---- Copy ---------------------------------------------------------------------------

class SoundCopyTest : public SoundSynthTest
{
protected:
    // One dialog is owned by the page and reused on every showing. That is why settings carry over
    // between copies.
    SoundCopyDialog* dialog() const { return page()->getCopyDialog(); }

    // Runs "Copy" from the synth page's own menu; `inDialog` acts while it is shown.
    void copyWith(std::function<void(SoundCopyDialog*)> inDialog)
    {
        // whenModal runs the callback while the dialog is modal. `shown` records that it really
        // was modal, and after chooseCommand returns the dialog must be hidden.
        bool shown = false;
        whenModal([&] {
            shown = dialog()->IsModal();
            inDialog(dialog());
        });
        // The last context menu belongs to the page itself.
        chooseCommand(synth(), synth()->contextMenus().back()->menu(), SoundCommandMenu::COPY);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dialog()->IsShown());
    }

    // The destination is counted from one: destination 5 copies into sound index 4.
    void pressCopy(SoundCopyDialog* d, int destination, bool parametersOnly)
    {
        d->m_destination->SetValue(destination);
        d->m_parametersOnly->SetValue(parametersOnly);
        guitest::clickToggle(d->m_copyButton);
    }
};

// The defaults are destination 1 with parameters-only on. After a full copy to 9, the next showing
// offers 9 with parameters-only off, and the copy button is released again.
TEST_F(SoundCopyTest, TheDialogAsksForADestinationAndRemembersTheAnswers)
{
    start();
    EXPECT_EQ(dialog()->GetTitle(), "Copy Sound");
    EXPECT_TRUE(dialog()->getCopyParametersOnly()) << "on until the user changes it";
    EXPECT_EQ(dialog()->getDestination(), 1);
    EXPECT_GE(dialog()->m_destination->GetSize().x, 50);
    panel()->activateSoundOnGui(0);
    copyWith([&](SoundCopyDialog* d) { pressCopy(d, 9, false); });
    copyWith([&](SoundCopyDialog* d) {
        EXPECT_EQ(d->getDestination(), 9);
        EXPECT_FALSE(d->getCopyParametersOnly());
        EXPECT_FALSE(d->m_copyButton->GetValue()) << "popped up again";
        guitest::clickToggle(d->m_cancelButton);
    });
}

// Closing the dialog with the close box after an earlier copy must not repeat that copy. The flag
// stays false and sound 4 keeps the first copy's name and attack value.
TEST_F(SoundCopyTest, AfterACopyTheCloseBoxOnTheNextShowingChangesNothing)
{
    start();
    loadSample(1, 3000, "Source");
    loadSample(4, 5000, "Target");
    panel()->activateSoundOnGui(1);
    record(1).amp_attack_rate = 33;
    copyWith([&](SoundCopyDialog* d) { pressCopy(d, 5, false); });
    EXPECT_STREQ(image().getSampleName(4), "Source");
    EXPECT_EQ(record(4).amp_attack_rate, 33);

    // The source changes; the next showing is closed with the close box.
    record(1).amp_attack_rate = 44;
    image().setSampleName("Changed", 1);
    copyWith([&](SoundCopyDialog* d) { d->Close(); });
    EXPECT_FALSE(dialog()->getCopyFlag());
    EXPECT_EQ(record(4).amp_attack_rate, 33);
    EXPECT_STREQ(image().getSampleName(4), "Source");

    copyWith([&](SoundCopyDialog* d) { guitest::clickToggle(d->m_cancelButton); });
    EXPECT_EQ(record(4).amp_attack_rate, 33);
}

// A full copy to destination 14 (sound 13) copies the sample words, and the sound's button turns
// bold with the sample name as its tooltip. No transfer starts, even online.
TEST_F(SoundCopyTest, AFullCopyRefreshesThePagesAndSendsNothingOnline)
{
    start();
    attachInstrument();
    loadSample(3, 4000, "Choir");
    panel()->activateSoundOnGui(3);
    panel()->setOnlineUpdateActive(true);
    wire->takeSentMessages();
    copyWith([&](SoundCopyDialog* d) { pressCopy(d, 14, false); });
    EXPECT_EQ(image().getSampleWords(13), image().getSampleWords(3));
    EXPECT_NE(panel()->getSoundSelection()->getButton(13)->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(panel()->getSoundSelection()->getButton(13)->GetToolTipText(), "Choir");
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_EQ(page()->getCurrentSound(), 3) << "the page stays on the source";
}

// A parameters-only copy to destination 10 (sound 9) starts an online transfer of only that sound.
// Its key-tracking value is byte 17.
TEST_F(SoundCopyTest, AParametersOnlyCopyOnlineSendsTheDestination)
{
    start();
    attachInstrument();
    panel()->activateSoundOnGui(2);
    record(2).filt_key_tracking = 99;
    panel()->setOnlineUpdateActive(true);
    instrument.transcript().clear();
    copyWith([&](SoundCopyDialog* d) { pressCopy(d, 10, true); });
    EXPECT_EQ(record(9).filt_key_tracking, 99);
    ASSERT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runUntilTransferEnds());
    link->advance(2000);
    EXPECT_EQ(soundRecordsReceived(), std::vector<int>{9});
    EXPECT_EQ(instrument.memory().sound(9)[17], 99);
}

// Menu 4 is the m_panel59 group's menu. Its copy-to-all writes the value into all 16 records and
// sends nothing while offline.
TEST_F(SoundCopyTest, CopyParametersToAllOfflineChangesTheRecordsOnly)
{
    start();
    panel()->activateSoundOnGui(12);
    record(12).release_vel_sensitivity = 7;
    wire->takeSentMessages();
    chooseCommand(synth()->m_panel59, synth()->contextMenus()[4]->menu(), SoundCommandMenu::COPY_PARAM_TO_ALL);
    for (unsigned char s = 0; s < 16; ++s)
        EXPECT_EQ(record(s).release_vel_sensitivity, 7) << int(s);
    EXPECT_TRUE(wire->takeSentMessages().empty());
}

TEST_F(SoundSynthTest, ScreenshotWithBothGraphs)
{
    start();
    loadSample(3, 4000);
    SoundRecord& r = record(3);
    r.amp_attack_rate = 20;
    r.amp_decay_rate = 30;
    r.amp_sustain_level = 150;
    // Attack 0 makes the VCF attack field read "INST." in the capture.
    r.filt_attack_rate = 0; // the field reads "INST."
    r.filt_decay_rate = 40;
    r.filt_sustain_level = 80;
    r.transposeMap(1) = 0;
    // Syncs the image's bytes with the struct edits before the sound is shown.
    image().updateParamBytesFromStruct();
    panel()->activateSoundOnGui(3);
    showSoundsPage(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    // Pumps events so that the page is drawn before the capture.
    guitest::pump(300);
    EXPECT_FALSE(guitest::screenshot(frame.get(), "analogue_settings").empty());
}

} // namespace
