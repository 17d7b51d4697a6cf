// Reading and writing the program's files at their largest: prints each figure, its ratio
// to the target, and the peak memory the operation added.
//
//   bench_files [FOLDER]   (temporary files go to FOLDER, default $TMPDIR or /tmp)
#include "core/base/logger.h"
#include "core/files/soundfont.h"
#include "core/files/wave.h"
#include "core/image/ziduz2000.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each measure call runs its operation this many times; with five, the median it reports is the
// third fastest.
constexpr int kRuns = 5;

// ---- Measuring --------------------------------------------------------------------------

long statusKiB(const char* field)
{
    // Looks for the line that begins with `field`, such as "VmRSS:", and parses the number after
    // it, which the kernel gives in kB; atol skips the whitespace and stops at the " kB" suffix.
    // Returns -1 if the file cannot be read or no line matches.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

// Lets the kernel's peak (VmHWM) start again from the current resident size.
void resetPeak()
{
    // The temporary stream is flushed and closed at the end of this statement, so the reset has
    // taken effect before the caller's next step.
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Measurement {
    double medianMs = 0;
    // Taken before the times are sorted, so a slower cold first run stays visible beside the
    // median.
    double firstMs = 0;
    long peakAddedKiB = 0; // highest resident size during a run, above the size before it
};

Measurement measure(const std::function<void()>& operation)
{
    Measurement m;
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        // The resident size is read before the peak is reset, so the difference is only what this
        // run added. Example: 120,000 KiB before and a VmHWM of 171,200 KiB after gives 51,200
        // KiB, printed as +50.0 MiB.
        const long before = statusKiB("VmRSS:");
        resetPeak();
        const auto start = std::chrono::steady_clock::now();
        operation();
        const auto end = std::chrono::steady_clock::now();
        // Only the largest growth across the runs is kept, not an average.
        m.peakAddedKiB = std::max(m.peakAddedKiB, statusKiB("VmHWM:") - before);
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Must be read before the sort below reorders the times.
    m.firstMs = times.front();
    std::sort(times.begin(), times.end());
    // Index size/2 is the middle of an odd count; with kRuns = 5 it is times[2].
    m.medianMs = times[times.size() / 2];
    return m;
}

void report(const char* what, const Measurement& m, double targetMs)
{
    // A ratio above 1 means the median is slower than the target; the peak is turned from KiB into
    // MiB by dividing by 1024.
    std::printf("%-52s median %8.2f ms (first %8.2f ms)  target %6.0f ms  ratio %5.2f  peak +%7.1f MiB\n", what,
                m.medianMs, m.firstMs, targetMs, m.medianMs / targetMs, m.peakAddedKiB / 1024.0);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // Failing to open, to write every byte or to close ends the whole benchmark with status 1, so
    // no operation is timed on a short file.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// ---- File images ------------------------------------------------------------------------

class LittleEndian
{
public:
    // Appends to the caller's vector by reference, so that vector must outlive the writer; every
    // field goes in little-endian order.
    explicit LittleEndian(std::vector<uint8_t>& out) : m_out(out) {}
    void id(const char* text) { m_out.insert(m_out.end(), text, text + 4); }
    // Writes the low byte, then the next; bits above 16 are dropped.
    void u16(uint32_t v)
    {
        m_out.push_back(static_cast<uint8_t>(v));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
    }
    // Low half first: u32(0x12345678) appends 78 56 34 12.
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

private:
    std::vector<uint8_t>& m_out;
};

std::vector<uint8_t> stereo24BitWav(uint32_t frames)
{
    // Six bytes per frame, two channels of three bytes: 1,000 frames give 6,000 data bytes and,
    // with the 44-byte header, a 6,044-byte file.
    const uint32_t dataBytes = frames * 6;
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    LittleEndian out(bytes);
    out.id("RIFF");
    // Counts everything after this field: the 4-byte WAVE id, the 24-byte fmt chunk and the 8-byte
    // data header, 36 bytes, plus the data.
    out.u32(36 + dataBytes);
    out.id("WAVE");
    out.id("fmt ");
    // PCM (format 1), two channels, 48 kHz, a byte rate of 48,000 x 6 = 288,000, 6-byte frames of
    // 24-bit samples.
    out.u32(16);
    out.u16(1);
    out.u16(2);
    out.u32(48000);
    out.u32(48000 * 6);
    out.u16(6);
    out.u16(24);
    out.id("data");
    out.u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // 8,000,000 stays under the 24-bit limit of 8,388,607; both channels get the same value as
        // its three low bytes, so -1 becomes FF FF FF and keeps its sign.
        const int32_t value = static_cast<int32_t>(8000000 * std::sin(i * 0.01));
        for (int channel = 0; channel < 2; ++channel)
            for (int b = 0; b < 3; ++b)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
    }
    return bytes;
}

// A SoundFont of about `totalBytes` with `samples` equal mono samples.
std::vector<uint8_t> soundFont(uint32_t totalBytes, uint32_t samples)
{
    // samples must be above zero. With 50,000,000 bytes and 200 samples: 25,000,000 / 200 =
    // 125,000 words each, so the sample data alone is the requested size.
    const uint32_t wordsPerSample = (totalBytes / 2) / samples;
    const uint32_t words = wordsPerSample * samples;
    // One 46-byte header per sample plus a closing record: 201 x 46 = 9,246 bytes for 200 samples.
    const uint32_t shdrBytes = (samples + 1) * 46;
    std::vector<uint8_t> bytes;
    // The fixed chunk headers come to 52 bytes, so 64 covers them and the buffer does not grow
    // while filled.
    bytes.reserve(64 + 2 * static_cast<std::size_t>(words) + shdrBytes);
    LittleEndian out(bytes);
    out.id("RIFF");
    out.u32(4 + (8 + 4 + 8 + 2 * words) + (8 + 4 + 8 + shdrBytes));
    out.id("sfbk");
    out.id("LIST");
    out.u32(4 + 8 + 2 * words);
    out.id("sdta");
    out.id("smpl");
    out.u32(2 * words);
    for (uint32_t i = 0; i < words; ++i)
        out.u16(static_cast<uint16_t>(static_cast<int16_t>(30000 * std::sin(i * 0.003))));
    out.id("LIST");
    out.u32(4 + 8 + shdrBytes);
    out.id("pdta");
    out.id("shdr");
    out.u32(shdrBytes);
    for (uint32_t s = 0; s <= samples; ++s) {
        // Zeroed first, so a shorter name is padded with zeros and the closing record's name stays
        // empty.
        char name[20] = {};
        if (s < samples)
            std::snprintf(name, sizeof name, "Sample %u", s);
        bytes.insert(bytes.end(), name, name + 20);
        const bool closing = s == samples;
        // Samples sit back to back: with 125,000 words each, sample 1 spans 125,000 to 250,000 and
        // loops from 125,008 to 249,992.
        const uint32_t start = closing ? 0 : s * wordsPerSample;
        const uint32_t end = closing ? 0 : start + wordsPerSample;
        out.u32(start);
        out.u32(end);
        out.u32(start + 8);
        // The 8 is taken off only for real samples, so the closing record's loop end stays 0
        // instead of wrapping below zero.
        out.u32(end - 8 * !closing);
        out.u32(closing ? 0 : 44100);
        // Original pitch 60 and no pitch correction, one byte each, then sample link 0 and sample
        // type 1, mono; the closing record has type 0.
        bytes.push_back(60);
        bytes.push_back(0);
        out.u16(0);
        out.u16(closing ? 0 : 1);
    }
    return bytes;
}

// ---- Benchmarks -------------------------------------------------------------------------

void benchWave(const std::string& folder)
{
    const uint32_t frames = Wave::kMaxFrames;
    const std::string path = folder + "/bench_files_24bit_stereo.wav";
    // Written before timing, so only reading the file is measured.
    writeFile(path, stereo24BitWav(frames));
    Logger logger;
    logger.setSink([](const char*) {});
    uint32_t words = 0;
    // Each run builds a new Wave, so its allocation is part of every run; words keeps the last
    // run's count.
    const Measurement m = measure([&] {
        Wave wave(&logger);
        wave.load(path.c_str(), Wave::CHANNEL_BOTH);
        words = wave.getSampleWords();
    });
    char what[96];
    std::snprintf(what, sizeof what, "WAV read, %u frames 24-bit stereo (%u words)", frames, words);
    report(what, m, 100);
    std::remove(path.c_str());
}

// What first touching fresh memory costs on this machine: the SoundFont reader has to
// write as many bytes of words as the file holds, so this bounds it from below.
void benchFreshMemory(std::size_t bytes)
{
    const Measurement m = measure([&] {
        // Filling with 2048 writes every word, so each page is touched; 50,000,000 bytes make
        // 25,000,000 words. The volatile read keeps the vector from being dropped.
        std::vector<uint16_t> words(bytes / 2, 2048);
        volatile uint16_t sink = words[words.size() / 3];
        (void)sink;
    });
    std::printf("%-52s median %8.2f ms (first %8.2f ms)  (baseline, no target)\n",
                "Fresh memory, first touch of 50 MB", m.medianMs, m.firstMs);
}

void benchSoundFont(const std::string& folder)
{
    const std::string path = folder + "/bench_files_50mb.sf2";
    writeFile(path, soundFont(50u * 1000 * 1000, 200));
    std::size_t listed = 0;
    // A new SoundFont per run, timed against 500 ms; listed keeps the last run's sample count.
    const Measurement m = measure([&] {
        SoundFont font;
        font.load(path.c_str());
        listed = font.getSampleList().size();
    });
    char what[96];
    std::snprintf(what, sizeof what, "SoundFont read, 50 MB (%zu samples)", listed);
    report(what, m, 500);
    std::remove(path.c_str());
}

// The .p2k data file at its two sizes: a full extended-memory image and the largest file
// the format allows (16 slots of 526,336 words).
void benchDataFile(const std::string& folder)
{
    Logger logger;
    logger.setSink([](const char*) {});
    // The peak is reset before the image is built, so VmHWM minus this size is what constructing
    // and clearing it added, set against 17 MiB.
    const long beforeImage = statusKiB("VmRSS:");
    resetPeak();
    Ziduz2000 image(nullptr, nullptr, &logger);
    image.clear();
    std::printf("%-52s resident +%7.1f MiB  (limit 17 MiB, ratio %.2f)\n", "Device image after clear",
                (statusKiB("VmHWM:") - beforeImage) / 1024.0, (statusKiB("VmHWM:") - beforeImage) / 1024.0 / 17);

    image.setExtendedMemory(true);
    // A sine of 2048 plus or minus 2,000 keeps every value between 48 and 4,048; each slot gets a
    // copy at 31,250.
    std::vector<unsigned short> words(image.getMaxSampleWords());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<unsigned short>(2048 + 2000 * std::sin(i * 0.001));
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        image.setSampleData(slot, words.data(), static_cast<unsigned>(words.size()), 31250);
    words = {};

    const std::string path = folder + "/bench_files.p2k";
    bool ok = true;
    // ok is and-ed over every run of every save and load, so one failure marks all figures invalid
    // in the note at the end.
    report("p2k save, full extended image", measure([&] { ok &= image.save(path.c_str()); }), 150);
    report("p2k load, full extended image", measure([&] { ok &= image.load(path.c_str()); }), 150);

    // Every slot's record claims a whole slot: the save writes 16 x 526,336 words.
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        writeAddress(image.m_sound_ast[slot].begin_addr, 0);
        writeAddress(image.m_sound_ast[slot].finish_addr, Ziduz2000::kSlotWords);
    }
    image.updateParamBytesFromStruct();
    report("p2k save, largest file (16 x 526,336 words)", measure([&] { ok &= image.save(path.c_str()); }), 150);
    report("p2k load, largest file (16 x 526,336 words)", measure([&] { ok &= image.load(path.c_str()); }), 150);
    std::remove(path.c_str());
    if (!ok)
        std::printf("  (a save or load failed: the figures above are not valid)\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    // FOLDER from the command line, else TMPDIR when set and not empty, else /tmp.
    const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    std::printf("median of %d runs; files in %s\n", kRuns, folder.c_str());
    benchWave(folder);
    benchFreshMemory(50u * 1000 * 1000);
    benchSoundFont(folder);
    benchDataFile(folder);
    return 0;
}
