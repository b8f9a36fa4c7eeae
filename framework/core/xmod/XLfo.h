#pragma once

#include "core/family/CoreFamily.h"

#include "core/xmod/Lfo.h"
#include "core/xmod/LfoOscBank.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/Modulator.h"
#include "core/xmod/XLfoCore.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane
{

inline namespace core_family
{

/** The LFO every cross-modulated destination carries for itself.

    Eight sub-parameters of the destination drive it (IDs = destination ID + "LfoRate",
    "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn", "LfoRetrigger");
    times arrive in beats and are converted with the tempo unit. It advances once per
    parameter pass by the whole pass; its output is amount x waveform x polarity x fade-in gain.
*/
class XLfo : public XLfoCore<Modulator, ohm::mppi::TimeUnit, ohm::dsp::LfoOscBank>
{
public:
    /** An empty shape list allows all twelve shapes in their own order. */
    XLfo (Parameter& owner, ohm::mppi::TimeUnit& unit, juce::Array<ohm::dsp::Lfo::WfType> allowedShapes);
    ~XLfo() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) override;
    float getNextValue() override;
    void advance (float numSamples) override;
    void updateTimebasedParameters() override;

    /** Picks allowed shape number int (v); a number outside the list gives the sine. */
    void setShape (float position);

    ohm::dsp::LfoOscBank& getBank() noexcept             { return oscillator; }
    const ohm::dsp::LfoOscBank& getBank() const noexcept { return oscillator; }
    /** The shape list in position order (built on each call). */
    juce::Array<ohm::dsp::Lfo::WfType> getAllowedShapes() const;
    float getRestartPhase() const noexcept  { return restartPhase; }

private:
    void applySubParameter (int index, float value) override;
    void setResync (float value);

    // Every destination of every voice has an LFO, so its short shape list lives inline
    // rather than in a heap array of its own.
    static constexpr size_t maxAllowedShapes = 15;
    std::array<std::uint8_t, maxAllowedShapes> allowedShapes {};
    std::uint8_t numAllowedShapes = 0;
};

} // inline namespace core_family
} // namespace korvane
