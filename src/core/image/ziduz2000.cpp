/*
 * Keeps the computer's copy of the instrument's memory: one heap block with every slot's words,
 * plus the sound, map and preset records in decoded and nibble-pair form. Each method that changes
 * a record re-encodes all records, because remapMemory starts by decoding the nibble bytes, packs
 * each used sound into whole 1024-word blocks within its half and encodes again. Point getters and
 * setters work in word offsets from a sound's begin_addr. setSampleData and deleteSample change a
 * record and then remap, so later sounds of that half can move.
 */
#include "core/image/ziduz2000.h"

#include "core/base/logger.h"
#include "core/transfer/progressview.h"

#include <algorithm>
#include <cstring>

// The block is left unfilled here; clear() below sets every word to silence before anything reads
// it.
Ziduz2000::Ziduz2000(MIDI* midi, TransferPanel* panel, Logger* logger, ProgressView* progress)
    : m_sample_words(new unsigned short[std::size_t(kSlots) * kSlotWords]), m_midi(midi), m_panel(panel),
      m_logger(logger), m_progress(progress)
{
    // A missing logger becomes an owned one whose sink discards the text, so later log calls need
    // no null check.
    if (!m_logger) {
        m_own_logger = std::make_unique<Logger>();
        m_own_logger->setSink([](const char*) {});
        m_logger = m_own_logger.get();
    }
    if (!m_progress) {
        m_own_progress = std::make_unique<SilentProgressView>();
        m_progress = m_own_progress.get();
    }
    clear();
    m_progress->hide();
}

Ziduz2000::~Ziduz2000() = default;

unsigned int Ziduz2000::rateInHz(int rateIndex)
{
    switch (rateIndex) {
    case SAMPLE_RATE_15625:
        return 15625;
    case SAMPLE_RATE_31250:
        return 31250;
    default:
        return 41667;
    }
}

void Ziduz2000::resetTransferJob()
{
    // Only job, state and item return to zero; this leaves retries, errors, pending requests and
    // the receive parser as they are.
    m_transfer_job_u32 = 0;
    m_job_state_u16 = 0;
    m_item_u8 = 0;
}

void Ziduz2000::clear()
{
    resetTransferJob();
    clearImageData();
}

namespace {
// Silence into `count` words: a short run written word by word, then copied onto itself in
// doubling blocks. The whole 16 MB image is cleared at every load; block copies keep that
// cheap where every single store is checked (the sanitizer and fuzzing builds).
void fillWithSilence(unsigned short* words, std::size_t count)
{
    // With 10000 words: 4096 are stored, then copies of 4096 and 1808 words follow. Each copy
    // reads only words already written and writes past them, so source and target never overlap,
    // as memcpy requires. A count of 0 writes nothing.
    constexpr std::size_t kRun = 4096;
    std::fill_n(words, std::min(count, kRun), Ziduz2000::kSilence);
    for (std::size_t done = std::min(count, kRun); done < count;) {
        const std::size_t chunk = std::min(done, count - done);
        std::memcpy(words + done, words, chunk * sizeof *words);
        done += chunk;
    }
}
} // namespace

void Ziduz2000::clearImageData()
{
    std::fill(std::begin(m_sound_ast), std::end(m_sound_ast), SoundRecord::defaults());
    std::fill(std::begin(m_map_ast), std::end(m_map_ast), MapRecord::defaults());
    std::fill(std::begin(m_preset_ast), std::end(m_preset_ast), PresetRecord::defaults());
    std::memset(m_sample_name_ac, 0, sizeof m_sample_name_ac);
    fillWithSilence(m_sample_words.get(), std::size_t(kSlots) * kSlotWords);
    std::fill(std::begin(m_sample_length_words_au32), std::end(m_sample_length_words_au32), 0u);
    // Encoding last makes the nibble arrays match the default records, so a later remapMemory,
    // which decodes them, cannot bring old records back.
    updateParamBytesFromStruct();
}

