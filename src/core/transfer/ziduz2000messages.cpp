// The messages the program sends to the instrument.
#include "core/transfer/instrumentwire.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"

#include <cstring>

using namespace InstrumentWire;

namespace {
// Note and velocity of the single short note that sendPanic plays; under MIDI a note-on with
// velocity 0 counts as note-off, so 1 is the quietest value that still sounds.
constexpr unsigned char kPanicNote = 40;
constexpr unsigned char kPanicVelocity = 1;

// Period of a sound record's rate code. Any other code plays at 41.667 kHz elsewhere in
// the image, so its header says so too; `known` tells the caller to warn.
uint32_t periodNsForRateCode(unsigned char code, bool& known)
{
    // `known` is set to true first, so only the default branch has to clear it, and the caller can
    // read it after every call.
    known = true;
    switch (code) {
    case SoundRecord::kRate15625:
        return kPeriod15625Ns;
    case SoundRecord::kRate31250:
        return kPeriod31250Ns;
    case SoundRecord::kRate41667:
        return kPeriod41667Ns;
    default:
        known = false;
        return kPeriod41667Ns;
    }
}
} // namespace

void Ziduz2000::sendMIDIPacket(const unsigned char* bytes, unsigned char length)
{
    // With no MIDI object the message is dropped without notice, while the senders below still log
    // it, so a log can show messages that never left.
    if (m_midi)
        m_midi->sendMIDIPacket(bytes, length);
}

unsigned char Ziduz2000::configuredChannelByte() const
{
    // The configured channel is taken as 1-based: channel 1 becomes data byte 0. With no MIDI
    // object, 0 is used.
    return m_midi ? dataByte(m_midi->getChannel() - 1u) : 0;
}

// ---- Sample Dump Standard ----------------------------------------------------------------

void Ziduz2000::sendDumpHeader(unsigned char channel, unsigned char slot)
{
    // Clearing the completion flag and the last received type means a job waiting for the answer
    // to this message cannot act on an older one.
    resetRx();
    if (!validSlot(slot)) {
        m_logger->log("sendDumpHeader: sample %d does not exist -> not sent", slot + 1);
        return;
    }
    m_logger->log("sendDumpHeader(ch:%d, sample:%d):", channel, slot + 1);
    bool knownRate = false;
    // An unknown rate code still sends the 41.667 kHz period, so the header stays well-formed;
    // only the log below marks it.
    const uint32_t period = periodNsForRateCode(m_sound_ast[slot].sample_rate, knownRate);
    if (!knownRate)
        m_logger->log("          No correct sample rate!!");
    const uint32_t words = getSampleWords(slot);
    const uint32_t loopStart = getSustainLoopStart(slot);
    const uint32_t loopEnd = getSustainLoopEnd(slot);

    // The slot fills the low byte of the two-byte sample number and its high byte stays 0. The
    // fields at 7, 10, 13 and 16 take three bytes each, and the loop type sits at 19.
    unsigned char header[kHeaderBytes] = {kSysEx, kNonRealTime, dataByte(channel), kDumpHeader,
                                          dataByte(slot), 0x00, kBitsPerWord};
    // Each value is spread over three bytes of 7 bits, so values up to 2,097,151 fit.
    put7BitGroups(header + 7, period);
    put7BitGroups(header + 10, words);
    put7BitGroups(header + 13, loopStart);
    put7BitGroups(header + 16, loopEnd);
    header[19] = kLoopForward;
    header[kHeaderEnd] = kEndOfSysEx;

    m_logger->log("   sample rate (raw): %.2x %.2x %.2x", header[7], header[8], header[9]);
    m_logger->log("          sample words:%u", words);
    m_logger->log("          sustain_loop_start:%u", loopStart);
    m_logger->log("          sustain_loop_end:%u", loopEnd);
    sendMIDIPacket(header, sizeof header);
}

