#pragma once
// The main window on its fakes with the preset page at hand: the page's controls driven
// by the events a user's clicks raise, and optionally the simulated instrument at the far
// end of the wire, on a manual clock.
#include "test_shell_fixture.h"

#include "app/mainmenu.h"
#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "preset/presetkeyboard.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"
#include "support/controlevents.h"
#include "support/keypress.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <memory>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

class PresetTest : public InstrumentShellTest
{
protected:
    // The window with the simulated instrument on the wire; the engine runs on `clock`.
    void startWithInstrument()
    {
        start();
        attachInstrument();
    }

    // Lets the engine and the instrument run until no transfer is left.
    bool runTransfers(long limitMs = 60000) { return runUntilTransferEnds(limitMs); }

    std::size_t presetsSent() const
    {
        return instrument.transcript().count(SimDirection::ToInstrument, SimMsg::PresetParam);
    }

    MyPresetParam* controller() const { return panel()->getPresetPage(); }
    PresetPanelImpl* page() const { return controller()->getPage(); }
    Ziduz2000* image() const { return panel()->getImage(); }
    PresetRecord& record(unsigned preset) const { return image()->m_preset_ast[preset]; }

    void showPresetsTab()
    {
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_PRESETS);
        guitest::pump(50);
    }
};
