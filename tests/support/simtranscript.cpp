/*
 * Keeps every logged message sorted by the time its last byte crossed. It offers filtered views of
 * that log for test assertions and a readable listing for failure messages. add is the only way in
 * and keeps the vector sorted, and select, count and kinds each preserve that order.
 */
#include "support/simtranscript.h"

#include <algorithm>
#include <cstdio>

void SimTranscript::add(SimDirection direction, int64_t timeUs, SimMsg kind, const SimBytes& bytes)
{
    // Answers are logged when they are put on the wire, which may be before earlier
    // messages have crossed; the log stays in the order in which messages completed.
    const auto later = std::upper_bound(m_entries.begin(), m_entries.end(), timeUs,
                                        [](int64_t t, const SimTranscriptEntry& e) { return t < e.timeUs; });
    // upper_bound places the entry after every entry with the same time, so messages finishing
    // together keep the order in which they were added.
    m_entries.insert(later, {direction, timeUs, kind, bytes});
}

std::vector<SimTranscriptEntry> SimTranscript::select(SimDirection direction, SimMsg kind) const
{
    std::vector<SimTranscriptEntry> found;
    for (const SimTranscriptEntry& entry : m_entries)
        if (entry.direction == direction && entry.kind == kind)
            found.push_back(entry);
    return found;
}

size_t SimTranscript::count(SimDirection direction, SimMsg kind) const
{
    size_t n = 0;
    for (const SimTranscriptEntry& entry : m_entries)
        n += entry.direction == direction && entry.kind == kind;
    return n;
}

std::vector<SimMsg> SimTranscript::kinds(SimDirection direction) const
{
    std::vector<SimMsg> found;
    for (const SimTranscriptEntry& entry : m_entries)
        if (entry.direction == direction)
            found.push_back(entry.kind);
    return found;
}

std::string SimTranscript::toString() const
{
    constexpr size_t kShownBytes = 8;
    std::string text;
    char line[64];
    for (const SimTranscriptEntry& entry : m_entries) {
        // Time in milliseconds with two decimals, then -> for messages to the instrument and <-
        // for messages from it.
        std::snprintf(line, sizeof line, "%10.2f %s %-16s", entry.timeMs(),
                      entry.direction == SimDirection::ToInstrument ? "->" : "<-", simMsgName(entry.kind));
        text += line;
        for (size_t i = 0; i < entry.bytes.size() && i < kShownBytes; ++i) {
            std::snprintf(line, sizeof line, " %02X", entry.bytes[i]);
            text += line;
        }
        // A longer message shows its first eight bytes, then its total length.
        if (entry.bytes.size() > kShownBytes) {
            std::snprintf(line, sizeof line, " ... (%zu bytes)", entry.bytes.size());
            text += line;
        }
        text += '\n';
    }
    return text;
}
