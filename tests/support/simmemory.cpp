/*
 * Keeps each sample slot and its sound record consistent. Loading a sample rewrites the record's
 * addresses, status and rate, and deleting clears words and status. Record addresses are packed as
 * three big-endian bytes.
 */
#include "support/simmemory.h"

#include <algorithm>

void SimMemory::loadSample(size_t slot, const std::vector<uint16_t>& words, uint8_t rateCode)
{
    SimSlot& target = m_slots.at(slot);
    // Excess words are dropped, so a slot never grows past its capacity.
    const size_t count = std::min<size_t>(words.size(), sim::kSlotCapacityWords);
    target.words.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
    for (uint16_t& word : target.words)
        word = std::min<uint16_t>(word, 0x0FFF);
    target.rateCode = rateCode;

    SoundRecord& record = m_sounds.at(slot);
    // Addresses are absolute: slot 2 loaded with 100 words gets begin 2 × capacity and end begin +
    // 100.
    const uint32_t begin = static_cast<uint32_t>(slot) * sim::kSlotCapacityWords;
    const uint32_t end = begin + static_cast<uint32_t>(count);
    setAddress(record, kBeginAddr, begin);
    setAddress(record, kStartPoint, begin);
    for (size_t at : {kSustainLoopEnd, kReleaseLoopEnd, kEndPoint, kFinishAddr})
        setAddress(record, at, end);
    setAddress(record, kSustainLoopStart, begin);
    setAddress(record, kReleaseLoopStart, begin);
    // An empty load still rewrites the addresses, with begin equal to end, but its status says no
    // sample.
    record[kSampleStatus] = count ? 0x30 : 0x00;
    record[kSampleRate] = rateCode;
}

void SimMemory::deleteSamples()
{
    for (SimSlot& slot : m_slots)
        slot.words.clear();
    // Only the status byte is cleared; addresses and rate code stay in the record.
    for (SoundRecord& record : m_sounds)
        record[kSampleStatus] = 0;
}

uint32_t SimMemory::address(const SoundRecord& record, size_t at)
{
    // Bytes 01 02 03 read as 0x010203; at() throws std::out_of_range if at + 2 falls past the
    // record.
    return uint32_t(record.at(at)) << 16 | uint32_t(record.at(at + 1)) << 8 | record.at(at + 2);
}

void SimMemory::setAddress(SoundRecord& record, size_t at, uint32_t value)
{
    record.at(at) = (value >> 16) & 0xFF;
    record.at(at + 1) = (value >> 8) & 0xFF;
    record.at(at + 2) = value & 0xFF;
}
