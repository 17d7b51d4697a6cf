#include "sound/soundpreview.h"

#include "core/image/ziduz2000.h"

#include <algorithm>

static_assert(SoundPreview::kBufferWords == 2 * Ziduz2000::kSlotWords);

namespace SoundPreview {
namespace {

struct Range {
    uint32_t first;
    uint32_t count;
};

// Words first .. first + count - 1 backwards into `out`; returns the end of what it wrote.
uint16_t* backwards(const uint16_t* slot, Range r, uint16_t* out)
{
    return std::reverse_copy(slot + r.first, slot + r.first + r.count, out);
}

// The turn of a back-and-forth loop: the words strictly between its two ends, in the
// given direction, so the repetition joins without playing a turning word twice.
uint16_t* inner(const uint16_t* slot, Range r, bool forward, uint16_t* out)
{
    if (r.count < 3)
        return out;
    const uint16_t* from = slot + r.first + 1;
    const uint16_t* to = slot + r.first + r.count - 1;
    return forward ? std::copy(from, to, out) : std::reverse_copy(from, to, out);
}

Preview played(const uint16_t* words, uint32_t count, bool loop, unsigned rate)
{
    return Preview{true, words, count, loop, rate};
}

} // namespace

Preview build(const Ziduz2000& image, unsigned char sound, unsigned mode, uint16_t* buffer)
{
    if (sound >= Ziduz2000::kSounds || buffer == nullptr)
        return {};
    const uint16_t* slot = image.getSampleData(sound);
    const SoundRecord& record = image.m_sound_ast[sound];
    const bool reverse = (record.sample_status & SoundRecord::kReverse) != 0;
    const bool backAndForth = (record.sample_status & SoundRecord::kBackAndForth) != 0;
    const unsigned rate = Ziduz2000::rateInHz(image.getSampleRate(sound));

    uint32_t first = 0;
    uint32_t last = 0; // one past the whole sample; the loop's own end for a loop
    switch (mode) {
    case WHOLE_SAMPLE:
        first = image.getStartPoint(sound);
        last = image.getEndPoint(sound);
        if (last < first || last > Ziduz2000::kSlotWords)
            return {};
        break;
    case SUSTAIN_LOOP:
        first = image.getSustainLoopStart(sound);
        last = image.getSustainLoopEnd(sound);
        break;
    case RELEASE_LOOP:
        first = image.getReleaseLoopStart(sound);
        last = image.getReleaseLoopEnd(sound);
        break;
    default:
        return {};
    }
    const bool loop = mode != WHOLE_SAMPLE;
    if (loop && (last < first || last >= Ziduz2000::kSlotWords))
        return {};
    const Range range{first, loop ? last - first + 1 : last - first};

    if (mode == RELEASE_LOOP && backAndForth) {
        uint16_t* end = reverse ? backwards(slot, range, buffer) : std::copy_n(slot + first, range.count, buffer);
        end = inner(slot, range, reverse, end);
        return played(buffer, uint32_t(end - buffer), true, rate);
    }
    if (reverse) {
        backwards(slot, range, buffer);
        return played(buffer, range.count, loop, rate);
    }
    return played(slot + first, range.count, loop, rate);
}

} // namespace SoundPreview
