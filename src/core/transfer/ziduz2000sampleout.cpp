// Job 2, the whole image out: the instrument's sample memory is deleted, then per slot the
// sound record and the sample (Sample Dump Standard, one 60-word packet per acknowledgement)
// of every slot that holds one, and map i; then the twelve presets, and preset 1 selected.
// Every record sent is preceded by a request for it, so the instrument selects it first.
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

void Ziduz2000::awaitHeaderAck()
{
    const SendReply reply = takeSendReply();
    measureTransferRate();
    if (reply == SendReply::Ack) {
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
    resetRx();
}

void Ziduz2000::sendSamplePackets()
{
    const unsigned char slot = m_loop_index_u8;
    const uint32_t slotWords = getSampleWords(slot);
    switch (takeSendReply()) {
    case SendReply::Ack:
        m_word_offset_u32 += InstrumentWire::kWordsPerPacket;
        if (m_word_offset_u32 >= slotWords) {
            endSampleSend(slotWords);
        } else {
            sendPacketFrom(m_word_offset_u32);
        }
        showSampleProgress(true, slot, slotWords);
        break;
    case SendReply::Nack:
        // The rejected packet again, under its own number.
        m_packet_number_u8 = static_cast<uint8_t>((m_packet_number_u8 + InstrumentWire::kPacketNumbers - 1) %
                                                  InstrumentWire::kPacketNumbers);
        sendPacketFrom(m_word_offset_u32);
        break;
    case SendReply::Cancel:
        endSampleSend(slotWords);
        m_progress->hide();
        break;
    case SendReply::None:
        break;
    }
    resetRx();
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
void Ziduz2000::endSampleSend(uint32_t slotWords)
{
    m_logger->log("transfered %u sample words", std::min(m_word_offset_u32, slotWords));
    m_logger->log("Sample transfer time: %.1fs", seconds(m_sample_clock.Time()));
    logSeparator();
    m_retry_u8 = 0;
    m_job_state_u16 = kSoundRecordAgain;
}
