/*
 * Writes a rendered sample into one sound of the image, then sets that sound's release-loop flag,
 * root key and loop points, and finally calls updateStructsFromParamBytes on the image.
 */
#include "wavegen/waveexport.h"

#include "core/base/notenames.h"
#include "core/image/ziduz2000.h"

namespace {
constexpr uint32_t kReleaseLoopStart = 1;
} // namespace

void exportGeneratedWave(Ziduz2000& image, uint8_t sound, const uint16_t* words, uint32_t count, uint32_t rateIndex,
                         uint8_t note)
{
    if (sound >= Ziduz2000::kSounds)
        return;
    const std::string name = "WaveGen " + NoteNames::getNote(note);
    image.setSampleName(name.c_str(), sound);
    image.setSampleData(sound, words, count, Ziduz2000::rateInHz(static_cast<int>(rateIndex)));
    SoundRecord& record = image.m_sound_ast[sound];
    record.sample_status |= SoundRecord::kReleaseLoopOn;
    record.root_key = note;
    // The loop ends inside what was kept: a longer sample is cut to the image's limit.
    const uint32_t stored = image.getEndPoint(sound);
    image.setReleaseLoopStart(sound, kReleaseLoopStart);
    // With 1000 words kept the loop runs from 1 to 999; a kept length of 0 or 1 gives an end of 1,
    // equal to the start.
    image.setReleaseLoopEnd(sound, stored > kReleaseLoopStart ? stored - 1 : kReleaseLoopStart);
    image.updateStructsFromParamBytes();
}
