#pragma once
// The instrument's side of a Sample Dump Standard dump from the computer: ACK for the
// header and for every sound packet, NAK for a packet with a wrong length or checksum.
// The words are gathered aside and replace the slot only when the announced length is
// complete, so a dump that breaks off leaves the slot as it was.
#include "support/simmemory.h"
#include "support/simmessages.h"

#include <cstdint>
#include <vector>

// Faults of the instrument while it receives. Packets are counted from 0 within a dump;
// kNone switches a fault off.
struct SimReceiveFaults {
    static constexpr int kNone = -1;

    bool nakEveryPacketOnce = false; // the first arrival of every packet draws NAK
    int nakAtPacket = kNone;         // the first arrival of this packet draws NAK
    int cancelAtPacket = kNone;      // CANCEL instead of ACK; the dump is dropped
    bool waitEveryPacket = false;    // WAIT at once, ACK after waitThenAckMs
    int waitAtPacket = kNone;
    long waitThenAckMs = 100;
    bool cancelHeader = false;       // CANCEL in answer to the dump header
    bool nakAlways = false;          // every arrival of every packet draws NAK
    int faultyDumps = 1 << 30;       // the NAK and CANCEL faults hit this many dumps; later ones go through
};

// A message the instrument answers with, `delayUs` after what it answers.
struct SimReply {
    SimMsg kind;
    SimBytes bytes;
    int64_t delayUs = 0;
};

class SimSdsReceiver
{
public:
    explicit SimSdsReceiver(SimMemory& memory) : m_memory(memory) {}

    void setFaults(const SimReceiveFaults& faults) { m_faults = faults; }
    void setChannel(uint8_t channel) { m_channel = channel; }

    std::vector<SimReply> onHeader(const SimBytes& header);
    std::vector<SimReply> onPacket(const SimBytes& packet);
    void abort() { m_active = false; }
    bool active() const { return m_active; }

private:
    static bool isSound(const SimBytes& packet);
    std::vector<SimReply> replyTo(int index, uint8_t packetNumber) const;
    bool faultyDump() const { return m_dumps <= m_faults.faultyDumps; }
    void storeWords(const SimBytes& packet);
    void commit();
    SimReply reply(SimMsg kind, uint8_t packetNumber, int64_t delayUs = 0) const;

    SimMemory& m_memory;
    SimReceiveFaults m_faults;
    uint8_t m_channel = 0;
    bool m_active = false;
    uint16_t m_slot = 0;
    uint32_t m_expectedWords = 0;
    uint8_t m_rateCode = 0;
    std::vector<uint16_t> m_words;
    int m_packetIndex = 0;
    bool m_nakedThisPacket = false;
    int m_dumps = 0; // headers taken so far
};
