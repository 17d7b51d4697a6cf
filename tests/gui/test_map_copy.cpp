// "Copy" on the map page: the real modal dialog, driven while it runs, and what the copy
// does to the image and sends to the simulated instrument.
#include "test_samples_fakes.h"
#include "test_map_fixture.h"

#include "core/base/clock.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "layout/mappanel.h"
#include "map/mapcopydialog.h"
#include "map/mappanelimpl.h"
#include "map/mapparam.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

MapCopyDialog* openCopyDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<MapCopyDialog*>(window); dialog != nullptr && dialog->IsModal())
            return dialog;
    return nullptr;
}

class MapCopyTest : public MapShellTest
{
protected:
    // "Copy" from the menu of `menu`, with `inDialog` run on the dialog while it is modal.
    // False when no copy dialog was shown.
    bool copyVia(const std::function<void(MapCopyDialog&)>& inDialog,
                 MapPanel::Menu_te menu = MapPanel::MENU_VELOCITY)
    {
        bool shown = false;
        whenModal([&shown, inDialog] {
            MapCopyDialog* dialog = openCopyDialog();
            if (dialog == nullptr)
                return;
            shown = true;
            inDialog(*dialog);
            if (dialog->IsModal()) // nothing ended it: leave as the close box does
                dialog->Close();
        });
        guitest::chooseMenuItem(page()->getContextMenuWindow(menu),
                                page()->getContextMenu(menu)->FindItemByPosition(3)->GetId());
        return shown;
    }

    // Copies the current map to `destination`, ticking "Copy Sound Mappings" when asked.
    void copyTo(int destination, bool mappings)
    {
        ASSERT_TRUE(copyVia([&](MapCopyDialog& dialog) {
            guitest::chooseComboItem(dialog.getDestinationBox(), destination);
            dialog.getSoundMappingsBox()->SetValue(mappings);
            guitest::clickToggle(dialog.getCopyButton());
        }));
    }

    std::vector<unsigned char> storedMaps() const
    {
        const auto* bytes = &image().m_mapparam_au8[0][0];
        return std::vector<unsigned char>(bytes, bytes + sizeof image().m_mapparam_au8);
    }
};

TEST_F(MapCopyTest, TheDialogOpensOnTheSourceAndAllowsMappingsOnlyWithinItsHalf)
{
    start();
    showMap(2);
    ASSERT_TRUE(copyVia([](MapCopyDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Copy Map");
        wxComboBox* box = dialog.getDestinationBox();
        ASSERT_EQ(box->GetCount(), 16u);
        EXPECT_EQ(box->GetString(0), "1");
        EXPECT_EQ(box->GetString(9), "A");
        EXPECT_EQ(box->GetString(15), "G");
        EXPECT_EQ(box->GetSelection(), 2);
        EXPECT_EQ(dialog.getDestination(), 2);
        wxCheckBox* mappings = dialog.getSoundMappingsBox();
        EXPECT_TRUE(mappings->IsEnabled());
        EXPECT_FALSE(mappings->GetValue());

        mappings->SetValue(true);
        guitest::chooseComboItem(box, 10); // "B": the other half
        EXPECT_EQ(dialog.getDestination(), 10);
        EXPECT_FALSE(mappings->IsEnabled());
        EXPECT_TRUE(mappings->GetValue()) << "the tick stays";
        guitest::chooseComboItem(box, 4); // "5": the source's half again
        EXPECT_TRUE(mappings->IsEnabled());
        EXPECT_TRUE(mappings->GetValue());

        // Typed text chooses nothing: the destination and the box stay as "5" left them.
        box->SetValue("ZZ");
        EXPECT_EQ(dialog.getDestination(), 4);
        EXPECT_TRUE(mappings->IsEnabled());
        guitest::chooseComboItem(box, 12);
        box->SetValue("ZZ");
        EXPECT_EQ(dialog.getDestination(), 12);
        EXPECT_FALSE(mappings->IsEnabled());

        guitest::pump(200);
        guitest::screenshot(&dialog, "map_copy");
        guitest::clickToggle(dialog.getCancelButton());
    }));
}

