// The " Maps " page in the real main window: map choice, the scaling sliders and the
// Reverse box with their value fields, the graphs of the sounds a map uses, the sound
// buttons, the context menus, .p2m files and the online send of every edit.
#include "test_map_fixture.h"

#include "controls/envdisp.h"
#include "core/base/clock.h"
#include "core/files/atomicfile.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "layout/mappanel.h"
#include "map/mappanelimpl.h"
#include "map/mapparam.h"
#include "sound/soundparam.h"
#include "support/scriptedsampledialogs.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

using Slider = MapPanel::Scaling_te;

// Every label under `window`, depth first in creation order.
void collectLabels(wxWindow* window, std::vector<std::string>& labels)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel().ToStdString());
        collectLabels(child, labels);
    }
}

// A CSS-style colour string, so a failed comparison prints readable colours.
std::string colourOf(const wxColour& c)
{
    return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

class MapPageTest : public MapShellTest
{
protected:
    // The scripted dialogs become the window's dialog seam. File choosers and questions are then
    // answered from `dialogs.paths` and `dialogs.answers`, and each one asked is recorded in
    // `dialogs.asked`.
    MyFrame* startWithDialogs()
    {
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        startWith(options);
        return frame.get();
    }

    // Shared by every test of the fixture. Tests queue paths and answers here and read back the
    // dialogs that were asked.
    ScriptedSampleDialogs dialogs;
};

TEST_F(MapPageTest, ThePageShowsItsControlsWithTheirExactLabels)
{
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    guitest::pump(100);

    // Map indices 0 to 15 are labelled "1" to "9" and then "A" to "G". Later tests use indices, so
    // map 9 is "A".
    const char* const mapLabels[] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                     "9", "A", "B", "C", "D", "E", "F", "G"};
    for (unsigned map = 0; map < 16; ++map)
        EXPECT_EQ(page()->getMapButton(map)->GetLabel(), mapLabels[map]);
    // Every scaling slider spans -127..127, is vertical and inverted, and has a read-only value
    // field.
    for (unsigned i = 0; i < MapPanel::SCALING_SLIDERS; ++i) {
        const wxSlider* slider = page()->getSlider(static_cast<Slider>(i));
        EXPECT_EQ(slider->GetMin(), -127) << i;
        EXPECT_EQ(slider->GetMax(), 127) << i;
        EXPECT_TRUE(slider->HasFlag(wxSL_VERTICAL) && slider->HasFlag(wxSL_INVERSE)) << i;
        EXPECT_FALSE(page()->getValueField(static_cast<Slider>(i))->IsEditable()) << i;
    }
    EXPECT_EQ(page()->getReverseBox()->GetLabel(), " Reverse");

    std::vector<std::string> labels;
    collectLabels(page(), labels);
    // The full label list of the page in creation order, empty labels included.
    const std::vector<std::string> expected = {
        "", "Velocity", "Scaling", "", "Attack ", "Release", "VCA Peak", "VFC Peak", "", "Sample Start", "",
        "", "VCA", "Envelope", "Scaling", "", "Attack", "Decay", "Sustain", "Release", "    2nd Rel.",
        "", "VCF", "Envelope", "Scaling", "", "Attack", "Decay", "Sustain", "Release", "    2nd Rel.",
        "", "Filter", "Scaling", "Cutoff ", "Reson.", "Env. Amt", "KB Track", "Using", "Sound"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(page()->getVcfGraphBox()->GetLabel(), "VCF Envelope Graph");
    EXPECT_TRUE(page()->getVcfGraph()->GetToolTipText().StartsWith("Click to switch"));

    // Every context menu has the same four entries: Load, Save, a separator and Copy.
    for (unsigned m = 0; m < MapPanel::MENUS; ++m) {
        const wxMenu* menu = page()->getContextMenu(static_cast<MapPanel::Menu_te>(m));
        ASSERT_EQ(menu->GetMenuItemCount(), 4u) << m;
        EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Load") << m;
        EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "Save") << m;
        EXPECT_TRUE(menu->FindItemByPosition(2)->IsSeparator()) << m;
        EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), "Copy") << m;
    }

    // As high as its contents, so the key mapping keyboard below fits the main window.
    EXPECT_EQ(page()->GetSize().y, page()->GetSizer()->CalcMin().y);
    EXPECT_EQ(page()->getMapButton(1)->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    guitest::screenshot(frame.get(), "map_page");
}

