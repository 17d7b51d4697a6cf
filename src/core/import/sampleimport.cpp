/*
 * Carries one sample through three stages. First, loadWave, loadSoundFont or makeSoundFontActive
 * checks the input before changing any member, then copies its words into the source buffer. Next,
 * convertSampleRate turns them into the fixed-size work buffer at the target rate, normalises them
 * and selects all of it, and moveStartPoint and moveEndPoint then narrow that selection. Last,
 * importInto copies the selection and its loop into an image slot. Source, work buffer and
 * converted loop stay between calls, so they are reused until the next load or conversion.
 */
#include "core/import/sampleimport.h"

#include "core/base/logger.h"
#include "core/import/sampleimportconvert.h"
#include "core/import/sampleimportwords.h"
#include "core/image/ziduz2000.h"

#include <algorithm>
#include <utility>

namespace {

uint32_t clampToStored(uint32_t point, uint32_t start, uint32_t stored)
{
    // The point is made relative to the selection start and kept within the stored words. With
    // start 400 and 500 words stored, point 1000 gives min(600, 500) = 500, and point 300 gives 0.
    return point <= start ? 0 : std::min(point - start, stored);
}

// A SoundFont header names no loop mode: a loop that lies inside the words and is not
// empty plays forward, anything else is no loop.
Wave::loop_mode_te soundFontLoopMode(uint32_t loopStart, uint32_t loopEnd, uint32_t words)
{
    return loopStart < loopEnd && loopEnd <= words ? Wave::LOOP_FORWARD : Wave::LOOP_NONE;
}

bool hasWords(const SoundFontSample& sample)
{
    return sample.getLength() > 0 && sample.getSampleData() != nullptr;
}

// A rate the converter can take to each of the instrument's rates: the user may switch
// the rate after loading. A file declaring 0 Hz, 1 Hz or 4,294,967,295 Hz yields no sample.
bool convertibleToEveryInstrumentRate(uint32_t rate)
{
    for (int index = 0; index < 3; ++index)
        if (!SampleRateConversion::canConvert(rate, Ziduz2000::rateInHz(index)))
            return false;
    return true;
}

std::string unconvertibleRate(uint32_t rate)
{
    return "declares a sample rate of " + std::to_string(rate) + " Hz, which cannot be converted";
}

} // namespace

SampleImport::SampleImport(Logger* logger)
    : m_own_logger(logger ? nullptr : new Logger), m_logger(logger ? logger : m_own_logger.get()),
      m_work_au16(new uint16_t[kMaxSourceWords])
{
    std::fill(m_work_au16.get(), m_work_au16.get() + kMaxSourceWords, Ziduz2000::kSilence);
}

SampleImport::~SampleImport() = default;

unsigned char SampleImport::rootKeyFromSoundFont(unsigned char key)
{
    // 243 is the highest key that stays within a byte after adding 12. Key 60 gives 72, and key
    // 244 gives kNoRootKey.
    if (key == kUnpitchedKey || key > 255 - 12)
        return kNoRootKey;
    return static_cast<unsigned char>(key + 12);
}

std::string SampleImport::fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SampleImport::takeSourceWords(const uint16_t* words, uint32_t count)
{
    // Words past kMaxSourceWords are dropped, and the count stored is the count kept.
    m_source_words_u32 = std::min(count, kMaxSourceWords);
    m_source_au16.assign(words, words + m_source_words_u32);
}

bool SampleImport::refuseLoad(const std::string& reason)
{
    // Returns false, so each failing check can record its reason and leave in one statement.
    m_load_error = reason;
    return false;
}

bool SampleImport::loadWave(const std::string& path, Wave::channel_mode_te channel)
{
    // Cleared first, so a successful load leaves it empty.
    m_load_error.clear();
    Wave reader(m_logger);
    if (!reader.load(path.c_str(), channel)) {
        m_logger->log("Import: %s cannot be opened; the sample stays as it was", path.c_str());
        return refuseLoad(fileNameOf(path) + " cannot be opened");
    }
    if (reader.getSampleWords() == 0 || reader.getSampleData() == nullptr) {
        m_logger->log("Import: %s holds no sample words; the sample stays as it was", path.c_str());
        const std::string& problem = reader.getLoadProblem();
        return refuseLoad(fileNameOf(path) + " " + (problem.empty() ? "holds no sample words" : problem));
    }
    if (!convertibleToEveryInstrumentRate(reader.getSampleRate())) {
        m_logger->log("Import: %s declares %u Hz; the sample stays as it was", path.c_str(), reader.getSampleRate());
        return refuseLoad(fileNameOf(path) + " " + unconvertibleRate(reader.getSampleRate()));
    }
    // Members change only after every check passed, so a refused file keeps the previous sample. A
    // WAV file sets no root key.
    m_sample_name = fileNameOf(path);
    m_root_key_u8 = kNoRootKey;
    takeSourceWords(reader.getSampleData(), reader.getSampleWords());
    m_source_rate_u32 = reader.getSampleRate();
    m_loop_mode_e = reader.getLoopMode();
    m_source_loop_start_u32 = reader.getLoopStart();
    m_source_loop_end_u32 = reader.getLoopEnd();
    convertSampleRate();
    return true;
}

