// The transfer engine's shared machinery: starters, the idle-step dispatcher, the common
// wait with its retries, the ends of a job, remembered online edits and progress.
#include "core/image/ziduz2000.h"

#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferjobsteps.h"
#include "core/transfer/transferpanel.h"

#include <cstdio>

using namespace TransferJobs;

namespace {
constexpr long kShortTimeoutMs = 600;
constexpr long kLongTimeoutMs = 1000;
constexpr long kRepeatPauseMs = 50;
constexpr long kGapAfterRecordMs = 50; // the instrument takes nothing sooner after a record
constexpr uint32_t kRateSampleWords = 3000; // words counted before the rate is measured
constexpr float kLongestShownSeconds = 10000.0f;
} // namespace

// ---- Clock ------------------------------------------------------------------------------

void Ziduz2000::setClock(Clock& clock)
{
    m_clock = &clock;
    for (StopWatch* watch :
         {&m_rate_clock, &m_timeout_clock, &m_total_clock, &m_sample_clock, &m_ack_clock, &m_record_sent_clock})
        watch->setClock(clock);
}

void Ziduz2000::flushMidiInput()
{
    if (m_midi)
        m_midi->flush();
}

void Ziduz2000::pause(long ms)
{
    m_clock->sleepMs(ms);
}

// ---- Starters ---------------------------------------------------------------------------

bool Ziduz2000::refuseItem(const char* starter, unsigned char item, unsigned limit)
{
    if (item < limit)
        return false;
    m_logger->log("%s: no item %d -> not started", starter, item + 1);
    return true;
}

// Resets the engine for a new job. Which counters start again depends on the job group:
// single items keep their loop state, the whole-image send knows its total at once.
void Ziduz2000::beginJob(uint32_t job, unsigned char item)
{
    m_job_state_u16 = 0;
    m_retry_u8 = 0;
    flushRX();
    m_invalid_packets_u16 = 0;
    m_checksum_failures_u16 = 0;
    m_transfer_error_u32 = kTransferErrorNone;
    resetRx();
    m_item_u8 = item;

    switch (job) {
    case JOB_TRANSFER_TO_PROPHET: {
        uint32_t total = 0;
        for (unsigned char slot = 0; slot < kSlots; ++slot)
            total += getSampleWords(slot);
        m_total_words_u32 = total;
        m_loop_index_u8 = 0;
        m_words_done_u32 = 0;
        m_transfer_rate_f = 0.0f;
        m_last_packet_length_u8 = 0;
        break;
    }
    case JOB_TRANSFER_TO_PC:
    case JOB_PARAMETERS_TO_PC:
    case JOB_PARAMETERS_TO_PROPHET:
    case JOB_ALL_SOUND_PARAMS_TO_PROPHET:
        m_loop_index_u8 = 0;
        m_words_done_u32 = 0;
        m_total_words_u32 = 0;
        m_transfer_rate_f = 0.0f;
        m_last_packet_length_u8 = 0;
        m_timeout_clock.Start();
        break;
    default: // single items
        m_timeout_clock.Start();
        break;
    }
    m_transfer_job_u32 = job;
    m_last_job_u32 = job;
}

// Jobs 3, 4 and 5: MIDI is opened only when closed; a request made while any job runs is
// remembered and sent after the running job.
bool Ziduz2000::requestSingleRecord(uint32_t job, PendingRequests::Kind kind, unsigned char item)
{
    if (!m_midi)
        return false;
    if (!m_midi->isMIDIopen()) {
        if (!m_midi->init())
            return false;
        if (job == JOB_MAP_TO_PROPHET)
            m_logger->log("MIDI device opened");
    }
    if (m_transfer_job_u32 != JOB_IDLE)
        m_pending.add(kind, item);
    else
        beginJob(job, item);
    return true;
}

