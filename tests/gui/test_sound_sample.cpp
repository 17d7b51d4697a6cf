// The " Sample Configuration " sub-page through the real main window: its layout, what it
// shows of the current sound, the slider, volume and key entries with their online
// sends, and the used-in-map buttons that lead to the Maps page.
#include "test_shell_fixture.h"

#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundparam.h"
#include "sound/soundsamplepanel.h"
#include "support/changedbytes.h"
#include "support/controlevents.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <cstring>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

namespace {

// The root key's offset in a sound record; its nibble bytes start at 2 * 46 = 92.
constexpr unsigned kRootKeyByte = 46;
// The offset of map row 0's high key; row r's is 56 + r.
constexpr unsigned kFirstHighKeyByte = 56;

// Drives the sample configuration sub-page inside the running main window; InstrumentShellTest
// provides panel(), the wire and the simulated instrument.
class SoundSampleTest : public InstrumentShellTest
{
protected:
    MySoundParam* soundPage() const { return panel()->getSoundPage(); }
    SoundSamplePanelImpl* page() const { return soundPage()->getSamplePage(); }
    Ziduz2000& image() const { return *panel()->getImage(); }
    // The image's record of the sound, which tests edit directly before refreshing the page.
    SoundRecord& record(unsigned char sound) const { return image().m_sound_ast[sound]; }

    // The sound current, the Sounds tab and this sub-page in front.
    void showSound(unsigned char sound)
    {
        panel()->activateSoundOnGui(sound);
        soundPage()->getSubNotebook()->SetSelection(MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION);
        // Lets the notebook's page change be handled before the test reads the page.
        guitest::pump(20);
    }

    // Spins the volume of the given map row to value, raising the control's events.
    void spin(unsigned row, int value) { guitest::spinTo(page()->m_mapRows[row].volume, value); }

    // Text typed into a field: one change event, as each keystroke raises.
    void type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }

    // The high key field of map row 0 to 7.
    wxTextCtrl* highKey(unsigned row) const { return page()->m_mapRows[row].highKey; }

    // Clicks a used-in-map button; the row index counts within the current sound's half.
    void clickUsedInMap(unsigned row) { guitest::clickToggle(page()->m_usedInMapButtons[row]); }

    // The map row labels in order, which follow the current sound's half.
    std::vector<std::string> mapRowLabels() const
    {
        std::vector<std::string> labels;
        for (const SoundSamplePanel::MapRow& row : page()->m_mapRows)
            labels.push_back(row.label->GetLabel().ToStdString());
        return labels;
    }

    // The used-in-map button labels in order.
    std::vector<std::string> buttonLabels() const
    {
        std::vector<std::string> labels;
        for (wxToggleButton* button : page()->m_usedInMapButtons)
            labels.push_back(button->GetLabel().ToStdString());
        return labels;
    }

    // Sound record bytes and nibble bytes that differ from a copy taken before.
    struct Snapshot {
        SoundRecord record;
        // The sound's nibble encoded bytes in the image, two per record byte, as the checks at 2 *
        // 46 show.
        std::array<unsigned char, Ziduz2000::kSoundParamBytes> pairs;
    };
    Snapshot snapshot(unsigned char sound) const
    {
        // Copies the record and the sound's nibble bytes together, so both diffs start from the
        // same moment.
        Snapshot s{record(sound), {}};
        std::memcpy(s.pairs.data(), image().m_soundparam_au8[sound], s.pairs.size());
        return s;
    }
    // Offsets of the record bytes that differ; empty means nothing was stored.
    std::vector<int> changedRecordBytes(const Snapshot& before, unsigned char sound) const
    {
        return changedBytes(before.record, record(sound));
    }
    // Offsets within the sound's nibble bytes that differ.
    std::vector<int> changedPairBytes(const Snapshot& before, unsigned char sound) const
    {
        return changedBytes(before.pairs.data(), image().m_soundparam_au8[sound], before.pairs.size());
    }

    // Sound records the instrument received while `edit` ran and its transfer ended.
    std::size_t soundRecordsSentBy(const std::function<void()>& edit)
    {
        // Counts the SoundParam messages the instrument received for the edit.
        return recordsSentBy(SimMsg::SoundParam, edit);
    }
};

// ---- Layout ---------------------------------------------------------------------------

