#include "support/scenario.h"

#include <ostream>
#include <sstream>

// ---- RecordingPanel ----------------------------------------------------------------------

void RecordingPanel::record(Call call, bool closeMidi)
{
    // The time comes from the shared manual clock, so finishedAtMs reports simulated milliseconds,
    // not wall time.
    calls.push_back({call, closeMidi, m_clock.nowMs()});
}

void RecordingPanel::transferStarted()
{
    record(Call::Started);
    m_inTransfer = true;
}

void RecordingPanel::transferFinished(bool closeMidi)
{
    record(Call::Finished, closeMidi);
    m_inTransfer = false;
    // The isMIDIopen check means a second Finished asking to close MIDI does not call close on a
    // connection already closed.
    if (closeMidi && m_midi && m_midi->isMIDIopen())
        m_midi->close();
}

int RecordingPanel::count(Call call) const
{
    int n = 0;
    for (const Entry& entry : calls)
        n += entry.call == call;
    return n;
}

long RecordingPanel::finishedAtMs() const
{
    // Scans from the front, so when the engine reports Finished more than once the earliest time
    // wins.
    for (const Entry& entry : calls)
        if (entry.call == Call::Finished)
            return entry.atMs;
    return -1;
}

// Found by gtest through argument lookup, so a failed expectation prints an update as, for
// example, {50, "Sending"}.
void PrintTo(const RecordingProgressView::Update& update, std::ostream* os)
{
    *os << "{" << update.value << ", \"" << update.text << "\"}";
}

int linesContaining(const LogCapture& log, const std::string& text)
{
    int n = 0;
    for (const std::string& line : log.lines)
        n += line.find(text) != std::string::npos;
    return n;
}

// ---- Records ----------------------------------------------------------------------------

namespace {
// Offset of the sample status byte in a simulated sound record; zeroing it matches clearing
// sample_status on the image side.
constexpr std::size_t kSampleStatusByte = 44;

// Byte k is seed*31 + index*7 + k*13 + 1, cut to 8 bits: seed 1, index 0 gives 32, 45, 58, and so
// on. The callers add 100 for maps and 200 for presets, so map 0 and sound 0 already differ in
// their first byte.
void fillPattern(unsigned char* bytes, std::size_t count, unsigned seed, unsigned index)
{
    for (std::size_t k = 0; k < count; ++k)
        bytes[k] = static_cast<unsigned char>(seed * 31u + index * 7u + k * 13u + 1u);
}

::testing::AssertionResult compareBytes(const unsigned char* image, const uint8_t* instrument, std::size_t count)
{
    // Stops at the first differing byte and names its offset and both values.
    for (std::size_t k = 0; k < count; ++k)
        if (image[k] != instrument[k])
            return ::testing::AssertionFailure() << "byte " << k << ": image " << int(image[k]) << ", instrument "
                                                 << int(instrument[k]);
    return ::testing::AssertionSuccess();
}
} // namespace

void fillImageRecords(Ziduz2000& image, unsigned seed)
{
    for (unsigned i = 0; i < Ziduz2000::kSounds; ++i) {
        fillPattern(image.m_sound_ast[i].bytes(), SoundRecord::kSize, seed, i);
        // Cleared after the fill, overwriting whatever the pattern put there, so no sound counts
        // as having a sample until a test marks it.
        image.m_sound_ast[i].sample_status = 0;
    }
    for (unsigned i = 0; i < Ziduz2000::kMaps; ++i)
        fillPattern(image.m_map_ast[i].bytes(), MapRecord::kSize, seed, 100 + i);
    for (unsigned i = 0; i < Ziduz2000::kPresets; ++i)
        fillPattern(image.m_preset_ast[i].bytes(), PresetRecord::kSize, seed, 200 + i);
    image.updateParamBytesFromStruct();
}

// Uses the same formula and index offsets as fillImageRecords, so both sides filled with one seed
// start from the same pattern and different seeds tell the sides apart.
void fillInstrumentRecords(SimMemory& memory, unsigned seed)
{
    for (unsigned i = 0; i < sim::kSounds; ++i) {
        fillPattern(memory.sound(i).data(), sim::kSoundBytes, seed, i);
        memory.sound(i)[kSampleStatusByte] = 0;
    }
    for (unsigned i = 0; i < sim::kMaps; ++i)
        fillPattern(memory.map(i).data(), sim::kMapBytes, seed, 100 + i);
    for (unsigned i = 0; i < sim::kPresets; ++i)
        fillPattern(memory.preset(i).data(), sim::kPresetBytes, seed, 200 + i);
}

// `sound` is a zero-based index; the record is then rewritten through updateParamBytesFromStruct
// as in fillImageRecords.
void markSoundUsed(Ziduz2000& image, unsigned sound)
{
    image.m_sound_ast[sound].sample_status = SoundRecord::kHasSample;
    image.updateParamBytesFromStruct();
}

