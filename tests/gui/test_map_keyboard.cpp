// The keyboard under the map page and the scaled values dialog it opens: key ranges in the
// sounds' colours with their numbers, clicks that open the dialog of the sound under the
// key, and the dialog's values, curves and VCF view.
#include "test_map_fixture.h"

#include "controls/envdisp.h"
#include "controls/keyboardgeometry.h"
#include "core/image/mapscaledvalues.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "map/mapkeyboard.h"
#include "map/mappanelimpl.h"
#include "map/mapparam.h"
#include "map/mapscalevaluesdlg.h"
#include "support/picture.h"

#include <string>
#include <vector>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

using MapScaledValues::Field_te;

// Both the painted picture and every KeyboardGeometry in these helpers use this size. Key
// rectangles match the painted pixels only while the two agree.
const wxSize kKeyboardSize(970, 100);
// The plain key colours, expected wherever no sound's range covers a key.
const wxColour kWhite(255, 255, 255);
const wxColour kBlack(0, 0, 0);

// The colour a key is filled with: black keys in their upper half, white keys just below
// the black keys (labels stand lower down).
wxColour keyFill(const wxImage& image, unsigned note)
{
    const KeyboardGeometry geometry(kKeyboardSize);
    const KeyboardGeometry::KeyRects rects = geometry.keyRects(note);
    // A black key is sampled at the centre of its outline's upper half. A white key is sampled 4
    // pixels below the top of its lower part, which is below the black keys and above any label.
    if (KeyboardGeometry::isBlackKey(note))
        return at(image, rects.outline.x + rects.outline.width / 2, rects.outline.height / 2);
    return at(image, rects.lower.x + rects.lower.width / 2, rects.lower.y + 4);
}

// Pixels of the key's lower part, inside its outline, that differ from its fill: a label.
int labelInk(const wxImage& image, unsigned note)
{
    const KeyboardGeometry geometry(kKeyboardSize);
    const wxRect lower = geometry.keyRects(note).lower.Deflate(2);
    const wxColour fill = keyFill(image, note);
    int ink = 0;
    // Scanning starts 8 pixels into the lower part, past keyFill's sample row. The rectangle is
    // deflated by 2 so the key's outline is never counted. A result of 0 means the key carries no
    // number.
    for (int y = lower.y + 8; y < lower.GetBottom(); ++y)
        for (int x = lower.x; x <= lower.GetRight(); ++x)
            ink += !nearly(at(image, x, y), fill);
    return ink;
}

// Turns a sound colour into a wxColour so it can be compared with sampled pixels by nearly().
wxColour rgb(const SoundColour& c)
{
    return wxColour(c.red, c.green, c.blue);
}

// Appends the label of every wxStaticText under `window`, depth first in creation order, so tests
// can compare the whole list at once.
void collectLabels(wxWindow* window, std::vector<std::string>& labels)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel().ToStdString());
        collectLabels(child, labels);
    }
}

// Sends `type` at the key's horizontal centre. y 20 lies in the black keys' band; y 80 lies below
// it, where only white keys are. This makes the event hit `note` and not a neighbouring key.
void press(wxWindow* window, wxEventType type, unsigned note, bool leftHeld)
{
    const KeyboardGeometry geometry(kKeyboardSize);
    const wxRect key = geometry.keyRects(note).outline;
    guitest::mouseAt(window, type, wxPoint(key.x + key.width / 2, KeyboardGeometry::isBlackKey(note) ? 20 : 80),
                     leftHeld);
}

class MapKeyboardTest : public MapShellTest
{
protected:
    // Switches only when another tab is in front, then pumps 100 ms so the switch is handled
    // before the keyboard is used.
    void showMapsPage()
    {
        if (panel()->getNotebook()->GetSelection() != MyPanel::PAGE_MAPS) {
            panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
            guitest::pump(100);
        }
    }