TEST_F(SoundSampleTest, BuiltWithItsPanelsControlsAndMenus)
{
    start();
    showSound(0);
    SoundSamplePanelImpl* p = page();
    // The notebook gives its page the whole tab; the page asks for a fixed height, 410
    // pixels or the few more GTK's controls need, and its panels stay inside it.
    const int height = p->GetMinSize().GetHeight();
    // The minimum height is the fixed page height or at most 10 pixels more.
    EXPECT_GE(height, SoundSamplePanel::kPageHeight);
    EXPECT_LE(height, SoundSamplePanel::kPageHeight + 10);
    // A maximum equal to the minimum fixes the height.
    EXPECT_EQ(p->GetMaxSize().GetHeight(), height);
    // The tab gives the page at least that height.
    EXPECT_LE(height, p->GetSize().GetHeight());
    // Each of the page's context menus holds the same commands in the same order.
    for (int k = 0; k < SoundSamplePanel::kMenus; ++k) {
        wxMenu* menu = p->getContextMenu(k);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMenuItemCount(), 17u) << "eleven commands and six separators";
        EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Load");
        EXPECT_EQ(menu->FindItemByPosition(16)->GetItemLabelText(), "Purge");
    }
    EXPECT_EQ(p->m_addressLabels[0]->GetLabel(), "Begin Address");
    EXPECT_EQ(p->m_addressLabels[7]->GetLabel(), "Finish Address");
    // The address fields can only be read.
    for (wxTextCtrl* field : p->m_addressFields)
        EXPECT_FALSE(field->IsEditable());
    EXPECT_FALSE(p->m_sampleRateField->IsEditable());
    EXPECT_TRUE(p->m_rootKeyField->IsEditable());
    // The two status boxes show the record and cannot be changed.
    EXPECT_FALSE(p->m_sampleDeletedBox->IsEnabled());
    EXPECT_FALSE(p->m_sampledBox->IsEnabled());
    // The velocity start slider is centred on zero, running from -127 to 127.
    EXPECT_EQ(p->m_velocityStartSlider->GetMin(), -127);
    EXPECT_EQ(p->m_velocityStartSlider->GetMax(), 127);
    EXPECT_EQ(p->m_tuneSlider->GetMin(), 0);
    EXPECT_EQ(p->m_tuneSlider->GetMax(), 22);
    EXPECT_EQ(p->m_tuneSlider->GetWindowStyleFlag() & wxSUNKEN_BORDER, 0) << "the page removes the border";
    EXPECT_EQ(p->m_velocityStartSlider->GetWindowStyleFlag() & wxSUNKEN_BORDER, 0);
    // Each of the eight rows: a high key that can be edited, a transpose that cannot, a volume
    // from 0 to 255 and a bold label.
    for (const SoundSamplePanel::MapRow& row : p->m_mapRows) {
        EXPECT_TRUE(row.highKey->IsEditable());
        EXPECT_FALSE(row.transpose->IsEditable());
        EXPECT_EQ(row.volume->GetMin(), 0);
        EXPECT_EQ(row.volume->GetMax(), 255);
        EXPECT_EQ(row.label->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }
    EXPECT_EQ(mapRowLabels(), (std::vector<std::string>{"Map 1", "Map 2", "Map 3", "Map 4", "Map 5", "Map 6",
                                                        "Map 7", "Map 8"}));
    EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // Every panel lies inside that height, so nothing is cut off at its edges.
    const wxRect area(wxSize(p->GetClientSize().GetWidth(), height));
    for (wxWindow* panel : {static_cast<wxWindow*>(p->m_panel66), static_cast<wxWindow*>(p->m_panel68),
                            static_cast<wxWindow*>(p->m_panel67), static_cast<wxWindow*>(p->m_panel62)})
        EXPECT_TRUE(area.Contains(panel->GetRect())) << panel->GetRect().GetBottom();
}

// ---- What the page shows --------------------------------------------------------------

