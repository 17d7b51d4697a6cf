// The receive parser: assembles what the instrument sends into SysEx messages, tells the
// jobs what each one was, repairs the damage the instrument's link is known for, and
// stores received records, sample lengths and words when a request asked for them.
#include "core/transfer/instrumentwire.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace InstrumentWire;

namespace {
// Which row of the classification a complete frame matched, first match winning.
enum class RxRule {
    DataPacket,
    OverlongDataPacket,
    GenericDumpRequest,
    Ack,
    Nack,
    Cancel,
    Wait,
    DumpRequest,
    HeaderLostPrefix,  // F0 7E ch went missing
    HeaderLostChannel, // the channel byte went missing
    DumpHeader,
    MapParam,
    PresetParam,
    SoundParam,
    BrokenFrame,      // bytes that did not start with F0
    PacketLostPrefix, // a data packet that lost 7E and its channel byte
    Invalid,
};

// A received record becomes the stored bytes, decoded, and encoded again: stray bits in a
// nibble pair (which the instrument or the link may send) land in the decoded byte, and
// the stored pairs are canonical, so every later save, copy and send keeps to the format.
void storeReceivedRecord(Ziduz2000& image, unsigned char* stored, const unsigned char* pairs, std::size_t count)
{
    std::memcpy(stored, pairs, count);
    image.updateStructsFromParamBytes();
    image.updateParamBytesFromStruct();
}

// Positions of F7 in well-formed messages.
constexpr uint16_t kHandshakeEnd = 5;
constexpr uint16_t kDumpRequestEnd = 6;
constexpr uint16_t kGenericRequestEnd = 4;
constexpr uint16_t kHeaderLostPrefixEnd = 17;
constexpr uint16_t kHeaderLostChannelEnd = 19;
constexpr uint16_t kPacketLostPrefixEnd = 124;
constexpr uint16_t kMapDumpEnd = 4 + Ziduz2000::kMapParamBytes;
constexpr uint16_t kPresetDumpEnd = 4 + Ziduz2000::kPresetParamBytes;
constexpr uint16_t kSoundDumpEnd = 4 + Ziduz2000::kSoundParamBytes;
constexpr unsigned char kMaxChannelByte = 15;

// The frame b[0..end], F7 at `end`. Only bytes of this frame are looked at: the buffer
// still holds older messages behind a short one.
RxRule classify(const unsigned char* b, uint16_t end)
{
    const bool sds = b[0] == kSysEx && b[1] == kNonRealTime;
    const bool own = b[0] == kSysEx && b[1] == kManufacturer;
    // Before the data packets: the header of sample 3 that lost its channel byte has the
    // packet code 02 in the packet's place, but no packet of whole words is this long.
    if (sds && b[2] == kDumpHeader && end == kHeaderLostChannelEnd)
        return RxRule::HeaderLostChannel;
    if (sds && end > 3 && b[3] == kDataPacket)
        return end <= kPacketEnd ? RxRule::DataPacket : RxRule::OverlongDataPacket;
    if (own && b[2] == kRecordRequest && end == kGenericRequestEnd)
        return RxRule::GenericDumpRequest;
    if (sds && end == kHandshakeEnd) {
        switch (b[3]) {
        case kAck:
            return RxRule::Ack;
        case kNak:
            return RxRule::Nack;
        case kCancel:
            return RxRule::Cancel;
        case kWait:
            return RxRule::Wait;
        }
    }
    if (sds && b[3] == kDumpRequest && end == kDumpRequestEnd)
        return RxRule::DumpRequest;
    if (b[0] == kDumpHeader && b[2] == 0x00 && b[3] == kBitsPerWord && end == kHeaderLostPrefixEnd)
        return RxRule::HeaderLostPrefix;
    if (sds && b[3] == kDumpHeader && end == kHeaderEnd)
        return RxRule::DumpHeader;
    if (own && b[2] == kRecordDump) {
        if (end == kMapDumpEnd)
            return RxRule::MapParam;
        if (end == kPresetDumpEnd)
            return RxRule::PresetParam;
        if (end == kSoundDumpEnd)
            return RxRule::SoundParam;
    }
    if (b[0] != kSysEx)
        return RxRule::BrokenFrame;
    if (b[1] == kDataPacket && end == kPacketLostPrefixEnd)
        return RxRule::PacketLostPrefix;
    return RxRule::Invalid;
}

const char* nameOf(RxRule rule)
{
    switch (rule) {
    case RxRule::GenericDumpRequest:
        return "GENERIC_DUMP_REQ received";
    case RxRule::Nack:
        return "NACK received";
    case RxRule::Cancel:
        return "CANCEL received";
    case RxRule::Wait:
        return "WAIT received";
    case RxRule::DumpRequest:
        return "DUMP_REQ received";
    case RxRule::MapParam:
        return "MAP_PARAM received";
    case RxRule::PresetParam:
        return "PRESET_PARAM received";
    case RxRule::SoundParam:
        return "SOUND_PARAM received";
    default:
        return nullptr; // ACK and data packets pass silently; the rest log their own lines
    }
}

Ziduz2000::rx_message_te typeOf(RxRule rule)
{
    switch (rule) {
    case RxRule::Ack:
        return Ziduz2000::ACK;
    case RxRule::Nack:
        return Ziduz2000::NACK;
    case RxRule::Cancel:
        return Ziduz2000::CANCEL;
    case RxRule::Wait:
        return Ziduz2000::WAIT;
    case RxRule::DumpRequest:
        return Ziduz2000::DUMP_REQ;
    case RxRule::GenericDumpRequest:
        return Ziduz2000::GENERIC_DUMP_REQ;
    case RxRule::MapParam:
        return Ziduz2000::MAP_PARAM;
    case RxRule::PresetParam:
        return Ziduz2000::PRESET_PARAM;
    case RxRule::SoundParam:
        return Ziduz2000::SOUND_PARAM;
    default:
        return Ziduz2000::INVALID_PACKET;
    }
}

// F0 02 packet data checksum F7 (F7 at 124) -> F0 7E 00 02 packet data checksum F7.
void rebuildPacketLostPrefix(unsigned char* b)
{
    std::memmove(b + 3, b + 1, kPacketLostPrefixEnd - 1);
    b[1] = kNonRealTime;
    b[2] = 0x00;
    b[kPacketEnd] = kEndOfSysEx;
}

// 01 sample ... F7 (F7 at 17) -> F0 7E channel 01 sample ... F7.
void rebuildHeaderLostPrefix(unsigned char* b, unsigned char channel)
{
    std::memmove(b + 3, b, kHeaderLostPrefixEnd);
    b[0] = kSysEx;
    b[1] = kNonRealTime;
    b[2] = channel;
    b[kHeaderEnd] = kEndOfSysEx;
}

// F0 7E 01 sample ... F7 (F7 at 19) -> F0 7E channel 01 sample ... F7.
void rebuildHeaderLostChannel(unsigned char* b, unsigned char channel)
{
    std::memmove(b + 4, b + 3, kHeaderLostChannelEnd - 3);
    b[2] = channel;
    b[3] = kDumpHeader;
    b[kHeaderEnd] = kEndOfSysEx;
}
} // namespace

