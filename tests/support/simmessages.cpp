/*
 * Builds and recognises the link's byte frames: vendor parameter dumps, requests and
 * delete-memory, plus Sample Dump Standard headers, data packets and handshakes. classifySysEx
 * sorts a complete F0…F7 frame by its second byte, then by fixed lengths and type codes. Each
 * append helper has a matching reader that undoes it. The builders produce frames the classifiers
 * accept.
 */
#include "support/simmessages.h"

#include <algorithm>

const char* simMsgName(SimMsg kind)
{
    switch (kind) {
    case SimMsg::GenericDumpRequest: return "GENERIC_DUMP_REQ";
    case SimMsg::SoundParam: return "SOUND_PARAM";
    case SimMsg::PresetParam: return "PRESET_PARAM";
    case SimMsg::MapParam: return "MAP_PARAM";
    case SimMsg::DeleteMemory: return "DELETE_MEMORY";
    case SimMsg::SampleDumpRequest: return "DUMP_REQ";
    case SimMsg::DumpHeader: return "DUMP_HEADER";
    case SimMsg::DataPacket: return "DATA_PACKET";
    case SimMsg::Ack: return "ACK";
    case SimMsg::Nak: return "NAK";
    case SimMsg::Cancel: return "CANCEL";
    case SimMsg::Wait: return "WAIT";
    case SimMsg::ChannelMessage: return "CHANNEL";
    case SimMsg::Stray: return "STRAY";
    case SimMsg::Invalid: return "INVALID";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

namespace sim {

namespace {
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr uint8_t kVendor = 0x01;
constexpr uint8_t kNonRealTime = 0x7E;
constexpr uint8_t kVendorRequest = 0x00;
constexpr uint8_t kVendorDump = 0x11;
constexpr uint8_t kDeleteMemoryCode = 0x7E;

constexpr size_t kGenericRequestBytes = 5;
constexpr size_t kDeleteMemoryBytes = 6;
constexpr size_t kSampleRequestBytes = 7;

// Four leading bytes (F0, vendor, dump code, number), then two per record byte, then F7.
size_t dumpBytesFor(size_t recordBytes) { return 4 + 2 * recordBytes + 1; }

uint8_t handshakeCode(SimMsg kind)
{
    switch (kind) {
    case SimMsg::Ack: return 0x7F;
    case SimMsg::Nak: return 0x7E;
    case SimMsg::Cancel: return 0x7D;
    // Every other kind, including non-handshake kinds, maps to the WAIT code.
    default: return 0x7C; // Wait
    }
}

SimMsg classifyVendor(const SimBytes& f)
{
    // A generic request is recognised only by 0x00 at index 2 and an exact length of 5; every
    // other vendor frame must carry the dump code.
    if (f[2] == kVendorRequest && f.size() == kGenericRequestBytes)
        return SimMsg::GenericDumpRequest;
    if (f[2] != kVendorDump)
        return SimMsg::Invalid;
    if (f.size() == kDeleteMemoryBytes && f[3] == kDeleteMemoryCode)
        return SimMsg::DeleteMemory;
    // Parameter dumps carry no type byte, so their kind follows from the length alone.
    if (f.size() == dumpBytesFor(kSoundBytes))
        return SimMsg::SoundParam;
    if (f.size() == dumpBytesFor(kPresetBytes))
        return SimMsg::PresetParam;
    if (f.size() == dumpBytesFor(kMapBytes))
        return SimMsg::MapParam;
    return SimMsg::Invalid;
}

SimMsg classifySampleDump(const SimBytes& f)
{
    switch (f[3]) {
    case 0x03: return f.size() == kSampleRequestBytes ? SimMsg::SampleDumpRequest : SimMsg::Invalid;
    case 0x01: return f.size() == kHeaderBytes ? SimMsg::DumpHeader : SimMsg::Invalid;
    // This is the only type accepted here at any length.
    case 0x02: return SimMsg::DataPacket; // the receiver judges its length and checksum
    case 0x7F: return f.size() == kHandshakeBytes ? SimMsg::Ack : SimMsg::Invalid;
    case 0x7E: return f.size() == kHandshakeBytes ? SimMsg::Nak : SimMsg::Invalid;
    case 0x7D: return f.size() == kHandshakeBytes ? SimMsg::Cancel : SimMsg::Invalid;
    case 0x7C: return f.size() == kHandshakeBytes ? SimMsg::Wait : SimMsg::Invalid;
    default: return SimMsg::Invalid;
    }
}
} // namespace

void appendNibblePairs(SimBytes& out, const uint8_t* record, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        out.push_back(record[i] & 0x0F);
        // Bits 4–7 go to bits 3–6 of the second byte, keeping it below 0x80. For example, 0xAB
        // gives 0x0B and 0x50, and decoding gives 0x0B | 0xA0 = 0xAB.
        out.push_back((record[i] >> 1) & 0x78);
    }
}

void decodeNibblePairs(const uint8_t* pairs, size_t count, uint8_t* record)
{
    for (size_t i = 0; i < count; ++i)
        record[i] = static_cast<uint8_t>((pairs[2 * i] & 0x0F) | ((pairs[2 * i + 1] & 0x78) << 1));
}

void append7BitGroups(SimBytes& out, uint32_t value)
{
    // Least significant group first, 21 bits in all: 20000 gives 0x20, 0x1C, 0x01.
    out.push_back(value & 0x7F);
    out.push_back((value >> 7) & 0x7F);
    out.push_back((value >> 14) & 0x7F);
}

uint32_t read7BitGroups(const uint8_t* groups)
{
    return (groups[0] & 0x7Fu) | (groups[1] & 0x7Fu) << 7 | (groups[2] & 0x7Fu) << 14;
}

void appendSampleWord(SimBytes& out, uint16_t word)
{
    // The top seven bits of a 12-bit word fill the first byte, and the low five sit two places up
    // in the second. For example, 0xABC gives 0x55 and 0x70, and readSampleWord rebuilds 0xAA0 |
    // 0x1C.
    out.push_back((word & 0xFE0) >> 5);
    out.push_back((word & 0x1F) << 2);
}

uint16_t readSampleWord(const uint8_t* bytes)
{
    return static_cast<uint16_t>(((bytes[0] & 0x7F) << 5) | ((bytes[1] & 0x7F) >> 2));
}

uint8_t dumpChecksum(const uint8_t* message, size_t end)
{
    uint8_t sum = 0;
    // Starts after F0 and stops before end, so the caller passes the position the checksum byte
    // will take.
    for (size_t i = 1; i < end; ++i)
        sum ^= message[i];
    return sum & 0x7F;
}

uint32_t periodNsForRateCode(uint8_t code)
{
    switch (code) {
    case 0xFF: return kPeriod15625Ns;
    case 0x00: return kPeriod31250Ns;
    default: return kPeriod41667Ns;
    }
}

uint8_t rateCodeForPeriodNs(uint32_t periodNs)
{
    // Each code takes the periods nearer to it than to its neighbour, split at the midpoints;
    // longer periods mean the slower rate.
    if (periodNs >= (kPeriod15625Ns + kPeriod31250Ns) / 2)
        return 0xFF;
    if (periodNs >= (kPeriod31250Ns + kPeriod41667Ns) / 2)
        return 0x00;
    return 0x01;
}

SimBytes handshake(SimMsg kind, uint8_t channel, uint8_t packet)
{
    // Channel and packet number are cut to seven bits, so packet 128 goes out as 0.
    return {kSysEx, kNonRealTime, static_cast<uint8_t>(channel & 0x7F), handshakeCode(kind),
            static_cast<uint8_t>(packet & 0x7F), kEndOfSysEx};
}

SimBytes recordDump(uint8_t numberByte, const uint8_t* record, size_t count)
{
    SimBytes out{kSysEx, kVendor, kVendorDump, numberByte};
    appendNibblePairs(out, record, count);
    out.push_back(kEndOfSysEx);
    return out;
}

SimBytes dumpHeader(const DumpHeaderFields& h)
{
    // The sample number is spread over two bytes, low seven bits first.
    SimBytes out{kSysEx, kNonRealTime, static_cast<uint8_t>(h.channel & 0x7F), 0x01,
                 static_cast<uint8_t>(h.sample & 0x7F), static_cast<uint8_t>((h.sample >> 7) & 0x7F), 0x0C};
    append7BitGroups(out, h.periodNs);
    append7BitGroups(out, h.words);
    append7BitGroups(out, h.loopStart);
    append7BitGroups(out, h.loopEnd);
    out.push_back(h.loopType & 0x7F);
    out.push_back(kEndOfSysEx);
    return out;
}

SimBytes dataPacket(uint8_t channel, uint8_t packet, const uint16_t* words, size_t count, bool whole)
{
    // Words past one packet's capacity are left out.
    count = std::min(count, kWordsPerPacket);
    SimBytes out{kSysEx, kNonRealTime, static_cast<uint8_t>(channel & 0x7F), 0x02, static_cast<uint8_t>(packet & 0x7F)};
    for (size_t i = 0; i < count; ++i)
        appendSampleWord(out, words[i]);
    // A full packet is zero-padded so the checksum and F7 bring it to kPacketBytes; otherwise it
    // ends right after its words.
    if (whole)
        out.resize(kPacketBytes - 2, 0x00);
    // The checksum covers every byte after F0, padding included.
    out.push_back(dumpChecksum(out.data(), out.size()));
    out.push_back(kEndOfSysEx);
    return out;
}

SimMsg classifySysEx(const SimBytes& f)
{
    // Checked first so the classifiers can read bytes 1 and 2 without going past the frame.
    if (f.size() < 4 || f.front() != kSysEx || f.back() != kEndOfSysEx)
        return SimMsg::Invalid;
    if (f[1] == kVendor)
        return classifyVendor(f);
    // A non-real-time frame shorter than six bytes is invalid.
    if (f[1] == kNonRealTime && f.size() >= 6)
        return classifySampleDump(f);
    return SimMsg::Invalid;
}

} // namespace sim