TEST_F(SoundSampleTest, ShowsTheCurrentSoundsRecord)
{
    start();
    SoundRecord& r = record(2);
    // Row 0 is out of the map, row 1 has transpose 0 and row 2 the byte 0xF4; the page must show
    // "Off", "0" and "-12", with the used button pressed only for the two rows in a map.
    r.transposeMap(0) = SoundRecord::kNotInMap;
    r.transposeMap(1) = 0;
    r.transposeMap(2) = 0xF4;
    r.sample_rate = 0xFF;
    r.sample_status = 0x30;
    // Addresses are shown as 0x and six lower case hex digits.
    writeAddress(r.begin_addr, 0x020000);
    writeAddress(r.finish_addr, 0x0003FF);
    // The slider shows the stored value minus 128, so 1 appears as -127.
    r.velocity_start_point = 1;
    r.tune_table = 9;
    // 61 shows as C#3 and high key 0 as C-2, by the note naming traced in the root key test.
    r.root_key = 61;
    r.hiKeyMap(6) = 0;
    r.relativeMixMap(4) = 17;
    showSound(2);

    SoundSamplePanelImpl* p = page();
    EXPECT_EQ(p->m_mapRows[0].transpose->GetValue(), "Off");
    EXPECT_FALSE(p->m_usedInMapButtons[0]->GetValue());
    EXPECT_EQ(p->m_mapRows[1].transpose->GetValue(), "0");
    EXPECT_TRUE(p->m_usedInMapButtons[1]->GetValue());
    EXPECT_EQ(p->m_mapRows[2].transpose->GetValue(), "-12");
    EXPECT_TRUE(p->m_usedInMapButtons[2]->GetValue());
    EXPECT_EQ(p->m_sampleRateField->GetValue(), "15.625kHz");
    EXPECT_TRUE(p->m_sampledBox->GetValue());
    EXPECT_FALSE(p->m_sampleDeletedBox->GetValue());
    EXPECT_EQ(p->m_addressFields[0]->GetValue(), "0x020000");
    EXPECT_EQ(p->m_addressFields[7]->GetValue(), "0x0003ff");
    EXPECT_EQ(p->m_velocityStartSlider->GetValue(), -127);
    EXPECT_EQ(p->m_tuneSlider->GetValue(), 9);
    EXPECT_EQ(p->m_rootKeyField->GetValue(), "C#3");
    EXPECT_EQ(highKey(6)->GetValue(), "C-2");
    EXPECT_EQ(p->m_mapRows[4].volume->GetValue(), 17);

    // Changed in place and refreshed: the sampled and deleted boxes swap, and rate code 2 reads
    // "Invalid".
    r.sample_status = 0x20;
    r.sample_rate = 2;
    panel()->updateGUI();
    EXPECT_FALSE(p->m_sampledBox->GetValue());
    EXPECT_TRUE(p->m_sampleDeletedBox->GetValue());
    EXPECT_EQ(p->m_sampleRateField->GetValue(), "Invalid");
}

TEST_F(SoundSampleTest, UpperHalfLabelsAndTheUsedInMapButtonsLeadToTheirMap)
{
    start();
    // Index 1 of sound 12's maps is Map A, so only that row's button is pressed.
    record(11).transposeMap(1) = 3; // in map A
    showSound(11);
    EXPECT_EQ(mapRowLabels(), (std::vector<std::string>{"Map 9", "Map A", "Map B", "Map C", "Map D", "Map E",
                                                        "Map F", "Map G"}));
    EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"9", "A", "B", "C", "D", "E", "F", "G"}));

    struct Click {
        unsigned row;
        unsigned char map;
        bool used;
    };
    // Each click gives its row, the map index the Maps page must then show, and whether the row is
    // used.
    for (const Click& c : {Click{1, 9, true}, Click{7, 15, false}, Click{0, 8, false}}) {
        SCOPED_TRACE(c.row);
        // Shown again each round, since each click leaves for the Maps page.
        showSound(11);
        const SoundRecord before = record(11);
        clickUsedInMap(c.row);
        // The click switches to the Maps page with that map current: in the upper half row 1 is
        // map index 9, row 7 index 15 and row 0 index 8.
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_MAPS);
        EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), c.map);
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
        // Back on the Sounds tab the button shows what the record says, whatever the click
        // toggled.
        EXPECT_EQ(page()->m_usedInMapButtons[c.row]->GetValue(), c.used) << "shows the record again";
        // The click changes no record byte.
        EXPECT_EQ(std::memcmp(&before, &record(11), sizeof before), 0);
    }

    showSound(1);
    EXPECT_EQ(mapRowLabels(), (std::vector<std::string>{"Map 1", "Map 2", "Map 3", "Map 4", "Map 5", "Map 6",
                                                        "Map 7", "Map 8"}));
    EXPECT_EQ(buttonLabels(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // In the lower half row 2 leads to map index 2.
    clickUsedInMap(2);
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 2);
}

