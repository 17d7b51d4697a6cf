#pragma once
#include "core/paramrecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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
    bool saveWave(unsigned char slot, const char* path) const;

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

    // ---- Transfer jobs: public members -------------------------------------------------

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

    // ---- Transfer jobs: private members ------------------------------------------------
};
