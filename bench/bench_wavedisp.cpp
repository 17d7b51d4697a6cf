// Repaint cost of the waveform view for the longest sample (262,144 words) at every zoom
// level, at the loop editor's and the wave generator's sizes and at the widest view the
// control allows. Each figure is one repaint of the visible part, drawn by the view's own
// drawing code into a bitmap of the window's size scrolled to the left edge, the middle
// and the right edge. The "whole area" column draws the full virtual width instead, as a
// view that ignored scrolling would, for comparison.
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

constexpr double kLimitMs = 16.0;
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
    return {samples[samples.size() / 2], samples.back()};
}

double benchView(wxWindow* parent, const wxSize& size, const std::vector<uint16_t>& words)
{
    auto* view = new WaveDisp(parent, wxID_ANY, wxPoint(0, 0), size);
    view->setSampleData(words.data());
    view->setSampleWords(uint32_t(words.size()));
    view->setStartPoint(1000);
    view->setEndPoint(uint32_t(words.size() - 1000));
    view->setSustainLoopStart(100000);
    view->setSustainLoopEnd(200000);
    view->setHighlightType(WaveDisp::HIGHLIGHT_SUSTAIN_LOOP);

    std::printf("\nview %d x %d, %zu words (median of %d repaints; limit %.0f ms)\n", size.x, size.y, words.size(),
                kRepeats, kLimitMs);
    std::printf("%-5s %-7s %-8s %9s %9s %9s %9s %7s %13s\n", "zoom", "factor", "virtual", "left ms", "middle ms",
                "right ms", "worst ms", "ratio", "whole area ms");
    double worstRatio = 0;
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
        const double worst = std::max({at[0].worst, at[1].worst, at[2].worst});
        worstRatio = std::max(worstRatio, median / kLimitMs);
        std::printf("%-5d 1/%-5d %-8d %9.3f %9.3f %9.3f %9.3f %7.3f ", level, 1 << level, width, at[0].median,
                    at[1].median, at[2].median, worst, median / kLimitMs);
        if (whole >= 0)
            std::printf("%13.3f\n", whole);
        else
            std::printf("%13s\n", "-");
        view->zoomIn();
    }
    view->Destroy();
    return worstRatio;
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
    double slowest = 0;
    slowest = std::max(slowest, benchView(page, wxSize(950, 185), words));   // the loop editor's view
    slowest = std::max(slowest, benchView(page, wxSize(1009, 200), words));  // the wave generator's view
    slowest = std::max(slowest, benchView(page, wxSize(2047, 200), words));  // the widest view allowed
    std::printf("\nslowest median repaint / %.0f ms limit: %.3f (%s)\n", kLimitMs, slowest, slowest < 1.0 ? "within" : "OVER");
    frame->Destroy();
    return 0;
}
