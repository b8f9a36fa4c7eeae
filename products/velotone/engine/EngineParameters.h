#pragma once

#include <array>
#include <cstddef>

namespace velotone
{

/** The engine's settings, one row each. The decimal IDs are frozen: ".velotone" patches store
    them, so a row may be added but never renumbered. The parameter IDs are frozen too: hosts
    store them in their projects. */
enum class EngineParameter
{
    layerAInstrument,
    layerBInstrument,
    layerATune,
    layerBTune,
    layerAPan,
    layerBPan,
    layerASampleReverse,
    layerBSampleReverse,
    layerBalance,
    ampEnvAttack,
    ampEnvRelease,
    filterCutoff,
    filterResonance,
    ensembleAmount,
    delayTime,
    delayFeedback,
    delayMix,
    masterGain,
    count
};

enum class ParameterKind
{
    text,       ///< an instrument name; stored in patches, not a host parameter
    continuous,
    toggle
};

/** How a row's value reads to a host: its unit and the precision that suits it. */
enum class ValueUnit
{
    none,      ///< instrument names
    toggle,    ///< "On" / "Off"
    semitones, ///< "+12.00 st"
    pan,       ///< "50 % L", "C", "50 % R"
    balance,   ///< "50 % A", "0 %", "50 % B": towards the layer that stays at full level
    seconds,   ///< "2.0 ms", "250 ms", "1.50 s"
    hertz,     ///< "20.0 Hz", "20000 Hz"
    percent,   ///< "50 %"
    decibels   ///< "-3.0 dB", "-inf dB" at the bottom
};

struct EngineParameterRow
{
    EngineParameter parameter;
    int decimalId;
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;
    float skewCentre; ///< the value at the middle of the host range; 0 for a linear range
    ValueUnit unit;
};

inline constexpr std::size_t engineParameterCount = static_cast<std::size_t> (EngineParameter::count);

// clang-format off
inline constexpr std::array<EngineParameterRow, engineParameterCount> engineParameters {{
    { EngineParameter::layerAInstrument,    1,  "LayerAInstrument",    "Layer A Instrument", ParameterKind::text,       0.0f,    0.0f,     0.0f,    0.0f,   ValueUnit::none },
    { EngineParameter::layerBInstrument,    2,  "LayerBInstrument",    "Layer B Instrument", ParameterKind::text,       0.0f,    0.0f,     0.0f,    0.0f,   ValueUnit::none },
    { EngineParameter::layerATune,          10, "LayerATune",          "Layer A Tune",       ParameterKind::continuous, -24.0f,  24.0f,    0.0f,    0.0f,   ValueUnit::semitones },
    { EngineParameter::layerBTune,          11, "LayerBTune",          "Layer B Tune",       ParameterKind::continuous, -24.0f,  24.0f,    0.0f,    0.0f,   ValueUnit::semitones },
    { EngineParameter::layerAPan,           12, "LayerAPan",           "Layer A Pan",        ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   ValueUnit::pan },
    { EngineParameter::layerBPan,           13, "LayerBPan",           "Layer B Pan",        ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   ValueUnit::pan },
    { EngineParameter::layerASampleReverse, 14, "LayerASampleReverse", "Layer A Reverse",    ParameterKind::toggle,     0.0f,    1.0f,     0.0f,    0.0f,   ValueUnit::toggle },
    { EngineParameter::layerBSampleReverse, 15, "LayerBSampleReverse", "Layer B Reverse",    ParameterKind::toggle,     0.0f,    1.0f,     0.0f,    0.0f,   ValueUnit::toggle },
    { EngineParameter::layerBalance,        16, "LayerBalance",        "Layer Balance",      ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   ValueUnit::balance },
    { EngineParameter::ampEnvAttack,        20, "AmpEnvAttack",        "Attack",             ParameterKind::continuous, 0.001f,  10.0f,    0.002f,  0.3f,   ValueUnit::seconds },
    { EngineParameter::ampEnvRelease,       21, "AmpEnvRelease",       "Release",            ParameterKind::continuous, 0.005f,  10.0f,    0.4f,    0.6f,   ValueUnit::seconds },
    { EngineParameter::filterCutoff,        30, "FilterCutoff",        "Filter Cutoff",      ParameterKind::continuous, 20.0f,   20000.0f, 20000.0f, 1000.0f, ValueUnit::hertz },
    { EngineParameter::filterResonance,     31, "FilterResonance",     "Filter Resonance",   ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   ValueUnit::percent },
    { EngineParameter::ensembleAmount,      40, "EnsembleAmount",      "Ensemble",           ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   ValueUnit::percent },
    { EngineParameter::delayTime,           50, "DelayTime",           "Delay Time",         ParameterKind::continuous, 0.01f,   2.0f,     0.35f,   0.4f,   ValueUnit::seconds },
    { EngineParameter::delayFeedback,       51, "DelayFeedback",       "Delay Feedback",     ParameterKind::continuous, 0.0f,    0.9f,     0.3f,    0.0f,   ValueUnit::percent },
    { EngineParameter::delayMix,            52, "DelayMix",            "Delay Mix",          ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   ValueUnit::percent },
    { EngineParameter::masterGain,          60, "MasterGain",          "Master Gain",        ParameterKind::continuous, -60.0f,  6.0f,     -3.0f,   0.0f,   ValueUnit::decibels },
}};
// clang-format on

constexpr const EngineParameterRow& rowOf (EngineParameter p) noexcept
{
    return engineParameters[static_cast<std::size_t> (p)];
}

/** The row with this decimal ID, or null. */
const EngineParameterRow* findByDecimalId (int decimalId) noexcept;

/** The row with this parameter ID, or null. */
const EngineParameterRow* findById (const char* id) noexcept;

/** Settings values are plain values in their row's units (instrument rows hold nothing). */
using EngineValues = std::array<float, engineParameterCount>;

EngineValues defaultEngineValues() noexcept;

} // namespace velotone