bool Ziduz2000::reopenMidi()
{
    if (!m_midi)
        return false;
    if (m_midi->isMIDIopen())
        m_midi->close();
    return m_midi->init();
}

bool Ziduz2000::transferPreset2Proph(unsigned char preset)
{
    if (refuseItem("transferPreset2Proph", preset, kPresets))
        return false;
    return requestSingleRecord(JOB_PRESET_TO_PROPHET, PendingRequests::Kind::Preset, preset);
}

bool Ziduz2000::transferSoundParam2Proph(unsigned char sound)
{
    if (refuseItem("transferSoundParam2Proph", sound, kSounds))
        return false;
    return requestSingleRecord(JOB_SOUND_PARAM_TO_PROPHET, PendingRequests::Kind::Sound, sound);
}

bool Ziduz2000::transferMap2Proph(unsigned char map)
{
    if (refuseItem("transferMap2Proph", map, kMaps))
        return false;
    return requestSingleRecord(JOB_MAP_TO_PROPHET, PendingRequests::Kind::Map, map);
}

bool Ziduz2000::transferAllSoundParameter2Prophet()
{
    if (m_transfer_job_u32 != JOB_IDLE) {
        m_pending.add(PendingRequests::Kind::AllSounds, 0);
        return false;
    }
    if (!reopenMidi())
        return false;
    m_logger->log("start transferParameter2Prophet");
    beginJob(JOB_ALL_SOUND_PARAMS_TO_PROPHET, 0);
    return true;
}

bool Ziduz2000::transferParameter2Prophet()
{
    if (!reopenMidi())
        return false;
    m_logger->log("start transferParameter2Prophet");
    beginJob(JOB_PARAMETERS_TO_PROPHET, 0);
    return true;
}

bool Ziduz2000::transferParameter2PC()
{
    if (!reopenMidi())
        return false;
    m_logger->log("start transfer Parameter2PC");
    if (m_panel)
        m_panel->updateGUI();
    beginJob(JOB_PARAMETERS_TO_PC, 0);
    return true;
}

bool Ziduz2000::transferSoundParam2PC(unsigned char sound)
{
    if (refuseItem("transferSoundParam2PC", sound, kSounds) || !reopenMidi())
        return false;
    beginJob(JOB_SOUND_PARAM_TO_PC, sound);
    return true;
}

bool Ziduz2000::transferSound2PC(unsigned char sound)
{
    if (refuseItem("transferSound2PC", sound, kSounds) || !reopenMidi())
        return false;
    sendPanic();
    m_total_clock.Start();
    beginJob(JOB_SOUND_TO_PC, sound);
    return true;
}

bool Ziduz2000::transfer2Prophet()
{
    if (!reopenMidi())
        return false;
    m_logger->log("start transfer2Prophet");
    sendPanic();
    m_total_clock.Start();
    beginJob(JOB_TRANSFER_TO_PROPHET, 0);
    return true;
}

bool Ziduz2000::transfer2PC()
{
    if (!reopenMidi())
        return false;
    m_logger->log("start transfer2PC");
    sendPanic();
    m_total_clock.Start();
    beginJob(JOB_TRANSFER_TO_PC, 0);
    return true;
}

// ---- Dispatcher -------------------------------------------------------------------------

