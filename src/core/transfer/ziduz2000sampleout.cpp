// Job 2, the whole image out: the instrument's sample memory is deleted, then per slot the
// sound record and the sample (Sample Dump Standard, one 60-word packet per acknowledgement)
// of every slot that holds one, and map i; then the twelve presets, and preset 1 selected.
// Every record sent is preceded by a request for it, so the instrument selects it first.
// A slot the instrument refuses (CANCEL, or a packet it keeps rejecting) is sent again from
// its sample request, at most three times in all, so a refusing instrument always ends the
// job, and as a failure.
#include "core/transfer/instrumentwire.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferjobsteps.h"
#include "core/transfer/transferpanel.h"
#include "core/image/ziduz2000.h"

#include <algorithm>

namespace {
enum SendState : uint16_t {
    kDeleteMemory = 0,
    kAwaitDeleteAck = 1,
    kSelectSound = 2,
    kAwaitSoundSelection = 3,
    kSendHeader = 4,
    kAwaitHeaderAck = 5,
    kSendPackets = 6,
    kSoundRecordAgain = 7,
    kSelectMap = 8,
    kAwaitMap = 9,
    kSelectPreset = 10,
    kAwaitPreset = 11,
    kSelectPresetOne = 12,
    kAwaitPresetOne = 13,
    kWindUp = 14,
    kFinish = 15,
};

constexpr long kAckTimeoutMs = 800; // silence after a header or packet counts as ACK
constexpr uint8_t kMaxSlotAttempts = 3;   // a slot refused this often ends the job
constexpr uint8_t kMaxPacketRepeats = 3;  // a NAK of the third repeat refuses the slot
constexpr long kSoundRecordAgainPauseMs = 100;
constexpr long kNoPauseMs = 0;
} // namespace

using namespace TransferJobs;