TEST_F(MapCopyTest, CopyFromEveryMenuCopiesTheRecordAndWithinAHalfTheMappings)
{
    start();
    showMap(2);
    image().m_map_ast[2][MapScaling::MapByte::AmpAttack] = 200;
    placeSound(1, 2, 70);
    image().updateParamBytesFromStruct();

    copyTo(4, true);
    EXPECT_EQ(0, std::memcmp(image().m_mapparam_au8[4], image().m_mapparam_au8[2], 44));
    EXPECT_EQ(image().m_sound_ast[1].hiKeyMap(4), 70);
    EXPECT_EQ(image().m_sound_ast[1].transposeMap(4), 0);
    EXPECT_EQ(page()->getCurrentMap(), 2) << "the page stays on the source";

    // Into the other half with the box ticked: the record only.
    copyTo(10, true);
    EXPECT_EQ(0, std::memcmp(image().m_mapparam_au8[10], image().m_mapparam_au8[2], 44));
    EXPECT_EQ(image().m_sound_ast[9].transposeMap(2), SoundRecord::kNotInMap);

    // "Copy" of each of the seven menus opens the same dialog.
    for (unsigned m = 0; m < MapPanel::MENUS; ++m)
        EXPECT_TRUE(copyVia([](MapCopyDialog& dialog) { guitest::clickToggle(dialog.getCancelButton()); },
                            static_cast<MapPanel::Menu_te>(m)))
            << "menu " << m;
}

// Typed text chooses no map, so "Copy" is disabled while the field reads other than the
// map it would copy onto: after a list choice, and with none (the source itself).
TEST_F(MapCopyTest, CopyIsDisabledWhileTheFieldShowsAnotherMapThanTheDestination)
{
    struct Case {
        const char* name;
        int chosen; // -1: no list choice
        unsigned char destination;
    };
    start();
    showMap(1);
    for (const Case& c : {Case{"list choice \"7\", then typing", 6, 6}, Case{"typing with no list choice", -1, 1}}) {
        SCOPED_TRACE(c.name);
        image().m_map_ast[1][0] = 77;
        image().m_map_ast[4][0] = 0;
        image().updateParamBytesFromStruct();
        const std::vector<unsigned char> before = storedMaps();
        ASSERT_TRUE(copyVia([&](MapCopyDialog& dialog) {
            wxComboBox* box = dialog.getDestinationBox();
            wxToggleButton* copy = dialog.getCopyButton();
            if (c.chosen >= 0)
                guitest::chooseComboItem(box, c.chosen);
            EXPECT_TRUE(copy->IsEnabled());
            guitest::typeIntoCombo(box, "5");
            EXPECT_EQ(dialog.getDestination(), c.destination);
            EXPECT_FALSE(copy->IsEnabled()) << "the field shows \"5\", the copy would go elsewhere";
            guitest::clickToggle(copy); // the event a disabled button cannot send changes nothing
            EXPECT_TRUE(dialog.IsModal());
            guitest::pump(200);
            guitest::screenshot(&dialog, std::string("map_copy_typed_") + (c.chosen >= 0 ? "after_choice" : "alone"));
            guitest::typeIntoCombo(box, MyMapParam::mapLabel(c.destination));
            EXPECT_TRUE(copy->IsEnabled()) << "the field reads the destination again";
            dialog.Close();
        }));
        EXPECT_EQ(storedMaps(), before);

        // Typed, then chosen from the list: the field reads the choice and "Copy" copies there.
        ASSERT_TRUE(copyVia([](MapCopyDialog& dialog) {
            guitest::typeIntoCombo(dialog.getDestinationBox(), "5");
            guitest::chooseComboItem(dialog.getDestinationBox(), 4);
            EXPECT_EQ(dialog.getDestinationBox()->GetValue(), "5");
            ASSERT_TRUE(dialog.getCopyButton()->IsEnabled());
            guitest::clickToggle(dialog.getCopyButton());
        }));
        EXPECT_EQ(record(4)[0], 77);
    }
}

TEST_F(MapCopyTest, CancelAndTheCloseBoxCopyNothing)
{
    start();
    showMap(3);
    image().m_map_ast[3][5] = 1;
    image().updateParamBytesFromStruct();
    const std::vector<unsigned char> before = storedMaps();
    ASSERT_TRUE(copyVia([](MapCopyDialog& dialog) {
        guitest::chooseComboItem(dialog.getDestinationBox(), 5);
        dialog.getSoundMappingsBox()->SetValue(true);
        guitest::clickToggle(dialog.getCancelButton());
    }));
    ASSERT_TRUE(copyVia([](MapCopyDialog& dialog) {
        guitest::chooseComboItem(dialog.getDestinationBox(), 5);
        dialog.Close(); // the close box
    }));
    EXPECT_EQ(storedMaps(), before);
}