::testing::AssertionResult sameRecord(const Ziduz2000& image, const SimMemory& memory, RecordKind kind, unsigned index)
{
    switch (kind) {
    case RecordKind::Sound:
        // Failure messages number records from one: index 0 prints as "sound 1".
        return compareBytes(image.m_sound_ast[index].bytes(), memory.sound(index).data(), SoundRecord::kSize)
               << " (sound " << index + 1 << ")";
    case RecordKind::Map:
        return compareBytes(image.m_map_ast[index].bytes(), memory.map(index).data(), MapRecord::kSize)
               << " (map " << index + 1 << ")";
    case RecordKind::Preset:
        return compareBytes(image.m_preset_ast[index].bytes(), memory.preset(index).data(), PresetRecord::kSize)
               << " (preset " << index + 1 << ")";
    }
    // Reached only for a value outside the enum's three cases.
    return ::testing::AssertionFailure() << "unknown record kind";
}

::testing::AssertionResult sameRecords(const Ziduz2000& image, const SimMemory& memory, RecordKind kind)
{
    const unsigned count = kind == RecordKind::Sound ? Ziduz2000::kSounds
                           : kind == RecordKind::Map ? Ziduz2000::kMaps
                                                     : Ziduz2000::kPresets;
    // Returns the first mismatching record's failure, with its byte and record number.
    for (unsigned index = 0; index < count; ++index) {
        ::testing::AssertionResult same = sameRecord(image, memory, kind, index);
        if (!same)
            return same;
    }
    return ::testing::AssertionSuccess();
}

// ---- Scenario ----------------------------------------------------------------------------

Scenario::Scenario()
{
    // The order matters: the backend's raw pointer is kept before ownership moves into MIDI, the
    // panel needs midi, freshImage needs midi and panel, and the link needs the instrument and the
    // wire.
    auto backend = std::make_unique<LoopbackMidiBackend>();
    wire = backend.get();
    midi = std::make_unique<MIDI>(&logger, std::move(backend));
    panel = std::make_unique<RecordingPanel>(clock, midi.get());
    freshImage();
    link = std::make_unique<SimLink>(instrument, *wire, clock);
}

Scenario::~Scenario()
{
    // Dropping the link first lets it detach from the wire while midi, which owns the wire, still
    // exists.
    link.reset();
}

bool Scenario::start(const std::function<bool(Ziduz2000&)>& starter)
{
    // A starter that returns false leaves the panel's call log and transfer mode untouched.
    const bool started = starter(*image);
    if (started)
        panel->transferStarted();
    return started;
}

void Scenario::freshImage()
{
    // The previous image is destroyed here; the new one shares MIDI, panel, logger and progress
    // view with it.
    image = std::make_unique<Ziduz2000>(midi.get(), panel.get(), &logger, &progress);
    // Without this the engine's own pauses would not move the simulated clock.
    image->setClock(clock);
}

void Scenario::step()
{
    // The clock moves first, so the link and the engine both see the new millisecond.
    clock.advance(1);
    link->pump();
    image->handler();
    ++m_steps;
}

void Scenario::steps(long count)
{
    for (long i = 0; i < count; ++i)
        step();
}

::testing::AssertionResult Scenario::runUntil(const std::function<bool()>& done, long budget)
{
    // With budget 3 and a condition that becomes true after two steps: check, step, check, step,
    // check succeeds; a budget of 0 only checks once.
    for (long i = 0; i < budget; ++i) {
        if (done())
            return ::testing::AssertionSuccess();
        step();
    }
    // Catches a condition that became true on the last allowed step.
    if (done())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scenario exceeded its budget of " << budget << " steps\n" << describe();
}

::testing::AssertionResult Scenario::runUntilIdle(long budget)
{
    return runUntil([this] { return image->transferFinished(); }, budget);
}

std::vector<SimTranscriptEntry> Scenario::messages(SimDirection direction) const
{
    std::vector<SimTranscriptEntry> out;
    // Channel messages such as the panic are dropped; stray and invalid frames are kept.
    for (const SimTranscriptEntry& entry : instrument.transcript().entries())
        if (entry.direction == direction && entry.kind != SimMsg::ChannelMessage)
            out.push_back(entry);
    return out;
}

std::vector<SimTranscriptEntry> Scenario::sentToInstrument() const
{
    return messages(SimDirection::ToInstrument);
}

std::vector<SimTranscriptEntry> Scenario::sentByInstrument() const
{
    return messages(SimDirection::FromInstrument);
}

std::string Scenario::describe() const
{
    std::ostringstream out;
    out << "job " << image->getCurrentJob() << " state " << image->getJobState() << " at " << clock.nowMs()
        << " ms\n--- wire ---\n"
        << instrument.transcript().toString() << "--- log ---\n";
    for (const std::string& line : log.lines)
        out << line << "\n";
    return out.str();
}
