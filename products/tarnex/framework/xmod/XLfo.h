#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/xmod/XLfoCore.h"
#include "tarnex/framework/dsp/Lfo.h"
#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/framework/xmod/Modulator.h"

#include <algorithm>
#include <array>

namespace korvane
{
inline namespace tarnex_family
{

/** The LFO every cross-modulated destination of Tarnex carries for itself.

    Seven sub-parameters drive it (destination ID + "LfoRate", "LfoDepth", "LfoShape",
    "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn"); rate and fade-in arrive in beats and are
    converted with the tempo unit. It advances once per parameter pass by the whole pass; its
    output is amount x waveform x polarity x fade-in gain. Audio thread after binding; nothing
    here allocates once bound.
*/
class XLfo : public XLfoCore<Modulator, ohm::mppi::TimeUnit, ohm::dsp::Lfo>
{
public:
    static constexpr int numShapes = 10;

    XLfo (Parameter& owner, ohm::mppi::TimeUnit* unit);
    ~XLfo() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) override;
    // Both run for every destination every pass, so they live here to be inlined.
    float getNextValue() override
    {
        if (! (amount > 0.0f) || ! enabled)
            return 0.0f;

        return amount * fadeIn.apply (oscillator.getValue() * polarity);
    }

    void advance (float numSamples) override { advanceSamples (passLengthToSamples (numSamples)); }

    /** advance with the pass already converted to whole samples (passLengthToSamples). */
    void advanceSamples (int count) noexcept
    {
        if (! enabled)
            return;

        fadeIn.advance (count);
        oscillator.process (count);
    }
    void updateTimebasedParameters() override;

    /** Plays the shape at this table position (truncated); other positions give the sine. */
    void setShape (float position);

    /** The shape binding, whose callback a product may replace with its own shape mapping;
        null while unbound. */
    Parameter* getShapeBinding() const noexcept { return getSubParameterBinding (shapeIndex); }

    ohm::dsp::Lfo& getOscillator() noexcept             { return oscillator; }
    const ohm::dsp::Lfo& getOscillator() const noexcept { return oscillator; }
    float getStartPhase() const noexcept   { return restartPhase; }

private:
    void applySubParameter (int index, float value) override;

    std::array<int, numShapes> shapeTable { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
};

} // inline namespace tarnex_family
} // namespace korvane