// ---- Slider and volume edits ----------------------------------------------------------

TEST_F(SoundSampleTest, ASliderStoresBothBytesAndAVolumeAllEight)
{
    start();
    // Known values, with nibble bytes made to match, before any edit.
    record(3).velocity_start_point = 200;
    record(3).tune_table = 4;
    record(3).relativeMixMap(5) = 90;
    image().updateParamBytesFromStruct();
    showSound(3);

    Snapshot before = snapshot(3);
    // Tune 4 to 15 changes only record byte 47 and, of its nibble bytes, 94.
    guitest::moveSlider(page()->m_tuneSlider, 15);
    EXPECT_EQ(record(3).tune_table, 15);
    EXPECT_EQ(changedRecordBytes(before, 3), (std::vector<int>{47}));
    EXPECT_EQ(changedPairBytes(before, 3), (std::vector<int>{94})) << "15 and 4 share the upper nibble byte";

    before = snapshot(3);
    // Velocity start stores slider + 128, so -127 stores 1 and 127 stores 255; only record byte 45
    // changes.
    guitest::moveSlider(page()->m_velocityStartSlider, -127);
    EXPECT_EQ(changedRecordBytes(before, 3), (std::vector<int>{45}));
    EXPECT_EQ(record(3).velocity_start_point, 1);
    guitest::moveSlider(page()->m_velocityStartSlider, 127);
    EXPECT_EQ(record(3).velocity_start_point, 255);
    // Byte 91 is the second nibble byte of record byte 45.
    EXPECT_EQ(image().m_soundparam_au8[3][91], 0x78) << "re-encoded";

    before = snapshot(3);
    // Row 2's volume changes only record byte 66 and its nibble bytes 132 and 133; another map's
    // volume stays 90.
    spin(2, 33);
    EXPECT_EQ(changedRecordBytes(before, 3), (std::vector<int>{66}));
    EXPECT_EQ(changedPairBytes(before, 3), (std::vector<int>{132, 133}));
    EXPECT_EQ(record(3).relativeMixMap(5), 90);
    EXPECT_EQ(page()->m_mapRows[2].volume->GetValue(), 33);
}

// ---- Root key and high key entry ------------------------------------------------------

struct EntryCase {
    const char* typed;
    int stored; // -1: nothing stored
    const char* shown;
};

