/*
 * Resamples 12-bit sample words with libsamplerate and moves positions to the new rate. convert
 * checks the rates through canConvert, turns the words into float deviations from silence, runs
 * one mono sinc pass into a zeroed buffer of the caller's capacity, and writes the generated
 * frames back as words. scalePoint applies the plain rate ratio in double precision and does not
 * use the converter.
 */
#include "core/import/sampleimportconvert.h"

#include <cmath>
#include <limits>
#include <samplerate.h>
#include <vector>

namespace SampleRateConversion {
namespace {

constexpr int kSilence = 2048;
constexpr float kFullScale = 32768.0f;

// The ratio as the converter is given it: computed in single precision.
double converterRatio(uint32_t sourceRate, uint32_t targetRate)
{
    // canConvert and convert both take the ratio from here, so the ratio that was validated is the
    // one the converter runs.
    return static_cast<double>(static_cast<float>(targetRate) / static_cast<float>(sourceRate));
}

std::vector<float> deviationsAsFloats(const uint16_t* words, uint32_t count)
{
    std::vector<float> input(count);
    for (uint32_t i = 0; i < count; ++i)
        input[i] = static_cast<float>(static_cast<int>(words[i]) - kSilence) / kFullScale;
    return input;
}

} // namespace

bool canConvert(uint32_t sourceRate, uint32_t targetRate)
{
    // Checked before the division, which would otherwise give an infinite or a zero ratio.
    if (sourceRate == 0 || targetRate == 0)
        return false;
    return src_is_valid_ratio(converterRatio(sourceRate, targetRate)) != 0;
}

Result convert(const uint16_t* words, uint32_t count, uint32_t sourceRate, uint32_t targetRate, uint16_t* out,
               uint32_t capacity)
{
    Result result;
    if (!canConvert(sourceRate, targetRate)) {
        result.error = "cannot convert " + std::to_string(sourceRate) + " Hz to " + std::to_string(targetRate) + " Hz";
        return result;
    }
    // No input or no room counts as success, with 0 words written.
    if (words == nullptr || out == nullptr || count == 0 || capacity == 0) {
        result.ok = true;
        return result;
    }

    std::vector<float> input = deviationsAsFloats(words, count);
    std::vector<float> output(capacity, 0.0f);
    SRC_DATA data{};
    data.data_in = input.data();
    data.data_out = output.data();
    data.input_frames = static_cast<long>(count);
    data.output_frames = static_cast<long>(capacity);
    data.src_ratio = converterRatio(sourceRate, targetRate);
    const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1);
    if (error != 0) {
        result.error = src_strerror(error);
        return result;
    }
    if (data.output_frames_gen < 0 || data.output_frames_gen > data.output_frames) {
        result.error = "the converter reported " + std::to_string(data.output_frames_gen) + " frames";
        return result;
    }

    const uint32_t generated = static_cast<uint32_t>(data.output_frames_gen);
    std::vector<short> converted(generated);
    src_float_to_short_array(output.data(), converted.data(), static_cast<int>(generated));
    for (uint32_t i = 0; i < generated; ++i)
        out[i] = static_cast<uint16_t>(converted[i] + kSilence);
    result.ok = true;
    result.words = generated;
    return result;
}

uint32_t scalePoint(uint32_t point, uint32_t sourceRate, uint32_t targetRate)
{
    if (sourceRate == 0)
        return 0;
    // Example: point 1000 from 44100 Hz to 22050 Hz gives trunc(1000 * 0.5) = 500. The product is
    // a double, so an out-of-range value reaches the saturation check instead of wrapping.
    const double scaled = std::trunc(point * (static_cast<double>(targetRate) / sourceRate));
    if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(scaled);
}

} // namespace SampleRateConversion
