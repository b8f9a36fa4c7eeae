#pragma once

#include "dunmoor/processing/AudioProcessorBase.h"

#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"

#include <array>

namespace Dunmoor::Stages
{

/** Places one voice in the stereo field.

    Each voice index has a fixed position in an eight-entry spread table, scaled by
    "PanSpreadType", so chords and unison stacks fan out around the centre; the mono keyboard
    modes without unison keep every voice centred. The pan follows its target through a
    linear slew that runs once per block, and the pan law turns the block's start and end
    positions into a gain ramp, so a move never jumps inside a block.
*/
class PanningStage : public Dunmoor::Processing::AudioProcessorBase
{
public:
    static constexpr std::array<float, 8> spreadTable { 0.0f, 0.2f, -0.2f, 0.4f, -0.4f, 0.6f, -0.6f, 0.8f };
    static constexpr float defaultSlewTime = 0.01f;

    PanningStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros, int voiceIndex);
    ~PanningStage() override = default;

    /** A running slew keeps its speed in seconds at the new rate. Rates that are not positive
        numbers are ignored. */
    void setSampleRate (float newSampleRate) override;

    /** The spread callback: the voice's table position scaled by spread, or the centre in a
        mono keyboard mode without unison. */
    void updatePanTarget (float spread);

    /** Note start: an idle voice (or a slew time of 0) jumps to its target, a sounding voice
        slews there. */
    void startSlew (bool voiceWasIdle);

    /** Runs the slew for one block of numSamples and makes the block's end position current;
        the previous end becomes the block's start position. */
    void advanceSlew (int numSamples);

    /** The idle voice rests at the centre with the default slew time. */
    void park();

    /** left[i] = mono[i] × (1 − p) and right[i] = mono[i] × (1 + p), with p moving linearly
        across the block from the start to the end position. */
    void applyPanLaw (const float* mono, float* left, float* right, int numSamples) const noexcept;

    int getVoiceIndex() const noexcept      { return voiceIndex; }
    float getPanTarget() const noexcept     { return panTarget; }
    float getPreviousPan() const noexcept   { return previousPan; }
    float getPan() const noexcept           { return pan; }
    double getSlewPosition() const noexcept { return slewPosition; }
    double getSlewRate() const noexcept     { return slewRate; }
    float getSlewTime() const noexcept      { return slewTime; }
    void setSlewTime (float seconds) noexcept;

private:
    void initialiseParameters();
    void reevaluateSpread();

    int voiceIndex;
    float panTarget = 0.0f;
    float previousPan = 0.0f;
    float pan = 0.0f;
    korvane::StaticParameter spread;
    float slewTime = defaultSlewTime;
    float slewTarget = 0.0f;
    double slewPosition = 0.0;
    double slewRate = 0.0;
    korvane::StaticParameter unisonDetune;
    korvane::StaticParameter keyboardMode;

    JUCE_DECLARE_NON_COPYABLE (PanningStage)
};

} // namespace Dunmoor::Stages