TEST_F(SoundSampleTest, RootKeyTakesANoteNameOnEnter)
{
    start();
    showSound(4);
    // Accepted names store 12 * (octave + 2) + semitone: C3 is 12 * 5 = 60, C#-1 is 12 + 1 = 13
    // and B8 is 12 * 10 + 11 = 131. C9 would be 132 and is refused, as are spaces around the name,
    // flats, H, a missing octave and empty text; refused text stays as typed. C#-1 is entered
    // twice to repeat the same name.
    const EntryCase cases[] = {
        {"c#3", 61, "C#3"}, {"C+03", 60, "C3"}, {"C 3", 60, "C3"}, {"C#-1", 13, "C#-1"}, {"C#-1", 13, "C#-1"},
        {"B8", 131, "B8"},  {"H3", -1, "H3"},   {"C", -1, "C"},    {"C3 ", -1, "C3 "},   {"C9", -1, "C9"},
        {" C3", -1, " C3"}, {"Db4", -1, "Db4"}, {"", -1, ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from root key 50, with matching nibble bytes and shown text.
        record(4).root_key = 50;
        image().updateParamBytesFromStruct();
        panel()->updateGUI();
        const Snapshot before = snapshot(4);
        guitest::enterText(page()->m_rootKeyField, c.typed);
        if (c.stored < 0) {
            EXPECT_TRUE(changedRecordBytes(before, 4).empty());
        } else {
            // Only the root key byte may change.
            EXPECT_EQ(changedRecordBytes(before, 4), (std::vector<int>{int(kRootKeyByte)}));
            EXPECT_EQ(record(4).root_key, c.stored);
            // Its first nibble byte holds the low nibble of the stored value.
            EXPECT_EQ(image().m_soundparam_au8[4][2 * kRootKeyByte], c.stored & 0x0F);
        }
        EXPECT_EQ(page()->m_rootKeyField->GetValue(), c.shown);
    }
}

TEST_F(SoundSampleTest, EnterOnTheUnchangedTextStillReEncodesAndRefreshes)
{
    start();
    showSound(4);
    record(4).root_key = 61;
    record(4).hiKeyMap(2) = 70;
    image().updateParamBytesFromStruct();
    panel()->updateGUI();
    // A record byte changed behind the page's back: the next edit re-encodes it.
    record(4).amp_attack_rate = 99;
    // Enter on the unchanged root key text re-encodes the whole record, so nibble byte 2 * 4 = 8
    // takes the low nibble of 99.
    guitest::enterText(page()->m_rootKeyField, page()->m_rootKeyField->GetValue());
    EXPECT_EQ(record(4).root_key, 61);
    EXPECT_EQ(image().m_soundparam_au8[4][2 * 4], 99 & 0x0F);

    record(4).amp_attack_rate = 5;
    // The same holds for a high key row: its unchanged text, entered, re-encodes byte 4 as 5.
    guitest::enterText(highKey(2), highKey(2)->GetValue());
    EXPECT_EQ(record(4).hiKeyMap(2), 70);
    EXPECT_EQ(image().m_soundparam_au8[4][2 * 4], 5);
}

TEST_F(SoundSampleTest, HighKeyRowsOneToSixTakeEnterAndSevenAndEightEveryChange)
{
    start();
    // Sound 0 lies in the lower half and sound 8 in the upper.
    for (unsigned char sound : {0, 8}) {
        SCOPED_TRACE(int(sound));
        showSound(sound);
        for (unsigned row = 0; row < 8; ++row) {
            SCOPED_TRACE(row);
            record(sound).hiKeyMap(row) = 40;
            image().updateParamBytesFromStruct();
            panel()->updateGUI();
            const Snapshot before = snapshot(sound);
            // "g#4" is 12 * 6 + 8 = 80 and is shown back as "G#4".
            type(highKey(row), "g#4");
            // Rows 0 to 5 store only on Enter; rows 6 and 7 store on the change event that type()
            // raises.
            if (row < 6) {
                EXPECT_TRUE(changedRecordBytes(before, sound).empty()) << "typed, not yet entered";
                EXPECT_EQ(highKey(row)->GetValue(), "g#4");
                guitest::enterText(highKey(row), "g#4");
            }
            EXPECT_EQ(changedRecordBytes(before, sound), (std::vector<int>{int(kFirstHighKeyByte + row)}));
            EXPECT_EQ(record(sound).hiKeyMap(row), 80);
            EXPECT_EQ(highKey(row)->GetValue(), "G#4");
        }
    }
}

TEST_F(SoundSampleTest, TypingLetterByLetterIntoRowSevenStoresEachValidName)
{
    start();
    showSound(5);
    record(5).hiKeyMap(6) = 40;
    record(5).hiKeyMap(7) = 41;
    image().updateParamBytesFromStruct();
    panel()->updateGUI();
    // "D" and "D#" have no octave and store nothing; "D#4" stores 12 * 6 + 3 = 75.
    const char* const steps[] = {"D", "D#", "D#4"};
    const int stored[] = {40, 40, 75};
    for (int k = 0; k < 3; ++k) {
        type(highKey(6), steps[k]);
        EXPECT_EQ(record(5).hiKeyMap(6), stored[k]) << steps[k];
    }
    EXPECT_EQ(highKey(6)->GetValue(), "D#4");

    // Row 8 rewrites lower case to the canonical name and puts the caret after it.
    type(highKey(7), "d#4");
    EXPECT_EQ(record(5).hiKeyMap(7), 75);
    EXPECT_EQ(highKey(7)->GetValue(), "D#4");
    EXPECT_EQ(highKey(7)->GetInsertionPoint(), 3) << "the caret at the end of the rewritten text";
    // "H3" is no note name: nothing is stored and the text is left alone.
    type(highKey(7), "H3");
    EXPECT_EQ(record(5).hiKeyMap(7), 75);
    EXPECT_EQ(highKey(7)->GetValue(), "H3") << "text that is no note name stays as typed";
}

TEST_F(SoundSampleTest, ARefreshWritesNoKeyAndLeavesAnUnchangedFieldsCaret)
{
    start();
    attachInstrument();
    showSound(6);
    panel()->setOnlineUpdateActive(true);
    // Rows get 50 to 57, written into the nibble bytes as well.
    for (unsigned row = 0; row < 8; ++row)
        record(6).hiKeyMap(row) = static_cast<unsigned char>(50 + row);
    image().updateParamBytesFromStruct();
    // A caret inside row 2's field, checked at the end to stay put.
    highKey(1)->SetInsertionPoint(1);
    const Snapshot before = snapshot(6);
    instrument.transcript().clear();
    // Three refreshes, none of which may store or send.
    for (int k = 0; k < 3; ++k)
        panel()->updateGUI();
    // 56 shows as G#2 and 57 as A2.
    EXPECT_EQ(highKey(6)->GetValue(), "G#2");
    EXPECT_EQ(highKey(7)->GetValue(), "A2");
    EXPECT_TRUE(changedRecordBytes(before, 6).empty());
    EXPECT_FALSE(panel()->getTransferInProgress());
    // Lets any send that started reach the instrument before counting.
    link->advance(2000);
    EXPECT_EQ(instrument.transcript().count(SimDirection::ToInstrument, SimMsg::SoundParam), 0u);

    // After the refreshes the text is already right, so one more must not move the caret.
    const long caret = highKey(1)->GetInsertionPoint();
    panel()->updateGUI();
    EXPECT_EQ(highKey(1)->GetInsertionPoint(), caret) << "the text was already there";
}

// ---- Online sends ---------------------------------------------------------------------

TEST_F(SoundSampleTest, OnlineEveryEditSendsTheSoundOnceAndOfflineNothing)
{
    start();
    attachInstrument();
    showSound(2);
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // One edit per kind of control, plus a root key text that is no note name.
    const std::vector<Edit> edits = {
        {"velocity start slider", [this] { guitest::moveSlider(page()->m_velocityStartSlider, 20); }},
        {"tune slider", [this] { guitest::moveSlider(page()->m_tuneSlider, 7); }},
        {"volume", [this] { spin(4, 100); }},
        {"root key", [this] { guitest::enterText(page()->m_rootKeyField, "A2"); }},
        {"high key row 2", [this] { guitest::enterText(highKey(1), "A3"); }},
        {"high key row 8", [this] { type(highKey(7), "A4"); }},
        {"no note name", [this] { guitest::enterText(page()->m_rootKeyField, "Q1"); }},
    };
    // All edits offline first, then all again online.
    for (bool online : {false, true}) {
        panel()->setOnlineUpdateActive(online);
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (online ? " online" : " offline"));
            // Online, every edit but the refused name sends one sound record.
            const bool sends = online && std::string(edit.name) != "no note name";
            EXPECT_EQ(soundRecordsSentBy(edit.run), sends ? 1u : 0u);
        }
    }
    // The instrument's copy holds A2 = 57 as root key and row 8's A4 = 81.
    EXPECT_EQ(instrument.memory().sound(2)[kRootKeyByte], 57) << "A2 reached the instrument";
    EXPECT_EQ(instrument.memory().sound(2)[kFirstHighKeyByte + 7], 81);
}

