#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/Filter_12.h"
#include "dunmoor/dsp/Filter_24.h"
#include "dunmoor/dsp/VoiceFilterLanes.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/stages/ModulationTargets.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace Dunmoor::Stages
{

/** A voice's low-pass filter, run in place over the voice's mono block: one Sallen-Key
    section (12 dB) or two in series (24 dB, "FilterSlope" on), modulated by envelope 2 and
    the voice LFO (read once per 8-sample sub-block), key tracking (24 dB only) and the
    performance controls, then soft-saturated.

    Parameters: "FilterFrequency", "FilterResonance", "FilterEnv", "FilterLfo" (cross-
    modulated), "FilterKeyboardTracking" (ramped, macro target) and "FilterSlope".
    Audio thread only after construction; nothing allocates.
*/
class VCFStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    static constexpr int subBlockSize = 8;
    static_assert (subBlockSize == DSP::VoiceFilterLanes::subBlockSize);

    /** The state, the tempo unit (not null) and the macro manager must outlive the stage. */
    VCFStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* unit,
              korvane::MacroManager& macros);
    ~VCFStage() override;

    /** Passes the rate to the parameters and the three sections. */
    void setSampleRate (float newSampleRate) override;

    /** Starts the parameters' modulators and sets the 24 dB sections' key position for the
        note. Velocity is not used. */
    void startNote (int note, float noteVelocity) override;

    /** The mono block filtered in place, envelope 2 and the LFO (the voice's blocks 2, 8, 9);
        both slopes use the same blocks. They must hold at least as many samples as
        process() is given. */
    void setBlocks (float* audio, const float* envelope, const float* lfo) noexcept;

    /** Filters numSamples samples of the mono block in place. */
    void process (int numSamples) noexcept;

    /** process() for filters run side by side: derives the coefficients of every sub-block
        now, in order, and hands them with the states to a lane of `lanes` (begun with
        numSamples and this stage's number of sections). The mono block follows with
        setLaneInput() once it is rendered; after lanes.run(), finishLane() writes the output
        into the mono block and takes the states back. Returns the lane, or -1 (nothing
        taken) without blocks or a free lane. */
    int planLane (int numSamples, DSP::VoiceFilterLanes& lanes) noexcept;
    void setLaneInput (DSP::VoiceFilterLanes& lanes, int lane) const noexcept;
    void finishLane (const DSP::VoiceFilterLanes& lanes, int lane) noexcept;

    /** 1 for the 12 dB slope, 2 for the 24 dB one. */
    int getNumSections() const noexcept                          { return slope24 ? 2 : 1; }

    /** A performance control's modulation of the cutoff ("...DestAmountFilterFreq"): stores
        its amount and contribution and gives every section the sum of the three
        contributions as its cutoff offset. Other destinations are ignored. */
    void setFrequencyModulation (const ModulationContribution& contribution) noexcept;

    /** Ends every cutoff and resonance glide (after a patch load). */
    void snapFiltersToTarget() noexcept;

    bool isSlope24() const noexcept                              { return slope24; }
    float getKeyTracking() const noexcept                        { return keyTracking; }
    int getCurrentNote() const noexcept                          { return currentNote; }
    float getModulationAmount (ModulationSource source) const noexcept;
    float getModulationContribution (ModulationSource source) const noexcept;

    DSP::Filter_12::Pole& getSection12() noexcept                { return section12; }
    DSP::Filter_24::Pole& getSection24 (int index) noexcept      { return sections24[static_cast<size_t> (index & 1)]; }
    const DSP::Filter_12::Pole& getSection12() const noexcept    { return section12; }
    const DSP::Filter_24::Pole& getSection24 (int index) const noexcept { return sections24[static_cast<size_t> (index & 1)]; }

private:
    void initialiseParameters();
    void setKeyboardTracking (float x) noexcept;

    float* audio12 = nullptr;
    const float* envelope12 = nullptr;
    const float* lfo12 = nullptr;
    DSP::Filter_12::Pole section12;
    float* audio24 = nullptr;
    const float* envelope24 = nullptr;
    const float* lfo24 = nullptr;
    float keyTracking = 0.0f;
    int currentNote = 0;
    std::array<DSP::Filter_24::Pole, 2> sections24 { DSP::Filter_24::Pole (-0.54f), DSP::Filter_24::Pole (0.54f) };
    bool slope24 = false;
    std::array<float, 3> modulationAmount {};
    std::array<float, 3> modulationContribution {};

    Dunmoor::Xmod::Parameter frequency;
    Dunmoor::Xmod::Parameter resonance;
    Dunmoor::Xmod::Parameter envelopeAmount;
    Dunmoor::Xmod::Parameter lfoAmount;
    korvane::RampedQueueableParameter keyboardTracking;
    korvane::StaticParameter slope;

    JUCE_DECLARE_NON_COPYABLE (VCFStage)
};

} // namespace Dunmoor::Stages
