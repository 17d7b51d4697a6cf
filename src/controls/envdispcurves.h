#pragma once
#include "controls/envdispobj.h"

#include <vector>
#include <wx/colour.h>
#include <wx/gdicmn.h>

// The polylines that draw one envelope of the envelope graph, worked out without a
// window. Time runs in x units of (W - 1) / 192 pixels; levels are fractions of the
// drawing height; the k-th envelope painted (k = 1 for the last one added) sits 4·k pixels
// lower than the graph's top.
struct EnvStroke {
    std::vector<wxPoint> points;
    wxColour colour;
};

// The logarithm of a to the base b; shapes the attack.
double logbase(double a, double b);

// The second release is drawn 70 steps darker in each component, not below 0.
wxColour secondReleaseColour(const wxColour& colour);

// Attack, decay, sustain, second release and release, in drawing order; a stroke of a
// single point draws nothing, and a stroke may be empty.
std::vector<EnvStroke> envelopeStrokes(const EnvDispObj& envelope, unsigned k, const wxSize& graphSize);