// `words` must hold kWordsPerPacket words. Unlike the header, the channel comes from the
// configuration and the packet number from the running counter.
void Ziduz2000::sendDataPacketBlock(const unsigned short* words)
{
    resetRx();
    unsigned char packet[kPacketBytes] = {kSysEx, kNonRealTime, configuredChannelByte(), kDataPacket,
                                          dataByte(m_packet_number_u8)};
    for (std::size_t i = 0; i < kWordsPerPacket; ++i)
        putSampleWord(packet + kPacketDataStart + 2 * i, words[i]);
    // The checksum covers every byte before its own position. The receive side recomputes it over
    // the same range and XORs it with the received byte.
    packet[kPacketChecksumAt] = checksum(packet, kPacketChecksumAt);
    packet[kPacketEnd] = kEndOfSysEx;
    sendMIDIPacket(packet, sizeof packet);

    // The packet number wraps to 0 after kPacketNumbers - 1. The word count feeds progress, and
    // the ack clock times the instrument's answer from this send.
    m_packet_number_u8 = static_cast<uint8_t>((m_packet_number_u8 + 1) % kPacketNumbers);
    m_words_done_u32 += kWordsPerPacket;
    m_ack_clock.Start();
}

void Ziduz2000::sendSampleDumpRequest(unsigned char channel, unsigned char slot, bool store)
{
    resetRx();
    // The receive side uses these fields: the store flag decides whether the header's length and
    // the data words are kept, and the selection names the slot they go to. This is a sample dump,
    // not a record fetch.
    m_store_answer_b = store;
    m_requested_selection_u8 = slot;
    m_fetching_record_b = false;
    m_logger->log("sendSampleDumpRequest(ch:%d, sample:%d)", channel + 1, slot + 1);
    const unsigned char request[] = {kSysEx, kNonRealTime, dataByte(channel), kDumpRequest, dataByte(slot), 0x00,
                                     kEndOfSysEx};
    sendMIDIPacket(request, sizeof request);
}

namespace {
// Every handshake is the same six bytes, F0 7E channel code packet F7; taking the array by
// reference fixes that size at compile time.
void fillHandshake(unsigned char (&message)[6], unsigned char code, unsigned char channel, unsigned char packet)
{
    message[0] = kSysEx;
    message[1] = kNonRealTime;
    message[2] = dataByte(channel);
    message[3] = code;
    message[4] = dataByte(packet);
    message[5] = kEndOfSysEx;
}
} // namespace

void Ziduz2000::sendAck(unsigned char channel, unsigned char packet)
{
    resetRx();
    unsigned char message[6];
    fillHandshake(message, kAck, channel, packet);
    sendMIDIPacket(message, sizeof message);
}

void Ziduz2000::sendCancel(unsigned char channel, unsigned char packet)
{
    resetRx();
    m_logger->log("sendCancel(ch:%d, packet:%d)", channel + 1, packet);
    unsigned char message[6];
    fillHandshake(message, kCancel, channel, packet);
    sendMIDIPacket(message, sizeof message);
}

// Answers a data packet from inside the parser, so it must not forget that packet.
void Ziduz2000::sendWait(unsigned char channel, unsigned char packet)
{
    unsigned char message[6];
    fillHandshake(message, kWait, channel, packet);
    sendMIDIPacket(message, sizeof message);
}

// ---- The instrument's own messages -------------------------------------------------------

void Ziduz2000::sendGenericDumpRequest(unsigned char selection, bool store)
{
    resetRx();
    m_store_answer_b = store;
    m_requested_selection_u8 = selection;
    // Only a storing request counts as a record fetch. A select-only request is sent just so the
    // instrument selects the record before it is overwritten.
    m_fetching_record_b = store;
    m_fetched_record_u8 = recordOfSelection(selection);
    m_logger->log("sendGenericDumpRequest(selection:%d)", selection);
    // The instrument's own request carries no channel byte: F0, manufacturer, request code,
    // selection, F7.
    const unsigned char request[] = {kSysEx, kManufacturer, kRecordRequest, dataByte(selection), kEndOfSysEx};
    sendMIDIPacket(request, sizeof request);
}

namespace {
// F0 01 11 number, the nibble bytes, F7: at most 4 + 152 + 1 bytes.
struct RecordDump {
    // The length is count + 5 (four leading bytes, the nibbles, F7). For the 152 sound bytes that
    // is 157, which fits the unsigned char.
    unsigned char bytes[4 + Ziduz2000::kSoundParamBytes + 1];
    unsigned char length;

    RecordDump(unsigned char number, const unsigned char* nibbles, std::size_t count)
        : bytes{kSysEx, kManufacturer, kRecordDump, number}, length(static_cast<unsigned char>(count + 5))
    {
        // Each stored byte passes through dataByte, so the record goes out as SysEx data bytes
        // between F0 and F7.
        for (std::size_t i = 0; i < count; ++i)
            bytes[4 + i] = dataByte(nibbles[i]);
        bytes[4 + count] = kEndOfSysEx;
    }
};
} // namespace