    wxImage keyboardPicture(const std::string& name = "")
    {
        // The grey ground (120, 130, 140) differs from black, white and the sound colours, so
        // unpainted pixels never pass for a key fill.
        return picture(kKeyboardSize, [this](wxDC& dc) { keyboard()->paint(dc); }, wxColour(120, 130, 140), name);
    }

    // Clicks `note` and closes whatever scaled values dialog the click opened; returns the
    // titles of the dialogs that were shown. A timer looks for the dialog, as it fires in
    // the dialog's own modal loop and leaves nothing behind when no dialog opens.
    std::vector<std::string> clickKey(unsigned note)
    {
        showMapsPage(); // the keyboard takes the mouse only while it is shown
        std::vector<std::string> titles;
        // The timer and the lambda's `titles` reference live only for this call, so nothing
        // outlives the click.
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&titles](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<MapScaleValuesDlg*>(window); dialog != nullptr && dialog->IsModal()) {
                    titles.push_back(dialog->GetTitle().ToStdString());
                    dialog->EndModal(wxID_OK);
                }
        });
        // The press below runs any dialog's modal loop before returning, so this 20 ms timer fires
        // inside that loop.
        closer.Start(20);
        press(keyboard(), wxEVT_LEFT_DOWN, note, true);
        // Stopped once the press returns, whether or not a dialog was opened.
        closer.Stop();
        return titles;
    }
};

TEST_F(MapKeyboardTest, EachSoundsRangeShowsInItsColourWithItsNumber)
{
    start();
    placeSound(3, 0, 60, false); // sound 4: no sample, still shown
    panel()->updateGUI();
    showMapsPage();
    const wxImage image = keyboardPicture("map_keyboard_sound4");

    // Sound 4's colours on white and black keys. The keys 36 to 60 must show them and 61 to 96
    // must stay plain.
    const wxColour light(155, 155, 255), dark(105, 105, 205);
    for (unsigned note = 36; note <= 96; ++note) {
        const bool black = KeyboardGeometry::isBlackKey(note);
        const wxColour expected = note <= 60 ? (black ? dark : light) : (black ? kBlack : kWhite);
        EXPECT_TRUE(nearly(keyFill(image, note), expected)) << "key " << note << ": " << str(keyFill(image, note));
    }
    // The number stands only on the range's top key. Its neighbours 59 and 62 carry no ink.
    EXPECT_GT(labelInk(image, 60), 10) << "\"4\" stands at the bottom of key 60";
    EXPECT_EQ(labelInk(image, 59), 0);
    EXPECT_EQ(labelInk(image, 62), 0);
    guitest::screenshot(frame.get(), "map_page_keyboard");
}

TEST_F(MapKeyboardTest, AMapWithoutSoundsShowsPlainKeys)
{
    start();
    const wxImage image = keyboardPicture();
    // With no sound placed, every key from 36 to 96 is plain and no white key bears a label.
    for (unsigned note = 36; note <= 96; ++note) {
        EXPECT_TRUE(nearly(keyFill(image, note), KeyboardGeometry::isBlackKey(note) ? kBlack : kWhite)) << note;
        if (!KeyboardGeometry::isBlackKey(note)) {
            EXPECT_EQ(labelInk(image, note), 0) << note;
        }
    }
    // A click on an uncovered key opens no dialog, so no title comes back.
    EXPECT_TRUE(clickKey(60).empty());
}

