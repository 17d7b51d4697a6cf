// Repaint cost of the waveform view for the longest sample (262,144 words) at every zoom
// level, at the loop editor's and the wave generator's sizes and at the widest view the
// control allows. Each figure is one repaint of the visible part, drawn by the view's own
// drawing code into a bitmap of the window's size scrolled to the left edge, the middle
// and the right edge. The "whole area" column draws the full virtual width instead, as a
// view that ignored scrolling would, for comparison.
//
// Limits: the slowest repaint over every zoom level and position stays within half a
// frame (5 ms) at the page views' sizes, so a loaded machine still keeps up, and within
// 8 ms at the widest view.
// Run under a display (xvfb-run -a build/bench/bench_wavedisp).
#include "controls/wavedisp.h"
#include "support/guitest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

constexpr int kRepeats = 15;
constexpr int kWidestBitmap = 32767;

std::vector<uint16_t> longestSample()
{
    std::vector<uint16_t> words(262144);
    for (size_t i = 0; i < words.size(); ++i) {
        const double t = double(i) / double(words.size());
        const double v = 2047.0 * std::sin(double(i) * (0.001 + 0.2 * t)) * (1.0 - 0.5 * t);
        words[i] = uint16_t(std::clamp(2048.0 + v, 0.0, 4095.0));
    }
    return words;
}

struct Timing {
    double median;
    double fastest;
    double worst;
};

// One drawing of `visible` (virtual coordinates) into a window-sized bitmap, repeated after
// a warm-up drawing; the median is the figure, the worst shows the noise of a busy machine.
Timing timeRepaint(WaveDisp& view, const wxRect& visible, wxBitmap& target)
{
    std::vector<double> samples;
    for (int i = 0; i <= kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        {
            wxMemoryDC dc(target);
            dc.SetDeviceOrigin(-visible.x, -visible.y);
            view.paint(dc, visible);
        }
        if (i > 0)
            samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

struct ViewCase {
    wxSize size;
    const char* role;
    double limitMs;
};

// The slowest median repaint over every zoom level and position, with the range of all
// repaints at that level.
struct Slowest {
    double median = 0;
    double fastest = 0;
    double worst = 0;
    int level = 0;
};

Slowest benchView(wxWindow* parent, const ViewCase& viewCase, const std::vector<uint16_t>& words)
{
    const wxSize size = viewCase.size;
    auto* view = new WaveDisp(parent, wxID_ANY, wxPoint(0, 0), size);
    view->setSampleData(words.data());
    view->setSampleWords(uint32_t(words.size()));
    view->setStartPoint(1000);
    view->setEndPoint(uint32_t(words.size() - 1000));
    view->setSustainLoopStart(100000);
    view->setSustainLoopEnd(200000);
    view->setHighlightType(WaveDisp::HIGHLIGHT_SUSTAIN_LOOP);

    std::printf("\nview %d x %d (%s), %zu words (median of %d repaints; limit %.0f ms)\n", size.x, size.y,
                viewCase.role, words.size(), kRepeats, viewCase.limitMs);
    std::printf("%-5s %-7s %-8s %9s %9s %9s %15s %7s %13s\n", "zoom", "factor", "virtual", "left ms", "middle ms",
                "right ms", "range ms", "ratio", "whole area ms");
    Slowest slowest;
    for (int level = 0; level <= WaveZoom::deepestLevel; ++level) {
        const int width = int(view->getVirtualWidth());
        const int height = int(view->getVirtualHeight());
        wxBitmap target(size.x, size.y, 24);
        const int lefts[3] = {0, (width - size.x) / 2, width - size.x};
        Timing at[3];
        for (int i = 0; i < 3; ++i)
            at[i] = timeRepaint(*view, wxRect(lefts[i], 0, size.x, height), target);
        // Bitmaps wider than 32,767 pixels cannot be drawn into; such rows show "-".
        double whole = -1;
        if (width <= kWidestBitmap) {
            wxBitmap wholeTarget(std::max(width, 1), std::max(height, 1), 24);
            whole = timeRepaint(*view, wxRect(0, 0, width, height), wholeTarget).median;
        }
        const double median = std::max({at[0].median, at[1].median, at[2].median});
        const double fastest = std::min({at[0].fastest, at[1].fastest, at[2].fastest});
        const double worst = std::max({at[0].worst, at[1].worst, at[2].worst});
        if (median > slowest.median)
            slowest = {median, fastest, worst, level};
        char range[32];
        std::snprintf(range, sizeof range, "%.3f-%.3f", fastest, worst);
        std::printf("%-5d 1/%-5d %-8d %9.3f %9.3f %9.3f %15s %7.3f ", level, 1 << level, width, at[0].median,
                    at[1].median, at[2].median, range, median / viewCase.limitMs);
        if (whole >= 0)
            std::printf("%13.3f\n", whole);
        else
            std::printf("%13s\n", "-");
        view->zoomIn();
    }
    view->Destroy();
    return slowest;
}

} // namespace

int main()
{
    guitest::ensureApp();
    if (!wxTheApp)
        return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(2100, 400));
    auto* page = new wxPanel(frame);
    const std::vector<uint16_t> words = longestSample();
    const ViewCase views[] = {
        {wxSize(950, 185), "the loop editor's view", 5.0},
        {wxSize(1009, 200), "the wave generator's view", 5.0},
        {wxSize(2047, 200), "the widest view allowed", 8.0},
    };
    std::vector<Slowest> results;
    for (const ViewCase& view : views)
        results.push_back(benchView(page, view, words));
    std::printf("\nslowest median repaint over every zoom level and position:\n");
    for (size_t i = 0; i < results.size(); ++i) {
        const Slowest& r = results[i];
        const ViewCase& v = views[i];
        std::printf("  %4d x %-3d %7.3f ms at zoom %d (range %.3f-%.3f) / %.0f ms limit: %.3f (%s)\n", v.size.x,
                    v.size.y, r.median, r.level, r.fastest, r.worst, v.limitMs, r.median / v.limitMs,
                    r.median <= v.limitMs ? "within" : "OVER");
    }
    frame->Destroy();
    return 0;
}
