#pragma once
#include "core/files/wavegensettings.h"

// Between the synthesis engine's settings records and the settings block's plain record:
// the oscillators, LFOs, envelopes, tuning, model and FM algorithm. The dialog's own
// fields (note, length, length mode, rate) are the dialog's business and are left alone.
namespace EngineSettings {

// The engine's settings; the dialog fields of the result are 0.
WaveGenSettings::Settings capture();
// Writes the settings into the engine's records. The runtime records are untouched: the
// caller reloads them (DCO_vUpdateRuntime) at the engine's rate.
void apply(const WaveGenSettings::Settings& settings);

} // namespace EngineSettings
