#pragma once
// The main window with the map page's parts at hand, and the simulated instrument on the
// wire for the online tests.
#include "test_shell_fixture.h"

#include "core/base/clock.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "map/mapkeyboard.h"
#include "map/mappanelimpl.h"
#include "map/mapparam.h"
#include "support/controlevents.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <memory>
#include <vector>
#include <wx/notebook.h>
#include <wx/tglbtn.h>

class MapShellTest : public InstrumentShellTest
{
protected:
    static constexpr long kSendLimitMs = 20000;

    MyMapParam* controller() const { return panel()->getMapPage(); }
    MapPanelImpl* page() const { return controller()->getPage(); }
    MapKeyboard* keyboard() const { return controller()->getKeyboard(); }
    Ziduz2000& image() const { return *panel()->getImage(); }
    MapRecord& record(unsigned map) const { return image().m_map_ast[map]; }

    // The Maps tab in front, then the map's button clicked.
    void showMap(unsigned char map)
    {
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
        guitest::clickToggle(page()->getMapButton(map));
    }

    // The sound plays in `map` (transpose 0) up to `highKey`, with or without a sample.
    void placeSound(unsigned sound, unsigned map, uint8_t highKey = 60, bool withSample = true)
    {
        SoundRecord& s = image().m_sound_ast[sound];
        s.transposeMap(MapScaling::slotInHalf(map)) = 0;
        s.hiKeyMap(MapScaling::slotInHalf(map)) = highKey;
        s.sample_status = withSample ? SoundRecord::kHasSample : 0;
        image().updateParamBytesFromStruct();
    }

    // Starts the window online with the simulated instrument at the far end of the wire.
    void goOnline(ShellOptions options = {})
    {
        startWith(options);
        attachInstrument();
        panel()->setOnlineUpdateActive(true);
    }

    // Lets the engine and the instrument run until the send has ended.
    bool runUntilSent() { return runUntilTransferEnds(kSendLimitMs); }

    std::vector<SimTranscriptEntry> mapDumpsSent() const
    {
        return instrument.transcript().select(SimDirection::ToInstrument, SimMsg::MapParam);
    }
};
