#pragma once
#include "core/files/soundfont.h"
#include "core/files/wave.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Logger;
class Ziduz2000;

// Everything the sample import dialog does without a window: it reads a WAV file's
// channel or one sample of a SoundFont file, converts it to an instrument rate, normalises
// it, keeps the start and end points with their snapping, and writes the selection with
// its loop, name, rate and root key into a slot of the image.
//
// What was read stays until the next file or SoundFont sample replaces it, so the same
// sample can be imported into several slots.
class SampleImport
{
public:
    // One sample slot of the image: the most words kept from a file, and one less for the
    // converted sample.
    static constexpr uint32_t kMaxSourceWords = 526336;
    static constexpr uint32_t kMaxConvertedWords = kMaxSourceWords - 1;
    static constexpr unsigned char kNoRootKey = 255;
    // A SoundFont's unpitched key; it and keys that would pass 255 get no root key.
    static constexpr unsigned char kUnpitchedKey = 255;
    static constexpr unsigned int kDefaultTargetRate = 15625;

    // Without a logger the import keeps one of its own.
    explicit SampleImport(Logger* logger);
    ~SampleImport();
    SampleImport(const SampleImport&) = delete;
    SampleImport& operator=(const SampleImport&) = delete;

    // ---- Reading ------------------------------------------------------------------------

    // Reads the file's chosen channel and converts it. False when no sample was taken
    // because the file cannot be opened, holds no words or declares a rate that cannot be
    // converted: nothing changes then, a log line and getLoadError() say why.
    bool loadWave(const std::string& path, Wave::channel_mode_te channel);
    // Replaces the SoundFont list with the file's samples and takes the first one. False
    // when the file lists no sample with words: the list and the sample stay as they were,
    // a log line and getLoadError() say why.
    bool loadSoundFont(const std::string& path);
    // Why the last load took no sample, for the user: the file name and what the reader
    // found wrong with it, or what the import found. Empty after a load that took one.
    const std::string& getLoadError() const { return m_load_error; }
    std::vector<std::string> soundFontNames() const;
    // Takes sample `index` of the SoundFont list (the full index) and converts it. False,
    // changing nothing, for an index outside the list, a sample without words or one whose
    // rate cannot be converted.
    bool makeSoundFontActive(std::size_t index);

    // ---- Converting ---------------------------------------------------------------------

    // 15625, 31250 or 41667 Hz; the next conversion uses it.
    void setTargetRate(unsigned int hz) { m_target_rate_u32 = hz; }
    unsigned int getTargetRate() const { return m_target_rate_u32; }
    // Source words → work buffer at the target rate, normalised; the loop follows, the
    // selection becomes the whole converted sample. Nothing when no source words are
    // there. A conversion the converter refuses or fails gives an empty sample and a log
    // line.
    void convertSampleRate();

    // ---- Selection ----------------------------------------------------------------------

    // The new start or end after the user moved its control to `requested`; both snap
    // small moves to near-silent words and keep start < end.
    uint32_t moveStartPoint(uint32_t requested);
    uint32_t moveEndPoint(uint32_t requested);
    uint32_t getStartPoint() const { return m_start_u32; }
    uint32_t getEndPoint() const { return m_end_u32; }

    // ---- Import -------------------------------------------------------------------------

    // Writes the selection into `slot`: root key (SoundFont samples), name, words and rate,
    // the release loop shifted by the start and kept inside the stored words, the loop
    // switches, and the stored words normalised again. A loop that the selection leaves
    // empty or backwards switches nothing on, as for a sample without a loop. False,
    // writing nothing, when the selection is empty or the slot does not exist.
    bool importInto(Ziduz2000& image, unsigned char slot) const;

    // ---- State, for the dialog and tests --------------------------------------------------

    const uint16_t* getWords() const { return m_work_au16.get(); }
    uint32_t getConvertedWords() const { return m_converted_words_u32; }
    const std::vector<uint16_t>& getSourceWords() const { return m_source_au16; }
    uint32_t getSourceWordCount() const { return m_source_words_u32; }
    uint32_t getSourceRate() const { return m_source_rate_u32; }
    uint32_t getConvertedLoopStart() const { return m_converted_loop_start_u32; }
    uint32_t getConvertedLoopEnd() const { return m_converted_loop_end_u32; }
    Wave::loop_mode_te getLoopMode() const { return m_loop_mode_e; }
    unsigned char getRootKey() const { return m_root_key_u8; }
    const std::string& getSampleName() const { return m_sample_name; }

    // The root key a SoundFont sample recorded at `key` gets: an octave up, because the
    // instrument counts octaves from C-2 where the file counts from C-1.
    static unsigned char rootKeyFromSoundFont(unsigned char key);
    // The file name of a path, without its folder.
    static std::string fileNameOf(const std::string& path);

private:
    bool refuseLoad(const std::string& reason);
    void takeSourceWords(const uint16_t* words, uint32_t count);
    void copyWithoutConversion();
    void convertWithConverter();
    void selectAll();

    std::unique_ptr<Logger> m_own_logger;
    Logger* m_logger;
    std::unique_ptr<uint16_t[]> m_work_au16; // kMaxSourceWords words
    std::vector<uint16_t> m_source_au16;
    uint32_t m_source_words_u32 = 0;
    uint32_t m_converted_words_u32 = 0;
    uint32_t m_target_rate_u32 = kDefaultTargetRate;
    uint32_t m_source_rate_u32 = 0;
    uint32_t m_source_loop_start_u32 = 0;
    uint32_t m_source_loop_end_u32 = 0;
    uint32_t m_converted_loop_start_u32 = 0;
    uint32_t m_converted_loop_end_u32 = 0;
    Wave::loop_mode_te m_loop_mode_e = Wave::LOOP_NONE;
    uint32_t m_start_u32 = 0;
    uint32_t m_end_u32 = 0;
    uint32_t m_previous_start_u32 = 0;
    uint32_t m_previous_end_u32 = 0;
    unsigned char m_root_key_u8 = kNoRootKey;
    SoundFont m_soundfont;
    std::string m_sample_name;
    std::string m_load_error;
};
