#pragma once
#include "sound/boundedsamples.h"

#include <array>
#include <cstdint>

// The six points of a sound as the loop editor edits them, in the order the editor
// remembers and writes them (which is not the order of the sound record).
enum LoopPoint : int {
    POINT_START,
    POINT_END,
    POINT_SUSTAIN_START,
    POINT_SUSTAIN_END,
    POINT_RELEASE_START,
    POINT_RELEASE_END,
    kLoopPoints
};

using LoopPointValues = std::array<int32_t, kLoopPoints>;

// One point as its field holds it: the value last set and the range it is read through.
// A value below the minimum reads as the minimum, otherwise one above the maximum reads
// as the maximum; so with an inverted range (minimum above maximum) a value below the
// minimum reads as the minimum and every other value as the maximum.
// As a spin control does, the field keeps what it reads: a value set outside the range,
// or held by a range that moved, becomes the bound it reads as, so a point that a range
// or a rule once held never comes back when the range widens again. Through an inverted
// range no stored value would read the same, so the value stays as it was set; once the
// range turns right again the value becomes what it read through the inverted one.
struct PointField {
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 10;

    int32_t read() const { return value < minimum ? minimum : value > maximum ? maximum : value; }
    bool inverted() const { return minimum > maximum; }

    void setValue(int32_t newValue)
    {
        value = newValue;
        clamp();
    }
    void setMinimum(int32_t newMinimum) { setRange(newMinimum, maximum); }
    void setMaximum(int32_t newMaximum) { setRange(minimum, newMaximum); }
    void setRange(int32_t newMinimum, int32_t newMaximum)
    {
        const int32_t shown = read();
        minimum = newMinimum;
        maximum = newMaximum;
        if (!inverted())
            setValue(shown);
    }
    void clamp()
    {
        if (!inverted())
            value = read();
    }
};

// Where a pass through the points ends: the loop editor page writes the ordered points
// into the waveform view and the image (then repaints, restarts a looped preview and
// sends the sound online), and refreshes itself.
class LoopPointSink
{
public:
    virtual ~LoopPointSink() = default;
    virtual void writePoints(const LoopPointValues& points) = 0;
    virtual void refreshPage() = 0;
};

// The loop editor's points: the source of truth that its six point fields only show.
// It keeps the points in order (each start below its end, the loops inside the start
// and end points, the sustain loop ending before the release loop), remembers the value
// each point had when its last edit was finished, so that an edit acts only on a change,
// and snaps a small move of the start point to a near-silent word close by.
class LoopPointModel
{
public:
    // Loop points may lie anywhere up to here, whatever the sample's length.
    static constexpr int32_t kLoopPointMaximum = 262144;
    // A start point moved by at most this many words snaps.
    static constexpr int32_t kSnapReach = 10;
    // Moving up, it snaps only to a near-silent word at most this many words above where
    // the user put it, so that a nudge never lands in a distant fade-out.
    static constexpr int32_t kUpwardSnapDistance = 1000;
    // Words that count as near-silent for the snap: 2048 ± 9.
    static constexpr uint16_t kSnapLow = 2039;
    static constexpr uint16_t kSnapHigh = 2057;

    explicit LoopPointModel(LoopPointSink& sink) : m_sink(sink) {}

    const PointField& field(LoopPoint point) const { return m_fields[point]; }
    int32_t read(LoopPoint point) const { return m_fields[point].read(); }
    LoopPointValues readAll() const;
    // Stores a value as its field takes it (see `PointField`); nothing else happens.
    void set(LoopPoint point, int32_t value) { m_fields[point].setValue(value); }
    int32_t remembered(LoopPoint point) const { return m_remembered[point]; }
    // Every remembered value becomes what its point now reads.
    void rememberAll();

    // While false, the point edits adjust no range and nothing is written.
    void setUpdateActive(bool active) { m_updateActive = active; }
    bool updateActive() const { return m_updateActive; }
    // True while the ordered points are being written out.
    bool writing() const { return m_writing; }

    // Another sound, or the sound's sample replaced: every range opened up, the sound's
    // points, the ranges its sample size gives and each end kept above its start.
    void load(const LoopPointValues& points, uint32_t sampleWords);
    // The start point runs to the last word of the sample (0 without one), the end point
    // to the sample size.
    void setSampleWords(uint32_t sampleWords);

    // The user left `value` in the point's field. The partner's range follows, and when
    // the point now reads differently from what was remembered for it, a start point moved
    // by a few words snaps to near-silence in `words`, the point is kept on its side of its
    // partner, all points are ordered and written, and the point's new value is
    // remembered. Returns whether it got that far.
    bool edit(LoopPoint point, int32_t value, const BoundedSamples& words);
    // A search found where the point lands: stores it, keeps it on its side of its partner
    // (unless `keepPairOrder` is false), orders and writes all points and remembers it.
    void finishSearch(LoopPoint point, int32_t landing, bool keepPairOrder = true);

    // Orders the six points (two passes of the nine rules) and hands them to the sink,
    // while the edits are active; then lets the page refresh in any case.
    void updateLoopParameters();

private:
    void adjustPartnerRange(LoopPoint point);
    void boundSustainEndByEnd();
    void snapStart(const BoundedSamples& words);
    int32_t upwardSnap(int32_t start, const BoundedSamples& words) const;
    void keepPairOrder(LoopPoint point);
    void applyOrderingRules();

    LoopPointSink& m_sink;
    std::array<PointField, kLoopPoints> m_fields{};
    LoopPointValues m_remembered{};
    bool m_updateActive = true;
    bool m_writing = false;
};