TEST_F(SoundSampleTest, ScreenshotOfAnUpperHalfSound)
{
    start();
    std::vector<unsigned short> words(30000, 2500);
    // 30000 words at 41667 Hz in sound 12, in the upper half.
    image().setSampleData(12, words.data(), unsigned(words.size()), 41667);
    // The first and fourth maps of its half hold the sound, the fourth with transpose 0xF4 and
    // high key 84.
    record(12).transposeMap(0) = 0;
    record(12).transposeMap(3) = 0xF4;
    record(12).hiKeyMap(3) = 84;
    image().updateParamBytesFromStruct();
    showSound(12);
    guitest::pump(100);
    EXPECT_FALSE(guitest::screenshot(frame.get(), "sound_sample_configuration").empty());
}

// ---- The real keyboard ----------------------------------------------------------------

class SoundSampleRealInput : public SoundSampleTest
{
protected:
    // Types into a field that has the focus, one key at a time.
    void typeKeys(wxTextCtrl* field, const char* keys)
    {
        // Real keystrokes through the platform, not control events raised directly.
        wxUIActionSimulator user;
        field->SetFocus();
        // Selecting all makes the first key replace the old text.
        field->SelectAll();
        // Keys are sent only once the field really has the focus.
        ASSERT_TRUE(guitest::pumpUntil([field] { return wxWindow::FindFocus() == field; }, 10000));
        for (const char* key = keys; *key != '\0'; ++key) {
            // One key per call, so each intermediate text occurs in turn.
            user.Text(std::string(1, *key).c_str());
            // The key must have reached the field before the record is read.
            ASSERT_TRUE(guitest::pumpUntil([&] { return field->GetValue().EndsWith(wxString(1, *key)); }, 10000))
                << "the key '" << *key << "' never reached the field";
            // Reads sound 5's row 7 only; seen gets one value per key.
            seen.push_back(record(5).hiKeyMap(6));
        }
    }

