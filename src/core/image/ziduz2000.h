#pragma once
#include "core/image/paramrecords.h"
#include "core/transfer/pendingrequests.h"
#include "core/base/stopwatch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Logger;
class MIDI;
class ProgressView;
class TransferPanel;

// The computer's image of the Prophet 2000's memory: 16 sample slots of 12-bit words,
// 16 sound, 16 map and 12 preset records (decoded and in nibble-pair form), one name per
// slot, and the switch between standard and extended instrument memory. The same object
// carries the MIDI transfer engine that moves the image to and from the instrument.
//
// Slot, sound and map indices are 0..15, presets 0..11. The records and the nibble-pair
// arrays are public: pages read and write them in place and then call
// updateParamBytesFromStruct(); whoever replaces nibble bytes calls
// updateStructsFromParamBytes() (or remapMemory(), which decodes first).
class Ziduz2000
{
public:
    static constexpr unsigned kSounds = 16;
    static constexpr unsigned kMaps = 16;
    static constexpr unsigned kPresets = 12;
    static constexpr unsigned kSlots = 16;
    static constexpr unsigned kSoundsPerHalf = 8;

    static constexpr uint32_t kSlotWords = 526336; // capacity of one slot in the image
    static constexpr uint32_t kBlockWords = 0x400; // the instrument allocates whole blocks
    static constexpr uint32_t kUpperHalfStandard = 0x20000;
    static constexpr uint32_t kUpperHalfExtended = 0x40000;
    static constexpr std::size_t kNameBytes = 255;
    static constexpr std::size_t kMaxNameChars = kNameBytes - 1;
    static constexpr uint16_t kSilence = 2048;
    static constexpr uint16_t kMaxWord = 4095;

    static constexpr std::size_t kSoundParamBytes = 2 * SoundRecord::kSize;
    static constexpr std::size_t kMapParamBytes = 2 * MapRecord::kSize;
    static constexpr std::size_t kPresetParamBytes = 2 * PresetRecord::kSize;

    // Rate of a slot as an index, as the pages and the wave generator use it.
    enum sample_rate_te { SAMPLE_RATE_15625 = 0, SAMPLE_RATE_31250 = 1, SAMPLE_RATE_41667 = 2 };
    // 15625, 31250 or 41667 Hz; any index other than 0 and 1 is 41667 Hz.
    static unsigned int rateInHz(int rateIndex);

    // Headless use (tests) may pass null for midi, panel and logger. Without a progress
    // view the image uses a silent one of its own; a given view is not owned.
    Ziduz2000(MIDI* midi, TransferPanel* panel, Logger* logger, ProgressView* progress = nullptr);
    ~Ziduz2000();
    Ziduz2000(const Ziduz2000&) = delete;
    Ziduz2000& operator=(const Ziduz2000&) = delete;

    // ---- Image ------------------------------------------------------------------------

    // Records to defaults, names empty, every word 2048, lengths 0; no job. The memory
    // mode and the rest of the engine state stay.
    void clear();

    void updateParamBytesFromStruct();
    void updateStructsFromParamBytes();

    // Stores a new sample in a slot (words are clamped to 12 bits and cut to
    // getMaxSampleWords()), marks it used and lays the memory out again.
    void setSampleData(unsigned char slot, const unsigned short* words, unsigned int count, unsigned int rateHz);
    // Empties the slot's record and name; its words stay.
    void deleteSample(unsigned char slot);
    // Longest sample that fits one half of instrument memory together with its end point.
    uint32_t getMaxSampleWords() const;

    // Stores at most 254 characters; null or empty gives an empty name.
    void setSampleName(const char* name, unsigned char slot);
    // The slot's 255 name bytes (NUL-terminated). Null for a slot outside 0..15.
    char* getSampleName(unsigned char slot);
    const char* getSampleName(unsigned char slot) const;
    // The slot's 526,336 words. Null for a slot outside 0..15.
    unsigned short* getSampleData(unsigned char slot);
    const unsigned short* getSampleData(unsigned char slot) const;

    void setExtendedMemory(bool extended);
    bool getExtendedMemory() const { return m_extended_memory_b; }
    // Assigns every used sound its instrument addresses in whole 1024-word blocks: sounds
    // 1-8 from word 0, sounds 9-16 from the upper half. Decodes the nibble form first.
    void remapMemory();

