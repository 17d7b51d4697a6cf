/*
 * Copies the synth engine's settings records to and from a WaveGenSettings::Settings block.
 * linkPieces names each engine global with its block field once, and a Link copies every pair in
 * the direction it was built for, so capture and apply walk the same pieces in the same order.
 * copyRecord overloads give field-by-field copies for oscillator, envelope and tuning records,
 * element loops for arrays of equal length, and a static_cast assignment for the rest. apply
 * writes settings records only; runtime periods and widths change when DCO_vUpdateRuntime runs.
 */
#include "synth/enginesettings.h"

#include "synth/dadsr.h"
#include "synth/dco.h"
#include "synth/synthengine.h"

#include <algorithm>

namespace EngineSettings {
namespace {

// The engine's records and the block's records name their fields alike, so one copy per
// kind of record serves both directions.
template <class To, class From>
void assign(To& to, const From& from)
{
    // static_cast lets enums and integers of other widths convert both ways; values are cast, not
    // range-checked.
    to = static_cast<To>(from);
}

template <class ToArray, class FromArray>
void assignWords(ToArray& to, const FromArray& from)
{
    // Copies as many words as the source holds; the target must be at least that long.
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

template <class To, class From>
void copyOscillator(To& to, const From& from)
{
    assign(to.waveform_e, from.waveform_e);
    assign(to.freq_mHz_u32, from.freq_mHz_u32);
    assign(to.pwm_u16, from.pwm_u16);
    assign(to.level_u8, from.level_u8);
    assign(to.sync_source_e, from.sync_source_e);
    assign(to.pwm_env_mode_e, from.pwm_env_mode_e);
    assign(to.freq_env_mode_e, from.freq_env_mode_e);
    assign(to.key_sync_u8, from.key_sync_u8);
    assign(to.sub_level_u8, from.sub_level_u8);
    assign(to.ratio_i8, from.ratio_i8);
    assign(to.reserved1_u8, from.reserved1_u8);
    assign(to.reserved2_u8, from.reserved2_u8);
    assign(to.fixed_freq_Hz_u32, from.fixed_freq_Hz_u32);
    assignWords(to.reserved_au32, from.reserved_au32);
}

template <class To, class From>
void copyEnvelope(To& to, const From& from)
{
    assign(to.delay_u64, from.delay_u64);
    assign(to.attack_u64, from.attack_u64);
    assign(to.decay_u64, from.decay_u64);
    assign(to.sustain_u16, from.sustain_u16);
    assign(to.release_u64, from.release_u64);
    assign(to.amount_u8, from.amount_u8);
    assignWords(to.reserved_au32, from.reserved_au32);
}

template <class To, class From>
void copyTuning(To& to, const From& from)
{
    assign(to.fine_i8, from.fine_i8);
    assign(to.transpose_i8, from.transpose_i8);
    assignWords(to.reserved_au32, from.reserved_au32);
}

using WaveGenSettings::EnvelopeRecord;
using WaveGenSettings::OscillatorRecord;
using WaveGenSettings::TuningRecord;

void copyRecord(DCO_set_t& to, const OscillatorRecord& from)
{
    copyOscillator(to, from);
}
void copyRecord(OscillatorRecord& to, const DCO_set_t& from)
{
    copyOscillator(to, from);
}
void copyRecord(DADSR_data_t& to, const EnvelopeRecord& from)
{
    copyEnvelope(to, from);
}
void copyRecord(EnvelopeRecord& to, const DADSR_data_t& from)
{
    copyEnvelope(to, from);
}
// Tuning records carry only fine tune, transpose and reserved words.
void copyRecord(SYNENG_dco_set_t& to, const TuningRecord& from)
{
    copyTuning(to, from);
}
void copyRecord(TuningRecord& to, const SYNENG_dco_set_t& from)
{
    copyTuning(to, from);
}
// The non-template overloads above win for record types; this template takes scalars such as the
// model and algorithm numbers.
template <class To, class From>
void copyRecord(To& to, const From& from)
{
    assign(to, from);
}
// Both sizes are the same N, so an engine array and a block field of different lengths do not
// compile.
template <class Engine, class Record, std::size_t N>
void copyRecord(Engine (&to)[N], const std::array<Record, N>& from)
{
    for (std::size_t i = 0; i < N; ++i)
        copyRecord(to[i], from[i]);
}
template <class Engine, class Record, std::size_t N>
void copyRecord(std::array<Record, N>& to, const Engine (&from)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        copyRecord(to[i], from[i]);
}

// Copies one piece between the engine and the block's record, in one direction.
struct Link {
    bool toEngine;
    template <class Engine, class Record>
    void operator()(Engine& engine, Record& record) const
    {
        // true copies block into engine, false engine into block.
        if (toEngine)
            copyRecord(engine, record);
        else
            copyRecord(record, engine);
    }
};

// Every piece of the engine's settings, in the block's order.
void linkPieces(WaveGenSettings::Settings& s, const Link& link)
{
    // Adding a piece here makes it both captured and applied.
    link(DCO_dco_set_as, s.oscillators);
    link(DCO_pwmmod_set_as, s.pwmLfos);
    link(DCO_freqmod_set_as, s.freqLfos);
    link(DADSR_pwmmod_data_as, s.pwmEnvelopes);
    link(DADSR_freqmod_data_as, s.freqEnvelopes);
    link(DADSR_filtmod_data_s, s.filterEnvelope);
    link(DADSR_resmod_data_s, s.resonanceEnvelope);
    link(DADSR_vcamod_data_s, s.vcaEnvelope);
    link(DCO_vcf_lfo_s.resomod_set_s, s.resonanceLfo);
    link(DCO_vcf_lfo_s.cutoffmod_set_s, s.cutoffLfo);
    link(DCO_synmode_e, s.synthesisModel);
    link(DCO_fm_algorithm_u8, s.fmAlgorithm);
    link(DADSR_dcoout_data_as, s.outputEnvelopes);
    link(DCO_volmod_set_as, s.volumeLfos);
    link(SYNENG_dco_set_as, s.tuning);
}
} // namespace

WaveGenSettings::Settings capture()
{
    // Block fields not linked below keep their default-constructed values.
    WaveGenSettings::Settings settings;
    linkPieces(settings, Link{false});
    return settings;
}

void apply(const WaveGenSettings::Settings& settings)
{
    // linkPieces takes a non-const block, so apply works on a copy it only reads from.
    WaveGenSettings::Settings copy = settings;
    linkPieces(copy, Link{true});
}

} // namespace EngineSettings