void Ziduz2000::updateParamBytesFromStruct()
{
    // All 44 records are re-encoded on every call, whichever one changed.
    for (unsigned i = 0; i < kSounds; ++i)
        NibblePair::encodeRecord(m_sound_ast[i].bytes(), SoundRecord::kSize, m_soundparam_au8[i]);
    for (unsigned i = 0; i < kMaps; ++i)
        NibblePair::encodeRecord(m_map_ast[i].bytes(), MapRecord::kSize, m_mapparam_au8[i]);
    for (unsigned i = 0; i < kPresets; ++i)
        NibblePair::encodeRecord(m_preset_ast[i].bytes(), PresetRecord::kSize, m_presetparam_au8[i]);
}

void Ziduz2000::updateStructsFromParamBytes()
{
    // Overwrites every decoded record, so struct edits not yet encoded are lost here.
    for (unsigned i = 0; i < kSounds; ++i)
        NibblePair::decodeRecord(m_soundparam_au8[i], SoundRecord::kSize, m_sound_ast[i].bytes());
    for (unsigned i = 0; i < kMaps; ++i)
        NibblePair::decodeRecord(m_mapparam_au8[i], MapRecord::kSize, m_map_ast[i].bytes());
    for (unsigned i = 0; i < kPresets; ++i)
        NibblePair::decodeRecord(m_presetparam_au8[i], PresetRecord::kSize, m_preset_ast[i].bytes());
}

// ---- Memory layout ---------------------------------------------------------------------

uint32_t Ziduz2000::upperHalfStart() const
{
    return m_extended_memory_b ? kUpperHalfExtended : kUpperHalfStandard;
}

// Standard memory: 0x20000 - 1 = 131071 words; extended: 262143.
uint32_t Ziduz2000::getMaxSampleWords() const
{
    // The end point lies one word past the last sample word and must stay inside the
    // half, so a half of H words holds H - 1 sample words.
    return upperHalfStart() - 1;
}

void Ziduz2000::setExtendedMemory(bool extended)
{
    m_extended_memory_b = extended;
    remapMemory();
}

void Ziduz2000::remapMemory()
{
    m_logger->log("remapMemory()");
    updateStructsFromParamBytes(); // the nibble form is the master copy here
    layOutHalf(0, 0);
    layOutHalf(kSoundsPerHalf, upperHalfStart());
    // Without this the new addresses would exist only in the decoded records, and the next decode
    // would discard them.
    updateParamBytesFromStruct();
}

// Moves each used sound of one half to the cursor, keeping its points' distances from
// begin_addr and its number of whole blocks. All address arithmetic is modulo 2^24.
void Ziduz2000::layOutHalf(unsigned firstSound, uint32_t cursor)
{
    for (unsigned s = firstSound; s < firstSound + kSoundsPerHalf; ++s) {
        SoundRecord& r = m_sound_ast[s];
        // A sound with status 0 keeps its addresses and takes no blocks, so the next used sound
        // moves into the space it held.
        if (r.sample_status == 0)
            continue;
        const uint32_t old = readAddress(r.begin_addr);
        writeAddress(r.begin_addr, cursor);
        for (Address24* point : {&r.start_point, &r.sustain_loop_start, &r.sustain_loop_end, &r.release_loop_start,
                                 &r.release_loop_end, &r.end_point})
            writeAddress(*point, (readAddress(*point) - old + cursor) & kAddressMask);
        // Begin 0x500, finish 0xCFF, cursor 0: finish shifts to 0x7FF, rounds down to block start
        // 0x400, is stored as 0x7FF, and the cursor moves to 0x800, so the sound keeps its two
        // blocks.
        const uint32_t blocksStart = (readAddress(r.finish_addr) - old + cursor) & kAddressMask & ~(kBlockWords - 1);
        writeAddress(r.finish_addr, blocksStart + kBlockWords - 1);
        cursor = (blocksStart + kBlockWords) & kAddressMask;
    }
}

// ---- Samples and names -----------------------------------------------------------------

namespace {
unsigned char rateCode(unsigned int rateHz)
{
    switch (rateHz) {
    case 15625:
        return SoundRecord::kRate15625;
    case 31250:
        return SoundRecord::kRate31250;
    default:
        return SoundRecord::kRate41667;
    }
}
} // namespace

