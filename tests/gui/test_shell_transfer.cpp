// Menu transfers through the real window: the starters, the idle steps of the engine, the
// end of a transfer, against a silent wire and against the simulated instrument. The
// engine runs on a manual clock, so its waits cost no real time.
#include "test_shell_fixture.h"

#include "app/mainmenu.h"
#include "core/base/clock.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <wx/statusbr.h>

namespace {

// Cap on manual clock time: at 10 ms a round, runUntilFinished gets up to 12000 rounds, none of
// which costs real time.
constexpr long kGiveUpLimitMs = 120000;

// Holds a ManualClock that the engine's image uses once startOnManualClock hands it over, so
// engine waits end only when a test advances it.
class ShellTransferTest : public ShellTest
{
protected:
    // The clock is set on the panel's image after start() and before any menu command, so the
    // first transfer already runs on it.
    MyFrame* startOnManualClock()
    {
        start();
        panel()->getImage()->setClock(clock);
        return frame.get();
    }

    // Lets the toolkit run idle steps of the engine while the clock moves on, until the
    // transfer has ended or the limit of clock time is used up.
    bool runUntilFinished(long limitMs)
    {
        // Each round pumps, checks, then advances 10 ms, so a transfer that ends in its first idle
        // steps returns true with no clock time spent; after the last advance no check is made and
        // false is returned.
        for (long elapsed = 0; elapsed < limitMs; elapsed += 10) {
            guitest::pump(0);
            if (!panel()->getTransferInProgress())
                return true;
            clock.advance(10);
        }
        return false;
    }

    ManualClock clock;
};

struct StarterCase {
    const char* name;
    int menuId;
};

class MenuStarter : public ShellTransferTest, public ::testing::WithParamInterface<StarterCase> {};

// A silent wire never answers, so only the engine's own timeout on the manual clock can end the
// transfer, leaving an empty status, a re-enabled menu and one No Response box.
TEST_P(MenuStarter, StartsTheTransferAndASilentInstrumentEndsItWithNoResponse)
{
    startOnManualClock();
    sendMenuCommand(GetParam().menuId);
    EXPECT_TRUE(panel()->getTransferInProgress());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Transfer in Progress");
    EXPECT_TRUE(panel()->getMIDI()->isMIDIopen());

    ASSERT_TRUE(runUntilFinished(kGiveUpLimitMs));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
    EXPECT_TRUE(menus()->IsEnabled(ID_TX2PC));
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].caption, "No Response");
    EXPECT_EQ(notifier.boxes[0].message, "Communication Problem! Please check Settings and Cables!");
}

TEST_P(MenuStarter, PortsThatDoNotOpenStartNothing)
{
    startOnManualClock();
    // Armed before the command so the starter's port opening fails; the shell must then look as if
    // nothing was chosen, apart from one Error box.
    wire->setFailOutputOpen(true);
    sendMenuCommand(GetParam().menuId);
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_TRUE(menus()->IsEnabled(ID_TX2PC));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
    EXPECT_EQ(notifier.countCaptioned("Error"), 1u);
}

// Each of the four commands runs both tests above; the lambda turns name into the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Commands, MenuStarter,
                         ::testing::Values(StarterCase{"transfer_to_pc", ID_TX2PC},
                                           StarterCase{"transfer_to_prophet", ID_TX2PROPHET},
                                           StarterCase{"get_all_parameter", ID_GET_PARAMETER},
                                           StarterCase{"send_all_parameter", ID_SEND_PARAMETER}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTransferTest, GetAllParameterFillsTheImageWithTheInstrumentsRecords)
{
    startOnManualClock();
    SimInstrument instrument;
    // Each byte gets its own formula, so a record read into the wrong slot or shifted by a byte
    // fails; e.g. sound 2 byte 3 is 2*13+3*7+1 = 48, and larger values wrap modulo 256.
    for (std::size_t s = 0; s < sim::kSounds; ++s)
        for (std::size_t b = 0; b < sim::kSoundBytes; ++b)
            instrument.memory().sound(s)[b] = static_cast<uint8_t>(s * 13 + b * 7 + 1);
    for (std::size_t m = 0; m < sim::kMaps; ++m)
        for (std::size_t b = 0; b < sim::kMapBytes; ++b)
            instrument.memory().map(m)[b] = static_cast<uint8_t>(m * 11 + b * 5 + 2);
    for (std::size_t p = 0; p < sim::kPresets; ++p)
        for (std::size_t b = 0; b < sim::kPresetBytes; ++b)
            instrument.memory().preset(p)[b] = static_cast<uint8_t>(p * 17 + b * 3 + 3);
    SimLink link(instrument, *wire, clock);

    sendMenuCommand(ID_GET_PARAMETER);
    ASSERT_TRUE(panel()->getTransferInProgress());
    // The predicate pumps the toolkit so the engine's idle steps run, then reports whether the
    // transfer has ended; false means the limit ran out first.
    ASSERT_TRUE(link.runUntil(
        [this] {
            guitest::pump(0);
            return !panel()->getTransferInProgress();
        },
        kGiveUpLimitMs));

    EXPECT_TRUE(notifier.boxes.empty());
    const Ziduz2000& image = *panel()->getImage();
    for (std::size_t s = 0; s < sim::kSounds; ++s)
        for (std::size_t b = 0; b < sim::kSoundBytes; ++b)
            ASSERT_EQ(image.m_sound_ast[s][b], instrument.memory().sound(s)[b]) << "sound " << s << " byte " << b;
    for (std::size_t m = 0; m < sim::kMaps; ++m)
        for (std::size_t b = 0; b < sim::kMapBytes; ++b)
            ASSERT_EQ(image.m_map_ast[m][b], instrument.memory().map(m)[b]) << "map " << m << " byte " << b;
    for (std::size_t p = 0; p < sim::kPresets; ++p)
        for (std::size_t b = 0; b < sim::kPresetBytes; ++b)
            ASSERT_EQ(image.m_preset_ast[p][b], instrument.memory().preset(p)[b]) << "preset " << p << " byte " << b;
    EXPECT_FALSE(panel()->getMIDI()->isMIDIopen()) << "a whole transfer closes the ports at its end";
}

TEST_F(ShellTransferTest, PanicSendsNote40OnAndOffAndLeavesThePortsOpen)
{
    startOnManualClock();
    // Drains what startup put on the wire so only the panic command's messages remain.
    wire->takeSentMessages();
    sendMenuCommand(ID_PANIC);
    auto sent = wire->takeSentMessages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (LoopbackMidiBackend::Message{0x90, 40, 1}));
    bool noteOff = false;
    // A note-off counts on any channel: the mask keeps the high nibble, so 0x80 through 0x8F match
    // if the message has three bytes and names note 40.
    for (const auto& message : sent)
        noteOff = noteOff || (message.size() == 3 && (message[0] & 0xF0) == 0x80 && message[1] == 40);
    EXPECT_TRUE(noteOff);
    EXPECT_TRUE(panel()->getMIDI()->isMIDIopen());
    EXPECT_FALSE(panel()->getTransferInProgress());
}

} // namespace
