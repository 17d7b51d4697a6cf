// Cost of one slider event on the map page when the map uses all eight sounds of its half:
// the byte stored, the value field written, the image re-encoded, the VCA graph's eight
// curves rebuilt, and then the graph repainted by its own drawing code into a bitmap of
// its size. The figure is the median over many events (the slider swept back and forth);
// the worst shows the noise of a busy machine. Limit: 16 ms, one frame at 60 Hz.
// Run under a display (xvfb-run -a build/bench/bench_map_page).
#include "controls/envdisp.h"
#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"
#include "map/mappanelimpl.h"
#include "map/mapparam.h"
#include "support/controlevents.h"
#include "support/guitest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/slider.h>

namespace {

constexpr double kLimitMs = 16.0;
constexpr int kEvents = 200;

using Timer = std::chrono::steady_clock;

double msSince(Timer::time_point start)
{
    return std::chrono::duration<double, std::milli>(Timer::now() - start).count();
}

void fillHalfWithSounds(Ziduz2000& image)
{
    for (unsigned s = 0; s < 8; ++s) {
        SoundRecord& sound = image.m_sound_ast[s];
        sound.transposeMap(0) = 0;
        sound.sample_status = SoundRecord::kHasSample;
        sound.amp_attack_rate = static_cast<unsigned char>(5 + 7 * s);
        sound.amp_decay_rate = static_cast<unsigned char>(10 + 5 * s);
        sound.amp_sustain_level = static_cast<unsigned char>(100 + 15 * s);
        sound.amp_release_rate = static_cast<unsigned char>(20 + 4 * s);
        sound.amp_2nd_release_rate = static_cast<unsigned char>(30 + 3 * s);
    }
    image.updateParamBytesFromStruct();
}

struct Figures {
    double eventMs;
    double paintMs;
    double totalMs;
};

} // namespace

int main()
{
    guitest::ensureApp();
    Ziduz2000 image(nullptr, nullptr, nullptr);
    fillHalfWithSounds(image);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1265, 765));
    auto* controller = new MyMapParam(frame, nullptr, &image, 0);
    frame->Show();
    guitest::pump(100);
    MapPanelImpl* page = controller->getPage();
    controller->updateGUI();

    wxSlider* slider = page->getSlider(MapPanel::AMP_ATTACK);
    EnvDisp* graph = page->getVcaGraph();
    wxBitmap target(graph->getGraphSize(), 24);

    std::vector<Figures> samples;
    for (int i = 0; i <= kEvents; ++i) {
        const int value = (i % 254) - 127;
        const auto start = Timer::now();
        guitest::moveSlider(slider, value);
        const double eventMs = msSince(start);
        const auto paintStart = Timer::now();
        {
            wxMemoryDC dc(target);
            graph->paint(dc);
        }
        const double paintMs = msSince(paintStart);
        if (i > 0) // the first event warms the caches up
            samples.push_back({eventMs, paintMs, eventMs + paintMs});
    }
    if (graph->getEnvelopes().size() != 8)
        std::printf("warning: the graph holds %zu curves, not 8\n", graph->getEnvelopes().size());

    auto median = [&](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : samples)
            values.push_back(f.*field);
        std::sort(values.begin(), values.end());
        return std::make_pair(values[values.size() / 2], values.back());
    };
    const auto event = median(&Figures::eventMs);
    const auto paint = median(&Figures::paintMs);
    const auto total = median(&Figures::totalMs);
    std::printf("map page, one slider event with a graph of %zu curves (%d events; limit %.0f ms)\n",
                graph->getEnvelopes().size(), kEvents, kLimitMs);
    std::printf("%-28s %10s %10s\n", "", "median ms", "worst ms");
    std::printf("%-28s %10.3f %10.3f\n", "event (store, encode, build)", event.first, event.second);
    std::printf("%-28s %10.3f %10.3f\n", "repaint of the graph", paint.first, paint.second);
    std::printf("%-28s %10.3f %10.3f\n", "total", total.first, total.second);
    std::printf("ratio of the median total to the limit: %.3f\n", total.first / kLimitMs);
    frame->Destroy();
    guitest::pump(20);
    return 0;
}