void Ziduz2000::setSampleData(unsigned char slot, const unsigned short* words, unsigned int count, unsigned int rateHz)
{
    if (!validSlot(slot))
        return;
    // A null pointer counts as an empty sample: the slot is still marked used, with an end point
    // of 0 and one block.
    if (!words)
        count = 0;
    // Both limits (131071 and 262143) lie below kSlotWords, so the copy and the fill stay inside
    // the slot.
    count = std::min<uint32_t>(count, getMaxSampleWords());
    // memmove and an in-place clamp, so the words may come from this very slot.
    unsigned short* data = getSampleData(slot);
    if (count > 0)
        std::memmove(data, words, count * sizeof *data);
    std::for_each(data, data + count, [](unsigned short& w) { w = std::min(w, kMaxWord); });
    // Refilling the rest keeps no words of an earlier, longer sample in the slot.
    std::fill(data + count, data + kSlotWords, kSilence);

    SoundRecord& r = m_sound_ast[slot];
    r.sample_rate = rateCode(rateHz);
    r.sample_status = SoundRecord::kHasSample | SoundRecord::kSampled;
    // Rounds the count down to a block boundary and adds one block: 1500 words give 2047, 1024
    // words also 2047, and 0 words 1023.
    const uint32_t lastWordOfBlocks = (count & ~(kBlockWords - 1)) + kBlockWords - 1;
    for (Address24* field : {&r.begin_addr, &r.start_point, &r.sustain_loop_start, &r.release_loop_start})
        writeAddress(*field, 0);
    writeAddress(r.end_point, count);
    for (Address24* field : {&r.finish_addr, &r.sustain_loop_end, &r.release_loop_end})
        writeAddress(*field, lastWordOfBlocks);
    // Encoding must come before remapMemory, which decodes first; in the other order the new
    // record would be replaced by the old one.
    updateParamBytesFromStruct();
    remapMemory();
}

void Ziduz2000::deleteSample(unsigned char slot)
{
    if (!validSlot(slot))
        return;
    std::memset(m_sample_name_ac[slot], 0, kNameBytes);
    SoundRecord& r = m_sound_ast[slot];
    r.sample_status = 0;
    for (unsigned map = 0; map < kSoundsPerHalf; ++map)
        r.transposeMap(map) = SoundRecord::kNotInMap;
    // These placeholder addresses stay as written: remapMemory skips a sound with status 0.
    writeAddress(r.begin_addr, 0);
    writeAddress(r.start_point, 0);
    writeAddress(r.sustain_loop_start, 1);
    writeAddress(r.sustain_loop_end, 2);
    writeAddress(r.release_loop_start, 1);
    writeAddress(r.release_loop_end, 3);
    writeAddress(r.end_point, 0);
    writeAddress(r.finish_addr, kBlockWords - 1);
    // Encode, then remap, as in setSampleData; the half's remaining used sounds are packed into
    // the freed blocks.
    updateParamBytesFromStruct();
    remapMemory();
}

void Ziduz2000::setSampleName(const char* name, unsigned char slot)
{
    if (!validSlot(slot))
        return;
    // Copied aside first: the name may be the slot's own field.
    char copy[kNameBytes] = {};
    if (name)
        std::memcpy(copy, name, strnlen(name, kMaxNameChars));
    std::memcpy(m_sample_name_ac[slot], copy, kNameBytes);
}

char* Ziduz2000::getSampleName(unsigned char slot)
{
    return validSlot(slot) ? m_sample_name_ac[slot] : nullptr;
}

const char* Ziduz2000::getSampleName(unsigned char slot) const
{
    return validSlot(slot) ? m_sample_name_ac[slot] : nullptr;
}

unsigned short* Ziduz2000::getSampleData(unsigned char slot)
{
    return validSlot(slot) ? m_sample_words.get() + std::size_t(slot) * kSlotWords : nullptr;
}

const unsigned short* Ziduz2000::getSampleData(unsigned char slot) const
{
    return validSlot(slot) ? m_sample_words.get() + std::size_t(slot) * kSlotWords : nullptr;
}

// ---- Points and flags ------------------------------------------------------------------

uint32_t Ziduz2000::pointOffset(unsigned char slot, Address24 SoundRecord::*field) const
{
    // An invalid slot and an unused sound both give 0, the same as a point sitting at the begin.
    if (!validSlot(slot) || m_sound_ast[slot].sample_status == 0)
        return 0;
    const SoundRecord& r = m_sound_ast[slot];
    return readAddress(r.*field) - readAddress(r.begin_addr);
}