TEST_F(MapPageTest, EveryMenuReachesTheSameLoadAndSaveCommands)
{
    startWithDialogs();
    for (unsigned m = 0; m < MapPanel::MENUS; ++m) {
        const wxMenu* menu = page()->getContextMenu(static_cast<MapPanel::Menu_te>(m));
        // Positions 0 and 1 are Load and Save. Each must ask exactly one file dialog with the .p2m
        // filter, whichever menu it came from.
        for (std::size_t position : {0u, 1u}) {
            // Cleared per item, so the count covers only this choice.
            dialogs.asked.clear();
            guitest::chooseMenuItem(page()->getContextMenuWindow(static_cast<MapPanel::Menu_te>(m)),
                                    menu->FindItemByPosition(position)->GetId());
            ASSERT_EQ(dialogs.asked.size(), 1u) << "menu " << m << " item " << position;
            EXPECT_EQ(dialogs.asked[0].message, position == 0 ? "Load map file" : "Save map file");
            EXPECT_EQ(dialogs.asked[0].caption, "Map files (*.p2m)|*.p2m");
        }
    }
}

// One slider, the index of the map record byte it writes, and the graph an edit must rebuild.
struct SliderCase {
    Slider slider;
    std::size_t mapByte;
    const char* rebuilds; // "VCA", "VCF" or ""
};

// Velocity, cutoff, resonance and key tracking rebuild no graph. The amplitude sliders rebuild the
// VCA graph. The filter envelope sliders and the envelope amount rebuild the VCF graph.
const SliderCase kSliderCases[] = {
    {MapPanel::VELOCITY_ATTACK, 18, ""},    {MapPanel::VELOCITY_RELEASE, 19, ""},
    {MapPanel::VELOCITY_VCA_PEAK, 5, ""},   {MapPanel::VELOCITY_VCF_PEAK, 11, ""},
    {MapPanel::VELOCITY_SAMPLE_START, 21, ""},
    {MapPanel::AMP_ATTACK, 4, "VCA"},       {MapPanel::AMP_DECAY, 2, "VCA"},
    {MapPanel::AMP_SUSTAIN, 3, "VCA"},      {MapPanel::AMP_RELEASE, 0, "VCA"},
    {MapPanel::AMP_2ND_RELEASE, 1, "VCA"},  {MapPanel::FILTER_ATTACK, 10, "VCF"},
    {MapPanel::FILTER_DECAY, 8, "VCF"},     {MapPanel::FILTER_SUSTAIN, 9, "VCF"},
    {MapPanel::FILTER_RELEASE, 6, "VCF"},   {MapPanel::FILTER_2ND_RELEASE, 7, "VCF"},
    {MapPanel::FILTER_CUTOFF, 14, ""},      {MapPanel::FILTER_RESONANCE, 12, ""},
    {MapPanel::FILTER_ENV_AMOUNT, 16, "VCF"}, {MapPanel::FILTER_KEY_TRACKING, 17, ""},
};

TEST_F(MapPageTest, EachSliderStoresItsByteAndRebuildsOnlyItsGraph)
{
    start();
    // Map 4 gets one sound with a sample, so a rebuilt graph holds exactly one curve.
    placeSound(2, 4);
    showMap(4);
    // Each slider position is paired with the byte stored and the text shown. The byte is the
    // position plus 128: -127 gives 1 ("0%"), 0 gives 128, 127 gives 255 and 64 gives 192
    // ("150%").
    const struct {
        int value;
        unsigned char stored;
        const char* text;
    } positions[] = {{-127, 1, "0%"}, {0, 128, "100%"}, {127, 255, "200%"}, {64, 192, "150%"}};
    for (const SliderCase& c : kSliderCases) {
        for (const auto& position : positions) {
            // Both graphs are emptied before each move. A curve found afterwards can only come
            // from the rebuild that move caused.
            page()->getVcaGraph()->clearView();
            page()->getVcfGraph()->clearView();
            guitest::moveSlider(page()->getSlider(c.slider), position.value);
            EXPECT_EQ(record(4)[c.mapByte], position.stored) << "byte " << c.mapByte;
            EXPECT_EQ(page()->getValueField(c.slider)->GetValue(), position.text) << "byte " << c.mapByte;
            EXPECT_EQ(page()->getVcaGraph()->getEnvelopes().size(), std::string(c.rebuilds) == "VCA" ? 1u : 0u)
                << "byte " << c.mapByte;
            EXPECT_EQ(page()->getVcfGraph()->getEnvelopes().size(), std::string(c.rebuilds) == "VCF" ? 1u : 0u)
                << "byte " << c.mapByte;
        }
        // The nibble form follows every edit.
        unsigned char decoded[MapRecord::kSize];
        // Decodes map 4's 44-byte encoded form back into record bytes. The edited byte must equal
        // the record's, so the encoded copy is refreshed with every edit.
        NibblePair::decodeRecord(image().m_mapparam_au8[4], MapRecord::kSize, decoded);
        EXPECT_EQ(decoded[c.mapByte], record(4)[c.mapByte]);
    }
    // Map 3 was never edited and keeps 128 in byte 0.
    EXPECT_EQ(record(3)[0], 128) << "other maps stay as they were";
}

