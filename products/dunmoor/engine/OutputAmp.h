#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Dunmoor
{

/** The output gain stage: "Volume" as a linear gain, lowered by the voice-count compensation
    while unison is on, every change ramped linearly across one sub-block. The first sub-block
    fades in from silence.

    The constructor binds "Volume" (cross-modulated), "Polyphony" and "UnisonDetune".
    Audio thread after construction; nothing allocates.
*/
class OutputAmp : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    /** The state, the time unit (not null) and the macro manager must outlive the stage. */
    OutputAmp (juce::AudioProcessorValueTreeState& state, float initialSampleRate,
               korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::MacroManager& macros);
    ~OutputAmp() override;

    /** Applies the gain to output[startSample, startSample + numSamples) of every channel,
        ramping from the previous sub-block's gain; a buffer marked clear is left alone. */
    void process (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;

    /** Voice-count compensation for P voices (1-16): y = 1 - (P - 1) / 15,
        gain = y³ × (1 - floor) + floor. */
    void setPolyphony (float voices) noexcept;

    float getGainTarget() const noexcept   { return gainTarget; }
    float getLastGain() const noexcept     { return lastGain; }
    float getUnisonGain() const noexcept   { return unisonGain; }
    bool isUnisonOn() const noexcept       { return unisonOn != 0.0f; }
    float getFloor() const noexcept        { return floor; }

private:
    Dunmoor::Xmod::Parameter volume;
    korvane::RampedQueueableParameter unisonDetune;
    korvane::StaticParameter polyphony;
    float gainTarget = 1.0f;
    float lastGain = 0.0f;
    float unisonOn = 0.0f;
    float unisonGain = 1.0f;
    const float floor;

    JUCE_DECLARE_NON_COPYABLE (OutputAmp)
};

} // namespace Dunmoor
