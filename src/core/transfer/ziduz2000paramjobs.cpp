// The jobs that move parameter records without sample data: single records out for online
// edits (3, 4, 5), one sound record in (8), every record in (6), every record out (9) and
// every used sound record out (10). Every record sent is preceded by a request for the same
// record, whose answer makes the instrument select it before it is overwritten.
#include "core/image/ziduz2000.h"

#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferjobsteps.h"
#include "core/transfer/transferpanel.h"

using namespace TransferJobs;

namespace {
constexpr long kAfterSendPauseMs = 50;
constexpr long kAfterPresetSendPauseMs = 30;
constexpr long kAfterSoundSendPauseMs = 100;
} // namespace

// ---- Jobs 3, 4 and 5: one record out --------------------------------------------------------

struct Ziduz2000::SingleRecordKind {
    unsigned char selectionBase;
    rx_message_te answer;
    void (Ziduz2000::*send)(unsigned char);
    long pauseBeforeSend;
    long pauseAfterSend;
};

namespace {
enum SingleRecordState : uint16_t { kSelectOrSend = 0, kAwaitSelection = 1, kSendRecord = 2, kEndOrRepeat = 3 };
enum AllSoundsState : uint16_t { kAllSoundsBegin = 0, kAllSoundsSelect = 1, kAllSoundsAwait = 2, kAllSoundsEnd = 3 };
} // namespace