TEST_F(MapPageTest, ValueFieldsShowTheStoredPercentages)
{
    start();
    record(6)[MapScaling::MapByte::AmpPeakVelocity] = 0; // from a file: below the sliders' range
    record(6)[MapScaling::MapByte::Cutoff] = 130;
    // 136 is 128 with bit three set, so the Reverse box must show checked.
    record(6)[MapScaling::MapByte::Flags] = 136;
    showMap(6);
    EXPECT_EQ(page()->getValueField(MapPanel::VELOCITY_VCA_PEAK)->GetValue(), "0%");
    // 130 is two above 128, so the slider stands at 2 and the field shows "101%".
    EXPECT_EQ(page()->getValueField(MapPanel::FILTER_CUTOFF)->GetValue(), "101%");
    EXPECT_EQ(page()->getSlider(MapPanel::FILTER_CUTOFF)->GetValue(), 2);
    // Byte 0 is left at 128 and reads "100%".
    EXPECT_EQ(page()->getValueField(MapPanel::AMP_RELEASE)->GetValue(), "100%");
    EXPECT_TRUE(page()->getReverseBox()->GetValue());
}

TEST_F(MapPageTest, GraphsDrawTheUsedSoundsInTheirColoursAsAStaircase)
{
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    // Sounds 1, 4 and 6 get samples in map 0. Sound 3 is in the map without one, and sound 9
    // belongs to map "A".
    for (unsigned sound : {1u, 4u, 6u})
        placeSound(sound, 0);
    placeSound(3, 0, 60, false); // belongs to the map but holds no sample
    placeSound(9, 1);        // sound 10 sits in map "A", not "1"
    image().m_sound_ast[1].relativeMixMap(0) = 99;
    panel()->updateGUI();

    const wxColour yellow(255, 255, 0), cyan(0, 255, 255), olive(128, 128, 0);
    // Each graph shows one curve per sound with a sample, in sound order, so the sampleless sound
    // 3 is left out. The x offset grows by one per curve and every y offset is 3, which gives the
    // staircase.
    for (EnvDisp* graph : {page()->getVcaGraph(), page()->getVcfGraph()}) {
        const auto& curves = graph->getEnvelopes();
        ASSERT_EQ(curves.size(), 3u);
        const wxColour colours[] = {yellow, cyan, olive};
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(colourOf(curves[i].getColour()), colourOf(colours[i]));
            EXPECT_EQ(curves[i].getPosXOffset(), i);
            EXPECT_EQ(curves[i].getPosYOffset(), 3);
        }
    }
    // The first curve's VCA volume is sound 1's relative mix in map 0, 99. The VCF graph view
    // starts at 255.
    EXPECT_EQ(page()->getVcaGraph()->getEnvelopes()[0].getVol(), 99);
    EXPECT_EQ(page()->getVcfGraph()->getEnvelopes()[0].getVol(), 255);
    // Only buttons 1, 4 and 6 are pressed, so the sound without a sample stays unpressed. Labels
    // number the buttons from 1.
    for (unsigned button = 0; button < 8; ++button) {
        EXPECT_EQ(page()->getSoundButton(button)->GetValue(), button == 1 || button == 4 || button == 6) << button;
        EXPECT_EQ(page()->getSoundButton(button)->GetLabel(), std::to_string(button + 1));
    }
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    guitest::pump(100);
    guitest::screenshot(frame.get(), "map_page_three_sounds");

    showMap(2); // no sound of the half plays in map "3"
    EXPECT_TRUE(page()->getVcaGraph()->getEnvelopes().empty());
    EXPECT_TRUE(page()->getVcfGraph()->getEnvelopes().empty());
    for (unsigned button = 0; button < 8; ++button)
        EXPECT_FALSE(page()->getSoundButton(button)->GetValue()) << button;
}

