#include "sound/soundpurge.h"

#include "core/image/ziduz2000.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SoundPurge {
namespace {

constexpr int kSilence = Ziduz2000::kSilence;
constexpr uint32_t kBlockMask = Ziduz2000::kBlockWords - 1;

// The largest deviation from silence, either way, of `count` words.
int peakOf(const uint16_t* words, uint32_t count)
{
    int hi = 0;
    int lo = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const int d = int16_t(words[k] - kSilence);
        hi = std::max(hi, d);
        lo = std::min(lo, d);
    }
    return std::max(hi, -lo);
}

// Each word scaled so that the peak reaches the 12-bit range, in single precision and
// cut toward zero.
void normalise(uint16_t* words, uint32_t count, int peak)
{
    const float scale = 2047.5f / float(peak);
    for (uint32_t k = 0; k < count; ++k) {
        const int d = int16_t(words[k] - kSilence);
        const int scaled = int(std::trunc(float(d) * scale)) + kSilence;
        words[k] = uint16_t(std::clamp(scaled, 0, int(Ziduz2000::kMaxWord)));
    }
}

// A loop point as a distance from the new start; one that lay before it becomes 0. A
// point stored before the sample's first word (a damaged record) comes out of the image's
// 24-bit subtraction as a huge offset, which as a signed value lies below 0: it lies
// before the kept range too, not far beyond it.
uint32_t rebased(uint32_t point, uint32_t start)
{
    const int64_t distance = int64_t(int32_t(point)) - int64_t(start);
    return distance > 0 ? uint32_t(distance) : 0;
}

} // namespace

bool purge(Ziduz2000& image, unsigned char sound)
{
    if (sound >= Ziduz2000::kSounds || image.getSampleWords(sound) == 0)
        return false;
    const uint32_t a = image.getStartPoint(sound);
    const uint32_t b = image.getEndPoint(sound);
    if (b < a || b - a < kSilencedWords || b > Ziduz2000::kSlotWords)
        return false;
    const uint32_t n = b - a;
    const uint32_t sustainStart = image.getSustainLoopStart(sound);
    const uint32_t sustainEnd = image.getSustainLoopEnd(sound);
    const uint32_t releaseStart = image.getReleaseLoopStart(sound);
    const uint32_t releaseEnd = image.getReleaseLoopEnd(sound);

    uint16_t* slot = image.getSampleData(sound);
    const uint32_t kept = n - kSilencedWords;
    std::copy(slot + a, slot + a + kept, slot); // toward the front: the ranges may overlap
    std::fill(slot + kept, slot + Ziduz2000::kSlotWords, uint16_t(kSilence));
    if (const int peak = peakOf(slot, kept); peak != 0)
        normalise(slot, kept, peak);

    SoundRecord& record = image.m_sound_ast[sound];
    writeAddress(record.begin_addr, 0);
    writeAddress(record.start_point, 0);
    writeAddress(record.sustain_loop_start, rebased(sustainStart, a));
    writeAddress(record.sustain_loop_end, rebased(sustainEnd, a));
    writeAddress(record.release_loop_start, rebased(releaseStart, a));
    writeAddress(record.release_loop_end, rebased(releaseEnd, a));
    writeAddress(record.end_point, n);
    writeAddress(record.finish_addr, (n & ~kBlockMask) + kBlockMask);
    image.updateParamBytesFromStruct();
    image.remapMemory();
    return true;
}

} // namespace SoundPurge
