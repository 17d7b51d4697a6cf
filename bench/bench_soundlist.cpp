// The import dialog's "Sound:" list for a SoundFont with many sample headers: the time
// from choosing the file until the dialog answers again with every header listed (median
// of a few runs), and the time until the list's popup first shows and is drawn, for 1,000,
// 10,000 and 100,000 headers, with the ratio of both together to the limits (1 s for
// 10,000 headers, 10 s for 100,000).
//
// Run under a display (xvfb-run -a build/bench/bench_soundlist).
#include "benchtiming.h"
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "samples/loadsample.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <wx/odcombo.h>
#include <wx/frame.h>
#include <wx/odcombo.h>

namespace {

constexpr int kRuns = 3;

} // namespace

int main()
{
    guitest::ensureApp();
    TempDir dir{"karvenna-bench-soundlist"};
    Logger logger;
    Ziduz2000 image(nullptr, nullptr, &logger);
    auto host = std::make_unique<FakeAudioHost>();
    host->devices = {{"Fake Out", 2, 0.01}};
    Audio audio(&logger, std::move(host));
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* dialog = new LoadSampleDlg(owner, wxDefaultPosition, 600, 500, nullptr, &image, &audio, &logger);
    dialog->Show();
    guitest::pump(200);

    std::printf("SoundFont headers listed in the import dialog's \"Sound:\" list (median of %d runs)\n", kRuns);
    std::printf("%10s %12s %12s %10s %8s\n", "headers", "load ms", "popup ms", "limit ms", "ratio");
    for (unsigned headers : {1000u, 10000u, 100000u}) {
        const std::string path = dir.write("bank" + std::to_string(headers) + ".sf2", sf2WithManyHeaders(headers));
        const double load = medianMs(kRuns, [&] {
            dialog->loadFile(wxString::FromUTF8(path));
            guitest::pump(0);
        });
        if (dialog->m_soundCombo->GetCount() != headers) {
            std::printf("%u headers: the list holds %u entries\n", headers, dialog->m_soundCombo->GetCount());
            return 1;
        }
        // The first showing after a load measures the rows it draws; later ones cost less.
        const auto start = std::chrono::steady_clock::now();
        dialog->m_soundCombo->Popup();
        guitest::pumpUntil([&] { return dialog->m_soundCombo->IsPopupShown(); });
        dialog->m_soundCombo->GetPopupControl()->GetControl()->Update();
        const double popup =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        dialog->m_soundCombo->Dismiss();
        guitest::pump(20);
        const double limit = headers >= 100000 ? 10000.0 : headers >= 10000 ? 1000.0 : 0.0;
        if (limit > 0)
            std::printf("%10u %12.1f %12.1f %10.0f %8.3f\n", headers, load, popup, limit, (load + popup) / limit);
        else
            std::printf("%10u %12.1f %12.1f %10s %8s\n", headers, load, popup, "-", "-");
    }
    dialog->Destroy();
    owner->Destroy();
    guitest::pump(50);
    return 0;
}