TEST_F(MapPageTest, UpperHalfMapsLabelAndOpenSoundsNineToSixteen)
{
    start();
    // Sound 9 in map index 8, labelled "9". The buttons show 9 to 16, and button 1 stands for
    // sound 9.
    placeSound(9, 8);
    showMap(8);
    EXPECT_EQ(controller()->getCurrentMap(), 8);
    for (unsigned button = 0; button < 8; ++button)
        EXPECT_EQ(page()->getSoundButton(button)->GetLabel(), std::to_string(button + 9));
    EXPECT_TRUE(page()->getSoundButton(1)->GetValue());

    // Button 0 opens sound index 8 on the Sounds page.
    guitest::clickToggle(page()->getSoundButton(0));
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SOUNDS);
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 8);
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    EXPECT_FALSE(page()->getSoundButton(0)->GetValue()) << "the refresh sets the button back";
}

TEST_F(MapPageTest, VcfGraphClicksSwitchTheViewAndItsTitle)
{
    start();
    panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
    placeSound(0, 0);
    image().m_sound_ast[0].filt_env_amount = 128;
    record(0)[MapScaling::MapByte::EnvAmount] = 64; // 50 %: the amount hangs from the top
    panel()->updateGUI();
    // The graph view: 255 before any click.
    EXPECT_EQ(page()->getVcfGraph()->getEnvelopes()[0].getVol(), 255);

    // The first press switches to the amount view. The view flag, title and curve all change.
    guitest::leftDown(page()->getVcfGraph());
    EXPECT_TRUE(page()->vcfAmountView());
    EXPECT_EQ(page()->getVcfGraphBox()->GetLabel(), "VCF Envelope Amount");
    EXPECT_EQ(page()->getVcfGraph()->getEnvelopes()[0].getVol(), -128);

    guitest::leftDown(page()->getVcfGraph());
    EXPECT_EQ(page()->getVcfGraphBox()->GetLabel(), "VCF Envelope Graph");
    EXPECT_EQ(page()->getVcfGraph()->getEnvelopes()[0].getVol(), 255);

    // Without a curve the title waits for the next rebuild that draws one.
    showMap(3);
    // The press still flips the view flag while map 3 shows no curve. The amount title appears
    // once map 0 draws its curve again.
    guitest::leftDown(page()->getVcfGraph());
    EXPECT_EQ(page()->getVcfGraphBox()->GetLabel(), "VCF Envelope Graph");
    showMap(0);
    EXPECT_EQ(page()->getVcfGraphBox()->GetLabel(), "VCF Envelope Amount");

    guitest::leftDown(page()->getVcaGraph()); // the VCA graph has no click
    // The view flag is still set from the press on the VCF graph.
    EXPECT_TRUE(page()->vcfAmountView());
}

TEST_F(MapPageTest, ReverseSetsAndClearsBitThreeOnly)
{
    start();
    showMap(5);
    // The box toggles only the value 8 in the flags byte: 128 becomes 136 and goes back to 128.
    guitest::setCheck(page()->getReverseBox(), true);
    EXPECT_EQ(record(5)[MapScaling::MapByte::Flags], 136);
    guitest::setCheck(page()->getReverseBox(), false);
    EXPECT_EQ(record(5)[MapScaling::MapByte::Flags], 128);
}

TEST_F(MapPageTest, MapButtonsKeepExactlyOneButtonPressed)
{
    start();
    showMap(11);
    showMap(11); // the pressed button, clicked again, stays pressed
    for (unsigned map = 0; map < 16; ++map)
        EXPECT_EQ(page()->getMapButton(map)->GetValue(), map == 11) << map;
    EXPECT_EQ(page()->getCurrentMap(), 11);

    // The panel call moves the controller, the page and the buttons together, and keeps one button
    // pressed.
    panel()->activateMapOnGui(3);
    EXPECT_EQ(controller()->getCurrentMap(), 3);
    EXPECT_EQ(page()->getCurrentMap(), 3);
    for (unsigned map = 0; map < 16; ++map)
        EXPECT_EQ(page()->getMapButton(map)->GetValue(), map == 3) << map;
}

// ---- Online -----------------------------------------------------------------------------

