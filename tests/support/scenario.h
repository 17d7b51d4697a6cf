#pragma once
// Runs the transfer engine against the simulated instrument on simulated time. Each step
// lets one millisecond pass, lets the instrument catch up and takes one engine step, as
// the main panel's idle handler does; the engine's own pauses move the same clock. A
// scenario that does not finish within its step budget fails with the wire transcript.
// What happened is kept for the checks: every message on the wire (the instrument's
// transcript), every call into the main panel and every change of the progress view.
#include "core/base/clock.h"
#include "core/base/logger.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "core/transfer/progressview.h"
#include "core/transfer/transferpanel.h"
#include "core/image/ziduz2000.h"
#include "support/logcapture.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The main panel as the engine sees it: records each call and, like the real panel,
// closes MIDI when a job asks for it.
class RecordingPanel : public TransferPanel
{
public:
    enum class Call { Started, Finished, UpdateGUI, RefreshNotebook, UpdateWaveView, ResetWaveViewZoom };
    struct Entry {
        Call call;
        bool closeMidi; // Finished only
        long atMs;
    };

    RecordingPanel(const Clock& clock, MIDI* midi) : m_clock(clock), m_midi(midi) {}

    void transferStarted() override;
    void transferFinished(bool closeMidi) override;
    void updateGUI() override { record(Call::UpdateGUI); }
    void refreshNotebook() override { record(Call::RefreshNotebook); }
    void updateWaveView() override { record(Call::UpdateWaveView); }
    void resetWaveViewZoom() override { record(Call::ResetWaveViewZoom); }

    int count(Call call) const;
    // Clock time of the first transferFinished call; -1 when the job has not ended.
    long finishedAtMs() const;
    // The panel's transfer mode: entered by transferStarted, left by transferFinished.
    bool inTransfer() const { return m_inTransfer; }

    std::vector<Entry> calls;

private:
    void record(Call call, bool closeMidi = false);

    const Clock& m_clock;
    MIDI* m_midi;
    bool m_inTransfer = false;
};

// The progress dialog: remembers every update, show and hide in order.
class RecordingProgressView : public ProgressView
{
public:
    struct Update {
        int value;
        std::string text;
        bool operator==(const Update& other) const { return value == other.value && text == other.text; }
    };

    void update(int value, const std::string& message) override { updates.push_back({value, message}); }
    void show() override { shown = true; ++shows; }
    void hide() override { shown = false; ++hides; }

    std::vector<Update> updates;
    bool shown = false;
    int shows = 0;
    int hides = 0;
};

void PrintTo(const RecordingProgressView::Update& update, std::ostream* os);

// How many captured log lines contain `text`.
int linesContaining(const LogCapture& log, const std::string& text);

// Records on either side, with contents that differ per record and per seed, so a test
// can tell which side's record ended where. The sample status byte of every sound is left
// 0 (no sample); tests mark the sounds they want used.
enum class RecordKind { Sound, Map, Preset };
void fillImageRecords(Ziduz2000& image, unsigned seed);
void fillInstrumentRecords(SimMemory& memory, unsigned seed);
void markSoundUsed(Ziduz2000& image, unsigned sound);
::testing::AssertionResult sameRecord(const Ziduz2000& image, const SimMemory& memory, RecordKind kind,
                                      unsigned index);
// Every record of the kind (16 sounds, 16 maps or 12 presets) is the same on both sides.
::testing::AssertionResult sameRecords(const Ziduz2000& image, const SimMemory& memory, RecordKind kind);

class Scenario
{
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Calls a starter the way the pages and menus do: the panel enters transfer mode when
    // it returns true.
    bool start(const std::function<bool(Ziduz2000&)>& starter);
    // Replaces the image by a new one on the same MIDI, panel, progress view and clock, as
    // a user who opens a new image before fetching one.
    void freshImage();
    // One simulated millisecond and one engine step.
    void step();
    void steps(long count);
    // Steps until the engine is idle; fails when `budget` steps were not enough.
    ::testing::AssertionResult runUntilIdle(long budget);
    // Steps until `done` holds (checked before each step); fails after `budget` steps.
    ::testing::AssertionResult runUntil(const std::function<bool()>& done, long budget);

    long nowMs() const { return clock.nowMs(); }
    long stepsTaken() const { return m_steps; }

    // Messages that crossed in one direction, in order; channel messages (the panic) left out.
    std::vector<SimTranscriptEntry> sentToInstrument() const;
    std::vector<SimTranscriptEntry> sentByInstrument() const;
    // The wire transcript and the engine's log, for failure messages.
    std::string describe() const;

    ManualClock clock;
    Logger logger;
    LogCapture log{logger};
    SimInstrument instrument;
    LoopbackMidiBackend* wire = nullptr; // owned by midi
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<RecordingPanel> panel;
    RecordingProgressView progress;
    std::unique_ptr<Ziduz2000> image;

private:
    std::vector<SimTranscriptEntry> messages(SimDirection direction) const;

    std::unique_ptr<SimLink> link; // destroyed first: detaches from the wire
    long m_steps = 0;
};