uint32_t Ziduz2000::getSampleWords(unsigned char slot) const
{
    // finish_addr is the last word of the sound's blocks, so a 1500-word sample from setSampleData
    // reads 2047 here, not 1500.
    return std::min(pointOffset(slot, &SoundRecord::finish_addr), kSlotWords);
}

uint32_t Ziduz2000::getStartPoint(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::start_point);
}

uint32_t Ziduz2000::getEndPoint(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::end_point);
}

uint32_t Ziduz2000::getSustainLoopStart(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::sustain_loop_start);
}

uint32_t Ziduz2000::getSustainLoopEnd(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::sustain_loop_end);
}

uint32_t Ziduz2000::getReleaseLoopStart(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::release_loop_start);
}

uint32_t Ziduz2000::getReleaseLoopEnd(unsigned char slot) const
{
    return pointOffset(slot, &SoundRecord::release_loop_end);
}

void Ziduz2000::setPoint(unsigned char slot, Address24 SoundRecord::*field, unsigned int offset)
{
    if (!validSlot(slot))
        return;
    SoundRecord& r = m_sound_ast[slot];
    // Re-encoded at once, so a later remapMemory, which starts by decoding, keeps the new point.
    writeAddress(r.*field, (readAddress(r.begin_addr) + offset) & kAddressMask);
    updateParamBytesFromStruct();
}

void Ziduz2000::setStartPoint(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::start_point, offset);
}

void Ziduz2000::setEndPoint(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::end_point, offset);
}

void Ziduz2000::setSustainLoopStart(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::sustain_loop_start, offset);
}

void Ziduz2000::setSustainLoopEnd(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::sustain_loop_end, offset);
}

void Ziduz2000::setReleaseLoopStart(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::release_loop_start, offset);
}

void Ziduz2000::setReleaseLoopEnd(unsigned char slot, unsigned int offset)
{
    setPoint(slot, &SoundRecord::release_loop_end, offset);
}

bool Ziduz2000::statusBit(unsigned char slot, unsigned char mask) const
{
    return validSlot(slot) && (m_sound_ast[slot].sample_status & mask) != 0;
}

void Ziduz2000::setStatusBit(unsigned char slot, unsigned char mask, bool on)
{
    if (!validSlot(slot))
        return;
    unsigned char& status = m_sound_ast[slot].sample_status;
    // Other bits stay; the records are re-encoded as with the points.
    status = static_cast<unsigned char>(on ? (status | mask) : (status & ~mask));
    updateParamBytesFromStruct();
}

bool Ziduz2000::sustainLoopEnabled(unsigned char slot) const
{
    return statusBit(slot, SoundRecord::kSustainLoopOn);
}

bool Ziduz2000::releaseLoopEnabled(unsigned char slot) const
{
    return statusBit(slot, SoundRecord::kReleaseLoopOn);
}

bool Ziduz2000::bfLoopEnabled(unsigned char slot) const
{
    return statusBit(slot, SoundRecord::kBackAndForth);
}

bool Ziduz2000::reverseEnabled(unsigned char slot) const
{
    return statusBit(slot, SoundRecord::kReverse);
}

void Ziduz2000::setReleaseLoopActive(unsigned char slot, bool active)
{
    setStatusBit(slot, SoundRecord::kReleaseLoopOn, active);
}

void Ziduz2000::setBfLoopActive(unsigned char slot, bool active)
{
    setStatusBit(slot, SoundRecord::kBackAndForth, active);
}

void Ziduz2000::setReverseActive(unsigned char slot, bool active)
{
    setStatusBit(slot, SoundRecord::kReverse, active);
}

Ziduz2000::sample_rate_te Ziduz2000::getSampleRate(unsigned char slot) const
{
    // An invalid slot and any unknown rate code both read as 41667 Hz.
    if (!validSlot(slot))
        return SAMPLE_RATE_41667;
    switch (m_sound_ast[slot].sample_rate) {
    case SoundRecord::kRate15625:
        return SAMPLE_RATE_15625;
    case SoundRecord::kRate31250:
        return SAMPLE_RATE_31250;
    default:
        return SAMPLE_RATE_41667;
    }
}
