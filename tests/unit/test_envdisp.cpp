/*
 * Checks that envelopeStrokes turns an envelope's rates, sustain level, peak and offsets into five
 * point lists with colours on a graph of a given size, and checks secondReleaseColour. Each test
 * builds an EnvDispObj through the envelope helper, always with the same colour, and compares the
 * strokes against hand-traced points. Each stroke begins on the point where the one before it
 * ends, so the strokes join up. Most tests use the 193 by 100 graph, where one time unit is one
 * pixel.
 */
#include "controls/envdispcurves.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using Points = std::vector<wxPoint>;

// The graph of the worked examples: u = 1 pixel, drawing height 92, baseline row 96.
const wxSize kGraph(193, 100);
// The attack, decay, sustain and release strokes are expected in this colour unchanged, and the
// second release 70 darker in each channel.
const wxColour kColour(200, 50, 100);

// The defaults give a full-height peak of 255 with no sideways shift and y 1, the setting under
// which the worked examples trace a curve 92 rows tall on baseline row 96.
EnvDispObj envelope(uint8_t A, uint8_t D, uint8_t S, uint8_t R, uint8_t R2nd, int16_t vol = 255, uint8_t x = 0,
                    uint8_t y = 1)
{
    return EnvDispObj(A, D, S, R, R2nd, vol, kColour, x, y);
}

// Each stroke's index in the vector that envelopeStrokes returns, in the order the tests read
// them.
enum Stroke { Attack, Decay, Sustain, SecondRelease, Release };

// Gives one point per pixel from fromX to toX inclusive, so levelLine(22, 31, 50) holds ten
// points.
Points levelLine(int fromX, int toX, int y)
{
    Points points;
    for (int x = fromX; x <= toX; ++x)
        points.emplace_back(x, y);
    return points;
}

// Puts the joining point, repeated from the end of the previous stroke, in front of the stroke's
// own points.
Points prepend(wxPoint first, Points rest)
{
    rest.insert(rest.begin(), first);
    return rest;
}
} // namespace

TEST(EnvelopeStrokes, ShapedEnvelopeLandsOnTheExpectedPoints)
{
    // Attack 10 ends 9 units after x 4, at x 13, on the peak row 96 − 92 = 4. Sustain 128 sits at
    // 96 − 92 × 128 / 256 = 50.
    std::vector<EnvStroke> s = envelopeStrokes(envelope(10, 10, 128, 10, 63), 1, kGraph);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[Attack].points, (Points{{4, 96}, {4, 96}, {5, 69}, {6, 53}, {7, 41}, {8, 32}, {9, 25}, {10, 19},
                                        {11, 13}, {12, 9}, {13, 4}}));
    EXPECT_EQ(s[Decay].points, (Points{{13, 4}, {13, 13}, {14, 21}, {15, 28}, {16, 34}, {17, 39}, {18, 43},
                                       {19, 46}, {20, 49}, {21, 50}, {22, 50}}));
    EXPECT_EQ(s[Sustain].points, prepend({22, 50}, levelLine(22, 31, 50)));
    // The second release is a straight line from the end of the sustain to the graph's last
    // column, 192.
    EXPECT_EQ(s[SecondRelease].points, (Points{{31, 50}, {192, 50}}));
    EXPECT_EQ(s[Release].points, (Points{{31, 50}, {31, 59}, {32, 67}, {33, 74}, {34, 80}, {35, 85}, {36, 89},
                                         {37, 92}, {38, 95}, {39, 96}, {40, 96}}));
    for (int i : {Attack, Decay, Sustain, Release})
        EXPECT_EQ(s[i].colour, kColour) << i;
    // 200 − 70 = 130, 50 − 70 is held at 0, and 100 − 70 = 30.
    EXPECT_EQ(s[SecondRelease].colour, wxColour(130, 0, 30));
}

TEST(EnvelopeStrokes, InstantAttackAndHeldDecayStayAtThePeak)
{
    // Attack 0 jumps straight up at x 4. Decay 63 holds the peak row 4 out to x 66 instead of
    // falling to the sustain level.
    std::vector<EnvStroke> s = envelopeStrokes(envelope(0, 63, 0, 63, 63), 1, kGraph);
    EXPECT_EQ(s[Attack].points, (Points{{4, 96}, {4, 4}}));
    EXPECT_EQ(s[Decay].points, prepend({4, 4}, levelLine(4, 66, 4)));
    EXPECT_EQ(s[Sustain].points, (Points{{66, 4}}));  // one point: nothing drawn
    // With the sustain at the peak, both releases at rate 63 run flat on row 4 to the last column.
    EXPECT_EQ(s[SecondRelease].points, (Points{{66, 4}, {192, 4}}));
    EXPECT_EQ(s[Release].points, (Points{{66, 4}, {192, 4}}));
}