// ---- Online -----------------------------------------------------------------------------

using MapCopyOnlineTest = MapCopyTest;

TEST_F(MapCopyOnlineTest, EachCopySendsExactlyItsDestinationMap)
{
    goOnline();
    showMap(2);
    for (int destination = 0; destination < 16; ++destination) {
        instrument.transcript().clear();
        // A byte the page does not show yet: a copy refreshes the page, onto itself too.
        image().m_map_ast[2][MapScaling::MapByte::AmpRelease] = static_cast<unsigned char>(130 + destination);
        image().updateParamBytesFromStruct();
        copyTo(destination, false);
        ASSERT_TRUE(runUntilSent()) << destination;
        const auto sent = mapDumpsSent();
        ASSERT_EQ(sent.size(), 1u) << destination;
        EXPECT_EQ(sent[0].bytes[3], 0x60 + destination);
        EXPECT_EQ(instrument.memory().map(destination)[0], 130 + destination);
        EXPECT_EQ(page()->getCurrentMap(), 2);
        EXPECT_EQ(page()->getValueField(MapPanel::AMP_RELEASE)->GetValue(),
                  MapPanelImpl::calcPercentageStr(static_cast<signed char>(2 + destination)));
    }
}

// The copy gave the half's sounds the source's key ranges in the destination map: the
// instrument gets each of those eight sound records once, after the map.
TEST_F(MapCopyOnlineTest, ACopyWithSoundMappingsSendsTheHalfsEightSoundsAfterTheMap)
{
    goOnline();
    struct Case {
        unsigned char source;
        unsigned char destination;
        unsigned char firstSound;
    };
    for (const Case& c : {Case{2, 4, 0}, Case{10, 12, 8}}) {
        SCOPED_TRACE(int(c.source));
        showMap(c.source);
        const unsigned sound = c.firstSound + 1u;
        placeSound(sound, c.source, 40);
        instrument.transcript().clear();
        copyTo(c.destination, true);
        ASSERT_TRUE(runUntilSent());

        std::vector<SimTranscriptEntry> records;
        for (const SimTranscriptEntry& entry : instrument.transcript().entries())
            if (entry.direction == SimDirection::ToInstrument &&
                (entry.kind == SimMsg::MapParam || entry.kind == SimMsg::SoundParam))
                records.push_back(entry);
        ASSERT_EQ(records.size(), 9u) << instrument.transcript().toString();
        EXPECT_EQ(records[0].kind, SimMsg::MapParam);
        EXPECT_EQ(records[0].bytes[3], 0x60 + c.destination);
        for (unsigned i = 0; i < 8; ++i) {
            EXPECT_EQ(records[1 + i].kind, SimMsg::SoundParam) << i;
            EXPECT_EQ(records[1 + i].bytes[3], 0x30 + c.firstSound + i) << i;
        }
        const unsigned slot = MapScaling::slotInHalf(c.destination);
        EXPECT_EQ(instrument.memory().sound(sound)[SoundRecord::kHiKeyMap1 + slot], 40);
        EXPECT_EQ(instrument.memory().sound(sound)[SoundRecord::kTransposeMap1 + slot], 0);
    }

    // Without the mappings (here: into the other half, ticked) only the map goes.
    instrument.transcript().clear();
    copyTo(3, true);
    ASSERT_TRUE(runUntilSent());
    EXPECT_EQ(mapDumpsSent().size(), 1u);
    EXPECT_EQ(instrument.transcript().count(SimDirection::ToInstrument, SimMsg::SoundParam), 0u);
}

TEST_F(MapCopyOnlineTest, CancelOrOfflineSendsNothing)
{
    goOnline();
    showMap(5);
    ASSERT_TRUE(copyVia([](MapCopyDialog& dialog) {
        guitest::chooseComboItem(dialog.getDestinationBox(), 7);
        guitest::clickToggle(dialog.getCancelButton());
    }));
    EXPECT_FALSE(panel()->getTransferInProgress());

    panel()->setOnlineUpdateActive(false);
    copyTo(7, true);
    EXPECT_FALSE(panel()->getTransferInProgress());
    link->advance(2000);
    EXPECT_TRUE(instrument.transcript().entries().empty());
    EXPECT_EQ(0, std::memcmp(image().m_mapparam_au8[7], image().m_mapparam_au8[5], 44));
}

} // namespace
