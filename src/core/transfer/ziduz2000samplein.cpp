// Jobs 1 and 7, samples in: job 1 fetches the whole image (presets, maps, sound records,
// then every slot's sample), job 7 one sound record and its sample. Both share the wait for
// the dump header and the receiving of the data packets. A slot that goes wrong is fetched
// again, at most three times in all, so a broken link always ends the job.
#include "core/transfer/instrumentwire.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferjobsteps.h"
#include "core/transfer/transferpanel.h"
#include "core/image/ziduz2000.h"

namespace {
// Job 1.
namespace ImageIn {
enum State : uint16_t {
    kSelectPreset = 0,
    kAwaitPresetSelection = 1,
    kFetchPreset = 2,
    kAwaitPreset = 3,
    kMapsBegin = 4,
    kFetchMap = 5,
    kAwaitMap = 6,
    kSoundsBegin = 7,
    kFetchSound = 8,
    kAwaitSound = 9,
    kSelectSound = 10,
    kAwaitSoundSelection = 11,
    kRequestSample = 12,
    kAwaitHeader = 13,
    kReceiveData = 14,
    kPresetOneBegin = 15,
    kSelectPresetOne = 16,
    kAwaitPresetOne = 17,
    kFinish = 18,
};
} // namespace ImageIn

// Job 7.
namespace SoundIn {
enum State : uint16_t {
    kBegin = 0,
    kFetchSound = 1,
    kAwaitSound = 2,
    kRequestSample = 3,
    kAwaitHeader = 4,
    kReceiveData = 5,
    kWindUp = 6,
    kFinish = 7,
};
} // namespace SoundIn

constexpr uint8_t kMaxSlotFetches = 3; // a slot that fails this often ends the job
constexpr long kDataStallMs = 2000;    // no packet for this long: the dump has stopped
constexpr long kSampleRequestPauseMs = 100;
constexpr long kRestartPauseMs = 100;
constexpr unsigned char kRestartNote = 30;
constexpr unsigned char kRestartVelocity = 100;

// The state of job 1 or of job 7 that does the same work.
uint16_t stateOf(bool wholeImage, ImageIn::State imageState, SoundIn::State soundState)
{
    return wholeImage ? uint16_t(imageState) : uint16_t(soundState);
}
} // namespace

using namespace TransferJobs;

// ---- Job 1 --------------------------------------------------------------------------------

