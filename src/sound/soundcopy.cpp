/*
 * Copies fixed byte positions of one sound record onto another, either the analogue parameter set
 * alone or everything that belongs to the sound. copyParameters and the private copySampleSet each
 * copy their own byte positions. copySound uses both, re-encodes the records, moves the sample
 * words and name, and then has the image lay out its memory again. copyParametersToAll applies
 * copyParameters from one record to every record.
 */
#include "sound/soundcopy.h"

#include "core/image/ziduz2000.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace SoundCopy {
namespace {

constexpr std::size_t kAnalogueBytes = 20;        // bytes 0..19
constexpr std::size_t kVelocityStartPoint = 45;
constexpr std::size_t kFirstAddressByte = 20;     // begin_addr .. finish_addr and sample_status
constexpr std::size_t kSampleStatus = 44;
constexpr std::size_t kRootKey = 46;
constexpr std::size_t kTuneTable = 47;
constexpr std::size_t kSampleRate = 72;

// Both ends are included: first 0 and last 19 copy twenty bytes.
void copyBytes(const SoundRecord& source, SoundRecord& destination, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i)
        destination[i] = source[i];
}

// Bytes 20..44 go in one run, then 46, 47 and 72. Byte 45 travels with the parameters, and the
// destination's 48..71 and 73..75 are never touched.
void copySampleSet(const SoundRecord& source, SoundRecord& destination)
{
    copyBytes(source, destination, kFirstAddressByte, kSampleStatus);
    destination[kRootKey] = source[kRootKey];
    destination[kTuneTable] = source[kTuneTable];
    destination[kSampleRate] = source[kSampleRate];
}

} // namespace

void copyParameters(const SoundRecord& source, SoundRecord& destination)
{
    copyBytes(source, destination, 0, kAnalogueBytes - 1);
    destination[kVelocityStartPoint] = source[kVelocityStartPoint];
}

void copyParametersToAll(Ziduz2000& image, unsigned char source)
{
    // This is a snapshot, so the loop keeps reading the source's values even after it has
    // overwritten the source record itself.
    const SoundRecord original = image.m_sound_ast[source];
    for (SoundRecord& destination : image.m_sound_ast)
        copyParameters(original, destination);
    image.updateParamBytesFromStruct();
}

void copySound(Ziduz2000& image, unsigned char source, unsigned char destination)
{
    // This is a snapshot for the same reason: with destination equal to source, target and the
    // original record are the same object.
    const SoundRecord original = image.m_sound_ast[source];
    SoundRecord& target = image.m_sound_ast[destination];
    copyParameters(original, target);
    copySampleSet(original, target);
    image.updateParamBytesFromStruct();
    image.updateStructsFromParamBytes();
    // A copy onto itself skips the words and the name, so only the re-encoding and the memory
    // layout below happen.
    if (destination != source) {
        // The record's addresses may claim more than a slot holds; never copy beyond it.
        const uint32_t words = std::min(image.getSampleWords(source), Ziduz2000::kSlotWords);
        const unsigned short* from = image.getSampleData(source);
        std::copy(from, from + words, image.getSampleData(destination));
        const std::string name = image.getSampleName(source);
        image.setSampleName(name.c_str(), destination);
    }
    // This runs last, after the words and the name have moved.
    image.remapMemory();
}

} // namespace SoundCopy