    // Word offsets from begin_addr; 0 for an unused slot.
    uint32_t getSampleWords(unsigned char slot) const;
    uint32_t getStartPoint(unsigned char slot) const;
    uint32_t getEndPoint(unsigned char slot) const;
    uint32_t getSustainLoopStart(unsigned char slot) const;
    uint32_t getSustainLoopEnd(unsigned char slot) const;
    uint32_t getReleaseLoopStart(unsigned char slot) const;
    uint32_t getReleaseLoopEnd(unsigned char slot) const;
    // Store begin_addr + offset (24 bits); no order or status checks.
    void setStartPoint(unsigned char slot, unsigned int offset);
    void setEndPoint(unsigned char slot, unsigned int offset);
    void setSustainLoopStart(unsigned char slot, unsigned int offset);
    void setSustainLoopEnd(unsigned char slot, unsigned int offset);
    void setReleaseLoopStart(unsigned char slot, unsigned int offset);
    void setReleaseLoopEnd(unsigned char slot, unsigned int offset);

    bool sustainLoopEnabled(unsigned char slot) const;
    bool releaseLoopEnabled(unsigned char slot) const;
    bool bfLoopEnabled(unsigned char slot) const;
    bool reverseEnabled(unsigned char slot) const;
    void setReleaseLoopActive(unsigned char slot, bool active);
    void setBfLoopActive(unsigned char slot, bool active);
    void setReverseActive(unsigned char slot, bool active);

    sample_rate_te getSampleRate(unsigned char slot) const;

    // ---- Files ------------------------------------------------------------------------

    // The whole image as a .p2k data file, written atomically; false (old file kept) on
    // any error.
    bool save(const char* path) const;
    // Reads and checks a .p2k data file; only a file that passes every check replaces the
    // image. False, with the reason logged and the image unchanged, otherwise.
    bool load(const char* path);
    bool loadFromBytes(const uint8_t* data, std::size_t size);
    // The slot's sample as a mono 16-bit WAV with its release loop; true without writing
    // when the slot holds no words.
    bool saveWave(unsigned char slot, const char* path, std::string* error = nullptr) const;

    // Records (decoded) and their nibble-pair forms.
    SoundRecord m_sound_ast[kSounds];
    MapRecord m_map_ast[kMaps];
    PresetRecord m_preset_ast[kPresets];
    unsigned char m_soundparam_au8[kSounds][kSoundParamBytes];
    unsigned char m_mapparam_au8[kMaps][kMapParamBytes];
    unsigned char m_presetparam_au8[kPresets][kPresetParamBytes];

    char m_sample_name_ac[kSlots][kNameBytes];

    // ---- Transfer engine --------------------------------------------------------------
    // The jobs that move the image to and from the instrument keep their state here.

    // The next single-record send first asks the instrument for that record.
    void sendSelectRequest() { m_select_request_b = true; }
    bool selectRequestPending() const { return m_select_request_b; }

    // Per slot, the word count announced by the last dump header or read from a file.
    uint32_t m_sample_length_words_au32[kSlots];

    // ---- Instrument messages and receive parser: public members -------------------------
    // Every message to the instrument, and the parser of what comes back. Each sender puts
    // one whole message on the wire through MIDI (which drops it while MIDI is not in
    // use). All senders except sendWait and sendPanic first call resetRx, so a job sees
    // only answers to its latest message. Bytes inside a SysEx message are kept to 7 bits.

    // What the last complete message taken by receiveHandler was.
    enum rx_message_te {
        INVALID_PACKET = 0,
        ACK = 1,
        NACK = 2,
        CANCEL = 3,
        DUMP_REQ = 4,
        WAIT = 5,
        DUMP_HEADER = 6,
        DATA_PACKET = 7,
        GENERIC_DUMP_REQ = 8,
        SOUND_PARAM = 9,
        PRESET_PARAM = 10,
        MAP_PARAM = 11
    };
    static constexpr std::size_t kRxBufferBytes = 65536;
    static constexpr unsigned char kDeleteAllMemory = 0x12; // argument of the whole-image delete