// ---- Assembly -----------------------------------------------------------------------------

void Ziduz2000::resetRx()
{
    m_msg_complete_b = false;
    m_rx_message_type_u32 = INVALID_PACKET;
}

void Ziduz2000::flushRX()
{
    m_rx_index_u16 = 0;
}

void Ziduz2000::receiveHandler()
{
    m_msg_complete_b = false;
    if (!m_midi)
        return;
    if (m_midi->takeOverrun()) {
        reportInputOverrun();
        return;
    }
    while (!m_msg_complete_b && m_midi->dataAvailable())
        takeReceivedByte(m_midi->getDataByte());
}

void Ziduz2000::takeReceivedByte(unsigned char byte)
{
    if (byte == kSysEx)
        m_rx_index_u16 = 0;
    m_rx_buffer[m_rx_index_u16] = byte;
    if (byte != kEndOfSysEx) {
        ++m_rx_index_u16; // 65,535 wraps to 0, still inside the buffer
        return;
    }
    m_msg_complete_b = true;
    classifyMessage(m_rx_index_u16);
    m_rx_index_u16 = 0;
}

// Bytes were refused while the ring was full, so the message in hand cannot be trusted.
// It is reported at once as an invalid message; whatever of it is still on its way
// arrives without F0 and is skipped as a broken frame.
void Ziduz2000::reportInputOverrun()
{
    m_logger->log("MIDI input overrun -> received bytes lost");
    m_msg_complete_b = true;
    markInvalid(m_rx_index_u16);
    m_rx_index_u16 = 0;
}

