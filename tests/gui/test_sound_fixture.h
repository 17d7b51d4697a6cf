#pragma once
// The sound page through the real main window: its image, its sub-pages, events as the
// toolkit delivers them and, where answers matter, the simulated instrument on the
// fixture's wire with the engine on a manual clock.
#include "test_samples_fakes.h"
#include "test_shell_fixture.h"

#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "sound/soundcommandmenu.h"
#include "sound/soundparam.h"
#include "support/controlevents.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <memory>
#include <wx/notebook.h>
#include <wx/tglbtn.h>

class SoundTest : public InstrumentShellTest
{
protected:

    MySoundParam* page() const { return panel()->getSoundPage(); }
    Ziduz2000& image() const { return *panel()->getImage(); }
    SoundRecord& record(unsigned char sound) const { return image().m_sound_ast[sound]; }

    // A sample of `count` words in the slot, named, and every page refreshed.
    void loadSample(unsigned char sound, unsigned count, const char* name = "Take")
    {
        std::vector<unsigned short> words(count, 1000);
        image().setSampleData(sound, words.data(), count, 31250);
        image().setSampleName(name, sound);
        panel()->updateGUI();
    }

    // The Sounds tab in front (and one of its sub-pages), so its windows are shown and
    // can take the mouse.
    void showSoundsPage(int subPage = MySoundParam::SUBPAGE_LOOP_EDITOR)
    {
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
        page()->getSubNotebook()->SetSelection(subPage);
        guitest::pump(20);
    }

    // A command picked from the context menu that `owner` popped up.
    void chooseCommand(wxWindow* owner, wxMenu* menu, SoundCommandMenu::Command command)
    {
        guitest::chooseMenuItem(owner, SoundCommandMenu::itemIds(*menu)[command]);
    }

    // Sound records the instrument received since the transcript was last cleared.
    std::vector<int> soundRecordsReceived() const
    {
        std::vector<int> numbers;
        for (const SimTranscriptEntry& entry :
             instrument.transcript().select(SimDirection::ToInstrument, SimMsg::SoundParam))
            numbers.push_back(entry.bytes.size() > 3 ? entry.bytes[3] - sim::kSoundDumpBase : -1);
        return numbers;
    }
};
