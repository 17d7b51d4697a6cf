#include "sound/looppoints.h"

#include <algorithm>

namespace {

bool isPairStart(LoopPoint point)
{
    return point == POINT_START || point == POINT_SUSTAIN_START || point == POINT_RELEASE_START;
}

// The other point of the point's pair: start and end, or a loop's start and end.
LoopPoint partnerOf(LoopPoint point)
{
    switch (point) {
    case POINT_START: return POINT_END;
    case POINT_END: return POINT_START;
    case POINT_SUSTAIN_START: return POINT_SUSTAIN_END;
    case POINT_SUSTAIN_END: return POINT_SUSTAIN_START;
    case POINT_RELEASE_START: return POINT_RELEASE_END;
    default: return POINT_RELEASE_START;
    }
}

bool nearSilent(uint16_t word)
{
    return word >= LoopPointModel::kSnapLow && word <= LoopPointModel::kSnapHigh;
}

// One ordering rule: when `moved` reads at or above `bound` (or at or below it), `moved`
// becomes one below (or one above) what `bound` reads.
struct OrderingRule {
    LoopPoint moved;
    bool atOrAbove;
    LoopPoint bound;
};

// In this order; where the start and end points leave too little room for both loops,
// the loop starts' rules (7 and 8) come last and win.
constexpr OrderingRule kOrderingRules[] = {
    {POINT_SUSTAIN_START, true, POINT_END},          {POINT_SUSTAIN_END, true, POINT_END},
    {POINT_SUSTAIN_START, true, POINT_SUSTAIN_END},  {POINT_RELEASE_START, true, POINT_END},
    {POINT_RELEASE_END, true, POINT_END},            {POINT_RELEASE_START, true, POINT_RELEASE_END},
    {POINT_SUSTAIN_START, false, POINT_START},       {POINT_RELEASE_START, false, POINT_START},
    {POINT_SUSTAIN_END, true, POINT_RELEASE_END},
};

constexpr int kOrderingPasses = 2;

} // namespace

LoopPointValues LoopPointModel::readAll() const
{
    LoopPointValues values{};
    for (int point = 0; point < kLoopPoints; ++point)
        values[point] = read(LoopPoint(point));
    return values;
}

void LoopPointModel::rememberAll()
{
    m_remembered = readAll();
}

void LoopPointModel::load(const LoopPointValues& points, uint32_t sampleWords)
{
    for (LoopPoint end : {POINT_END, POINT_SUSTAIN_END, POINT_RELEASE_END})
        m_fields[end].minimum = 0;
    for (PointField& field : m_fields)
        field.maximum = kLoopPointMaximum;
    setSampleWords(sampleWords);
    // The record's values as they are until every range is set, so that each is read
    // through its final range (a damaged record's point may lie beyond any of them). The
    // start point's range comes first, so a start at or past the sample's end reads as
    // the last word and its end point stays inside the sample.
    for (int point = 0; point < kLoopPoints; ++point)
        m_fields[point].value = points[point];
    for (LoopPoint start : {POINT_START, POINT_SUSTAIN_START, POINT_RELEASE_START})
        m_fields[partnerOf(start)].minimum = read(start) + 1;
    for (PointField& field : m_fields)
        field.clamp();
}

void LoopPointModel::setSampleWords(uint32_t sampleWords)
{
    const int32_t words = int32_t(sampleWords);
    m_fields[POINT_START].setMaximum(words > 0 ? words - 1 : 0);
    m_fields[POINT_END].setMaximum(words);
}

bool LoopPointModel::edit(LoopPoint point, int32_t value, const BoundedSamples& words)
{
    // The field shows what the point reads; only another value is the user's.
    if (value != read(point))
        set(point, value);
    if (m_updateActive)
        adjustPartnerRange(point);
    if (point == POINT_END)
        boundSustainEndByEnd();
    if (read(point) == m_remembered[point])
        return false;
    if (point == POINT_START)
        snapStart(words);
    keepPairOrder(point);
    updateLoopParameters();
    m_remembered[point] = read(point);
    return true;
}