bool SampleImport::loadSoundFont(const std::string& path)
{
    m_load_error.clear();
    // Read into a list of its own, so that a file without samples leaves the current
    // list (and the entries the dialog shows for it) in place.
    SoundFont candidate;
    // read separates a file that could not be read from one that was read but has no usable first
    // sample, for the error text.
    const bool read = candidate.load(path.c_str());
    const std::vector<SoundFontSample>& list = candidate.getSampleList();
    if (list.empty() || !hasWords(list.front())) {
        m_logger->log("Import: %s lists no SoundFont sample; the sample stays as it was", path.c_str());
        return refuseLoad(fileNameOf(path) + (read ? " lists no sample" : " is no SoundFont file"));
    }
    if (!convertibleToEveryInstrumentRate(list.front().getSampleRate())) {
        m_logger->log("Import: %s's first sample declares %u Hz; the sample stays as it was", path.c_str(),
                      list.front().getSampleRate());
        return refuseLoad(fileNameOf(path) + ": its first sample " + unconvertibleRate(list.front().getSampleRate()));
    }
    // The list is replaced only after its first sample passed, and that sample is then taken as
    // index 0.
    m_soundfont = std::move(candidate);
    return makeSoundFontActive(0);
}

std::vector<std::string> SampleImport::soundFontNames() const
{
    std::vector<std::string> names;
    // Names come in list order, so a position in this vector is the index that makeSoundFontActive
    // takes.
    for (const SoundFontSample& sample : m_soundfont.getSampleList())
        names.push_back(sample.getNameText());
    return names;
}

bool SampleImport::makeSoundFontActive(std::size_t index)
{
    const std::vector<SoundFontSample>& list = m_soundfont.getSampleList();
    if (index >= list.size())
        return false;
    const SoundFontSample& sample = list[index];
    if (!hasWords(sample)) {
        m_logger->log("Import: SoundFont sample %zu holds no words; the sample stays as it was", index + 1);
        return false;
    }
    if (!convertibleToEveryInstrumentRate(sample.getSampleRate())) {
        m_logger->log("Import: SoundFont sample %zu declares %u Hz; the sample stays as it was", index + 1,
                      sample.getSampleRate());
        return false;
    }
    takeSourceWords(sample.getSampleData(), sample.getLength());
    m_source_rate_u32 = sample.getSampleRate();
    m_source_loop_start_u32 = sample.getLoopStart();
    m_source_loop_end_u32 = sample.getLoopEnd();
    // Judged after takeSourceWords against the words actually kept, so a loop ending past a capped
    // sample gives no loop.
    m_loop_mode_e = soundFontLoopMode(m_source_loop_start_u32, m_source_loop_end_u32, m_source_words_u32);
    m_root_key_u8 = rootKeyFromSoundFont(sample.getRootKey());
    m_sample_name = sample.getNameText();
    convertSampleRate();
    return true;
}

void SampleImport::convertSampleRate()
{
    if (m_source_words_u32 == 0)
        return;
    // Equal rates copy the words and any other pair runs the converter. Either way the selection
    // is then reset to the whole converted sample, dropping earlier start and end points.
    if (m_target_rate_u32 == m_source_rate_u32)
        copyWithoutConversion();
    else
        convertWithConverter();
    SampleWords::normalizeWords(m_work_au16.get(), m_converted_words_u32);
    selectAll();
}

void SampleImport::copyWithoutConversion()
{
    m_converted_loop_start_u32 = m_source_loop_start_u32;
    m_converted_loop_end_u32 = m_source_loop_end_u32;
    // Loop points are kept even past the copied words; importInto clamps them to what the slot
    // stores.
    m_converted_words_u32 = std::min(m_source_words_u32, kMaxConvertedWords);
    std::copy(m_source_au16.begin(), m_source_au16.begin() + m_converted_words_u32, m_work_au16.get());
}

