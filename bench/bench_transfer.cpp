// The whole-image transfers against the simulated instrument: a full standard-memory image
// (16 slots of 16,383 words) goes out ("&Transfer to Prophet") and comes back ("&Transfer
// to PC").
//
// Paced: the instrument's wire carries 3125 bytes/s each way and the engine takes one step
// per simulated millisecond, as the idle pump drives it. Each job's simulated time is set
// against the wire minimum of the bytes that actually crossed (both ways, one after the
// other, as the handshakes make them); job 1 also waits the instrument's open-loop gap
// after every packet that nothing acknowledges.
//
// Unpaced: the same jobs with an instrument that answers at once and leaves no gaps, to
// count the data packets the engine handles per second of wall-clock time.
#include "core/base/clock.h"
#include "core/base/logger.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferpanel.h"
#include "core/image/ziduz2000.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr unsigned kSlotWords = 16383; // sixteen of these fill standard memory
constexpr long kOpenLoopGapMs = 20;
constexpr double kTimeTarget = 1.05;
constexpr double kPacketsPerSecondTarget = 20000.0;
constexpr long kStepLimit = 2000000;

// The panel as far as a transfer needs it: it closes MIDI when the job asks.
class BenchPanel : public TransferPanel
{
public:
    explicit BenchPanel(MIDI& midi) : m_midi(midi) {}
    void transferStarted() override {}
    void transferFinished(bool closeMidi) override
    {
        if (closeMidi && m_midi.isMIDIopen())
            m_midi.close();
    }
    void updateGUI() override {}
    void refreshNotebook() override {}
    void updateWaveView() override {}
    void resetWaveViewZoom() override {}

private:
    MIDI& m_midi;
};

// The program's MIDI, its image and the instrument on simulated time.
struct Rig {
    Rig()
    {
        logger.setSink([](const char*) {});
        auto backend = std::make_unique<LoopbackMidiBackend>();
        wire = backend.get();
        midi = std::make_unique<MIDI>(&logger, std::move(backend));
        panel = std::make_unique<BenchPanel>(*midi);
        link = std::make_unique<SimLink>(instrument, *wire, clock);
        freshImage();
    }
    ~Rig() { link.reset(); }

    void freshImage()
    {
        image = std::make_unique<Ziduz2000>(midi.get(), panel.get(), &logger, &progress);
        image->setClock(clock);
    }

    ManualClock clock;
    Logger logger;
    SimInstrument instrument;
    LoopbackMidiBackend* wire = nullptr;
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<BenchPanel> panel;
    SilentProgressView progress;
    std::unique_ptr<Ziduz2000> image;
    std::unique_ptr<SimLink> link;
};

void fillFullStandardImage(Ziduz2000& image)
{
    std::mt19937 rng(2000);
    std::uniform_int_distribution<int> word(0, 4095);
    std::vector<unsigned short> words(kSlotWords);
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        for (unsigned short& w : words)
            w = static_cast<unsigned short>(word(rng));
        image.setSampleData(slot, words.data(), kSlotWords, 31250);
    }
}

struct JobRun {
    bool finished = false;
    uint32_t error = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::size_t bytesOnWire = 0;
    std::size_t dataPackets = 0; // both ways
    std::size_t unacknowledgedPackets = 0;
};

std::size_t count(const SimTranscript& transcript, SimDirection direction, SimMsg kind)
{
    return transcript.count(direction, kind);
}

