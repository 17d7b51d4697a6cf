#pragma once
// The instrument's side of a Sample Dump Standard dump to the computer: the header, then
// 60-word data packets, each sent after an ACK, again after a NAK, paused by WAIT and
// ended by CANCEL; when nothing answers, the next goes out after a short gap (open loop).
// The faults the computer's receive parser must survive are injected here.
#include "support/simmessages.h"

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

// Where the instrument's messages go. Returns the time (microseconds) at which the last
// byte of the message has crossed the wire.
class SimEmitter
{
public:
    virtual ~SimEmitter() = default;
    virtual int64_t emit(SimMsg kind, SimBytes bytes, int64_t readyUs) = 0;
};

// How a dump header can arrive damaged: without its first three bytes F0 7E ch, or
// without its channel byte.
enum class SimHeaderDamage { None, LostPrefix, LostChannel };

// Faults in the dumps the instrument sends. Packets are counted from 0 within a dump;
// kNone switches a fault off. Each fault hits only the first sending of its packet: a
// packet sent again after a NAK goes out sound.
struct SimSendFaults {
    static constexpr int kNone = -1;
    static constexpr int kBeforeHeader = -1; // key of strayBefore

    int dumps = 1; // how many of the following dumps carry these faults
    SimHeaderDamage headerDamage = SimHeaderDamage::None;
    bool zeroWordHeader = false;       // the header announces 0 words; no packets follow
    bool packetInsteadOfHeader = false; // packet 0 goes out where the header belongs
    int lostPrefixPacket = kNone;      // this packet loses 7E and its channel byte: F0 02 pk ...
    int badChecksumPacket = kNone;
    int overlongPacket = kNone;        // this packet carries extra zero bytes before its checksum
    size_t overlongExtraBytes = 256;
    int cancelAtPacket = kNone;        // CANCEL goes out instead of this packet; the dump ends
    int stallAtPacket = kNone;         // this packet is held back ...
    long stallMs = -1;                 // ... for so long; -1: until the next request
    std::map<int, SimBytes> strayBefore; // bytes sent on their own before the header or packet k
};

// What one dump carries.
struct SimOutgoingDump {
    uint16_t sample = 0;
    std::vector<uint16_t> words;
    uint32_t periodNs = sim::kPeriod31250Ns;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint8_t loopType = 0x7F;
};

struct SimDumpTiming {
    uint8_t channel = 0;
    int64_t headerWaitUs = 20000; // silence after the header that counts as "go on"
    int64_t packetGapUs = 20000;  // silence after a packet that counts as "go on"
    bool shortLastPacket = false; // the last packet carries only the words that remain
};

class SimSdsSender
{
public:
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

    explicit SimSdsSender(SimEmitter& out) : m_out(out) {}

    // Begins a dump whose header goes out at `atUs`; replaces a dump in progress.
    void start(SimOutgoingDump dump, const SimDumpTiming& timing, const SimSendFaults& faults, int64_t atUs);
    void abort() { m_phase = Phase::Idle; }
    bool active() const { return m_phase != Phase::Idle; }

    void onHandshake(SimMsg kind, int64_t nowUs);
    // When the sender next acts by itself (a due header, an open-loop gap, a stall's end).
    int64_t deadlineUs() const { return active() ? m_deadlineUs : kNever; }
    void onDeadline(int64_t nowUs);

private:
    static constexpr int kHeaderItem = -1;
    enum class Phase { Idle, Due, AwaitReply, Waiting, Stalled };

    void sendItem(int64_t nowUs, bool resend);
    void sendHeader(int64_t nowUs, bool resend);
    void sendPacket(int64_t nowUs, bool resend);
    SimBytes buildPacket(bool resend) const;
    void sendStray(int item, int64_t nowUs);
    void next(int64_t nowUs);
    void awaitReply(int64_t doneUs, int64_t waitUs);

    SimEmitter& m_out;
    SimOutgoingDump m_dump;
    SimDumpTiming m_timing;
    SimSendFaults m_faults;
    Phase m_phase = Phase::Idle;
    int64_t m_deadlineUs = kNever;
    int m_item = kHeaderItem;
    int m_packets = 0;
    bool m_stalled = false;
};
