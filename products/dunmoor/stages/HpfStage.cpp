/*
 * Runs one audio block through filter1 and, depending on the mode, through filter2 as well, both
 * holding the same settings. Parameter callbacks and startNote pass each value to the pair. Key
 * tracking depends on a note and an amount that change at different times, so the stage remembers
 * both. setAudioBlock has to supply the block before process runs.
 */
#include "dunmoor/stages/HpfStage.h"

#include "dunmoor/parameters/ParameterIds.h"

namespace Dunmoor::Stages
{

HpfStage::HpfStage (juce::AudioProcessorValueTreeState& state, float initialSampleRate,
                    korvane::ohm::mppi::TimeUnit* unit, korvane::MacroManager& macros)
    : XModdedProcessor (&state, initialSampleRate, unit, &macros),
      frequencyParameter (*unit, 1, korvane::additiveModulation),
      resonanceParameter (*unit, 1, korvane::additiveModulation)
{
    jassert (unit != nullptr);

    namespace Id = Dunmoor::ParameterIds;

    // The filters run at the stage's rate from the start, as after setSampleRate.
    for (auto* filter : { &filter1, &filter2 })
        filter->setSampleRate (static_cast<double> (sampleRate));

    initialiseParameter (stateParameter, {}, Id::HpfState);
    // Any value other than zero turns the second pass on.
    initialiseParameter (modeParameter, [this] (float x) { secondPass = x != 0.0f; }, Id::HpfMode);
    initialiseParameter (keyboardTrackingParameter, [this] (float x) { setKeyboardTracking (x); }, Id::HpfKeyboardTracking);
    initialiseXModParameter (frequencyParameter, [this] (float x) { setFrequency (x); }, Id::HpfFrequency, 1);
    initialiseXModParameter (resonanceParameter, [this] (float x) { setResonance (x); }, Id::HpfResonance, 1);

    macros.registerParameter (&keyboardTrackingParameter);

    // The plain bindings are not queued when attached: deliver their host values now, so the
    // stage starts from the state rather than from its field defaults.
    modeParameter.update (0.0f);
    keyboardTrackingParameter.update (0.0f);
}

HpfStage::~HpfStage() = default;

void HpfStage::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);

    for (auto* filter : { &filter1, &filter2 })
        filter->setSampleRate (static_cast<double> (newSampleRate));
}

void HpfStage::startNote (int newNote, float noteVelocity)
{
    XModdedProcessor::startNote (newNote, noteVelocity);
    // Kept for setKeyboardTracking, which may run in the middle of a note and needs its number.
    note = newNote;
    filter1.setKeyTracking (note, keyTracking);
    filter2.setKeyTracking (note, keyTracking);
}

void HpfStage::setAudioBlock (float* audio) noexcept
{
    filter1.audio = audio;
    filter2.audio = audio;
}

void HpfStage::process (int numSamples) noexcept
{
    // When off, the block passes unchanged and the filters are not advanced.
    if (! isOn())
        return;

    filter1.process (numSamples);

    // Both filters point at the same block, so this pass works on what filter1 left there.
    if (secondPass)
        filter2.process (numSamples);
}

void HpfStage::resetFilters() noexcept
{
    // Both are reset whatever the mode, so filter2 holds nothing old when the second pass is
    // turned on.
    filter1.reset();
    filter2.reset();
}

void HpfStage::setFrequency (float x) noexcept
{
    filter1.setFrequency (x);
    filter2.setFrequency (x);
}

void HpfStage::setResonance (float x) noexcept
{
    filter1.setResonance (x);
    filter2.setResonance (x);
}

void HpfStage::setKeyboardTracking (float x) noexcept
{
    // Stored for the next startNote, which sends it again with the new note.
    keyTracking = x;
    filter1.setKeyTracking (note, x);
    filter2.setKeyTracking (note, x);
}

} // namespace Dunmoor::Stages
