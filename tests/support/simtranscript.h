#pragma once
// Every whole message that crossed the link, each way, with the simulated time at which
// its last byte had crossed: what tests inspect after a conversation.
#include "support/simmessages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SimDirection { ToInstrument, FromInstrument };

struct SimTranscriptEntry {
    SimDirection direction;
    int64_t timeUs;
    SimMsg kind;
    SimBytes bytes;
    double timeMs() const { return static_cast<double>(timeUs) / 1000.0; }
};

class SimTranscript
{
public:
    void add(SimDirection direction, int64_t timeUs, SimMsg kind, const SimBytes& bytes);
    void clear() { m_entries.clear(); }

    const std::vector<SimTranscriptEntry>& entries() const { return m_entries; }
    std::vector<SimTranscriptEntry> select(SimDirection direction, SimMsg kind) const;
    size_t count(SimDirection direction, SimMsg kind) const;
    std::vector<SimMsg> kinds(SimDirection direction) const;

    // One line per message: time, direction, kind and the first bytes in hex.
    std::string toString() const;

private:
    std::vector<SimTranscriptEntry> m_entries;
};
