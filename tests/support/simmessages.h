#pragma once
// The simulated instrument's view of the bytes on the MIDI cable: what kinds of message
// exist, how the instrument builds the ones it sends, and how it recognises the ones it
// receives. Everything here is written from the message formats alone; nothing is shared
// with the program under test, so a fault on one side cannot hide the same fault on the
// other.
#include <cstddef>
#include <cstdint>
#include <vector>

using SimBytes = std::vector<uint8_t>;

// Kinds of message seen on the link, in either direction.
enum class SimMsg {
    GenericDumpRequest, // F0 01 00 selection F7
    SoundParam,         // F0 01 11 number, 152 nibble bytes, F7
    PresetParam,        // F0 01 11 number, 94 nibble bytes, F7
    MapParam,           // F0 01 11 number, 44 nibble bytes, F7
    DeleteMemory,       // F0 01 11 7E x F7
    SampleDumpRequest,  // F0 7E ch 03 sample(2) F7
    DumpHeader,         // F0 7E ch 01 ... F7, 21 bytes
    DataPacket,         // F0 7E ch 02 ... F7, 127 bytes when whole
    Ack,                // F0 7E ch 7F packet F7
    Nak,                // F0 7E ch 7E packet F7
    Cancel,             // F0 7E ch 7D packet F7
    Wait,               // F0 7E ch 7C packet F7
    ChannelMessage,     // note, controller, program change ...
    Stray,              // bytes outside any message
    Invalid,            // a frame that is none of the above
};

const char* simMsgName(SimMsg kind);

namespace sim {

constexpr size_t kSounds = 16;
constexpr size_t kMaps = 16;
constexpr size_t kPresets = 12;
constexpr size_t kSlots = 16;
constexpr size_t kSoundBytes = 76;
constexpr size_t kMapBytes = 22;
constexpr size_t kPresetBytes = 47;

constexpr size_t kWordsPerPacket = 60;
constexpr size_t kPacketBytes = 127;     // F0 7E ch 02 pk, 120 data bytes, checksum, F7
constexpr size_t kHeaderBytes = 21;
constexpr size_t kHandshakeBytes = 6;
constexpr uint32_t kSlotCapacityWords = 526336;

// Selections of the generic dump request and first bytes of the parameter dumps.
constexpr uint8_t kPresetBase = 0x40;
constexpr uint8_t kMapBase = 0x60;
constexpr uint8_t kSoundDumpBase = 0x30; // how the computer numbers the sounds it sends

// Sample periods of the three rate codes, in nanoseconds.
constexpr uint32_t kPeriod15625Ns = 64000;
constexpr uint32_t kPeriod31250Ns = 32000;
constexpr uint32_t kPeriod41667Ns = 24000;

// Record bytes travel as two bytes each: the low nibble, then the high nibble in bits 3-6.
void appendNibblePairs(SimBytes& out, const uint8_t* record, size_t count);
void decodeNibblePairs(const uint8_t* pairs, size_t count, uint8_t* record);

// Numbers of the sample dump, split into three 7-bit groups, least significant first.
void append7BitGroups(SimBytes& out, uint32_t value);
uint32_t read7BitGroups(const uint8_t* groups);

// A 12-bit word left-justified in two 7-bit data bytes, and back.
void appendSampleWord(SimBytes& out, uint16_t word);
uint16_t readSampleWord(const uint8_t* bytes);

// XOR of bytes 1 .. end-1, the sample dump checksum.
uint8_t dumpChecksum(const uint8_t* message, size_t end);

uint32_t periodNsForRateCode(uint8_t code);
uint8_t rateCodeForPeriodNs(uint32_t periodNs); // nearest of the three rates

// Builders of what the instrument sends.
SimBytes handshake(SimMsg kind, uint8_t channel, uint8_t packet);
SimBytes recordDump(uint8_t numberByte, const uint8_t* record, size_t count);
struct DumpHeaderFields {
    uint8_t channel = 0;
    uint16_t sample = 0;
    uint32_t periodNs = kPeriod31250Ns;
    uint32_t words = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint8_t loopType = 0x00; // 00 forward, 7F no loop
};
SimBytes dumpHeader(const DumpHeaderFields& fields);
// A data packet holding `count` words (at most 60); a whole packet pads the rest with zero bytes.
SimBytes dataPacket(uint8_t channel, uint8_t packet, const uint16_t* words, size_t count, bool whole);

// What a complete frame F0 ... F7 from the computer is.
SimMsg classifySysEx(const SimBytes& frame);

} // namespace sim
