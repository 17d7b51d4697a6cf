// The sound page's heaviest single operations on a full slot, headless: the worst preview
// build (a back-and-forth release loop over the whole slot, reversed) handed to the audio
// player, a purge of the whole slot with the memory laid out again, and the .p2s save and
// load of a full slot. Prints each median with its ratio to the limit.
//
//   bench_soundfiles [FOLDER]   (the file goes to FOLDER, default $TMPDIR or /tmp)
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "core/files/soundfile.h"
#include "core/image/ziduz2000.h"
#include "sound/soundpreview.h"
#include "sound/soundpurge.h"
#include "support/fakeaudiohost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 11;
constexpr unsigned char kSound = 2;

// `prepare` (not timed), then `operation`, kRuns times; the median in milliseconds.
double medianMs(const std::function<void()>& prepare, const std::function<void()>& operation)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        operation();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double ms, double limitMs)
{
    std::printf("%-62s median %7.2f ms  limit %5.1f ms  ratio %.3f\n", what, ms, limitMs, ms / limitMs);
}

// The slot full of a sine and the record claiming all of it, points at both ends.
void fillWholeSlot(Ziduz2000& image)
{
    uint16_t* slot = image.getSampleData(kSound);
    for (uint32_t k = 0; k < Ziduz2000::kSlotWords; ++k)
        slot[k] = uint16_t(2048 + 1500 * std::sin(k * 0.01));
    SoundRecord& r = image.m_sound_ast[kSound];
    r.sample_status = SoundRecord::kHasSample | SoundRecord::kSampled | SoundRecord::kReleaseLoopOn |
                      SoundRecord::kBackAndForth | SoundRecord::kReverse;
    writeAddress(r.begin_addr, 0);
    writeAddress(r.start_point, 0);
    writeAddress(r.end_point, Ziduz2000::kSlotWords);
    writeAddress(r.release_loop_start, 0);
    writeAddress(r.release_loop_end, Ziduz2000::kSlotWords - 1);
    writeAddress(r.finish_addr, Ziduz2000::kSlotWords);
    image.updateParamBytesFromStruct();
}

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 1 ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    Logger logger;
    logger.setSink([](const char*) {});
    Ziduz2000 image(nullptr, nullptr, &logger);
    auto host = std::make_unique<FakeAudioHost>();
    host->devices = {{"Fake Out", 2, 0.01}};
    Audio audio(&logger, std::move(host));
    auto buffer = std::make_unique<uint16_t[]>(SoundPreview::kBufferWords);
    std::printf("median of %d runs, one slot of %u words\n", kRuns, unsigned(Ziduz2000::kSlotWords));

    fillWholeSlot(image);
    uint32_t played = 0;
    report("preview build, back and forth over the whole slot + setAudioData", medianMs([] {}, [&] {
               const SoundPreview::Preview p =
                   SoundPreview::build(image, kSound, SoundPreview::RELEASE_LOOP, buffer.get());
               audio.setAudioData(p.words, p.count);
               played = p.count;
           }),
           10.0);
    std::printf("  (%u words handed to the player)\n", unsigned(played));

    const std::string path = folder + "/bench_soundfiles.p2s";
    bool ok = true;
    report(".p2s save of a full slot", medianMs([] {}, [&] { ok &= SoundFile::save(image, kSound, path); }), 50.0);
    report(".p2s load of a full slot", medianMs([] {}, [&] { ok &= SoundFile::load(image, kSound, path, nullptr); }),
           50.0);
    std::remove(path.c_str());

    report("purge of a full slot with the memory laid out again",
           medianMs([&] { fillWholeSlot(image); }, [&] { ok &= SoundPurge::purge(image, kSound); }), 10.0);
    if (!ok)
        std::printf("  (a save, load or purge failed: the figures above are not valid)\n");
    return ok ? 0 : 1;
}