void SampleImport::convertWithConverter()
{
    using namespace SampleRateConversion;
    // Loop points are scaled with the same pair of rates as the words, before the words are
    // converted.
    m_converted_loop_start_u32 = scalePoint(m_source_loop_start_u32, m_source_rate_u32, m_target_rate_u32);
    m_converted_loop_end_u32 = scalePoint(m_source_loop_end_u32, m_source_rate_u32, m_target_rate_u32);
    const Result result = convert(m_source_au16.data(), m_source_words_u32, m_source_rate_u32, m_target_rate_u32,
                                  m_work_au16.get(), kMaxSourceWords);
    if (!result.ok) {
        m_logger->log("Sample rate conversion failed (%s); the sample is empty", result.error.c_str());
        // Zeroing the counts makes selectAll give an empty selection, which importInto refuses.
        m_converted_words_u32 = 0;
        m_converted_loop_start_u32 = 0;
        m_converted_loop_end_u32 = 0;
        return;
    }
    m_converted_words_u32 = std::min(result.words, kMaxConvertedWords);
}

void SampleImport::selectAll()
{
    m_start_u32 = 0;
    m_end_u32 = m_converted_words_u32;
    // The previous points follow, so the next move snaps from the ends of the whole sample.
    m_previous_start_u32 = m_start_u32;
    m_previous_end_u32 = m_end_u32;
}

uint32_t SampleImport::moveStartPoint(uint32_t requested)
{
    // Snapping compares against the last accepted start, not the requested one, and the current
    // end is passed as the bound the start must stay below.
    SampleWords::PointMove move{m_work_au16.get(), m_converted_words_u32, m_previous_start_u32, requested};
    m_start_u32 = SampleWords::snapStartPoint(move, m_end_u32);
    m_previous_start_u32 = m_start_u32;
    return m_start_u32;
}

uint32_t SampleImport::moveEndPoint(uint32_t requested)
{
    // Mirrors moveStartPoint, with the current start as the bound the end must stay above.
    SampleWords::PointMove move{m_work_au16.get(), m_converted_words_u32, m_previous_end_u32, requested};
    m_end_u32 = SampleWords::snapEndPoint(move, m_start_u32);
    m_previous_end_u32 = m_end_u32;
    return m_end_u32;
}

bool SampleImport::importInto(Ziduz2000& image, unsigned char slot) const
{
    if (slot >= Ziduz2000::kSlots || m_end_u32 <= m_start_u32)
        return false;
    const uint32_t count = m_end_u32 - m_start_u32;
    if (m_root_key_u8 != kNoRootKey) {
        // Only a SoundFont sample sets the root key. The struct is changed first, and the
        // parameter bytes are then rebuilt from it.
        image.m_sound_ast[slot].root_key = m_root_key_u8;
        image.updateParamBytesFromStruct();
    }
    image.setSampleName(m_sample_name.c_str(), slot);
    image.setSampleData(slot, m_work_au16.get() + m_start_u32, count, m_target_rate_u32);

    // The slot may store fewer words than were selected, so loop points are bounded by what was
    // stored.
    const uint32_t stored = std::min(count, image.getMaxSampleWords());
    // Loop points are shifted by the selection start. With a selection from 400 to 1400 and a loop
    // from 600 to 900, the slot gets 200 to 500; a point at or before 400 becomes 0.
    const uint32_t loopStart = clampToStored(m_converted_loop_start_u32, m_start_u32, stored);
    const uint32_t loopEnd = clampToStored(m_converted_loop_end_u32, m_start_u32, stored);
    image.setReleaseLoopStart(slot, loopStart);
    image.setReleaseLoopEnd(slot, loopEnd);
    // A loop outside the selection, or one the file gave backwards, has nothing to play.
    if (m_loop_mode_e != Wave::LOOP_NONE && loopStart < loopEnd) {
        // The loop switches are set only here. When the loop is not played, the slot keeps its
        // earlier switch settings.
        image.setReleaseLoopActive(slot, true);
        image.setReverseActive(slot, m_loop_mode_e == Wave::LOOP_REVERSE);
        image.setBfLoopActive(slot, m_loop_mode_e == Wave::LOOP_BACK_AND_FORTH);
    }
    // Words past the stored ones are silence and stay so.
    SampleWords::normalizeWords(image.getSampleData(slot), count);
    return true;
}