    void sendMIDIPacket(const unsigned char* bytes, unsigned char length);

    // Sample Dump Standard. `channel` goes into byte 2 as given; `slot` is 0..15.
    // Header of the slot's sample: rate, length and sustain loop from its sound record.
    void sendDumpHeader(unsigned char channel, unsigned char slot);
    // Sixty words (always read, the caller keeps them inside the slot) with the current
    // packet number on the configured channel; then the packet number advances (127 wraps
    // to 0), words done grows by 60 and the ACK clock restarts.
    void sendDataPacketBlock(const unsigned short* words);
    // Records whether the answer is to be stored, and for which slot, before sending.
    void sendSampleDumpRequest(unsigned char channel, unsigned char slot, bool store);
    void sendAck(unsigned char channel, unsigned char packet);
    void sendCancel(unsigned char channel, unsigned char packet);
    void sendWait(unsigned char channel, unsigned char packet);

    // The instrument's own messages. Selection: sound s, 0x40 + preset, 0x60 + map.
    void sendGenericDumpRequest(unsigned char selection, bool store);
    // The record's nibble bytes as they stand. An index out of range sends nothing.
    void sendSoundParamDump(unsigned char sound);
    void sendPresetParamDump(unsigned char preset);
    void sendMapParamDump(unsigned char map);
    void sendDeleteMemory(unsigned char x);
    // Note 40 on and off, velocity 1, on the configured channel.
    void sendPanic();

    // Takes bytes from MIDI until one message is complete or the input is empty; a partly
    // received message waits in the buffer for the next call.
    void receiveHandler();
    // Forget the last complete message (flag and type).
    void resetRx();
    // Drop a partly assembled message.
    void flushRX();
    // Stores the words of the data packet just received into the requested slot at the
    // word offset. Words beyond the slot's capacity are not stored.
    void handleReceivedDataPacket();

    bool messageComplete() const { return m_msg_complete_b; }
    uint32_t getReceivedMessageType() const { return m_rx_message_type_u32; }
    // Invalid messages and checksum failures; both counts start again with every job.
    uint16_t invalidPacketCount() const { return m_invalid_packets_u16; }
    // The last data packet's checksum did not match (its words are stored all the same);
    // such packets are counted apart from invalid messages.
    bool lastPacketChecksumFailed() const { return m_last_packet_checksum_failed_b; }
    uint16_t checksumFailureCount() const { return m_checksum_failures_u16; }
    // Position of F7 in the last data packet: 126 for a full one.
    uint8_t lastPacketLength() const { return m_last_packet_length_u8; }
    uint32_t wordOffset() const { return m_word_offset_u32; }
    uint32_t wordsDone() const { return m_words_done_u32; }
    uint8_t packetNumber() const { return m_packet_number_u8; }
    bool storeAnswerRequested() const { return m_store_answer_b; }
    uint8_t requestedSelection() const { return m_requested_selection_u8; }
    // When set, every received data packet is answered with WAIT at once.
    bool getRXHandshakeFlag() const { return m_rx_handshake_b; }
    void setRXHandshakeFlag(bool on) { m_rx_handshake_b = on; }

    // ---- Transfer jobs: public members -------------------------------------------------
    // A job moves records and samples between the image and the instrument, one step per
    // handler() call. Starters return true when the caller should enter transfer mode
    // (TransferPanel::transferStarted); the job reports its end through
    // TransferPanel::transferFinished. An item outside its range starts nothing (false).
    enum transfer_job_te : uint32_t {
        JOB_IDLE = 0,
        JOB_TRANSFER_TO_PC = 1,                 // whole image in
        JOB_TRANSFER_TO_PROPHET = 2,            // whole image out
        JOB_PRESET_TO_PROPHET = 3,              // one preset record out
        JOB_SOUND_PARAM_TO_PROPHET = 4,         // one sound record out
        JOB_MAP_TO_PROPHET = 5,                 // one map record out
        JOB_PARAMETERS_TO_PC = 6,               // every record in
        JOB_SOUND_TO_PC = 7,                    // one sound record and its sample in
        JOB_SOUND_PARAM_TO_PC = 8,              // one sound record in
        JOB_PARAMETERS_TO_PROPHET = 9,          // used sounds, all maps, all presets out
        JOB_ALL_SOUND_PARAMS_TO_PROPHET = 10    // every used sound record out
    };
    static constexpr uint32_t kTransferErrorNone = 0;
    static constexpr uint32_t kTransferErrorNoResponse = 2;