void Ziduz2000::handleTransfer2Prophet()
{
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kDeleteMemory:
        flushMidiInput();
        m_logger->log("Delete memory");
        sendDeleteMemory(kDeleteAllMemory);
        m_timeout_clock.Start();
        m_job_state_u16 = kAwaitDeleteAck;
        return;
    case kAwaitDeleteAck:
        awaitDeleteMemoryAck();
        return;
    case kSelectSound:
        if (m_sound_ast[i].sample_status == 0) {
            resetRx();
            m_job_state_u16 = kSoundRecordAgain;
            return;
        }
        logSeparator();
        pause(kRequestPauseMs);
        m_logger->log("Select sound %d", i + 1);
        sendSampleDumpRequest(kSdsChannel, i, kSelectOnly);
        m_job_state_u16 = kAwaitSoundSelection;
        return;
    case kAwaitSoundSelection:
        awaitSoundSelection();
        return;
    case kSendHeader:
        sendSampleHeader();
        return;
    case kAwaitHeaderAck:
        awaitHeaderAck();
        return;
    case kSendPackets:
        sendSamplePackets();
        return;
    case kSoundRecordAgain:
        if (m_sound_ast[i].sample_status != 0) {
            pause(kSoundRecordAgainPauseMs);
            sendSoundRecord();
            receiveHandler(); // whatever it takes is not looked at
        }
        m_retry_u8 = 0;
        m_job_state_u16 = kSelectMap;
        return;
    case kSelectMap:
        requestMapToSend(kAwaitMap);
        return;
    case kAwaitMap:
        if (awaitAnswer(MAP_PARAM, kSelectMap) == WaitResult::Answered)
            sendMapAndMoveOn(kNoPauseMs, kSelectSound, kSelectPreset);
        return;
    case kSelectPreset:
        requestPresetToSend(kAwaitPreset);
        return;
    case kAwaitPreset:
        if (awaitAnswer(PRESET_PARAM, kSelectPreset) == WaitResult::Answered)
            sendPresetAndMoveOn(kNoPauseMs, kSelectPreset, kSelectPresetOne);
        return;
    case kSelectPresetOne:
        m_progress->hide();
        requestPresetOne(kAwaitPresetOne);
        return;
    case kAwaitPresetOne:
        if (awaitAnswer(PRESET_PARAM, kSelectPresetOne) == WaitResult::Answered) {
            m_retry_u8 = 0;
            m_job_state_u16 = kWindUp;
        }
        return;
    case kWindUp:
        beginRun(kFinish, Retries::Carried);
        return;
    case kFinish:
        finishSampleJob();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// The instrument may never acknowledge the delete: after three tries the job goes on as if
// it had, since the slots it sends next overwrite the memory anyway.
void Ziduz2000::awaitDeleteMemoryAck()
{
    receiveHandler();
    if (m_msg_complete_b) {
        const bool acknowledged = m_rx_message_type_u32 == ACK;
        resetRx();
        if (acknowledged) {
            beginSlotsToSend();
            return;
        }
        m_timeout_clock.Start();
        ++m_retry_u8;
        m_job_state_u16 = kDeleteMemory;
    }
    if (timeoutExpired() && m_retry_u8 <= kMaxRetries)
        retryRequest(kDeleteMemory);
    if (m_retry_u8 > kMaxRetries)
        beginSlotsToSend();
}

void Ziduz2000::beginSlotsToSend()
{
    m_rate_clock.Start();
    m_timeout_clock.Start();
    m_retry_u8 = 0;
    m_slot_send_failures_u8 = 0;
    m_job_state_u16 = kSelectSound;
}

// A sound record or, for a slot the instrument holds nothing in, CANCEL: either way the
// instrument has selected the sound and takes its record.
void Ziduz2000::awaitSoundSelection()
{
    uint32_t taken = INVALID_PACKET;
    const uint32_t answers = typeBit(SOUND_PARAM) | typeBit(CANCEL);
    if (awaitOneOf(answers, kSelectSound, WaitOrder::AnswerFirst, taken) != WaitResult::Answered)
        return;
    sendSoundRecord();
    m_retry_u8 = 0;
    m_job_state_u16 = kSendHeader;
}

void Ziduz2000::sendSampleHeader()
{
    const unsigned char slot = m_loop_index_u8;
    m_logger->log(" send sample %d (%u words)", slot + 1, getSampleWords(slot));
    m_logger->log("Send sample data");
    showProgress(0, "Sending sample #%d", slot + 1u);
    pause(kRequestPauseMs);
    sendDumpHeader(kSdsChannel, slot);
    m_ack_clock.Start();
    m_sample_clock.Start();
    m_word_offset_u32 = 0;
    m_retry_u8 = 0;
    m_packet_repeats_u8 = 0;
    m_job_state_u16 = kAwaitHeaderAck;
}

// What the instrument said about the header or packet last sent.
Ziduz2000::SendReply Ziduz2000::takeSendReply()
{
    receiveHandler();
    if (m_ack_clock.Time() >= kAckTimeoutMs) {
        m_logger->log("!!! ACK timeout !!!");
        if (m_midi)
            m_midi->logerror("ACK timeout");
        return SendReply::Ack;
    }
    if (!m_msg_complete_b)
        return SendReply::None;
    switch (m_rx_message_type_u32) {
    case ACK:
        return SendReply::Ack;
    case NACK:
        return SendReply::Nack;
    case CANCEL:
        return SendReply::Cancel;
    default:
        return SendReply::None; // WAIT included: the ACK timeout moves on
    }
}

// CANCEL here means the instrument will take no data for this slot; a WAIT is ignored and
// the ACK timeout moves on.
void Ziduz2000::awaitHeaderAck()
{
    const SendReply reply = takeSendReply();
    measureTransferRate();
    resetRx();
    if (reply == SendReply::Cancel) {
        sendSlotAgain("the instrument cancelled the dump header");
        return;
    }
    if (reply != SendReply::Ack)
        return;
    const unsigned char slot = m_loop_index_u8;
    showSampleProgress(true, slot, getSampleWords(slot));
    m_packet_number_u8 = 0;
    m_retry_u8 = 0;
    if (getSampleWords(slot) == 0) {
        // A header of 0 words announces no packets: the dump is complete already.
        endSampleSend(0);
    } else {
        sendPacketFrom(m_word_offset_u32);
        m_job_state_u16 = kSendPackets;
    }
}

void Ziduz2000::sendSamplePackets()
{
    const unsigned char slot = m_loop_index_u8;
    const uint32_t slotWords = getSampleWords(slot);
    const SendReply reply = takeSendReply();
    resetRx();
    switch (reply) {
    case SendReply::Ack:
        m_packet_repeats_u8 = 0;
        m_word_offset_u32 += InstrumentWire::kWordsPerPacket;
        if (m_word_offset_u32 >= slotWords) {
            endSampleSend(slotWords);
        } else {
            sendPacketFrom(m_word_offset_u32);
        }
        showSampleProgress(true, slot, slotWords);
        break;
    case SendReply::Nack:
        repeatRejectedPacket();
        break;
    case SendReply::Cancel:
        // The instrument has dropped the dump: what it holds of the slot is incomplete.
        logSampleSent(slotWords);
        m_progress->hide();
        sendSlotAgain("the instrument cancelled the data");
        break;
    case SendReply::None:
        break;
    }
}

// The rejected packet again, under its own number; a packet the instrument still rejects
// after three repeats ends this attempt, and the instrument is told to drop the dump.
void Ziduz2000::repeatRejectedPacket()
{
    const uint8_t rejected = static_cast<uint8_t>((m_packet_number_u8 + InstrumentWire::kPacketNumbers - 1) %
                                                  InstrumentWire::kPacketNumbers);
    if (m_packet_repeats_u8 >= kMaxPacketRepeats) {
        sendCancel(kSdsChannel, rejected);
        m_progress->hide();
        sendSlotAgain("the instrument rejected a packet after 3 repeats");
        return;
    }
    ++m_packet_repeats_u8;
    m_packet_number_u8 = rejected;
    sendPacketFrom(m_word_offset_u32);
}

// Sixty words from `offset`. A packet that would reach past the slot's capacity carries
// silence for the words beyond it, so nothing is read outside the slot.
void Ziduz2000::sendPacketFrom(uint32_t offset)
{
    const unsigned short* words = getSampleData(m_loop_index_u8);
    const uint32_t perPacket = InstrumentWire::kWordsPerPacket;
    if (offset <= kSlotWords - perPacket) {
        sendDataPacketBlock(words + offset);
        return;
    }
    unsigned short padded[InstrumentWire::kWordsPerPacket];
    std::fill(std::begin(padded), std::end(padded), kSilence);
    if (offset < kSlotWords)
        std::copy(words + offset, words + kSlotWords, padded);
    sendDataPacketBlock(padded);
}

// The words the instrument has taken: all of them at a normal end, those before the
// rejected packet at a CANCEL.
void Ziduz2000::logSampleSent(uint32_t slotWords)
{
    m_logger->log("transfered %u sample words", std::min(m_word_offset_u32, slotWords));
    m_logger->log("Sample transfer time: %.1fs", seconds(m_sample_clock.Time()));
    logSeparator();
}

void Ziduz2000::endSampleSend(uint32_t slotWords)
{
    logSampleSent(slotWords);
    m_slot_send_failures_u8 = 0;
    m_retry_u8 = 0;
    m_job_state_u16 = kSoundRecordAgain;
}

// Counts one failed attempt of the slot; the third ends the job as an instrument that does
// not answer would, naming the slot and why.
void Ziduz2000::sendSlotAgain(const char* why)
{
    const unsigned char slot = m_loop_index_u8;
    if (++m_slot_send_failures_u8 >= kMaxSlotAttempts) {
        m_logger->log("sample %d failed %d times (last: %s) -> giving up", slot + 1, kMaxSlotAttempts, why);
        giveUp();
        return;
    }
    m_logger->log("sample %d: %s -> send again", slot + 1, why);
    m_retry_u8 = 0;
    m_timeout_clock.Start();
    m_job_state_u16 = kSelectSound;
}