TEST_F(MapKeyboardTest, ChoosingAnUpperMapRepaintsWithSoundsNineToSixteen)
{
    start();
    const uint8_t highKeys[8] = {40, 45, 50, 55, 62, 67, 72, 79}; // white keys, as labels sit on them
    // Sound 8 + i ends at highKeys[i]. Each range starts one key above the previous range's top,
    // and the first starts at 36.
    for (unsigned i = 0; i < 8; ++i)
        placeSound(8 + i, 9, highKeys[i]);
    placeSound(0, 1, 90); // sound 1 plays in map "2", never in map "A"
    // Map "A" is chosen through the controller rather than a button. The keyboard must follow it
    // to map 9.
    controller()->activateMap(9);
    EXPECT_EQ(keyboard()->getMap(), 9);
    const wxImage image = keyboardPicture("map_keyboard_map_a");
    // `low` walks the range starts: 36, 41, 46 and so on. After the loop it is 80, above every
    // range, so key 80 below must be plain.
    unsigned low = 36;
    for (unsigned i = 0; i < 8; ++i) {
        for (unsigned note = low; note <= highKeys[i]; ++note) {
            // The expected colour comes from KeyRanges for the sound's index and the key's colour.
            const SoundColour c = KeyRanges::colourOnKey(8 + i, KeyboardGeometry::isBlackKey(note));
            EXPECT_TRUE(nearly(keyFill(image, note), rgb(c))) << "sound " << 9 + i << " key " << note;
        }
        EXPECT_GT(labelInk(image, highKeys[i]), 10) << "label " << 9 + i;
        low = highKeys[i] + 1u;
    }
    EXPECT_TRUE(nearly(keyFill(image, 80), kBlack) || nearly(keyFill(image, 80), kWhite));
}

TEST_F(MapKeyboardTest, AClickOpensTheScaledValuesOfTheSoundUnderTheKey)
{
    start();
    placeSound(3, 0, 60);
    placeSound(6, 0, 60); // same high key: sound 4 covers the range
    panel()->updateGUI();

    // Key 50 lies in 36..60, which both sounds cover. The dialog belongs to sound index 3, shown
    // as "Sound 4".
    EXPECT_EQ(clickKey(50), std::vector<std::string>{"Scaled Values of Sound 4"});
    EXPECT_FALSE(keyboard()->HasCapture()) << "the release that the dialog took is delivered after it";
    press(keyboard(), wxEVT_LEFT_UP, 50, false);
    // A drag with no button held after the dialog opens nothing.
    press(keyboard(), wxEVT_MOTION, 40, false);
    guitest::pump(20);

    // Key 61 is above both ranges' top key 60, so the click opens nothing.
    EXPECT_EQ(clickKey(61), std::vector<std::string>{});
    press(keyboard(), wxEVT_LEFT_UP, 61, false);
    EXPECT_EQ(clickKey(37), std::vector<std::string>{"Scaled Values of Sound 4"}) << "a black key of the range";
    press(keyboard(), wxEVT_LEFT_UP, 37, false);
    EXPECT_FALSE(keyboard()->HasCapture());
}

// ---- The scaled values dialog -----------------------------------------------------------

class ScaledValuesDialogTest : public MapKeyboardTest
{
};