    // Single-record sends for online edits. They open MIDI only when it is closed and
    // leave it open at their end. While any job runs they only remember the record; the
    // next single-record job or job 10 to end sends it, with its latest contents, as a job
    // of its own. True as long as MIDI is open.
    bool transferPreset2Proph(unsigned char preset);
    bool transferSoundParam2Proph(unsigned char sound);
    bool transferMap2Proph(unsigned char map);
    // Every used sound record out. While a job runs: remembered like an edit, false.
    bool transferAllSoundParameter2Prophet();
    // The rest reopen MIDI and replace a running job, which then never reports its end.
    bool transferParameter2Prophet();
    bool transferParameter2PC();
    bool transferSoundParam2PC(unsigned char sound);
    bool transferSound2PC(unsigned char sound);
    bool transfer2Prophet();
    bool transfer2PC(); // the job empties the image once the instrument answers

    // One step of the running job; nothing while idle.
    void handler();
    bool transferFinished() const { return m_transfer_job_u32 == JOB_IDLE; }
    // kTransferErrorNoResponse after a job gave up; kept until the next start.
    uint32_t getTransferError() const { return m_transfer_error_u32; }
    // The most recently started job, kept after its end.
    uint32_t getLastTransferJob() const { return m_last_job_u32; }
    uint32_t getCurrentJob() const { return m_transfer_job_u32; }
    uint16_t getJobState() const { return m_job_state_u16; }
    const PendingRequests& pendingRequests() const { return m_pending; }

    // Where every timeout, pause and transfer time of the engine is measured.
    void setClock(Clock& clock);

    // Seconds left at `rate` words per millisecond; a value above 10000 s (or no rate
    // yet) is shown as 0.
    static float remainingSeconds(uint32_t totalWords, uint32_t wordsDone, float rate);

    // Puts the engine into an arbitrary job and state, as corrupted state would; for tests
    // of the dispatcher's safety net only.
    void forceJobStateForTest(uint32_t job, uint16_t state);

    // ---- Sample jobs: public members ---------------------------------------------------
    // Jobs 1, 2 and 7 move sample data; their state machines are the handlers above.

    // The image part of clear(): records to defaults, names empty, every word 2048,
    // lengths 0. The engine state stays, so a running job can empty the image once the
    // instrument has answered.
    void clearImageData();

private:
    static bool validSlot(unsigned char slot) { return slot < kSlots; }
    uint32_t upperHalfStart() const;
    void layOutHalf(unsigned firstSound, uint32_t cursor);
    uint32_t pointOffset(unsigned char slot, Address24 SoundRecord::*field) const;
    void setPoint(unsigned char slot, Address24 SoundRecord::*field, unsigned int offset);
    bool statusBit(unsigned char slot, unsigned char mask) const;
    void setStatusBit(unsigned char slot, unsigned char mask, bool on);
    void resetTransferJob();

    std::unique_ptr<unsigned short[]> m_sample_words; // kSlots * kSlotWords, one block
    bool m_extended_memory_b = false;

    // Engine connections and state.
    std::unique_ptr<Logger> m_own_logger;
    std::unique_ptr<ProgressView> m_own_progress;
    [[maybe_unused]] MIDI* m_midi;           // opened and driven by the jobs
    [[maybe_unused]] TransferPanel* m_panel; // told when a job starts and ends
    Logger* m_logger;
    ProgressView* m_progress;
    bool m_select_request_b = true;
    uint32_t m_transfer_job_u32 = 0; // 0 idle, 1..10 the running job
    uint16_t m_job_state_u16 = 0;
    uint8_t m_item_u8 = 0;

    // ---- Instrument messages and receive parser: private members ------------------------
    unsigned char configuredChannelByte() const;
    void logSoundPoints(unsigned char sound);
    void takeReceivedByte(unsigned char byte);
    void reportInputOverrun();
    void classifyMessage(uint16_t end);
    void acceptDataPacket(uint16_t end, bool channelLost);
    void acceptDumpHeader(bool repaired);
    void markInvalid(uint16_t end);
    void logInvalidPacket(uint16_t end);
    void handleReceivedDumpHeader();
    void handleReceivedSoundParameter();
    void handleReceivedPresetParameter();
    void handleReceivedMapParameter();

