// Importing long WAV files: a 10-minute and a 1-minute 44.1 kHz 24-bit stereo file, each
// converted to the instrument's three rates. Prints milliseconds for reading, rate
// conversion, normalising and the whole import (median of a few runs), and the
// conversion's throughput next to libsamplerate's own src_simple on the same words.
//
//   bench_import [FOLDER]   (the WAV files go to a temporary folder inside FOLDER,
//                            default $TMPDIR or /tmp, and are removed at the end)
#include "benchtiming.h"
#include "core/base/logger.h"
#include "core/import/sampleimport.h"
#include "core/import/sampleimportconvert.h"
#include "core/import/sampleimportwords.h"
#include "core/files/wave.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <samplerate.h>
#include <string>
#include <vector>

namespace {

// Each figure is the median of this many timed runs.
constexpr int kRuns = 5;
constexpr uint32_t kFileRate = 44100;
// Each rate is one row of a file's table.
constexpr unsigned kTargetRates[] = {15625, 31250, 41667};

// Writes the low `bytes` bytes of value, least significant first: putLE(out, 44100, 4) writes 44
// AC 00 00.
void putLE(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit stereo WAV: a slow glide on the left, a chord on the right, written in blocks.
bool writeLongWav(const std::string& path, uint32_t seconds)
{
    // In 64 bits: a 10-minute file is 600 x 44,100 = 26,460,000 frames and 158,760,000 data bytes,
    // which still fits the 32-bit sizes cast below.
    const uint64_t frames = uint64_t(seconds) * kFileRate;
    const uint64_t dataBytes = frames * 6;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    putLE(out, static_cast<uint32_t>(36 + dataBytes), 4);
    // The WAVE form id and the fmt chunk id in one 8-byte write.
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    // PCM, two channels, 44.1 kHz, a byte rate of 264,600, 6-byte frames, 24 bits.
    putLE(out, 1, 2);
    putLE(out, 2, 2);
    putLE(out, kFileRate, 4);
    putLE(out, kFileRate * 6, 4);
    putLE(out, 6, 2);
    putLE(out, 24, 2);
    out.write("data", 4);
    putLE(out, static_cast<uint32_t>(dataBytes), 4);

    std::vector<char> block;
    // Blocks of 65,536 frames, 393,216 bytes, keep memory flat however long the file; the last
    // block stops at frames.
    const uint64_t framesPerBlock = 65536;
    for (uint64_t first = 0; first < frames; first += framesPerBlock) {
        block.clear();
        for (uint64_t i = first; i < std::min(frames, first + framesPerBlock); ++i) {
            const double t = double(i) / kFileRate;
            const double left = 0.6 * std::sin(2 * M_PI * (110 + 20 * t) * t);
            // Two sines of 0.3 each never sum past 0.6.
            const double right = 0.3 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t));
            for (double v : {left, right}) {
                // Scaled to 24-bit full scale: a peak of 0.6 becomes about 5,033,164, written as
                // its three low bytes.
                const int32_t s = static_cast<int32_t>(std::lround(v * 8388607.0));
                for (int b = 0; b < 3; ++b)
                    block.push_back(static_cast<char>((s >> (8 * b)) & 0xFF));
            }
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // False if opening or any write failed.
    return static_cast<bool>(out);
}

// libsamplerate alone on the same words: the library's own conversions to and from
// floats, its best sinc converter, nothing else.
double librarySrcSimpleMs(const std::vector<uint16_t>& words, unsigned target)
{
    // Each timed run includes copying into shorts, allocating the float buffers and both format
    // conversions, as well as src_simple itself.
    return medianMs(kRuns, [&] {
        std::vector<short> in(words.begin(), words.end());
        std::vector<float> input(in.size());
        // Output room is kMaxSourceWords, the capacity the program's own conversion is given.
        std::vector<float> output(SampleImport::kMaxSourceWords);
        std::vector<short> out(output.size());
        src_short_to_float_array(in.data(), input.data(), static_cast<int>(in.size()));
        SRC_DATA data{};
        data.data_in = input.data();
        data.data_out = output.data();
        data.input_frames = static_cast<long>(input.size());
        data.output_frames = static_cast<long>(output.size());
        // The ratio goes through float: 31,250 / 44,100 is about 0.7086, on one channel.
        data.src_ratio = double(float(target) / float(kFileRate));
        // The result is turned back into shorts only when src_simple returns 0, its success code.
        if (src_simple(&data, SRC_SINC_BEST_QUALITY, 1) == 0)
            src_float_to_short_array(output.data(), out.data(), static_cast<int>(data.output_frames_gen));
    });
}

void benchFile(const std::string& label, const std::string& path, Logger& logger)
{
    std::printf("\n%s (%.1f MB)\n", label.c_str(), double(std::filesystem::file_size(path)) / 1e6);

    Wave reader(&logger);
    // The same reader loads the file on every run; the last load's words are used below.
    const double readMs = medianMs(kRuns, [&] { reader.load(path.c_str(), Wave::CHANNEL_BOTH); });
    // Capped at kMaxSourceWords, the most a slot keeps, so long files are cut there.
    const uint32_t kept = std::min(reader.getSampleWords(), SampleImport::kMaxSourceWords);
    const std::vector<uint16_t> words(reader.getSampleData(), reader.getSampleData() + kept);
    std::printf("  read (both channels merged): %8.1f ms, %u frames kept, %u words taken\n", readMs,
                reader.getSampleWords(), kept);

    std::printf("  %-9s %10s %10s %10s %12s %14s %14s %7s\n", "rate", "convert", "normalise", "import", "words out",
                "ours Mw/s", "src_simple", "ratio");
    for (unsigned target : kTargetRates) {
        std::vector<uint16_t> out(SampleImport::kMaxSourceWords);
        SampleRateConversion::Result result;
        // Every run converts into the same out buffer; result keeps the last run's word count.
        const double convertMs = medianMs(kRuns, [&] {
            result = SampleRateConversion::convert(words.data(), kept, kFileRate, target, out.data(),
                                                   SampleImport::kMaxSourceWords);
        });
        // At most kMaxConvertedWords of the output are normalised.
        const uint32_t count = std::min(result.words, SampleImport::kMaxConvertedWords);
        std::vector<uint16_t> normalised;
        const double normaliseMs = medianMs(kRuns, [&] {
            // Copying inside the timed run gives each normalise fresh words, so the copy counts in
            // normaliseMs.
            normalised.assign(out.begin(), out.begin() + count);
            SampleWords::normalizeWords(normalised.data(), count);
        });
        SampleImport import(&logger);
        import.setTargetRate(target);
        // The whole import from the file path at this rate; the printed converted-word count is
        // from its last run.
        const double importMs = medianMs(kRuns, [&] { import.loadWave(path, Wave::CHANNEL_BOTH); });
        const double libraryMs = librarySrcSimpleMs(words, target);
        // Words per millisecond divided by 1,000 gives millions per second: 1,000,000 words in 50
        // ms is 20 Mw/s. A ratio above 1 means ours is faster.
        const double ours = kept / convertMs / 1e3;
        const double library = kept / libraryMs / 1e3;
        std::printf("  %-9u %8.1f ms %7.2f ms %7.1f ms %12u %14.2f %14.2f %7.2f\n", target, convertMs, normaliseMs,
                    importMs, import.getConvertedWords(), ours, library, ours / library);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* base = argc > 1 ? argv[1] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    // mkdtemp replaces the trailing XXXXXX in place, so templ, written through data(), ends as the
    // created folder's name.
    std::string templ = (std::filesystem::path(base) / "karvenna-bench-import-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = templ;
    Logger logger;
    logger.setSink([](const char*) {});

    std::printf("Import of 44.1 kHz 24-bit stereo WAV files; a slot keeps %u words, so each file is read\n"
                "and converted up to that many words. Mw/s: million input words converted per second.\n",
                SampleImport::kMaxSourceWords);
    int status = 0;
    // Each file is written, measured and removed before the next, so only one is on disk at a
    // time.
    for (const auto& [label, seconds] : {std::pair<const char*, uint32_t>{"10-minute file", 600},
                                         std::pair<const char*, uint32_t>{"1-minute file", 60}}) {
        const std::string path = (folder / (std::string(label) + ".wav")).string();
        // A failed write skips the remaining file, sets status 1 and still reaches the folder
        // removal below.
        if (!writeLongWav(path, seconds)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            status = 1;
            break;
        }
        benchFile(label, path, logger);
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(folder);
    return status;
}