TEST(EnvelopeStrokes, DegenerateRates)
{
    // One stroke of one envelope, with the point count and the final row expected of it.
    struct Case {
        const char* what;
        EnvDispObj env;
        Stroke stroke;
        size_t points;
        int lastRow;  // row of the stroke's last point
    } cases[] = {
        {"attack 1 rises at once", envelope(1, 10, 128, 10, 10), Attack, 2, 4},
        {"decay 0 takes 3 units", envelope(10, 0, 128, 10, 10), Decay, 4, 50},
        {"decay 2 takes 3 units", envelope(10, 2, 128, 10, 10), Decay, 4, 50},
        {"decay 62 still decays", envelope(10, 62, 128, 10, 10), Decay, 63, 50},
        {"sustain 0 decays to the baseline", envelope(10, 10, 0, 10, 10), Decay, 11, 96},
        {"sustain 0 draws no plateau", envelope(10, 10, 0, 10, 10), Sustain, 1, 96},
        {"sustain 0 releases along the baseline", envelope(10, 10, 0, 10, 10), Release, 11, 96},
        {"release 1 drops at once", envelope(10, 10, 128, 1, 10), Release, 2, 96},
        {"release 0 draws nothing", envelope(10, 10, 128, 0, 10), Release, 1, 50},
        {"second release 0 draws nothing", envelope(10, 10, 128, 10, 0), SecondRelease, 1, 50},
        {"decay 63 releases from the peak", envelope(10, 63, 128, 10, 10), Release, 11, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EnvStroke> s = envelopeStrokes(c.env, 1, kGraph);
        // ASSERT ends the whole test at the first count that differs, so back() below is read only
        // from a stroke of the expected length.
        ASSERT_EQ(s[c.stroke].points.size(), c.points);
        EXPECT_EQ(s[c.stroke].points.back().y, c.lastRow);
    }
    // A release of 1 drops vertically; one from the held peak starts at the peak.
    std::vector<EnvStroke> drop = envelopeStrokes(envelope(10, 10, 128, 1, 10), 1, kGraph);
    EXPECT_EQ(drop[Release].points.front().x, drop[Release].points.back().x);
    std::vector<EnvStroke> held = envelopeStrokes(envelope(10, 63, 128, 10, 10), 1, kGraph);
    // With integer division this is 96 − 7452 / 100 = 96 − 74 = 22.
    EXPECT_EQ(held[Release].points[1].y, 96 - 92 * 81 / 100);
}

TEST(EnvelopeStrokes, NegativePeakMirrorsTheCurveFromTheTop)
{
    std::vector<EnvStroke> up = envelopeStrokes(envelope(10, 10, 128, 10, 63), 1, kGraph);
    // A peak of −255 flips every row to 100 − row and keeps x. So the attack starts at the top,
    // row 4, and peaks at row 96.
    std::vector<EnvStroke> down = envelopeStrokes(envelope(10, 10, 128, 10, 63, -255), 1, kGraph);
    EXPECT_EQ(down[Attack].points.front(), wxPoint(4, 4));
    // This indexes down by up's counts, which relies on the mirrored strokes having the same
    // number of points.
    for (size_t i = 0; i < up.size(); ++i)
        for (size_t p = 0; p < up[i].points.size(); ++p) {
            EXPECT_EQ(down[i].points[p].x, up[i].points[p].x);
            EXPECT_EQ(down[i].points[p].y, 100 - up[i].points[p].y) << i << "/" << p;
        }
}

TEST(EnvelopeStrokes, OffsetsStackingAndPeakScaleMoveTheCurve)
{
    // The attack's last point is the peak, drawn for paint order k.
    const auto peak = [](const EnvDispObj& env, unsigned k) {
        return envelopeStrokes(env, k, kGraph)[Attack].points.back();
    };
    EXPECT_EQ(peak(envelope(10, 10, 128, 10, 63), 1), wxPoint(13, 4));
    EXPECT_EQ(peak(envelope(10, 10, 128, 10, 63), 2), wxPoint(13, 8));           // painted second: 4 lower
    EXPECT_EQ(peak(envelope(10, 10, 128, 10, 63, 255, 2), 1), wxPoint(21, 4));   // 4 pixels right per step
    EXPECT_EQ(peak(envelope(10, 10, 128, 10, 63, 255, 0, 3), 1), wxPoint(13, 4)); // height 84, baseline 88
    EXPECT_EQ(envelopeStrokes(envelope(10, 10, 128, 10, 63, 255, 0, 3), 1, kGraph)[Attack].points.front(),
              wxPoint(4, 88));
    EXPECT_EQ(peak(envelope(10, 10, 128, 10, 63, 128), 1), wxPoint(13, 96 - 46));  // half the height
    // A flat peak draws every point on the baseline.
    for (const EnvStroke& stroke : envelopeStrokes(envelope(10, 10, 128, 10, 10, 0), 1, kGraph))
        for (const wxPoint& p : stroke.points)
            EXPECT_EQ(p.y, 96);
}

TEST(EnvelopeStrokes, OffsetsBeyondTheGraphLeaveNoHeightInsteadOfWrapping)
{
    // A y offset of 200 leaves no height: each point, peak and baseline alike, is expected on row
    // 4.
    for (const EnvStroke& stroke : envelopeStrokes(envelope(10, 10, 128, 10, 10, 255, 0, 200), 1, kGraph))
        for (const wxPoint& p : stroke.points)
            EXPECT_EQ(p.y, 4);
}

TEST(EnvelopeStrokes, WiderGraphsStretchTheTimeAxis)
{
    // u = 244 / 192: the attack of 10 units ends at 4 + 9u.
    std::vector<EnvStroke> s = envelopeStrokes(envelope(10, 10, 128, 10, 63), 1, wxSize(245, 150));
    // Here u = 244 / 192 ≈ 1.27, so 4 + 9u ≈ 15.44, and int() truncates it to 15. Both graphs fit
    // u = (width − 1) / 192.
    EXPECT_EQ(s[Attack].points.back().x, int(4 + 9 * (244 / 192.0)));
    // The second release still ends on the last column, 244, on the row it started from.
    EXPECT_EQ(s[SecondRelease].points.back(), wxPoint(244, s[SecondRelease].points.front().y));
}

TEST(EnvelopeStrokes, SecondReleaseColourIsSeventyDarkerNotBelowZero)
{
    struct Case {
        wxColour in, out;
    } cases[] = {{{200, 50, 100}, {130, 0, 30}}, {{70, 71, 0}, {0, 1, 0}}, {{255, 255, 255}, {185, 185, 185}}};
    for (const Case& c : cases)
        EXPECT_EQ(secondReleaseColour(c.in), c.out) << c.in.GetAsString().ToStdString();
}