void Ziduz2000::stepSingleRecordSend(const SingleRecordKind& kind)
{
    const unsigned char x = m_item_u8;
    switch (m_job_state_u16) {
    case kSelectOrSend:
        flushMidiInput();
        if (!m_select_request_b) {
            m_job_state_u16 = kSendRecord;
            return;
        }
        m_select_request_b = false;
        sendGenericDumpRequest(static_cast<unsigned char>(kind.selectionBase + x), kSelectOnly);
        m_job_state_u16 = kAwaitSelection;
        return;
    case kAwaitSelection:
        if (awaitAnswer(kind.answer, kSelectOrSend) == WaitResult::Answered)
            m_job_state_u16 = kSendRecord;
        return;
    case kSendRecord:
        pause(kind.pauseBeforeSend);
        (this->*kind.send)(x);
        pause(kind.pauseAfterSend);
        m_job_state_u16 = kEndOrRepeat;
        return;
    case kEndOrRepeat:
        endSingleRecordJob();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

void Ziduz2000::handleTransferPreset2Prophet()
{
    static const SingleRecordKind preset{kPresetSelection, PRESET_PARAM, &Ziduz2000::sendPresetParamDump, 0,
                                         kAfterSendPauseMs};
    stepSingleRecordSend(preset);
}

void Ziduz2000::handleTransferSoundParam2Prophet()
{
    static const SingleRecordKind sound{0, SOUND_PARAM, &Ziduz2000::sendSoundParamDump, kRequestPauseMs, 0};
    stepSingleRecordSend(sound);
}

void Ziduz2000::handleTransferMap2Prophet()
{
    static const SingleRecordKind map{kMapSelection, MAP_PARAM, &Ziduz2000::sendMapParamDump, kRequestPauseMs, 0};
    stepSingleRecordSend(map);
}

// ---- Job 8: one sound record in -------------------------------------------------------------

void Ziduz2000::handleTransferSingleSoundParameter2PC()
{
    enum : uint16_t { kRequest = 0, kAwait = 1, kEnd = 2 };
    const unsigned char x = m_item_u8;
    switch (m_job_state_u16) {
    case kRequest:
        showProgress(0, "Receiving sound parameter #%d", x + 1u);
        flushMidiInput();
        sendGenericDumpRequest(x, kStoreAnswer);
        m_job_state_u16 = kAwait;
        return;
    case kAwait:
        if (awaitAnswer(SOUND_PARAM, kRequest) == WaitResult::Answered)
            m_job_state_u16 = kEnd;
        return;
    case kEnd:
        endJobClosingMidi();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// ---- Job 6: every record in -----------------------------------------------------------------
// Presets are asked for twice (select, then fetch), maps and sounds once. The retry budget
// is shared by the twelve presets, and by the maps together with the first sound record.

void Ziduz2000::handleTransferParameter2PC()
{
    enum : uint16_t {
        kSelectPreset = 0,
        kAwaitPresetSelected = 1,
        kFetchPreset = 2,
        kAwaitPreset = 3,
        kMapsBegin = 4,
        kFetchMap = 5,
        kAwaitMap = 6,
        kSoundsBegin = 7,
        kFetchSound = 8,
        kAwaitSound = 9,
        kSelectionBegin = 10,
        kSelectFirstPreset = 11,
        kAwaitFirstPreset = 12,
        kEnd = 13
    };
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kSelectPreset:
        flushMidiInput();
        showProgress(percentOf(i, kPresets), "Receiving preset #%d", i + 1u);
        sendGenericDumpRequest(static_cast<unsigned char>(kPresetSelection + i), kSelectOnly);
        m_job_state_u16 = kAwaitPresetSelected;
        return;
    case kAwaitPresetSelected:
        if (awaitAnswer(PRESET_PARAM, kSelectPreset) == WaitResult::Answered) {
            m_timeout_clock.Start();
            m_job_state_u16 = kFetchPreset;
        }
        return;
    case kFetchPreset:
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
        showProgress(percentOf(i, kMaps), "Receiving map #%d", i + 1u);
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
        showProgress(percentOf(i, kSounds), "Receiving sound parameter #%d", i + 1u);
        sendGenericDumpRequest(i, kStoreAnswer);
        m_job_state_u16 = kAwaitSound;
        return;
    case kAwaitSound:
        if (awaitAnswer(SOUND_PARAM, kFetchSound) == WaitResult::Answered) {
            m_retry_u8 = 0;
            nextRecord(kSounds, kFetchSound, kSelectionBegin);
        }
        return;
    case kSelectionBegin:
        beginRun(kSelectFirstPreset, Retries::Fresh);
        return;
    case kSelectFirstPreset:
        sendGenericDumpRequest(kPresetSelection, kSelectOnly);
        m_job_state_u16 = kAwaitFirstPreset;
        return;
    case kAwaitFirstPreset:
        if (awaitAnswer(PRESET_PARAM, kSelectFirstPreset) == WaitResult::Answered)
            m_job_state_u16 = kEnd;
        return;
    case kEnd:
        endJobClosingMidi();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// ---- Job 9: every record out ----------------------------------------------------------------
// For each i: sound i's selection and record (only when it holds a sample), then map i's
// request and record; then the twelve presets, and finally preset 1 is selected.

void Ziduz2000::handleParameter2Prophet()
{
    enum : uint16_t {
        kBegin = 0,
        kSelectSound = 1,
        kAwaitSound = 2,
        kSelectMap = 3,
        kAwaitMap = 4,
        kSelectPreset = 5,
        kAwaitPreset = 6,
        kSelectFirstPreset = 7,
        kAwaitFirstPreset = 8,
        kEnd = 9
    };
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kBegin:
        flushMidiInput();
        m_job_state_u16 = kSelectSound;
        return;
    case kSelectSound:
        if (m_sound_ast[i].sample_status == 0) {
            resetRx();
            m_job_state_u16 = kSelectMap;
            return;
        }
        showProgress(percentOf(i, kSounds), "Sending sound parameter #%d", i + 1u);
        requestSoundSelection(kAwaitSound);
        return;
    case kAwaitSound:
        if (awaitAnswer(SOUND_PARAM, kSelectSound, WaitOrder::AnswerFirst) == WaitResult::Answered) {
            sendSoundRecord();
            pause(kAfterSendPauseMs);
            m_retry_u8 = 0;
            m_job_state_u16 = kSelectMap;
        }
        return;
    case kSelectMap:
        requestMapToSend(kAwaitMap);
        return;
    case kAwaitMap:
        if (awaitAnswer(MAP_PARAM, kSelectMap) == WaitResult::Answered)
            sendMapAndMoveOn(kAfterSendPauseMs, kSelectSound, kSelectPreset);
        return;
    case kSelectPreset:
        requestPresetToSend(kAwaitPreset);
        return;
    case kAwaitPreset:
        if (awaitAnswer(PRESET_PARAM, kSelectPreset) == WaitResult::Answered)
            sendPresetAndMoveOn(kAfterPresetSendPauseMs, kSelectPreset, kSelectFirstPreset);
        return;
    case kSelectFirstPreset:
        requestPresetOne(kAwaitFirstPreset);
        return;
    case kAwaitFirstPreset:
        if (awaitAnswer(PRESET_PARAM, kSelectFirstPreset) == WaitResult::Answered) {
            m_retry_u8 = 0;
            m_job_state_u16 = kEnd;
        }
        return;
    case kEnd:
        finishParameterJob();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// ---- Job 10: every used sound record out ----------------------------------------------------

void Ziduz2000::handleAllSoundParameter2Prophet()
{
    const unsigned char i = m_loop_index_u8;
    switch (m_job_state_u16) {
    case kAllSoundsBegin:
        flushMidiInput();
        m_job_state_u16 = kAllSoundsSelect;
        return;
    case kAllSoundsSelect:
        if (m_sound_ast[i].sample_status == 0) {
            advanceAllSoundsLoop();
            return;
        }
        requestSoundSelection(kAllSoundsAwait);
        return;
    case kAllSoundsAwait:
        if (awaitAnswer(SOUND_PARAM, kAllSoundsSelect, WaitOrder::AnswerFirst) == WaitResult::Answered) {
            sendSoundRecord();
            pause(kAfterSoundSendPauseMs);
            advanceAllSoundsLoop();
        }
        return;
    case kAllSoundsEnd:
        logSeparator();
        if (!startNextPendingRequest()) {
            m_transfer_job_u32 = JOB_IDLE;
            if (m_panel)
                m_panel->transferFinished(true);
        }
        m_progress->hide();
        logFinished();
        return;
    default:
        abortUnknownStep();
        return;
    }
}

// Next sound of job 10, or its end after sound 16. The retry budget starts again per sound.
void Ziduz2000::advanceAllSoundsLoop()
{
    ++m_loop_index_u8;
    m_retry_u8 = 0;
    m_timeout_clock.Start();
    if (m_loop_index_u8 < kSounds) {
        m_job_state_u16 = kAllSoundsSelect;
        return;
    }
    logSeparator();
    m_loop_index_u8 = 0;
    m_job_state_u16 = kAllSoundsEnd;
}

// ---- Selections, and the records sent once selected (jobs 1, 2, 9 and 10) ----------------
// The instrument overwrites only the record it has selected, so every record sent is asked
// for first; its answer (which is not stored) tells that the selection has happened.

void Ziduz2000::requestSoundSelection(uint16_t awaitState)
{
    const unsigned char i = m_loop_index_u8;
    logSeparator();
    pause(kRequestPauseMs);
    m_logger->log("Select sound %d", i + 1);
    sendGenericDumpRequest(i, kSelectOnly);
    m_job_state_u16 = awaitState;
}

void Ziduz2000::sendSoundRecord()
{
    m_logger->log("Send sound parameters");
    sendSoundParamDump(m_loop_index_u8);
}

void Ziduz2000::requestMapToSend(uint16_t awaitState)
{
    const unsigned char i = m_loop_index_u8;
    logSeparator();
    showProgress(percentOf(i, kMaps), "Sending map #%d", i + 1u);
    pause(kRequestPauseMs);
    m_logger->log("Send map %d", i + 1);
    sendGenericDumpRequest(static_cast<unsigned char>(kMapSelection + i), kSelectOnly);
    m_timeout_clock.Start();
    m_job_state_u16 = awaitState;
}

// Map i goes out; then slot i + 1's sound, or the first preset after the last map.
void Ziduz2000::sendMapAndMoveOn(long pauseAfterMs, uint16_t nextSoundState, uint16_t firstPresetState)
{
    sendMapParamDump(m_loop_index_u8);
    pause(pauseAfterMs);
    ++m_loop_index_u8;
    m_retry_u8 = 0;
    m_timeout_clock.Start();
    if (m_loop_index_u8 < kMaps) {
        m_job_state_u16 = nextSoundState;
        return;
    }
    logSeparator();
    m_loop_index_u8 = 0;
    m_job_state_u16 = firstPresetState;
}

void Ziduz2000::requestPresetToSend(uint16_t awaitState)
{
    const unsigned char i = m_loop_index_u8;
    showProgress(percentOf(i, kPresets), "Sending preset #%d", i + 1u);
    m_logger->log("Send preset %d", i + 1);
    pause(kRequestPauseMs);
    sendGenericDumpRequest(static_cast<unsigned char>(kPresetSelection + i), kSelectOnly);
    m_job_state_u16 = awaitState;
}

// Preset i goes out; then the next preset, or the stage after the last one.
void Ziduz2000::sendPresetAndMoveOn(long pauseAfterMs, uint16_t nextPresetState, uint16_t afterLastState)
{
    sendPresetParamDump(m_loop_index_u8);
    pause(pauseAfterMs);
    m_retry_u8 = 0;
    ++m_loop_index_u8;
    m_timeout_clock.Start();
    if (m_loop_index_u8 < kPresets) {
        logSeparator();
        m_job_state_u16 = nextPresetState;
        return;
    }
    m_job_state_u16 = afterLastState;
}

// After a whole image or every record has gone out, the instrument is left on preset 1.
void Ziduz2000::requestPresetOne(uint16_t awaitState)
{
    logSeparator();
    m_logger->log("Select preset 1");
    sendGenericDumpRequest(kPresetSelection, kSelectOnly);
    m_job_state_u16 = awaitState;
}
