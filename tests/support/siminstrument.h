#pragma once
// A Prophet 2000 on the far end of the MIDI cable, for tests: it plays the instrument's
// side of the link from the message formats alone. It answers generic dump requests with
// its records, stores the parameter dumps it receives, acknowledges delete-memory (and
// forgets its samples), answers a sample dump request with a Sample Dump Standard dump
// (or CANCEL for an empty slot) and receives dumps with ACK/NAK handshakes.
//
// It runs on simulated time: every call says what time it is, and the instrument catches
// up with everything that was due by then (arrivals, answers, open-loop gaps). It knows no
// transport: bytes from the computer come in through receive(), bytes to the computer go
// out through takeOutput() or a sink, one whole message at a time, the moment its last
// byte has crossed the wire. Optionally the wire runs at MIDI speed (3125 bytes/s) in
// each direction. Knobs inject the faults a real link shows. All calls must come from one
// thread.
#include "support/simassembler.h"
#include "support/simmemory.h"
#include "support/simmessages.h"
#include "support/simsdsreceiver.h"
#include "support/simsdssender.h"
#include "support/simtranscript.h"
#include "support/simwire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

// Messages whose answer the fault knobs can hold back or delay.
enum class SimAnswerTo {
    SoundRequest,      // generic dump request for a sound → SOUND_PARAM
    MapRequest,        // → MAP_PARAM
    PresetRequest,     // → PRESET_PARAM
    SampleDumpRequest, // → dump header (used slot), CANCEL or sound record (empty slot)
    DeleteMemory,      // → ACK (the memory is cleared all the same)
    DumpHeader,        // → ACK (the dump is received all the same)
    DataPacket,        // → ACK / NAK / WAIT (the words are stored all the same)
};
constexpr size_t kSimAnswerKinds = 7;

// What a sample dump request for an empty slot draws.
enum class SimEmptySlotAnswer { Cancel, SoundRecord };

class SimInstrument : private SimEmitter
{
public:
    using Sink = std::function<void(const uint8_t* bytes, size_t count)>;

    SimInstrument();
    SimInstrument(const SimInstrument&) = delete;
    SimInstrument& operator=(const SimInstrument&) = delete;

    // --- The link. Time never runs backwards: an earlier time counts as the latest seen.
    // Bytes from the computer, split anyhow; messages are assembled across calls.
    void receive(const uint8_t* bytes, size_t count, long nowMs);
    void receive(const SimBytes& bytes, long nowMs) { receive(bytes.data(), bytes.size(), nowMs); }
    // Lets the instrument act on whatever became due by now.
    void tick(long nowMs);
    // Whole messages to the computer whose last byte has crossed by now (empty when a sink is set).
    SimBytes takeOutput(long nowMs);
    // Hands each message over as soon as it has crossed, from inside receive(), tick() or
    // takeOutput(); the sink must not call back into the instrument.
    void setSink(Sink sink) { m_sink = std::move(sink); }
    // The next time (ms, rounded up) at which something happens without new input; -1 when nothing will.
    long nextEventMs() const;

    // --- Memory.
    SimMemory& memory() { return m_memory; }
    const SimMemory& memory() const { return m_memory; }

    // --- Behaviour.
    void setChannel(uint8_t channel);                        // channel byte of its sample dump messages, 0..15
    void setWireRate(uint32_t bytesPerSecond);               // 0 (default): no pacing
    void setOpenLoopGapMs(long ms) { m_timing.packetGapUs = int64_t(ms) * 1000; } // default 20
    void setHeaderWaitMs(long ms) { m_timing.headerWaitUs = int64_t(ms) * 1000; } // default 20
    void setShortLastPacket(bool on) { m_timing.shortLastPacket = on; }
    void setEmptySlotAnswer(SimEmptySlotAnswer answer) { m_emptySlotAnswer = answer; }

    // --- Faults.
    // The next `times` messages of that kind draw no answer (they take effect all the same).
    void silenceFirst(SimAnswerTo kind, int times) { m_silentLeft[index(kind)] = times; }
    // Answers to that kind leave `ms` late.
    void setAnswerDelay(SimAnswerTo kind, long ms) { m_answerDelayUs[index(kind)] = int64_t(ms) * 1000; }
    // The next answer to that kind is followed by `bytes` (a garbled frame, say), once.
    void strayAfterAnswer(SimAnswerTo kind, SimBytes bytes) { m_strayAfter[index(kind)] = std::move(bytes); }
    void setReceiveFaults(const SimReceiveFaults& faults) { m_receiver.setFaults(faults); }
    // Applies to the next `faults.dumps` dumps the instrument sends.
    void setSendFaults(const SimSendFaults& faults);

    // --- What crossed the link.
    const SimTranscript& transcript() const { return m_transcript; }
    SimTranscript& transcript() { return m_transcript; }
    bool sendingDump() const { return m_sender.active(); }
    bool receivingDump() const { return m_receiver.active(); }

private:
    struct TimedByte {
        int64_t atUs;
        uint8_t byte;
    };
    struct OutMessage {
        int64_t doneUs;
        SimBytes bytes;
    };

    static size_t index(SimAnswerTo kind) { return static_cast<size_t>(kind); }
    static int64_t toUs(long ms) { return int64_t(ms) * 1000; }

    int64_t emit(SimMsg kind, SimBytes bytes, int64_t readyUs) override;
    void runUntil(int64_t limitUs);
    void deliver();

    void onFrame(const SimAssembler::Frame& frame, int64_t atUs);
    void onMessage(SimMsg kind, const SimBytes& message, int64_t atUs);
    void onGenericRequest(const SimBytes& message, int64_t atUs);
    void onSampleRequest(const SimBytes& message, int64_t atUs);
    void onDeleteMemory(int64_t atUs);
    void onRecordDump(SimMsg kind, const SimBytes& message);
    void answerSound(size_t sound, SimAnswerTo kind, int64_t atUs);
    void startDump(size_t slot, int64_t atUs);
    void answer(SimAnswerTo kind, std::vector<SimReply> replies, int64_t atUs);
    bool consumeSilence(SimAnswerTo kind);

    SimMemory m_memory;
    SimAssembler m_assembler;
    SimSdsSender m_sender;
    SimSdsReceiver m_receiver;
    SimTranscript m_transcript;
    SimWire m_inWire;
    SimWire m_outWire;
    SimDumpTiming m_timing;
    SimEmptySlotAnswer m_emptySlotAnswer = SimEmptySlotAnswer::Cancel;
    SimSendFaults m_sendFaults;
    int m_faultyDumpsLeft = 0;
    std::array<int, kSimAnswerKinds> m_silentLeft{};
    std::array<int64_t, kSimAnswerKinds> m_answerDelayUs{};
    std::array<SimBytes, kSimAnswerKinds> m_strayAfter{};

    int64_t m_nowUs = 0;
    std::deque<TimedByte> m_input;
    std::multimap<int64_t, SimReply> m_scheduled; // late answers, by the time they leave
    std::deque<OutMessage> m_output;
    Sink m_sink;
};