using MapPageOnlineTest = MapPageTest;

TEST_F(MapPageOnlineTest, ASliderEventSendsTheCurrentMapWithTheNewPair)
{
    goOnline();
    showMap(2);
    guitest::moveSlider(page()->getSlider(MapPanel::AMP_DECAY), 64); // stores 192
    // The send starts at once from the slider event.
    EXPECT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runUntilSent());
    const auto sent = mapDumpsSent();
    ASSERT_EQ(sent.size(), 1u);
    // The fourth byte carries 0x60 plus the map index, so map 2 gives 0x62.
    EXPECT_EQ(sent[0].bytes[3], 0x60 + 2);
    // Record bytes follow a 4-byte header as two bytes each, so AmpDecay's pair starts at 4 + 2 ×
    // its index.
    const std::size_t pair = 4 + 2 * MapScaling::MapByte::AmpDecay;
    EXPECT_EQ(sent[0].bytes[pair], 0x00);
    // The pair the test expects for the stored 192 is 0x00, 0x60.
    EXPECT_EQ(sent[0].bytes[pair + 1], 0x60);
    // The simulated instrument keeps the decoded 192 in its own copy of map 2.
    EXPECT_EQ(instrument.memory().map(2)[MapScaling::MapByte::AmpDecay], 192);
}