    std::unique_ptr<unsigned char[]> m_rx_buffer{new unsigned char[kRxBufferBytes]()};
    uint16_t m_rx_index_u16 = 0; // wraps with the buffer: a message never writes outside it
    bool m_msg_complete_b = false;
    uint32_t m_rx_message_type_u32 = INVALID_PACKET;
    uint16_t m_invalid_packets_u16 = 0;
    uint16_t m_checksum_failures_u16 = 0;
    bool m_last_packet_checksum_failed_b = false;
    uint8_t m_last_packet_length_u8 = 0;
    bool m_store_answer_b = false;
    uint8_t m_requested_selection_u8 = 0;
    // A stored fetch of one record waits for that record only: an answer to an earlier,
    // repeated request that arrives late is stored under its own number but does not
    // stand in for the record asked for now.
    bool m_fetching_record_b = false;
    uint8_t m_fetched_record_u8 = 0;
    uint8_t m_received_record_u8 = 0;
    uint8_t m_packet_number_u8 = 0; // next packet to send, or the last one received
    uint32_t m_word_offset_u32 = 0;
    uint32_t m_words_done_u32 = 0;
    bool m_rx_handshake_b = false;
    StopWatch m_ack_clock; // restarted by every data packet sent

    // ---- Transfer jobs: private members ------------------------------------------------
    // One step of each job (the sample jobs live in files of their own).
    void handleTransfer2PC();
    void handleTransfer2Prophet();
    void handleTransferSound2PC();
    void handleTransferPreset2Prophet();
    void handleTransferSoundParam2Prophet();
    void handleTransferMap2Prophet();
    void handleTransferParameter2PC();
    void handleTransferSingleSoundParameter2PC();
    void handleParameter2Prophet();
    void handleAllSoundParameter2Prophet();

    // Starting.
    bool requestSingleRecord(uint32_t job, PendingRequests::Kind kind, unsigned char item);
    bool reopenMidi();
    void beginJob(uint32_t job, unsigned char item);
    bool refuseItem(const char* starter, unsigned char item, unsigned limit);

    // The common wait: each call takes one step of a wait state. The order says whether
    // the awaited answer is looked at before or after the timeout.
    enum class WaitOrder { TimeoutFirst, AnswerFirst };
    enum class WaitResult { Waiting, Answered, GaveUp };
    static constexpr uint32_t typeBit(rx_message_te type) { return 1u << type; }
    // Waits for any of several answers (a typeBit mask); `taken` says which came.
    WaitResult awaitOneOf(uint32_t awaitedTypes, uint16_t requestState, WaitOrder order, uint32_t& taken);
    bool receivedIsTheFetchedRecord();
    WaitResult awaitAnswer(rx_message_te awaitedType, uint16_t requestState,
                           WaitOrder order = WaitOrder::TimeoutFirst);
    long timeoutLimitMs() const;
    bool timeoutExpired() const;
    void retryRequest(uint16_t requestState);
    // "No response": the job ends with transfer error 2 and MIDI closed.
    void giveUp();
    void endJobAsFailure();
    void abortUnknownStep();

    // Ends.
    void endJobClosingMidi();
    // A job that ran to completion: MIDI closed and the end logged; a sample job also logs
    // its total transfer time.
    void finishParameterJob();
    void finishSampleJob();
    void logFinished();
    void endSingleRecordJob();
    // Starts the oldest remembered request as a job of its own; false when none is left.
    bool startNextPendingRequest();
    void startRepeat(uint32_t job);
    void startOtherRecord(uint32_t job, unsigned char item);
    void runRememberedJob(uint32_t job, unsigned char item);
    void waitOutRecordGap();
    // Sends a parameter record and restarts the clock `waitOutRecordGap` reads.
    void sendRecordDump(const unsigned char* bytes, unsigned char length);
    void pause(long ms);
    void logSeparator();
    // A run of items (or the last stage) begins at item 0 with a fresh timeout. Some runs
    // go on with the retries the previous stage used; the others start a new budget.
    enum class Retries { Fresh, Carried };
    void beginRun(uint16_t firstState, Retries retries);
    // One record of a run of `count` is done: the next one, or the stage after the run.
    void nextRecord(unsigned count, uint16_t nextItemState, uint16_t afterLastState);

