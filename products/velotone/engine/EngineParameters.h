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
    const char* unit;
};

inline constexpr std::size_t engineParameterCount = static_cast<std::size_t> (EngineParameter::count);

// clang-format off
inline constexpr std::array<EngineParameterRow, engineParameterCount> engineParameters {{
    { EngineParameter::layerAInstrument,    1,  "LayerAInstrument",    "Layer A Instrument", ParameterKind::text,       0.0f,    0.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerBInstrument,    2,  "LayerBInstrument",    "Layer B Instrument", ParameterKind::text,       0.0f,    0.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerATune,          10, "LayerATune",          "Layer A Tune",       ParameterKind::continuous, -24.0f,  24.0f,    0.0f,    0.0f,   "st" },
    { EngineParameter::layerBTune,          11, "LayerBTune",          "Layer B Tune",       ParameterKind::continuous, -24.0f,  24.0f,    0.0f,    0.0f,   "st" },
    { EngineParameter::layerAPan,           12, "LayerAPan",           "Layer A Pan",        ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerBPan,           13, "LayerBPan",           "Layer B Pan",        ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerASampleReverse, 14, "LayerASampleReverse", "Layer A Reverse",    ParameterKind::toggle,     0.0f,    1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerBSampleReverse, 15, "LayerBSampleReverse", "Layer B Reverse",    ParameterKind::toggle,     0.0f,    1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::layerBalance,        16, "LayerBalance",        "Layer Balance",      ParameterKind::continuous, -1.0f,   1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::ampEnvAttack,        20, "AmpEnvAttack",        "Attack",             ParameterKind::continuous, 0.001f,  10.0f,    0.002f,  0.3f,   "s" },
    { EngineParameter::ampEnvRelease,       21, "AmpEnvRelease",       "Release",            ParameterKind::continuous, 0.005f,  10.0f,    0.4f,    0.6f,   "s" },
    { EngineParameter::filterCutoff,        30, "FilterCutoff",        "Filter Cutoff",      ParameterKind::continuous, 20.0f,   20000.0f, 20000.0f, 1000.0f, "Hz" },
    { EngineParameter::filterResonance,     31, "FilterResonance",     "Filter Resonance",   ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::ensembleAmount,      40, "EnsembleAmount",      "Ensemble",           ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::delayTime,           50, "DelayTime",           "Delay Time",         ParameterKind::continuous, 0.01f,   2.0f,     0.35f,   0.4f,   "s" },
    { EngineParameter::delayFeedback,       51, "DelayFeedback",       "Delay Feedback",     ParameterKind::continuous, 0.0f,    0.9f,     0.3f,    0.0f,   "" },
    { EngineParameter::delayMix,            52, "DelayMix",            "Delay Mix",          ParameterKind::continuous, 0.0f,    1.0f,     0.0f,    0.0f,   "" },
    { EngineParameter::masterGain,          60, "MasterGain",          "Master Gain",        ParameterKind::continuous, -60.0f,  6.0f,     -3.0f,   0.0f,   "dB" },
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