// ---- Classification -----------------------------------------------------------------------

void Ziduz2000::classifyMessage(uint16_t end)
{
    const RxRule rule = classify(m_rx_buffer.get(), end);
    if (rule == RxRule::BrokenFrame) {
        // Not a message: assembly goes on with the next byte, the last type stays.
        m_logger->log("broken sysex frame -> skip");
        m_msg_complete_b = false;
        return;
    }
    if (const char* line = nameOf(rule))
        m_logger->log("%s", line);
    m_rx_message_type_u32 = typeOf(rule);

    switch (rule) {
    case RxRule::DataPacket:
        acceptDataPacket(end, false);
        break;
    case RxRule::PacketLostPrefix:
        m_logger->log(" !!! fixed data packet !!!");
        rebuildPacketLostPrefix(m_rx_buffer.get());
        acceptDataPacket(kPacketEnd, true);
        break;
    case RxRule::HeaderLostPrefix:
        rebuildHeaderLostPrefix(m_rx_buffer.get(), configuredChannelByte());
        acceptDumpHeader(true);
        break;
    case RxRule::HeaderLostChannel:
        rebuildHeaderLostChannel(m_rx_buffer.get(), configuredChannelByte());
        acceptDumpHeader(true);
        break;
    case RxRule::DumpHeader:
        acceptDumpHeader(false);
        break;
    case RxRule::MapParam:
        handleReceivedMapParameter();
        break;
    case RxRule::PresetParam:
        handleReceivedPresetParameter();
        break;
    case RxRule::SoundParam:
        handleReceivedSoundParameter();
        break;
    case RxRule::OverlongDataPacket:
        // Its length would only survive modulo 256 and could pass for a full packet.
        m_logger->log("DATA_PACKET too long (F7 at %d) -> invalid", end);
        markInvalid(end);
        break;
    case RxRule::Invalid:
        markInvalid(end);
        break;
    default:
        break; // handshakes and requests: the type says it all
    }
}

void Ziduz2000::markInvalid(uint16_t end)
{
    m_rx_message_type_u32 = INVALID_PACKET;
    if (m_invalid_packets_u16 < UINT16_MAX)
        ++m_invalid_packets_u16;
    m_logger->log("****INVALID PACKET received");
    logInvalidPacket(end);
}

void Ziduz2000::logInvalidPacket(uint16_t end)
{
    m_logger->log(" INVALID PACKET length %d", end);
    for (uint16_t i = 0; i < end; ++i)
        m_logger->log("   0x%.2x", m_rx_buffer[i]);
}

// A data packet: F0 7E ch 02 packet, data, checksum, F7 at `end` (at most 126). A packet
// rebuilt with channel byte 00 had its checksum made with the real channel, so it passes
// when some channel 0..15 makes it match.
void Ziduz2000::acceptDataPacket(uint16_t end, bool channelLost)
{
    const unsigned char* b = m_rx_buffer.get();
    m_rx_message_type_u32 = DATA_PACKET;
    m_last_packet_length_u8 = static_cast<uint8_t>(end);

    const unsigned char mismatch = checksum(b, end - 1u) ^ b[end - 1];
    m_last_packet_checksum_failed_b = channelLost ? mismatch > kMaxChannelByte : mismatch != 0;
    if (m_last_packet_checksum_failed_b) {
        if (m_checksum_failures_u16 < UINT16_MAX)
            ++m_checksum_failures_u16;
        m_logger->log("!!! DATA_PACKET %d checksum error -> words kept !!!", b[4]);
    }
    if (m_rx_handshake_b)
        sendWait(b[2], b[4]);
}

void Ziduz2000::acceptDumpHeader(bool repaired)
{
    if (repaired)
        m_logger->log("!!! DUMP_HEADER corrupted -> fix !!!");
    m_logger->log("DUMP_HEADER received");
    m_rx_message_type_u32 = DUMP_HEADER;
    handleReceivedDumpHeader();
}

// ---- Storing what arrived ------------------------------------------------------------------