void Ziduz2000::handler()
{
    switch (m_transfer_job_u32) {
    case JOB_IDLE:
        return;
    case JOB_TRANSFER_TO_PC:
        handleTransfer2PC();
        return;
    case JOB_TRANSFER_TO_PROPHET:
        handleTransfer2Prophet();
        return;
    case JOB_PRESET_TO_PROPHET:
        handleTransferPreset2Prophet();
        return;
    case JOB_SOUND_PARAM_TO_PROPHET:
        handleTransferSoundParam2Prophet();
        return;
    case JOB_MAP_TO_PROPHET:
        handleTransferMap2Prophet();
        return;
    case JOB_PARAMETERS_TO_PC:
        handleTransferParameter2PC();
        return;
    case JOB_SOUND_TO_PC:
        handleTransferSound2PC();
        return;
    case JOB_SOUND_PARAM_TO_PC:
        handleTransferSingleSoundParameter2PC();
        return;
    case JOB_PARAMETERS_TO_PROPHET:
        handleParameter2Prophet();
        return;
    case JOB_ALL_SOUND_PARAMS_TO_PROPHET:
        handleAllSoundParameter2Prophet();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// A job number or state that no state machine knows can only come from corrupted state;
// the job ends as a failure so the panel does not stay in transfer mode.
void Ziduz2000::abortUnknownStep()
{
    m_logger->log("Transfer job %u has no state %u -> aborted", unsigned(m_transfer_job_u32),
                  unsigned(m_job_state_u16));
    endJobAsFailure();
}

void Ziduz2000::forceJobStateForTest(uint32_t job, uint16_t state)
{
    m_transfer_job_u32 = job;
    m_job_state_u16 = state;
}

// ---- The common wait --------------------------------------------------------------------

long Ziduz2000::timeoutLimitMs() const
{
    switch (m_transfer_job_u32) {
    case JOB_TRANSFER_TO_PC:
    case JOB_SOUND_PARAM_TO_PROPHET:
    case JOB_PARAMETERS_TO_PC:
    case JOB_SOUND_TO_PC:
    case JOB_SOUND_PARAM_TO_PC:
        return kShortTimeoutMs;
    default:
        return kLongTimeoutMs;
    }
}

bool Ziduz2000::timeoutExpired() const
{
    return m_timeout_clock.Time() > timeoutLimitMs();
}

void Ziduz2000::retryRequest(uint16_t requestState)
{
    ++m_retry_u8;
    m_timeout_clock.Start();
    m_job_state_u16 = requestState;
    m_logger->log("TIMEOUT -> retry");
}

// One step of a wait state for any of several answers (a bit per message type). The
// answer, when it is an awaited one, is left to the caller (Answered, with `taken` saying
// which came); any other message is dropped. Either way the message is forgotten.
Ziduz2000::WaitResult Ziduz2000::awaitOneOf(uint32_t awaitedTypes, uint16_t requestState, WaitOrder order,
                                            uint32_t& taken)
{
    receiveHandler();
    const bool answered = m_msg_complete_b && m_rx_message_type_u32 <= MAP_PARAM &&
                          (awaitedTypes & typeBit(static_cast<rx_message_te>(m_rx_message_type_u32))) != 0 &&
                          receivedIsTheFetchedRecord();
    taken = answered ? m_rx_message_type_u32 : uint32_t(INVALID_PACKET);
    if (order == WaitOrder::AnswerFirst && answered) {
        resetRx();
        return WaitResult::Answered;
    }
    if (timeoutExpired() && m_retry_u8 <= kMaxRetries)
        retryRequest(requestState);
    if (m_retry_u8 > kMaxRetries) {
        giveUp();
        return WaitResult::GaveUp;
    }
    resetRx();
    return answered ? WaitResult::Answered : WaitResult::Waiting;
}

bool Ziduz2000::receivedIsTheFetchedRecord()
{
    const bool isRecord = m_rx_message_type_u32 == SOUND_PARAM || m_rx_message_type_u32 == MAP_PARAM ||
                          m_rx_message_type_u32 == PRESET_PARAM;
    if (!isRecord || !m_fetching_record_b || m_received_record_u8 == m_fetched_record_u8)
        return true;
    m_logger->log("   record %u is not the one asked for (%u) -> still waiting", m_received_record_u8 + 1u,
                  m_fetched_record_u8 + 1u);
    return false;
}

Ziduz2000::WaitResult Ziduz2000::awaitAnswer(rx_message_te awaitedType, uint16_t requestState, WaitOrder order)
{
    uint32_t taken = INVALID_PACKET;
    return awaitOneOf(typeBit(awaitedType), requestState, order, taken);
}

void Ziduz2000::giveUp()
{
    m_logger->log("No response");
    flushMidiInput();
    endJobAsFailure();
}

// Whatever ends a job without success leaves the panel able to leave transfer mode and
// show "No Response"; edits remembered meanwhile are dropped rather than each running
// into the same silence.
void Ziduz2000::endJobAsFailure()
{
    m_transfer_error_u32 = kTransferErrorNoResponse;
    m_transfer_job_u32 = JOB_IDLE;
    m_pending.clear();
    if (m_panel)
        m_panel->transferFinished(true);
    m_progress->hide();
}

// ---- Ends -------------------------------------------------------------------------------

void Ziduz2000::endJobClosingMidi()
{
    m_transfer_job_u32 = JOB_IDLE;
    if (m_panel)
        m_panel->transferFinished(true);
    m_progress->hide();
}

void Ziduz2000::logFinished()
{
    m_logger->log("----------------FINISHED----------------");
}

// A job that moved records only ends with MIDI closed and its end in the log.
void Ziduz2000::finishParameterJob()
{
    logSeparator();
    endJobClosingMidi();
    logFinished();
}

// A job that moved samples also logs how long it took in all.
void Ziduz2000::finishSampleJob()
{
    logSeparator();
    m_logger->log("Total transfer time: %.1fs", seconds(m_total_clock.Time()));
    endJobClosingMidi();
    logFinished();
}

// Jobs 3, 4 and 5 leave MIDI open for the next edit and never touch the progress dialog.
void Ziduz2000::endSingleRecordJob()
{
    if (startNextPendingRequest())
        return;
    m_transfer_job_u32 = JOB_IDLE;
    if (m_panel)
        m_panel->transferFinished(false);
}

namespace {
uint32_t jobSending(PendingRequests::Kind kind)
{
    switch (kind) {
    case PendingRequests::Kind::Sound:
        return Ziduz2000::JOB_SOUND_PARAM_TO_PROPHET;
    case PendingRequests::Kind::Map:
        return Ziduz2000::JOB_MAP_TO_PROPHET;
    case PendingRequests::Kind::Preset:
        return Ziduz2000::JOB_PRESET_TO_PROPHET;
    case PendingRequests::Kind::AllSounds:
        break;
    }
    return Ziduz2000::JOB_ALL_SOUND_PARAMS_TO_PROPHET;
}

bool repeatsEndedJob(const PendingRequests::Request& next, uint32_t endedJob, unsigned char endedItem)
{
    return jobSending(next.kind) == endedJob &&
           (next.kind == PendingRequests::Kind::AllSounds || next.item == endedItem);
}
} // namespace

// Each remembered request runs as a job of its own from its first state, with its own
// retry budget.
bool Ziduz2000::startNextPendingRequest()
{
    const auto next = m_pending.takeFirst();
    if (!next)
        return false;
    const uint32_t job = jobSending(next->kind);
    if (repeatsEndedJob(*next, m_transfer_job_u32, m_item_u8))
        startRepeat(job);
    else
        startOtherRecord(job, next->item);
    return true;
}

// The record just sent once more: the instrument still has it selected, so the
// select-request flag is left as it stands. A sound pauses before its repeat, a map after
// setting it up; a preset has paused after its send already.
void Ziduz2000::startRepeat(uint32_t job)
{
    if (job == JOB_SOUND_PARAM_TO_PROPHET)
        pause(kRepeatPauseMs);
    runRememberedJob(job, m_item_u8);
    if (job == JOB_MAP_TO_PROPHET)
        pause(kRepeatPauseMs);
}

// Another record: the instrument has the ended job's record selected, so a single-record
// job asks for its own first (job 10 selects every sound itself), and its first message
// keeps the gap after the record just sent.
void Ziduz2000::startOtherRecord(uint32_t job, unsigned char item)
{
    waitOutRecordGap();
    if (job != JOB_ALL_SOUND_PARAMS_TO_PROPHET)
        m_select_request_b = true;
    runRememberedJob(job, item);
}

void Ziduz2000::runRememberedJob(uint32_t job, unsigned char item)
{
    m_transfer_job_u32 = job;
    m_last_job_u32 = job;
    m_item_u8 = item;
    beginRun(0, Retries::Fresh);
}

void Ziduz2000::waitOutRecordGap()
{
    const long sinceRecord = m_record_sent_clock.Time();
    if (sinceRecord < kGapAfterRecordMs)
        pause(kGapAfterRecordMs - sinceRecord);
}

void Ziduz2000::beginRun(uint16_t firstState, Retries retries)
{
    m_loop_index_u8 = 0;
    if (retries == Retries::Fresh)
        m_retry_u8 = 0;
    m_timeout_clock.Start();
    m_job_state_u16 = firstState;
}

// One record of a run of `count` has arrived: the next one, or the stage after the run.
void Ziduz2000::nextRecord(unsigned count, uint16_t nextItemState, uint16_t afterLastState)
{
    ++m_loop_index_u8;
    if (m_loop_index_u8 < count) {
        m_timeout_clock.Start();
        m_job_state_u16 = nextItemState;
        return;
    }
    m_job_state_u16 = afterLastState;
}

void Ziduz2000::logSeparator()
{
    m_logger->log("-----------------------------------------");
}

// ---- Progress ---------------------------------------------------------------------------

// The dialog's value and text, without bringing a hidden dialog back.
void Ziduz2000::setProgress(int value, const char* format, unsigned number)
{
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    m_progress_text = text;
    m_progress->update(value, m_progress_text);
}

void Ziduz2000::showProgress(int value, const char* format, unsigned number)
{
    setProgress(value, format, number);
    m_progress->show();
}

void Ziduz2000::measureTransferRate()
{
    if (m_transfer_rate_f != 0.0f || m_words_done_u32 < kRateSampleWords)
        return;
    // A clock that has not moved yet would give an infinite rate: count at least 1 ms.
    const long elapsed = m_rate_clock.Time();
    m_transfer_rate_f = float(kRateSampleWords) / float(elapsed > 0 ? elapsed : 1);
}

float Ziduz2000::remainingSeconds(uint32_t totalWords, uint32_t wordsDone, float rate)
{
    if (rate <= 0.0f)
        return 0.0f;
    const uint32_t left = totalWords - wordsDone; // wraps when more was done than planned
    const float seconds = float(left) / rate / 1000.0f;
    return seconds > kLongestShownSeconds ? 0.0f : seconds;
}

int Ziduz2000::sampleProgressValue(uint32_t wordOffset, uint32_t slotWords)
{
    if (slotWords == 0)
        return 100;
    const uint64_t percent = uint64_t(wordOffset) * 100u / slotWords;
    return percent > 100u ? 100 : int(percent);
}

void Ziduz2000::showSampleProgress(bool sending, unsigned char slot, uint32_t slotWords)
{
    char text[64];
    const int number = slot + 1;
    if (m_transfer_rate_f == 0.0f)
        std::snprintf(text, sizeof text, sending ? "Sending sample #%d" : "Receiving sample #%d", number);
    else if (sending)
        std::snprintf(text, sizeof text, "Sending sample #%d (%.1f)", number,
                      remainingSeconds(m_total_words_u32, m_words_done_u32, m_transfer_rate_f));
    else
        std::snprintf(text, sizeof text, "Receiving sample #%d (%.1fs)", number,
                      remainingSeconds(m_total_words_u32, m_words_done_u32, m_transfer_rate_f));
    m_progress_text = text;
    m_progress->update(sampleProgressValue(m_word_offset_u32, slotWords), m_progress_text);
}
