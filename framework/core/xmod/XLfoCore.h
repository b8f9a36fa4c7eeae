#pragma once

#include "core/bindings/Parameter.h"
#include "core/xmod/LfoFadeIn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace korvane
{

/** What every family's cross-modulation LFO shares, over that family's modulator base and
    tempo unit and an oscillator of the framework's LfoOscBank kind: the oscillator and its
    fade-in, the polarity of the shape, the restart phase and free-running rule, and the
    conversions of rate and fade-in from beats. Which sub-parameters exist, how shapes are
    listed and how the oscillator advances are the family's part (its XLfo derives from this).

    Audio thread after binding; nothing here allocates.
*/
template <typename ModulatorBase, typename TempoUnit, typename Oscillator>
class XLfoCore : public ModulatorBase
{
public:
    static constexpr float fadeStartGain = LfoFadeIn::startGain;

    /** The sub-parameters in binding order; a family binds the first seven, and the retrigger
        switch where it has one. */
    enum SubParameterIndex
    {
        rateIndex = 0,
        depthIndex,
        shapeIndex,
        sampleHoldIndex,
        smoothingIndex,
        resyncIndex,
        fadeInIndex,
        retriggerIndex
    };

    void setSampleRate (float newSampleRate) override
    {
        this->sampleRate = newSampleRate;
        oscillator.setSampleRate (newSampleRate);
        fadeIn.setSampleRate (newSampleRate);

        this->setSubParameterSampleRate (newSampleRate);
    }

    /** Noise back to its seed, phase 0 and the fade-in restarted. */
    void reset() override
    {
        oscillator.getOscillator().clear();
        oscillator.getOscillator().setPhase (0.0);
        fadeIn.restart();
    }

    /** A note start: jumps to the restart phase unless free-running, restarts the fade-in and
        marks the LFO triggered. */
    void startNote()
    {
        if (! freeRunning)
            oscillator.restartAt (restartPhase);

        fadeIn.restart();
        this->triggered = true;
    }

    float getPolarity() const noexcept      { return polarity; }
    bool isFreeRunning() const noexcept     { return freeRunning; }
    float getFadeTime() const noexcept      { return fadeIn.getTime(); }
    double getFadeGain() const noexcept     { return fadeIn.getGain(); }
    double getFadeFactor() const noexcept   { return fadeIn.getFactor(); }

protected:
    XLfoCore (Parameter& ownerToUse, TempoUnit* unit, bool freeRunningAtStart)
        : ModulatorBase (ownerToUse, amountThreshold), freeRunning (freeRunningAtStart), timeUnit (unit)
    {
    }

    /** Binds the seven sub-parameters every LFO has: prefix + "LfoRate", "LfoDepth",
        "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn". */
    void attachLfoSubParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
    {
        using Kind = typename ModulatorBase::SubParameterKind;
        this->attachSubParameter (state, rateIndex, prefix + "LfoRate", Kind::ramped);
        this->attachSubParameter (state, depthIndex, prefix + "LfoDepth", Kind::ramped);
        this->attachSubParameter (state, shapeIndex, prefix + "LfoShape", Kind::stepped);
        this->attachSubParameter (state, sampleHoldIndex, prefix + "LfoSnH", Kind::ramped);
        this->attachSubParameter (state, smoothingIndex, prefix + "LfoSmooth", Kind::ramped);
        this->attachSubParameter (state, resyncIndex, prefix + "LfoResync", Kind::ramped);
        this->attachSubParameter (state, fadeInIndex, prefix + "LfoFadeIn", Kind::ramped);
    }

    /** Applies the sub-parameters every LFO treats alike; false for the family's own (shape,
        resync, retrigger). */
    bool applyLfoSubParameter (int index, float value)
    {
        switch (index)
        {
            case rateIndex:         setRateInBeats (value); return true;
            case depthIndex:        setDepth (value); return true;
            case sampleHoldIndex:   oscillator.setHoldFraction (value); return true;
            case smoothingIndex:    oscillator.setSmoothing (value); return true;
            case fadeInIndex:       setFadeInBeats (value); return true;
            default:                return false;
        }
    }

    void setRateInBeats (float beats)
    {
        oscillator.setPeriod (static_cast<float> (ModulatorBase::beatsToSeconds (beats, *timeUnit)));
    }

    void setFadeInBeats (float beats)
    {
        fadeIn.setTime (static_cast<float> (ModulatorBase::beatsToSeconds (beats, *timeUnit)));
    }

    void setDepth (float newAmount)
    {
        // Switching on from silence starts the waveform from its beginning.
        if (this->threshold >= this->amount && newAmount > this->threshold)
            oscillator.restartAt (0.0);

        this->amount = newAmount;
        this->setEnabled (std::abs (newAmount) > this->threshold);
    }

    /** The resync value: from resyncLimit % up the LFO runs free, below it restarts there. */
    void setResyncValue (float value) noexcept
    {
        freeRunning = value >= static_cast<float> (resyncLimit) / 100.0f;

        if (! freeRunning)
            restartPhase = value;
    }

    static constexpr float amountThreshold = 0.001f;

    // The fade-in's gain and the polarity sit just before the oscillator's step state: every
    // pass reads them together.
    LfoFadeIn fadeIn;
    float polarity = 1.0f;
    float restartPhase = 0.0f;
    int resyncLimit = 99;
    bool freeRunning;
    TempoUnit* timeUnit;
    Oscillator oscillator;
};

} // namespace korvane