JobRun runJob(Rig& rig, bool (Ziduz2000::*starter)())
{
    rig.instrument.transcript().clear();
    JobRun run;
    const long startMs = rig.clock.nowMs();
    const auto wallStart = std::chrono::steady_clock::now();
    if (((*rig.image).*starter)()) {
        for (long step = 0; step < kStepLimit && !rig.image->transferFinished(); ++step) {
            rig.clock.advance(1);
            rig.link->pump();
            rig.image->handler();
        }
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    run.finished = rig.image->transferFinished();
    run.error = rig.image->getTransferError();
    run.simulatedSeconds = double(rig.clock.nowMs() - startMs) / 1000.0;

    const SimTranscript& transcript = rig.instrument.transcript();
    for (const SimTranscriptEntry& entry : transcript.entries())
        run.bytesOnWire += entry.bytes.size();
    const std::size_t packetsIn = count(transcript, SimDirection::FromInstrument, SimMsg::DataPacket);
    run.dataPackets = packetsIn + count(transcript, SimDirection::ToInstrument, SimMsg::DataPacket);
    // The program acknowledges every header it accepts; any further ACK answers a packet.
    const std::size_t packetAcks = count(transcript, SimDirection::ToInstrument, SimMsg::Ack) -
                                   count(transcript, SimDirection::FromInstrument, SimMsg::DumpHeader);
    run.unacknowledgedPackets = packetsIn > packetAcks ? packetsIn - packetAcks : 0;
    return run;
}

// The figures only count when the samples came back as they went out.
bool samplesArrived(const Rig& rig)
{
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        const auto& sent = rig.instrument.memory().slot(slot).words;
        const unsigned short* received = rig.image->getSampleData(slot);
        if (sent.size() != kSlotWords || !std::equal(sent.begin(), sent.end(), received)) {
            std::printf("slot %d did not arrive intact: FAIL\n", slot + 1);
            return false;
        }
    }
    return true;
}

bool report(const char* name, const JobRun& run, double gapSeconds)
{
    const double wireMinimum = double(run.bytesOnWire) / SimWire::kMidiBytesPerSecond;
    const double limit = wireMinimum + gapSeconds;
    const double ratio = run.simulatedSeconds / limit;
    const bool pass = run.finished && run.error == 0 && ratio <= kTimeTarget;
    std::printf("%-24s simulated %7.1f s | wire minimum %6.1f s (%zu bytes)", name, run.simulatedSeconds, wireMinimum,
                run.bytesOnWire);
    if (gapSeconds > 0)
        std::printf(" + open-loop gaps %5.1f s = %6.1f s", gapSeconds, limit);
    std::printf(" | ratio %.3f (target <= %.2f) %s\n", ratio, kTimeTarget, pass ? "PASS" : "FAIL");
    return pass;
}

bool reportRate(const char* name, const JobRun& run)
{
    const double rate = double(run.dataPackets) / run.wallSeconds;
    const bool pass = run.finished && run.error == 0 && rate >= kPacketsPerSecondTarget;
    std::printf("%-24s %zu packets in %.3f s wall = %.0f packets/s | ratio %.2f (target >= %.0f) %s\n", name,
                run.dataPackets, run.wallSeconds, rate, rate / kPacketsPerSecondTarget, kPacketsPerSecondTarget,
                pass ? "PASS" : "FAIL");
    return pass;
}

bool paced()
{
    std::printf("Paced wire (%u bytes/s each way), 16 slots of %u words, RX handshake off\n",
                SimWire::kMidiBytesPerSecond, kSlotWords);
    Rig rig;
    rig.instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    rig.instrument.setOpenLoopGapMs(kOpenLoopGapMs);
    fillFullStandardImage(*rig.image);
    const JobRun out = runJob(rig, &Ziduz2000::transfer2Prophet);
    rig.freshImage();
    const JobRun in = runJob(rig, &Ziduz2000::transfer2PC);
    const double gaps = double(in.unacknowledgedPackets) * kOpenLoopGapMs / 1000.0;
    const bool outPass = report("job 2 (to instrument)", out, 0.0);
    const bool inPass = report("job 1 (to computer)", in, gaps);
    return outPass && inPass && samplesArrived(rig);
}

bool unpaced()
{
    std::printf("Unpaced instrument (answers at once, no open-loop gap), same image\n");
    Rig rig;
    rig.instrument.setOpenLoopGapMs(0);
    fillFullStandardImage(*rig.image);
    const JobRun out = runJob(rig, &Ziduz2000::transfer2Prophet);
    rig.freshImage();
    const JobRun in = runJob(rig, &Ziduz2000::transfer2PC);
    const bool outPass = reportRate("job 2 (to instrument)", out);
    const bool inPass = reportRate("job 1 (to computer)", in);
    return outPass && inPass && samplesArrived(rig);
}

} // namespace

int main()
{
    const bool pacedPass = paced();
    const bool unpacedPass = unpaced();
    return pacedPass && unpacedPass ? 0 : 1;
}