// Both sending and receiving a sound record log its points through this method.
void Ziduz2000::logSoundPoints(unsigned char sound)
{
    m_logger->log("   start point: %u", getStartPoint(sound));
    m_logger->log("   end point: %u", getEndPoint(sound));
    m_logger->log("   sustain loop start: %u", getSustainLoopStart(sound));
    m_logger->log("   sustain loop end: %u", getSustainLoopEnd(sound));
    m_logger->log("   release loop start: %u", getReleaseLoopStart(sound));
    m_logger->log("   release loop end: %u", getReleaseLoopEnd(sound));
    m_logger->log("   samstat: 0x%.2x", m_sound_ast[sound].sample_status);
}

// Every record sent restarts the clock that keeps the next record's first message at a
// distance (see the remembered edits).
void Ziduz2000::sendRecordDump(const unsigned char* bytes, unsigned char length)
{
    sendMIDIPacket(bytes, length);
    m_record_sent_clock.Start();
}

void Ziduz2000::sendSoundParamDump(unsigned char sound)
{
    resetRx();
    // The bounds check comes before m_sound_ast and m_soundparam_au8 are indexed; the log shows
    // the sound 1-based.
    if (sound >= kSounds) {
        m_logger->log("sendSoundParamDump: sound %d does not exist -> not sent", sound + 1);
        return;
    }
    const SoundRecord& record = m_sound_ast[sound];
    m_logger->log("sendSoundParamDump(%d)", sound + 1);
    m_logger->log("   start adr: 0x%.6x", readAddress(record.begin_addr));
    logSoundPoints(sound);
    m_logger->log("   samplerate: %d", record.sample_rate);
    if (record.sample_status & SoundRecord::kSustainLoopOn)
        m_logger->log("   sustain loop activated");
    if (record.sample_status & SoundRecord::kReleaseLoopOn)
        m_logger->log("   release loop activated");
    // The record number is the sound base plus the index, followed by the 152 stored nibble bytes.
    const RecordDump dump(kSoundNumberBase + sound, m_soundparam_au8[sound], kSoundParamBytes);
    sendRecordDump(dump.bytes, dump.length);
}

void Ziduz2000::sendPresetParamDump(unsigned char preset)
{
    resetRx();
    if (preset >= kPresets) {
        m_logger->log("sendPresetParamDump: preset %d does not exist -> not sent", preset);
        return;
    }
    m_logger->log("sendPresetParamDump(%d)", preset);
    // The record number is the preset base plus the index; the nibble count comes from
    // kPresetParamBytes.
    const RecordDump dump(kPresetNumberBase + preset, m_presetparam_au8[preset], kPresetParamBytes);
    sendRecordDump(dump.bytes, dump.length);
}

void Ziduz2000::sendMapParamDump(unsigned char map)
{
    resetRx();
    if (map >= kMaps) {
        m_logger->log("sendMapParamDump: map %d does not exist -> not sent", map);
        return;
    }
    m_logger->log("sendMapParamDump(%d)", map);
    // The record number is the map base plus the index; the nibble count comes from
    // kMapParamBytes.
    const RecordDump dump(kMapNumberBase + map, m_mapparam_au8[map], kMapParamBytes);
    sendRecordDump(dump.bytes, dump.length);
}

void Ziduz2000::sendDeleteMemory(unsigned char x)
{
    resetRx();
    m_logger->log("sendDeleteMemory(%d)", x);
    // The record-dump code is reused with kDeleteMemory in the record-number position, and x
    // follows as a data byte.
    const unsigned char message[] = {kSysEx, kManufacturer, kRecordDump, kDeleteMemory, dataByte(x), kEndOfSysEx};
    sendMIDIPacket(message, sizeof message);
}

void Ziduz2000::sendPanic()
{
    // This checks m_midi directly because it plays a note-on and note-off pair rather than going
    // through sendMIDIPacket.
    if (!m_midi)
        return;
    m_midi->sendNoteOn(kPanicNote, kPanicVelocity);
    m_midi->sendNoteOff(kPanicNote, kPanicVelocity);
}