void Ziduz2000::handleTransfer2PC()
{
    using namespace ImageIn;
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kSelectPreset:
        flushMidiInput();
        logSeparator();
        m_logger->log("Select preset %d", i + 1);
        sendGenericDumpRequest(static_cast<unsigned char>(kPresetSelection + i), kSelectOnly);
        m_job_state_u16 = kAwaitPresetSelection;
        return;
    case kAwaitPresetSelection:
        awaitPresetSelection();
        return;
    case kFetchPreset:
        showProgress(percentOf(i, kPresets), "Receiving preset #%d", i + 1u);
        pause(kRequestPauseMs);
        m_logger->log("Get preset %d parameters", i + 1);
        sendGenericDumpRequest(static_cast<unsigned char>(kPresetSelection + i), kStoreAnswer);
        m_job_state_u16 = kAwaitPreset;
        return;
    case kAwaitPreset:
        if (awaitAnswer(PRESET_PARAM, kFetchPreset) == WaitResult::Answered)
            nextRecord(kPresets, kSelectPreset, kMapsBegin);
        return;
    case kMapsBegin:
        beginRun(kFetchMap, Retries::Fresh);
        return;
    case kFetchMap:
        logSeparator();
        setProgress(percentOf(i, kMaps), "Receiving map #%d", i + 1u);
        pause(kRequestPauseMs);
        m_logger->log("Get map %d parameters", i + 1);
        sendGenericDumpRequest(static_cast<unsigned char>(kMapSelection + i), kStoreAnswer);
        m_job_state_u16 = kAwaitMap;
        return;
    case kAwaitMap:
        if (awaitAnswer(MAP_PARAM, kFetchMap) == WaitResult::Answered)
            nextRecord(kMaps, kFetchMap, kSoundsBegin);
        return;
    case kSoundsBegin:
        beginRun(kFetchSound, Retries::Carried);
        return;
    case kFetchSound:
        logSeparator();
        setProgress(percentOf(i, kSounds), "Receiving sound parameter #%d", i + 1u);
        pause(kRequestPauseMs);
        m_logger->log("Get sound %d parameters", i + 1);
        sendGenericDumpRequest(i, kStoreAnswer);
        m_job_state_u16 = kAwaitSound;
        return;
    case kAwaitSound:
        if (awaitAnswer(SOUND_PARAM, kFetchSound) == WaitResult::Answered) {
            m_retry_u8 = 0;
            if (i + 1u < kSounds)
                nextRecord(kSounds, kFetchSound, kFetchSound);
            else
                beginSamplesIn();
        }
        return;
    case kSelectSound:
        requestSoundSelection(kAwaitSoundSelection);
        return;
    case kAwaitSoundSelection:
        if (awaitAnswer(SOUND_PARAM, kSelectSound) == WaitResult::Answered) {
            m_timeout_clock.Start();
            m_retry_u8 = 0;
            m_job_state_u16 = kRequestSample;
        }
        return;
    case kRequestSample:
        requestSample(kAwaitHeader);
        return;
    case kAwaitHeader:
        awaitDumpHeader();
        return;
    case kReceiveData:
        receiveDataPackets();
        return;
    case kPresetOneBegin:
        beginRun(kSelectPresetOne, Retries::Fresh);
        return;
    case kSelectPresetOne:
        sendGenericDumpRequest(kPresetSelection, kSelectOnly); // the instrument selects preset 1
        m_job_state_u16 = kAwaitPresetOne;
        return;
    case kAwaitPresetOne:
        if (awaitAnswer(PRESET_PARAM, kSelectPresetOne) == WaitResult::Answered)
            m_job_state_u16 = kFinish;
        return;
    case kFinish:
        finishSampleJob();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// Each preset is first selected; a garbled answer counts as a failed try. The image is
// emptied only when this first answer shows that the instrument is there, so a transfer
// that gets no answer leaves the user's image as it was.
void Ziduz2000::awaitPresetSelection()
{
    uint32_t taken = INVALID_PACKET;
    const uint32_t answers = typeBit(PRESET_PARAM) | typeBit(INVALID_PACKET);
    if (awaitOneOf(answers, ImageIn::kSelectPreset, WaitOrder::TimeoutFirst, taken) != WaitResult::Answered)
        return;
    m_timeout_clock.Start();
    if (taken == INVALID_PACKET) {
        m_logger->log("Retry...");
        ++m_retry_u8;
        m_job_state_u16 = ImageIn::kSelectPreset;
        return;
    }
    if (m_loop_index_u8 == 0) {
        clearImageData();
        if (m_panel)
            m_panel->updateGUI();
    }
    m_job_state_u16 = ImageIn::kFetchPreset;
}

// The sound records are in, so the job knows how many words are coming.
void Ziduz2000::beginSamplesIn()
{
    uint32_t total = 0;
    for (unsigned char slot = 0; slot < kSlots; ++slot)
        total += getSampleWords(slot);
    m_total_words_u32 = total;
    m_rate_clock.Start();
    pause(kSampleRequestPauseMs);
    m_timeout_clock.Start();
    m_retry_u8 = 0;
    m_loop_index_u8 = 0;
    beginSlotIn();
    m_job_state_u16 = ImageIn::kSelectSound;
}

// ---- Job 7 --------------------------------------------------------------------------------

void Ziduz2000::handleTransferSound2PC()
{
    using namespace SoundIn;
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kBegin:
        flushMidiInput();
        m_transfer_rate_f = 0.0f;
        m_words_done_u32 = 0;
        m_rate_clock.Start();
        m_loop_index_u8 = m_item_u8;
        beginSlotIn();
        m_job_state_u16 = kFetchSound;
        return;
    case kFetchSound:
        logSeparator();
        pause(kRequestPauseMs);
        setProgress(0, "Receiving sound parameter #%d", i + 1u);
        m_logger->log("Select sound %d", i + 1);
        sendGenericDumpRequest(i, kStoreAnswer);
        m_job_state_u16 = kAwaitSound;
        return;
    case kAwaitSound:
        if (awaitAnswer(SOUND_PARAM, kFetchSound) == WaitResult::Answered) {
            m_total_words_u32 = getSampleWords(i);
            m_timeout_clock.Start();
            m_retry_u8 = 0;
            m_job_state_u16 = kRequestSample;
        }
        return;
    case kRequestSample:
        requestSample(kAwaitHeader);
        return;
    case kAwaitHeader:
        awaitDumpHeader();
        return;
    case kReceiveData:
        receiveDataPackets();
        return;
    case kWindUp:
        beginRun(kFinish, Retries::Fresh);
        return;
    case kFinish:
        finishSampleJob();
        if (m_panel)
            m_panel->refreshNotebook();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// ---- Shared by jobs 1 and 7 ---------------------------------------------------------------

bool Ziduz2000::receivingWholeImage() const
{
    return m_transfer_job_u32 == JOB_TRANSFER_TO_PC;
}

uint16_t Ziduz2000::sampleRequestState() const
{
    return stateOf(receivingWholeImage(), ImageIn::kRequestSample, SoundIn::kRequestSample);
}

// Job 1 selects the sound again before it asks for the sample; job 7 asks at once.
uint16_t Ziduz2000::slotFetchState() const
{
    return stateOf(receivingWholeImage(), ImageIn::kSelectSound, SoundIn::kRequestSample);
}

// Whatever waits in the input now answers nothing this request asked for: packets of a
// dump that was stopped would otherwise pass for "data packet instead of dump header" and
// cost the slot another fetch. For the same reason a slot's first fetch starts with no
// invalid message counted: a garbled frame among the records before it says nothing about
// its data. A fetch after a restart keeps the count, so an invalid message during the
// restarted data still gets the slot fetched once more.
void Ziduz2000::requestSample(uint16_t headerState)
{
    m_logger->log("Request sample data");
    pause(kSampleRequestPauseMs);
    flushMidiInput();
    flushRX();
    if (m_slot_fetch_failures_u8 == 0)
        m_invalid_packets_u16 = 0;
    sendSampleDumpRequest(kSdsChannel, m_loop_index_u8, kStoreAnswer);
    m_job_state_u16 = headerState;
}

void Ziduz2000::beginSlotIn()
{
    m_slot_fetch_failures_u8 = 0;
    m_slot_checksum_refetched_b = false;
    m_fetch_checksum_failed_b = false;
}

// Only a dump header (a repaired one too) starts the data; CANCEL means the slot is
// empty, and a data packet here belongs to no header. Anything else is dropped and the
// wait's timeout asks again.
void Ziduz2000::awaitDumpHeader()
{
    uint32_t taken = INVALID_PACKET;
    const uint32_t answers = typeBit(CANCEL) | typeBit(DATA_PACKET) | typeBit(DUMP_HEADER);
    if (awaitOneOf(answers, sampleRequestState(), WaitOrder::TimeoutFirst, taken) != WaitResult::Answered)
        return;
    const unsigned char slot = m_loop_index_u8;
    switch (taken) {
    case CANCEL:
        if (m_panel) {
            m_panel->resetWaveViewZoom();
            m_panel->updateWaveView();
        }
        slotIn();
        return;
    case DATA_PACKET: {
        const char* line = "Unexpected data packet instead of dump header -> send Cancel";
        m_logger->log("%s", line);
        if (m_midi)
            m_midi->logerror(line);
        m_timeout_clock.Start();
        sendCancel(kSdsChannel, 0);
        pause(kRestartPauseMs);
        fetchSlotAgain("a data packet came instead of the dump header");
        return;
    }
    default:
        if (m_sample_length_words_au32[slot] == 0) {
            m_logger->log("m_sample_length_words_au32[%d] == 0 -> send Cancel", slot);
            sendCancel(kSdsChannel, 0);
            slotIn();
            return;
        }
        startSampleData();
        return;
    }
}

void Ziduz2000::startSampleData()
{
    const unsigned char slot = m_loop_index_u8;
    m_logger->log("Receiving sample %d data...", slot + 1);
    showProgress(0, "Receiving sample #%d", slot + 1u);
    sendAck(configuredChannelByte(), 0);
    m_sample_clock.Start();
    m_timeout_clock.Start(); // the data state's stall clock
    m_packet_number_u8 = 0;  // no packet of this dump yet: a CANCEL names packet 0
    m_fetch_checksum_failed_b = false;
    m_job_state_u16 = stateOf(receivingWholeImage(), ImageIn::kReceiveData, SoundIn::kReceiveData);
}

// The data state: every data packet is stored; any other message means the dump went out
// of step, and silence means it has stopped.
void Ziduz2000::receiveDataPackets()
{
    receiveHandler();
    measureTransferRate();
    if (!m_msg_complete_b) {
        if (m_timeout_clock.Time() > kDataStallMs)
            cancelStalledSlot();
        return;
    }
    if (m_rx_message_type_u32 == DATA_PACKET)
        takeDataPacket();
    else
        restartSlot();
    resetRx();
}

void Ziduz2000::takeDataPacket()
{
    handleReceivedDataPacket();
    m_timeout_clock.Start();
    if (m_last_packet_checksum_failed_b)
        m_fetch_checksum_failed_b = true;
    const unsigned char slot = m_loop_index_u8;
    const uint32_t announced = m_sample_length_words_au32[slot];
    showSampleProgress(false, slot, announced);

    const bool full = m_last_packet_length_u8 == InstrumentWire::kPacketEnd;
    if (full && m_rx_handshake_b)
        sendAck(configuredChannelByte(), m_packet_number_u8);
    if (!full || m_word_offset_u32 >= announced)
        endOfSlotData(full, announced);
}

void Ziduz2000::endOfSlotData(bool lastPacketFull, uint32_t announced)
{
    const unsigned char slot = m_loop_index_u8;
    if (m_word_offset_u32 < announced) {
        m_logger->log(" only received %u of %u words -> retry", m_word_offset_u32, announced);
        sendCancel(kSdsChannel, m_packet_number_u8);
        m_timeout_clock.Start();
        fetchSlotAgain("the data ended short");
        return;
    }
    m_progress->hide();
    if (m_panel) {
        m_panel->updateGUI();
        m_panel->resetWaveViewZoom();
        m_panel->updateWaveView();
        if (receivingWholeImage() && lastPacketFull)
            m_panel->refreshNotebook();
    }
    m_logger->log("sample words received: %u", m_word_offset_u32);
    m_logger->log("Sample transfer time: %.1fs", seconds(m_sample_clock.Time()));

    if (m_invalid_packets_u16 != 0) {
        m_invalid_packets_u16 = 0;
        m_timeout_clock.Start();
        m_logger->log("invalid message while sample %d came in -> fetch again", slot + 1);
        fetchSlotAgain("invalid messages arrived during the data");
        return;
    }
    if (m_fetch_checksum_failed_b)
        acceptDespiteChecksumOrFetchAgain();
    else
        slotIn();
}

// A checksum failure gets the slot one more fetch. When that fetch (or the last one the
// slot is allowed) fails too, its words are kept: they are the best the instrument sends.
void Ziduz2000::acceptDespiteChecksumOrFetchAgain()
{
    const unsigned char slot = m_loop_index_u8;
    if (!m_slot_checksum_refetched_b && m_slot_fetch_failures_u8 + 1 < kMaxSlotFetches) {
        m_slot_checksum_refetched_b = true;
        m_timeout_clock.Start();
        m_logger->log("checksum error in sample %d -> fetch again", slot + 1);
        fetchSlotAgain("checksum errors");
        return;
    }
    m_logger->log("WARNING: sample %d kept with checksum errors", slot + 1);
    slotIn();
}

// The instrument is told to stop its dump, as on every other failure of the data, so the
// packets it would go on sending do not meet the next fetch.
void Ziduz2000::restartSlot()
{
    m_logger->log("!!!!!!! RESTART !!!!!!!!!!");
    sendCancel(kSdsChannel, m_packet_number_u8);
    if (m_midi)
        m_midi->sendNoteOff(kRestartNote, kRestartVelocity);
    pause(kRestartPauseMs);
    m_timeout_clock.Start();
    fetchSlotAgain("a message other than a data packet arrived during the data");
}

void Ziduz2000::cancelStalledSlot()
{
    m_logger->log("no data packet for %.1fs -> send Cancel", seconds(kDataStallMs));
    sendCancel(kSdsChannel, m_packet_number_u8);
    m_timeout_clock.Start();
    fetchSlotAgain("the data stopped");
}

// Counts one failed fetch of the slot; the third ends the job as a lost connection would.
void Ziduz2000::fetchSlotAgain(const char* why)
{
    if (++m_slot_fetch_failures_u8 >= kMaxSlotFetches) {
        m_logger->log("sample %d failed %d times (last: %s) -> giving up", m_loop_index_u8 + 1, kMaxSlotFetches, why);
        giveUp();
        return;
    }
    m_job_state_u16 = slotFetchState();
}

// The slot is done (received, empty or announced with 0 words).
void Ziduz2000::slotIn()
{
    beginSlotIn();
    if (!receivingWholeImage()) {
        m_job_state_u16 = SoundIn::kWindUp;
        return;
    }
    ++m_loop_index_u8;
    m_timeout_clock.Start();
    m_job_state_u16 = m_loop_index_u8 < kSlots ? ImageIn::kSelectSound : ImageIn::kPresetOneBegin;
}