    // Row 7's stored high key after each key.
    std::vector<int> seen;
};

TEST_F(SoundSampleRealInput, RowSevenStoresOnlyAfterTheOctaveAndShowsTheCanonicalName)
{
    start();
    showSound(5);
    record(5).hiKeyMap(6) = 40;
    image().updateParamBytesFromStruct();
    panel()->updateGUI();
    // Raises the window so the keystrokes reach it.
    frame->Raise();
    guitest::pumpUntil([this] { return highKey(6)->IsShownOnScreen(); });

    typeKeys(highKey(6), "D#4");
    // D and D# store nothing; the octave completes D#4 = 75.
    EXPECT_EQ(seen, (std::vector<int>{40, 40, 75}));
    EXPECT_EQ(highKey(6)->GetValue(), "D#4");

    seen.clear();
    record(5).hiKeyMap(6) = 40;
    panel()->updateGUI();
    // Lower case keys store the same values, and the field is rewritten with the caret at its end.
    typeKeys(highKey(6), "d#4");
    EXPECT_EQ(seen, (std::vector<int>{40, 40, 75}));
    EXPECT_EQ(highKey(6)->GetValue(), "D#4");
    EXPECT_EQ(highKey(6)->GetInsertionPoint(), 3);
}

} // namespace

namespace {

// Runs the layout check once per configured font size.
class SoundSampleFont : public SoundSampleTest, public ::testing::WithParamInterface<int>
{
};

// The configured font size reaches every control: once the page is drawn, no text is cut
// short and the volume controls have room for their buttons. GTK's complaints about a
// control too small to draw fail the test through the fixture.
TEST_P(SoundSampleFont, EveryControlHasTheRoomItsTextNeeds)
{
    // Writes the font size into the configuration before the shell starts.
    writeConfig({static_cast<unsigned char>(GetParam())});
    start();
    showSound(9);
    // Waits for the page to be on screen, then a little longer for sizes to settle.
    ASSERT_TRUE(guitest::pumpUntil([this] { return page()->IsShownOnScreen(); }));
    guitest::pump(200);
    std::vector<wxWindow*> controls;
    // All direct children of the page's four panels.
    for (wxPanel* panel : {page()->m_panel66, page()->m_panel68, page()->m_panel67, page()->m_panel62})
        for (wxWindow* child : panel->GetChildren())
            controls.push_back(child);
    for (wxWindow* control : controls) {
        // Texts and check boxes show their whole label; the text fields' own default
        // width is no need.
        const bool labelled = !control->GetLabel().empty() && !dynamic_cast<wxTextCtrl*>(control) &&
                              !dynamic_cast<wxToggleButton*>(control);
        // Spin controls are checked even without a label, for the room their buttons need.
        if (!labelled && !dynamic_cast<wxSpinCtrl*>(control))
            continue;
        // Drops any cached best size so that it is computed with the current font.
        control->InvalidateBestSize();
        const wxSize best = control->GetBestSize();
        EXPECT_GE(control->GetSize().GetWidth(), best.GetWidth()) << control->GetLabel();
        EXPECT_GE(control->GetSize().GetHeight(), best.GetHeight()) << control->GetLabel();
    }
    EXPECT_FALSE(
        guitest::screenshot(frame.get(), "sound_sample_configuration_font" + std::to_string(GetParam())).empty());
}

// Font sizes 8 and 12.
INSTANTIATE_TEST_SUITE_P(Points, SoundSampleFont, ::testing::Values(8, 12));

} // namespace