TEST_F(ScaledValuesDialogTest, ShowsOneSoundAsTheMapPlaysIt)
{
    start();
    SoundRecord& s = image().m_sound_ast[15];
    s.amp_attack_rate = 20;
    s.amp_sustain_level = 200;
    s.filt_env_amount = 128;
    s.relativeMixMap(1) = 90;
    MapRecord& m = image().m_map_ast[9];
    m[MapScaling::MapByte::AmpAttack] = 1;   // 0 %: the attack becomes instant
    m[MapScaling::MapByte::EnvAmount] = 64; // 50 %
    image().updateParamBytesFromStruct();

    // Built directly for sound index 15 in map 9, without a click. The title numbers sounds from
    // 1.
    MapScaleValuesDlg dialog(controller(), wxID_ANY, &image(), 15, 9, wxDefaultPosition);
    EXPECT_EQ(dialog.GetTitle(), "Scaled Values of Sound 16");
    // The map's attack byte 1 scales the attack to 0%, which the field shows as "INST.".
    EXPECT_EQ(dialog.getValueField(MapScaledValues::VCA_ATTACK)->GetValue(), "INST.");
    EXPECT_EQ(dialog.getValueField(MapScaledValues::VCA_SUSTAIN)->GetValue(), "100");
    EXPECT_EQ(dialog.getValueField(MapScaledValues::VCA_RELEASE)->GetValue(), "1");
    const wxTextCtrl* instant = dialog.getValueField(MapScaledValues::VCA_ATTACK);
    EXPECT_GE(instant->GetSize().x, instant->GetSizeFromTextSize(instant->GetTextExtent("INST.")).x)
        << "\"INST.\" shows in full";
    // Each of the kValueFields fields is read-only and filled in.
    for (unsigned f = 0; f < MapScaledValuesDialog::kValueFields; ++f) {
        EXPECT_FALSE(dialog.getValueField(f)->IsEditable()) << f;
        EXPECT_FALSE(dialog.getValueField(f)->GetValue().empty()) << f;
    }

    // The first curve is the scaled sound: attack 0, volume 90 from relativeMixMap(1) and y offset
    // 2. The second is the unscaled sound in white: attack 20 and y offset 1.
    const auto& vca = dialog.getVcaGraph()->getEnvelopes();
    ASSERT_EQ(vca.size(), 2u);
    EXPECT_EQ(str(vca[0].getColour()), str(wxColour(235, 248, 250)));
    EXPECT_EQ(vca[0].getPosYOffset(), 2);
    EXPECT_EQ(vca[0].getVol(), 90);
    EXPECT_EQ(vca[0].getA(), 0);
    EXPECT_EQ(str(vca[1].getColour()), str(kWhite));
    EXPECT_EQ(vca[1].getPosYOffset(), 1);
    EXPECT_EQ(vca[1].getA(), 20);

    EXPECT_EQ(dialog.getVcfGraphBox()->GetLabel(), "VCF Envelope Graph");
    EXPECT_EQ(dialog.getVcfGraph()->getEnvelopes()[0].getVol(), 255);
    // A left press switches the VCF graph to the amount view. The box title and the curves change
    // together: the view has two curves, with volumes -128 and 0.
    guitest::leftDown(dialog.getVcfGraph());
    EXPECT_EQ(dialog.getVcfGraphBox()->GetLabel(), "VCF Envelope Amount");
    EXPECT_EQ(dialog.getVcfGraph()->getEnvelopes()[0].getVol(), -128);
    EXPECT_EQ(dialog.getVcfGraph()->getEnvelopes()[1].getVol(), 0);
    EXPECT_EQ(dialog.getVcfGraph()->getEnvelopes().size(), 2u);

    // Shown non-modal only for the screenshot. A second press then returns the title to the graph
    // view.
    dialog.Show();
    guitest::pump(200);
    guitest::screenshot(&dialog, "map_scaled_values");
    guitest::leftDown(dialog.getVcfGraph());
    EXPECT_EQ(dialog.getVcfGraphBox()->GetLabel(), "VCF Envelope Graph");
    dialog.Hide();
}

TEST_F(ScaledValuesDialogTest, TheLayoutHasItsGroupsAndLabels)
{
    start();
    MapScaleValuesDlg dialog(controller(), wxID_ANY, &image(), 0, 0, wxDefaultPosition);
    std::vector<std::string> labels;
    collectLabels(&dialog, labels);
    // Labels in creation order. The empty strings are static texts with no label and must be kept
    // to match positions.
    const std::vector<std::string> expected = {
        "", "", "Velocity", "", "", "Attack ", "Release", "VCA Peak", "VCF Peak", "S. Start",
        "", "Fil", "ter", "", "Cutoff ", "Reson.", "Env. Amt", "KB Track",
        "", "VCA", "Envelope", "", "", "Attack", "Decay", "Sustain", "Release", "  2nd Rel.",
        "", "VCF", "Envelope", "", "", "Attack", "Decay", "Sustain", "Release", "  2nd Rel."};
    EXPECT_EQ(labels, expected);
    // The dialog has a fixed size. Only the VCF graph has a tooltip, and the VCA graph is 150
    // pixels high.
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog.getVcfGraph()->GetToolTipText().StartsWith("Click to switch"));
    EXPECT_TRUE(dialog.getVcaGraph()->GetToolTipText().empty());
    EXPECT_EQ(dialog.getVcaGraph()->GetSize().y, 150);
}

} // namespace
