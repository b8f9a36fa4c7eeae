#pragma once

#include "core/family/CoreFamily.h"

#include "core/xmod/Lfo.h"
#include "core/xmod/LfoFadeIn.h"
#include "core/xmod/LfoOscBank.h"
#include "core/xmod/Modulator.h"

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
class XLfo : public Modulator
{
public:
    /** An empty shape list allows all twelve shapes in their own order. */
    XLfo (Parameter& owner, ohm::mppi::TimeUnit& unit, juce::Array<ohm::dsp::Lfo::WfType> allowedShapes);
    ~XLfo() override;

    /** The sub-parameters in binding order. */
    enum SubParameterIndex
    {
        rateIndex = 0,
        depthIndex,
        shapeIndex,
        sampleHoldIndex,
        smoothIndex,
        resyncIndex,
        fadeInIndex,
        retriggerIndex
    };

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) override;
    float getNextValue() override;
    void setSampleRate (float newSampleRate) override;
    void advance (float numSamples) override;
    void reset() override;
    void updateTimebasedParameters() override;

    /** A note start: jumps to the restart phase unless free-running, restarts the fade-in and
        marks the LFO triggered. */
    void startNote();

    /** Picks allowed shape number int (v); a number outside the list gives the sine. */
    void setShape (float position);

    /** The oscillator kind and polarity a shape plays with. */
    struct Voicing
    {
        int oscillatorType;
        float polarity;
    };

    static Voicing voicingFor (int shape) noexcept;

    ohm::dsp::LfoOscBank& getBank() noexcept             { return bank; }
    const ohm::dsp::LfoOscBank& getBank() const noexcept { return bank; }
    /** The shape list in position order (built on each call). */
    juce::Array<ohm::dsp::Lfo::WfType> getAllowedShapes() const;
    float getPolarity() const noexcept      { return polarity; }
    float getRestartPhase() const noexcept  { return restartPhase; }
    bool isFreeRunning() const noexcept     { return freeRunning; }
    float getFadeTime() const noexcept      { return fadeIn.getTime(); }
    double getFadeGain() const noexcept     { return fadeIn.getGain(); }
    double getFadeFactor() const noexcept   { return fadeIn.getFactor(); }

    static constexpr float fadeStartGain = LfoFadeIn::startGain;

private:
    void applySubParameter (int index, float value) override;
    void setRateInBeats (float beats);
    void setFadeInBeats (float beats);
    void setDepth (float newAmount);
    void setResync (float value);

    // Every destination of every voice has an LFO, so its short shape list lives inline
    // rather than in a heap array of its own.
    static constexpr size_t maxAllowedShapes = 15;
    std::array<std::uint8_t, maxAllowedShapes> allowedShapes {};
    std::uint8_t numAllowedShapes = 0;
    ohm::dsp::LfoOscBank bank;
    LfoFadeIn fadeIn;
    float polarity = 1.0f;
    float restartPhase = 0.0f;
    int resyncLimit = 99;
    bool freeRunning = true;

    ohm::mppi::TimeUnit* timeUnit;
};

} // inline namespace core_family
} // namespace korvane
