#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Byte-level vocabulary of the messages between the program and the instrument: the MIDI
// Sample Dump Standard (SDS) messages that carry sample words, and the instrument's own
// System Exclusive messages that carry parameter records. Both the senders and the
// receive parser of Ziduz2000 build on these helpers.
namespace InstrumentWire {

constexpr unsigned char kSysEx = 0xF0;
constexpr unsigned char kEndOfSysEx = 0xF7;
constexpr unsigned char kDataMask = 0x7F; // every byte inside a SysEx message

// Sample Dump Standard: F0 7E channel code ...
constexpr unsigned char kNonRealTime = 0x7E;
constexpr unsigned char kDumpHeader = 0x01;
constexpr unsigned char kDataPacket = 0x02;
constexpr unsigned char kDumpRequest = 0x03;
constexpr unsigned char kWait = 0x7C;
constexpr unsigned char kCancel = 0x7D;
constexpr unsigned char kNak = 0x7E;
constexpr unsigned char kAck = 0x7F;
constexpr unsigned char kBitsPerWord = 0x0C;
constexpr unsigned char kLoopForward = 0x00;

constexpr std::size_t kWordsPerPacket = 60;
constexpr std::size_t kPacketDataStart = 5;                     // after F0 7E ch 02 packet
constexpr std::size_t kPacketDataBytes = 2 * kWordsPerPacket;   // 120
constexpr std::size_t kPacketChecksumAt = kPacketDataStart + kPacketDataBytes; // 125
constexpr std::size_t kPacketEnd = kPacketChecksumAt + 1;       // 126: where F7 stands
constexpr std::size_t kPacketBytes = kPacketEnd + 1;            // 127
constexpr std::size_t kHeaderEnd = 20;
constexpr std::size_t kHeaderBytes = kHeaderEnd + 1;            // 21
constexpr unsigned char kPacketNumbers = 0x80;                  // packet numbers run 0..127

// Sample periods in nanoseconds of the instrument's three rates.
constexpr uint32_t kPeriod15625Ns = 64000;
constexpr uint32_t kPeriod31250Ns = 32000;
constexpr uint32_t kPeriod41667Ns = 24000;

// The instrument's own messages: F0 01 code ...
constexpr unsigned char kManufacturer = 0x01;
constexpr unsigned char kRecordRequest = 0x00; // F0 01 00 selection F7
constexpr unsigned char kRecordDump = 0x11;    // F0 01 11 number, nibble pairs, F7
constexpr unsigned char kDeleteMemory = 0x7E;  // F0 01 11 7E x F7
constexpr unsigned char kSoundNumberBase = 0x30;
constexpr unsigned char kPresetNumberBase = 0x40;
constexpr unsigned char kMapNumberBase = 0x60;

// A received record number, less its kind's base where the number carries one.
inline unsigned recordIndex(unsigned char number, unsigned char base)
{
    return number >= base ? number - base : number;
}

// The record a generic dump request's selection names: sound s, 0x40 + preset, 0x60 + map.
inline unsigned char recordOfSelection(unsigned char selection)
{
    if (selection >= kMapNumberBase)
        return static_cast<unsigned char>(selection - kMapNumberBase);
    if (selection >= kPresetNumberBase)
        return static_cast<unsigned char>(selection - kPresetNumberBase);
    return selection;
}

inline unsigned char dataByte(unsigned value)
{
    return static_cast<unsigned char>(value & kDataMask);
}

// A number as three 7-bit groups, least significant first; bits from 2^21 up are lost.
inline void put7BitGroups(unsigned char* out, uint32_t value)
{
    out[0] = dataByte(value);
    out[1] = dataByte(value >> 7);
    out[2] = dataByte(value >> 14);
}

inline uint32_t get7BitGroups(const unsigned char* in)
{
    return uint32_t(in[0] & kDataMask) | uint32_t(in[1] & kDataMask) << 7 | uint32_t(in[2] & kDataMask) << 14;
}

// A 12-bit word left-justified in 14 bits: seven high bits, then five low bits shifted up.
inline void putSampleWord(unsigned char* out, unsigned short word)
{
    out[0] = static_cast<unsigned char>((word & 0xFE0) >> 5);
    out[1] = static_cast<unsigned char>((word & 0x1F) << 2);
}

// A garbled byte with its top bit set must not make a word beyond 12 bits.
inline unsigned short getSampleWord(const unsigned char* in)
{
    const unsigned word = (unsigned(in[0]) << 5) | (unsigned(in[1]) >> 2);
    return static_cast<unsigned short>(std::min(word, 4095u));
}

// XOR of bytes 1 .. end-1 of a message, as the Sample Dump Standard defines its checksum.
inline unsigned char checksum(const unsigned char* message, std::size_t end)
{
    unsigned char sum = 0;
    for (std::size_t i = 1; i < end; ++i)
        sum ^= message[i];
    return sum;
}

} // namespace InstrumentWire
