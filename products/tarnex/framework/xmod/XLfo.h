#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/xmod/LfoFadeIn.h"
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
class XLfo : public Modulator
{
public:
    static constexpr int numShapes = 10;
    static constexpr float fadeStartGain = LfoFadeIn::startGain;

    XLfo (Parameter& owner, ohm::mppi::TimeUnit* unit);
    ~XLfo() override;

    /** The sub-parameters in binding order. */
    enum SubParameterIndex
    {
        rateIndex = 0,
        depthIndex,
        shapeIndex,
        sampleHoldIndex,
        smoothingIndex,
        resyncIndex,
        fadeInIndex
    };

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) override;
    // Both run for every destination every pass, so they live here to be inlined.
    float getNextValue() override
    {
        if (! (amount > 0.0f) || ! enabled)
            return 0.0f;

        return amount * fadeIn.apply (oscillator.getValue() * polarity);
    }

    void setSampleRate (float newSampleRate) override;

    void advance (float numSamples) override
    {
        if (! enabled)
            return;

        const int count = passLengthToSamples (numSamples);
        fadeIn.advance (count);
        oscillator.process (count);
    }
    void reset() override;
    void updateTimebasedParameters() override;

    /** A note start: jumps to the start phase unless free-running, restarts the fade-in and
        marks the LFO triggered. */
    void startNote();

    /** Plays the shape at this table position (truncated); other positions give the sine. */
    void setShape (float position);

    /** The shape binding, whose callback a product may replace with its own shape mapping;
        null while unbound. */
    Parameter* getShapeBinding() const noexcept { return getSubParameterBinding (shapeIndex); }

    ohm::dsp::Lfo& getOscillator() noexcept             { return oscillator; }
    const ohm::dsp::Lfo& getOscillator() const noexcept { return oscillator; }
    float getPolarity() const noexcept     { return polarity; }
    float getStartPhase() const noexcept   { return startPhase; }
    bool isFreeRunning() const noexcept    { return freeRunning; }
    float getFadeTime() const noexcept     { return fadeIn.getTime(); }
    double getFadeGain() const noexcept    { return fadeIn.getGain(); }
    double getFadeFactor() const noexcept  { return fadeIn.getFactor(); }

private:
    void applySubParameter (int index, float value) override;
    void setRateInBeats (float beats);
    void setFadeInBeats (float beats);
    void setDepth (float newAmount);
    void setResync (float value);

    std::array<int, numShapes> shapeTable { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ohm::dsp::Lfo oscillator;
    LfoFadeIn fadeIn;
    float polarity = 1.0f;
    float startPhase = 0.0f;
    int freeRunningLimit = 99;
    bool freeRunning = false;

    ohm::mppi::TimeUnit* timeUnit;
};

} // inline namespace tarnex_family
} // namespace korvane