void LoopPointModel::finishSearch(LoopPoint point, int32_t landing, bool keepOrder)
{
    set(point, landing);
    if (keepOrder)
        keepPairOrder(point);
    updateLoopParameters();
    m_remembered[point] = read(point);
}

void LoopPointModel::updateLoopParameters()
{
    m_writing = true;
    if (m_updateActive) {
        for (int pass = 0; pass < kOrderingPasses; ++pass)
            applyOrderingRules();
        m_sink.writePoints(readAll());
    }
    m_writing = false;
    m_sink.refreshPage();
}

// A pair's end starts one above its start; the release loop end also caps the sustain
// loop end one below it.
void LoopPointModel::adjustPartnerRange(LoopPoint point)
{
    const LoopPoint start = isPairStart(point) ? point : partnerOf(point);
    m_fields[partnerOf(start)].setMinimum(read(start) + 1);
    if (point == POINT_RELEASE_END)
        m_fields[POINT_SUSTAIN_END].setMaximum(read(POINT_RELEASE_END) - 1);
}

// Every end point edit, active or not, keeps the sustain loop end at or below the end
// point, unless the sustain loop's own start already lies above it.
void LoopPointModel::boundSustainEndByEnd()
{
    PointField& sustainEnd = m_fields[POINT_SUSTAIN_END];
    if (sustainEnd.minimum <= read(POINT_END))
        sustainEnd.setMaximum(read(POINT_END));
}

// A start point moved down by a few words goes on to the nearest near-silent word below,
// or to the first word. Moved up, see `upwardSnap`.
void LoopPointModel::snapStart(const BoundedSamples& words)
{
    const int32_t start = read(POINT_START);
    const int32_t movedBy = start - m_remembered[POINT_START];
    if (movedBy < -kSnapReach || movedBy > kSnapReach)
        return;
    if (movedBy > 0) {
        set(POINT_START, upwardSnap(start, words));
        return;
    }
    int32_t p = start;
    while (!nearSilent(words.at(p)) && p > 0)
        --p;
    set(POINT_START, p);
}

// The first near-silent word from the start on, no further than a short distance above
// it and before the end point's word. A loop start above the typed value stays above the
// snap (the snap never moves a loop the user's value did not reach); a loop start at or
// below it goes one above the start point by the ordering rules, so the snap stays two
// words below each loop end to leave that loop at least one word. Without such a word
// the start stays where the user put it.
int32_t LoopPointModel::upwardSnap(int32_t start, const BoundedSamples& words) const
{
    int32_t last = std::min({start + kUpwardSnapDistance, read(POINT_END) - 1, read(POINT_SUSTAIN_END) - 2,
                             read(POINT_RELEASE_END) - 2});
    for (LoopPoint loopStart : {POINT_SUSTAIN_START, POINT_RELEASE_START})
        if (read(loopStart) > start)
            last = std::min(last, read(loopStart) - 1);
    for (int32_t p = start; p <= last; ++p)
        if (nearSilent(words.at(p)))
            return p;
    return start;
}

// A start at or above its end goes one below it; an end at or below its start one above.
void LoopPointModel::keepPairOrder(LoopPoint point)
{
    const LoopPoint partner = partnerOf(point);
    if (isPairStart(point)) {
        if (read(point) >= read(partner))
            set(point, read(partner) - 1);
    } else if (read(point) <= read(partner)) {
        set(point, read(partner) + 1);
    }
}

void LoopPointModel::applyOrderingRules()
{
    for (const OrderingRule& rule : kOrderingRules) {
        const int32_t moved = read(rule.moved);
        const int32_t bound = read(rule.bound);
        if (rule.atOrAbove && moved >= bound)
            set(rule.moved, bound - 1);
        else if (!rule.atOrAbove && moved <= bound)
            set(rule.moved, bound + 1);
    }
}