void Ziduz2000::handleReceivedDumpHeader()
{
    const unsigned char* b = m_rx_buffer.get();
    const unsigned char slot = m_requested_selection_u8;
    m_logger->log("handleReceivedDumpHeader()");
    m_logger->log("    sample: %d", slot + 1);
    if (m_store_answer_b) {
        const uint32_t words = get7BitGroups(b + 10);
        if (validSlot(slot)) {
            m_sample_length_words_au32[slot] = words;
            m_logger->log("    sample words: %u", words);
        } else {
            m_logger->log("    sample %d does not exist -> length not stored", slot + 1);
        }
        m_word_offset_u32 = 0;
    }
    m_logger->log("    sustain loop start: %u", get7BitGroups(b + 13));
    m_logger->log("    sustain loop end: %u", get7BitGroups(b + 16));

    const uint32_t period = get7BitGroups(b + 7);
    const char* rate = period == kPeriod15625Ns   ? "15.625kHz"
                       : period == kPeriod31250Ns ? "31.250kHz"
                       : period == kPeriod41667Ns ? "41.667kHz"
                                                  : "INVALID";
    m_logger->log("    sample rate: %s", rate);
    m_logger->log("    sample rate (raw): %.2x %.2x %.2x", b[7], b[8], b[9]);
}

void Ziduz2000::handleReceivedDataPacket()
{
    const unsigned char* b = m_rx_buffer.get();
    m_packet_number_u8 = b[4];
    const unsigned length = m_last_packet_length_u8;
    const unsigned dataBytes = length == kPacketEnd ? kPacketDataBytes : (length >= 6 ? length - 6 : 0);
    unsigned short* slotWords = getSampleData(m_requested_selection_u8); // null for no slot
    for (unsigned i = 0; i < dataBytes / 2; ++i) {
        if (slotWords && m_word_offset_u32 < kSlotWords)
            slotWords[m_word_offset_u32] = getSampleWord(b + kPacketDataStart + 2 * i);
        ++m_word_offset_u32;
        ++m_words_done_u32;
    }
}

void Ziduz2000::handleReceivedMapParameter()
{
    if (!m_store_answer_b)
        return;
    const unsigned char* b = m_rx_buffer.get();
    const unsigned map = recordIndex(b[3], kMapNumberBase);
    m_received_record_u8 = static_cast<uint8_t>(map);
    m_logger->log("    map: %u", map + 1);
    if (map >= kMaps) {
        m_logger->log("    map %u does not exist -> not stored", map + 1);
        return;
    }
    m_requested_selection_u8 = static_cast<uint8_t>(map);
    storeReceivedRecord(*this, m_mapparam_au8[map], b + 4, kMapParamBytes);
}

void Ziduz2000::handleReceivedPresetParameter()
{
    if (!m_store_answer_b)
        return;
    const unsigned char* b = m_rx_buffer.get();
    const unsigned preset = recordIndex(b[3], kPresetNumberBase);
    m_received_record_u8 = static_cast<uint8_t>(preset);
    m_logger->log("    preset: %u", preset + 1);
    if (preset >= kPresets) {
        m_logger->log("    preset %u does not exist -> not stored", preset + 1);
        return;
    }
    m_requested_selection_u8 = static_cast<uint8_t>(preset);
    storeReceivedRecord(*this, m_presetparam_au8[preset], b + 4, kPresetParamBytes);
}

void Ziduz2000::handleReceivedSoundParameter()
{
    m_logger->log("handleReceivedSoundParameter()");
    if (!m_store_answer_b)
        return;
    const unsigned char* b = m_rx_buffer.get();
    const unsigned sound = b[3];
    m_received_record_u8 = static_cast<uint8_t>(sound);
    m_logger->log("   sound: %u", sound + 1);
    if (sound >= kSounds) {
        m_logger->log("   sound %u does not exist -> not stored", sound + 1);
        return;
    }
    m_requested_selection_u8 = static_cast<uint8_t>(sound);
    storeReceivedRecord(*this, m_soundparam_au8[sound], b + 4, kSoundParamBytes);

    const SoundRecord& record = m_sound_ast[sound];
    m_logger->log("   sample rate (raw): %d", record.sample_rate);
    logSoundPoints(static_cast<unsigned char>(sound));
    if (record.sample_status & SoundRecord::kSustainLoopOn)
        m_logger->log("   sustain loop activated");
    if (record.sample_status & SoundRecord::kReleaseLoopOn)
        m_logger->log("   release loop activated");
}
