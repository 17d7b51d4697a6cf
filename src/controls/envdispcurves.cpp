#include "controls/envdispcurves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A pen that walks the envelope left to right, one x unit per point.
class EnvelopeTracer
{
public:
    EnvelopeTracer(const EnvDispObj& envelope, unsigned k, const wxSize& graphSize)
        : m_width(std::max(graphSize.x, 0)),
          // Offsets larger than the graph leave no height rather than a wrapped one.
          m_height(std::max(graphSize.y - 4 * int(envelope.getPosYOffset()) - 4, 0)),
          m_top(4 * int(k)),
          m_inverted(envelope.getVol() < 0),
          m_scale(std::abs(int(envelope.getVol())) / 255.0),
          m_unit((m_width - 1) / 192.0),
          m_x(4.0 * envelope.getPosXOffset() + 4.0)
    {
        m_y = baseline();
    }

    int height() const { return m_height; }
    int baseline() const { return m_inverted ? m_top : m_height + m_top; }
    int row(long level) const
    {
        const int scaled = int(double(level) * m_scale);
        return m_inverted ? m_top + scaled : m_height - scaled + m_top;
    }
    wxPoint here() const { return wxPoint(int(m_x), m_y); }
    int rightEdge() const { return m_width - 1; }

    // Appends a point at the current x on the given row, then steps one unit right.
    void plot(std::vector<wxPoint>& points, int y)
    {
        m_y = y;
        points.push_back(here());
        m_x += m_unit;
    }
    void stepBack() { m_x -= m_unit; }
    // Returns to a remembered position (x kept unrounded, as the walk uses it).
    void moveTo(double x, int y)
    {
        m_x = x;
        m_y = y;
    }
    double x() const { return m_x; }
    int y() const { return m_y; }

private:
    int m_width;
    int m_height;
    int m_top;
    bool m_inverted;
    double m_scale;
    double m_unit;
    double m_x;
    int m_y;
};

std::vector<wxPoint> attack(EnvelopeTracer& pen, uint8_t A)
{
    std::vector<wxPoint> points{pen.here()};
    if (A <= 1) {
        pen.plot(points, pen.row(pen.height()));
    } else {
        for (unsigned i = 1; i <= A; ++i)
            pen.plot(points, pen.row(long(pen.height() * logbase(i, A))));
    }
    pen.stepBack();
    return points;
}

long sustainLevel(uint8_t S, int height)
{
    return long(S) * height / 255;
}

std::vector<wxPoint> decay(EnvelopeTracer& pen, uint8_t D, uint8_t S)
{
    std::vector<wxPoint> points{pen.here()};
    if (D <= 62) {
        const long steps = std::max<long>(D, 3);
        const long sustain = sustainLevel(S, pen.height());
        const long fall = pen.height() - sustain;
        for (long i = 1; i <= steps; ++i) {
            const long r = steps - i;
            pen.plot(points, pen.row(fall * r * r / (steps * steps) + sustain));
        }
    } else {
        const int y = pen.y();
        for (int i = 0; i < 63; ++i)
            pen.plot(points, y);
    }
    pen.stepBack();
    return points;
}

std::vector<wxPoint> sustain(EnvelopeTracer& pen, uint8_t D, uint8_t S)
{
    std::vector<wxPoint> points{pen.here()};
    if (D != 63 && S != 0) {
        const int y = pen.y();
        for (int i = 0; i < 10; ++i)
            pen.plot(points, y);
        pen.stepBack();
    }
    return points;
}

// Both releases start where the sustain ended and fall quadratically to the baseline;
// 1 drops at once, 63 holds the level to the right edge, 0 draws nothing.
std::vector<wxPoint> release(EnvelopeTracer& pen, uint8_t rate, long fromLevel)
{
    std::vector<wxPoint> points{pen.here()};
    if (rate == 1) {
        points.emplace_back(pen.here().x, pen.baseline());
    } else if (rate == 63) {
        points.emplace_back(pen.rightEdge(), pen.y());
    } else {
        const long steps = rate;
        for (long i = 1; i <= steps; ++i) {
            const long r = steps - i;
            pen.plot(points, pen.row(fromLevel * r * r / (steps * steps)));
        }
    }
    return points;
}

} // namespace

double logbase(double a, double b)
{
    return std::log(a) / std::log(b);
}

wxColour secondReleaseColour(const wxColour& colour)
{
    const auto darker = [](unsigned char c) { return static_cast<unsigned char>(c > 70 ? c - 70 : 0); };
    return wxColour(darker(colour.Red()), darker(colour.Green()), darker(colour.Blue()));
}

std::vector<EnvStroke> envelopeStrokes(const EnvDispObj& envelope, unsigned k, const wxSize& graphSize)
{
    EnvelopeTracer pen(envelope, k, graphSize);
    const wxColour colour = envelope.getColour();
    std::vector<EnvStroke> strokes;
    strokes.push_back({attack(pen, envelope.getA()), colour});
    strokes.push_back({decay(pen, envelope.getD(), envelope.getS()), colour});
    strokes.push_back({sustain(pen, envelope.getD(), envelope.getS()), colour});

    // A decay of exactly 63 never leaves the peak, so the releases fall from full height.
    const uint8_t releaseFrom = envelope.getD() == 63 ? 255 : envelope.getS();
    const long releaseLevel = sustainLevel(releaseFrom, pen.height());
    const double startX = pen.x();
    const int startY = pen.y();
    strokes.push_back({release(pen, envelope.getR2nd(), releaseLevel), secondReleaseColour(colour)});
    pen.moveTo(startX, startY);
    strokes.push_back({release(pen, envelope.getR(), releaseLevel), colour});
    return strokes;
}