    // Selections, and records sent once the instrument has selected them. Each request
    // moves the job to `awaitState`; each send moves on to the next item or stage.
    void requestSoundSelection(uint16_t awaitState);
    void sendSoundRecord();
    void requestMapToSend(uint16_t awaitState);
    void sendMapAndMoveOn(long pauseAfterMs, uint16_t nextSoundState, uint16_t firstPresetState);
    void requestPresetToSend(uint16_t awaitState);
    void sendPresetAndMoveOn(long pauseAfterMs, uint16_t nextPresetState, uint16_t afterLastState);
    void requestPresetOne(uint16_t awaitState);

    // Progress: the dialog's value and text; showProgress also brings the dialog up.
    void setProgress(int value, const char* format, unsigned number);
    void showProgress(int value, const char* format, unsigned number);
    void measureTransferRate();
    static int sampleProgressValue(uint32_t wordOffset, uint32_t slotWords);
    // "Sending sample #n (t)" / "Receiving sample #n (ts)" with the remaining time once
    // the rate is known.
    void showSampleProgress(bool sending, unsigned char slot, uint32_t slotWords);

    // Jobs 3, 4 and 5 share one state machine, told apart by their record kind.
    struct SingleRecordKind;
    void stepSingleRecordSend(const SingleRecordKind& kind);
    void advanceAllSoundsLoop();
    void flushMidiInput();

    Clock* m_clock = &Clock::system();
    PendingRequests m_pending;
    uint32_t m_last_job_u32 = JOB_IDLE;
    uint8_t m_retry_u8 = 0;
    uint32_t m_transfer_error_u32 = kTransferErrorNone;
    uint8_t m_loop_index_u8 = 0;
    std::string m_progress_text;
    float m_transfer_rate_f = 0.0f; // words per millisecond; 0 until measured
    uint32_t m_total_words_u32 = 0;
    StopWatch m_rate_clock;
    StopWatch m_timeout_clock;
    StopWatch m_total_clock;
    StopWatch m_sample_clock;
    StopWatch m_record_sent_clock; // restarted by every record sent to the instrument

    // ---- Sample jobs: private members --------------------------------------------------
    // Job 2: the whole image out.
    enum class SendReply { None, Ack, Nack, Cancel };
    void awaitDeleteMemoryAck();
    void beginSlotsToSend();
    void awaitSoundSelection();
    void sendSampleHeader();
    SendReply takeSendReply();
    void awaitHeaderAck();
    void sendSamplePackets();
    void sendPacketFrom(uint32_t offset);
    void repeatRejectedPacket();
    void logSampleSent(uint32_t slotWords);
    void endSampleSend(uint32_t slotWords);
    void sendSlotAgain(const char* why);

    // Jobs 1 and 7: samples in.
    void awaitPresetSelection();
    void beginSamplesIn();
    bool receivingWholeImage() const;
    uint16_t sampleRequestState() const;
    uint16_t slotFetchState() const;
    void requestSample(uint16_t headerState);
    void beginSlotIn();
    void awaitDumpHeader();
    void startSampleData();
    void receiveDataPackets();
    void takeDataPacket();
    void endOfSlotData(bool lastPacketFull, uint32_t announced);
    void acceptDespiteChecksumOrFetchAgain();
    void restartSlot();
    void cancelStalledSlot();
    void fetchSlotAgain(const char* why);
    void slotIn();

    uint8_t m_slot_send_failures_u8 = 0;      // failed attempts of the slot being sent
    uint8_t m_packet_repeats_u8 = 0;          // repeats of the packet the instrument rejects
    uint8_t m_slot_fetch_failures_u8 = 0;     // failed fetches of the slot being received
    bool m_slot_checksum_refetched_b = false; // the slot was fetched again for a checksum error
    bool m_fetch_checksum_failed_b = false;   // a packet of this fetch had a wrong checksum
};