// The instrument takes a map dump into the map it has selected. An edit made while its
// map is being sent goes again without asking, as the instrument still has that map
// selected; once the user chose another map in between, the repeat first asks for its map.
TEST_F(MapPageOnlineTest, ARepeatAfterChoosingAnotherMapFirstAsksForItsMap)
{
    goOnline();
    using K = SimMsg;
    struct Case {
        const char* name;
        bool choseAnother;
        std::vector<SimMsg> sent;
    };
    // Without a map change, the repeat dump follows the first one directly. With a change in
    // between, a second dump request goes first.
    const Case cases[] = {
        {"edited again", false, {K::GenericDumpRequest, K::MapParam, K::MapParam}},
        {"map 7 chosen and map 4 again", true, {K::GenericDumpRequest, K::MapParam, K::GenericDumpRequest, K::MapParam}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Map index 3 is the map labelled "4".
        showMap(3);
        instrument.transcript().clear();
        guitest::moveSlider(page()->getSlider(MapPanel::AMP_DECAY), 10);
        // Runs the link and pumps the GUI until the first request has gone out, so the second edit
        // lands while the first send is still running.
        ASSERT_TRUE(link->runUntil(
            [this] {
                guitest::pump(0);
                return instrument.transcript().count(SimDirection::ToInstrument, K::GenericDumpRequest) == 1;
            },
            kSendLimitMs))
            << "the send asks for map 4 first";
        if (c.choseAnother) {
            // Choosing map 7 and then map 4 again, between the two edits.
            showMap(6);
            showMap(3);
        }
        guitest::moveSlider(page()->getSlider(MapPanel::AMP_DECAY), 20); // waits for the running send
        ASSERT_TRUE(runUntilSent());
        EXPECT_EQ(instrument.transcript().kinds(SimDirection::ToInstrument), c.sent)
            << instrument.transcript().toString();
        // Every request and dump of both cases addresses map index 3 (0x63).
        for (K kind : {K::GenericDumpRequest, K::MapParam})
            for (const SimTranscriptEntry& entry : instrument.transcript().select(SimDirection::ToInstrument, kind))
                EXPECT_EQ(entry.bytes[3], 0x63);
    }
}

TEST_F(MapPageOnlineTest, ReverseIsSent)
{
    goOnline();
    showMap(9);
    guitest::setCheck(page()->getReverseBox(), true);
    ASSERT_TRUE(runUntilSent());
    ASSERT_EQ(mapDumpsSent().size(), 1u);
    EXPECT_EQ(instrument.memory().map(9)[MapScaling::MapByte::Flags], 136);
}

TEST_F(MapPageOnlineTest, OfflineNothingIsSent)
{
    goOnline();
    // Online updates are switched off after connecting. Neither edit starts a transfer, and after
    // 2 s of link time the transcript is still empty.
    panel()->setOnlineUpdateActive(false);
    guitest::moveSlider(page()->getSlider(MapPanel::FILTER_CUTOFF), 10);
    guitest::setCheck(page()->getReverseBox(), true);
    EXPECT_FALSE(panel()->getTransferInProgress());
    link->advance(2000);
    EXPECT_TRUE(instrument.transcript().entries().empty());
}

// ---- Map files --------------------------------------------------------------------------

class MapFilesTest : public MapPageTest
{
protected:
    void TearDown() override
    {
        // Resets the writer's failure point so a failing save set by one test does not carry into
        // the next.
        AtomicFileWriter::failAfterBytes(-1);
        MapPageTest::TearDown();
    }

    // Queues the chooser's answer and calls the handler directly, skipping the menu. An empty path
    // acts as a cancelled chooser.
    void load(const std::string& path)
    {
        dialogs.paths.push_back(path);
        wxCommandEvent event;
        controller()->OnLoad(event);
    }
    void save(const std::string& chosen)
    {
        dialogs.paths.push_back(chosen);
        wxCommandEvent event;
        controller()->OnSave(event);
    }
    void goOnlineWithDialogs()
    {
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        goOnline(options);
    }

    // Every file written or read by these tests lives here, and `entries()` counts them.
    TempDir dir{"karvenna-map-files"};
};

TEST_F(MapFilesTest, LoadingAFileShowsAndSendsTheCurrentMap)
{
    goOnlineWithDialogs();
    showMap(7);
    std::vector<uint8_t> bytes;
    // 22 pairs make the 44 bytes of a full map.
    for (int k = 0; k < 22; ++k) {
        bytes.push_back(0x00);
        bytes.push_back(0x20); // record byte 64: 50 %
    }
    load(dir.write("half.p2m", bytes));
    EXPECT_TRUE(dialogs.asked.size() == 1 && dialogs.asked[0].kind == "open");
    // The loaded map replaces map 7 at once, and its field shows "50%".
    EXPECT_EQ(record(7)[0], 64);
    EXPECT_EQ(page()->getValueField(MapPanel::AMP_RELEASE)->GetValue(), "50%");
    ASSERT_TRUE(runUntilSent());
    ASSERT_EQ(mapDumpsSent().size(), 1u);
    // The loaded map is then sent to map 7, 0x67.
    EXPECT_EQ(mapDumpsSent()[0].bytes[3], 0x60 + 7);
}

TEST_F(MapFilesTest, AShortFileIsRefusedAndNothingChangesOrIsSent)
{
    goOnlineWithDialogs();
    showMap(7);
    // Position 20 stores 148, shown as "115%". It is sent and the transcript cleared, so only the
    // load's traffic is counted below.
    guitest::moveSlider(page()->getSlider(MapPanel::AMP_RELEASE), 20);
    ASSERT_TRUE(runUntilSent());
    instrument.transcript().clear();
    // A snapshot of all 16 maps' 44 encoded bytes, to prove a refused load changes none.
    unsigned char before[16][44];
    std::memcpy(before, image().m_mapparam_au8, sizeof before);

    // 43 bytes is one short of a map, and 0 is empty. Both lead to the open dialog followed by an
    // error, with no change and no transfer.
    for (std::size_t size : {43u, 0u}) {
        dialogs.asked.clear();
        load(dir.write("short.p2m", std::vector<uint8_t>(size, 0x01)));
        ASSERT_EQ(dialogs.asked.size(), 2u) << size;
        EXPECT_EQ(dialogs.asked[1].kind, "error");
        EXPECT_EQ(dialogs.asked[1].message, "Could not load map file");
        EXPECT_EQ(0, std::memcmp(before, image().m_mapparam_au8, sizeof before)) << size;
        EXPECT_EQ(page()->getValueField(MapPanel::AMP_RELEASE)->GetValue(), "115%");
        EXPECT_FALSE(panel()->getTransferInProgress()) << size;
    }
    link->advance(2000);
    EXPECT_TRUE(instrument.transcript().entries().empty());
}

TEST_F(MapFilesTest, CancellingTheChooserChangesNothing)
{
    goOnlineWithDialogs();
    // An empty path cancels each chooser. Each asks exactly one dialog, no transfer starts and no
    // file appears.
    load("");
    save("");
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_EQ(dir.entries(), 0u);
}

TEST_F(MapFilesTest, SavingAppendsTheExtensionAndAsksOnceBeforeReplacing)
{
    startWithDialogs();
    showMap(1);
    const std::string existing = dir.write("x.p2m", std::vector<uint8_t>{'o', 'l', 'd'});

    // "x" becomes "x.p2m": the program asks about that file, the chooser asks nothing.
    save(dir.file("x"));
    // The first dialog is the chooser, the second the program's yes/no question about replacing
    // x.p2m.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_FALSE(dialogs.asked[0].confirmOverwrite);
    EXPECT_EQ(dialogs.asked[1].kind, "yesno");
    // No answer was queued, and the file keeps its three bytes.
    EXPECT_EQ(readFileBytes(existing), (std::vector<uint8_t>{'o', 'l', 'd'})) << "declined";

    dialogs.asked.clear();
    // With "yes" queued, the 44 bytes of map 1 replace the file.
    dialogs.answers.push_back(true);
    save(dir.file("x"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(readFileBytes(existing).size(), 44u);

    // "x.p2m" typed: the same one question.
    dialogs.asked.clear();
    dialogs.answers.push_back(true);
    save(existing);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, "yesno");

    // "x.p2m.old" keeps its name.
    dialogs.asked.clear();
    // A name ending in ".old" gets no extension, so the directory holds x.p2m and x.p2m.old.
    save(dir.file("x.p2m.old"));
    EXPECT_EQ(readFileBytes(dir.file("x.p2m.old")).size(), 44u);
    EXPECT_EQ(dir.entries(), 2u);
}

TEST_F(MapFilesTest, AFailedSaveReportsAndLeavesTheOldFile)
{
    startWithDialogs();
    const std::vector<uint8_t> old = {1, 2, 3, 4};
    const std::string path = dir.write("kept.p2m", old);
    // The writer fails after 10 of the 44 bytes. The queued "yes" lets the save get past the
    // replace question to the write.
    AtomicFileWriter::failAfterBytes(10);
    dialogs.answers.push_back(true); // replace it
    save(path);
    // Three dialogs follow: the chooser, the replace question and the error.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[2].kind, "error");
    EXPECT_EQ(dialogs.asked[2].message, "Could not save map file");
    // The old four bytes stay intact, and no other file is left in the directory.
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(dir.entries(), 1u);
}

// ---- The layout on its own ---------------------------------------------------------------

// A page of the layout class itself, whose pop-ups are recorded instead of shown.
class RecordingMapPanel : public MapPanel
{
public:
    using MapPanel::MapPanel;
    // Each window and menu that would have been shown, in the order of the right presses.
    std::vector<std::pair<wxWindow*, wxMenu*>> shown;

protected:
    // Records instead of popping up, so the test never enters a menu loop.
    void showContextMenu(wxWindow* window, wxMenu* menu, const wxPoint&) override { shown.emplace_back(window, menu); }
};

TEST(MapPanelLayout, EachRightPressOpensItsOwnWindowsMenu)
{
    guitest::ensureApp();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "map layout", wxDefaultPosition, wxSize(1200, 600));
    auto* layout = new RecordingMapPanel(frame);
    frame->Show();
    guitest::pump(50);
    for (unsigned m = 0; m < MapPanel::MENUS; ++m) {
        const auto which = static_cast<MapPanel::Menu_te>(m);
        wxWindow* window = layout->getContextMenuWindow(which);
        // A right press at (2, 2) in each menu's window adds exactly one entry, pairing that
        // window with its own menu.
        guitest::mouseAt(window, wxEVT_RIGHT_DOWN, wxPoint(2, 2));
        ASSERT_EQ(layout->shown.size(), m + 1) << m;
        EXPECT_EQ(layout->shown.back().first, window);
        EXPECT_EQ(layout->shown.back().second, layout->getContextMenu(which));
    }
    // A right press on a slider or a graph opens nothing.
    for (wxWindow* control : {static_cast<wxWindow*>(layout->getSlider(MapPanel::AMP_ATTACK)),
                              static_cast<wxWindow*>(layout->getVcfGraph())})
        guitest::mouseAt(control, wxEVT_RIGHT_DOWN);
    // The presses on a slider and on a graph added nothing.
    EXPECT_EQ(layout->shown.size(), std::size_t(MapPanel::MENUS));
    // Without the page's behaviour the controls start neutral and empty.
    EXPECT_EQ(layout->getSlider(MapPanel::FILTER_CUTOFF)->GetValue(), 0);
    EXPECT_TRUE(layout->getValueField(MapPanel::FILTER_CUTOFF)->GetValue().empty());
    // Destroy is deferred. The pump lets the frame and its layout be deleted before the test ends.
    frame->Destroy();
    guitest::pump(20);
}

} // namespace
