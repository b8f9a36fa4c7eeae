/*
 * Runs one voice's low-pass filter in place, through one section or two in series, and saturates
 * the result. Parameter callbacks bound in the constructor write to the sections of both slopes,
 * whichever is selected, so a slope change finds its settings already there. For each block
 * setBlocks() supplies the pointers; then either process() filters sub-block by sub-block, or
 * planLane(), setLaneInput() and finishLane() leave the samples to shared lanes. Both routes
 * advance the same section objects, so a block takes one of them, not both.
 */
#include "dunmoor/stages/VCFStage.h"

#include "dunmoor/dsp/Saturation.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::Stages
{

namespace
{
    constexpr float envelope24Scale = 0.92605f;

    /** 2x - 1, with a dead zone of 0.01 around the centre. */
    float bipolar (float x) noexcept
    {
        const float b = 2.0f * x - 1.0f;
        return std::abs (b) < 0.01f ? 0.0f : b;
    }

    // Note 36 is the zero point, so lower notes give negative positions: note 96 gives 0.5 and
    // note 0 gives -0.3.
    float keyPositionFor (int note) noexcept
    {
        return static_cast<float> (note - 36) / 120.0f;
    }
}

VCFStage::VCFStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* unit,
                    korvane::MacroManager& macros)
    : XModdedProcessor (&state, 44100.0f, unit, &macros),
      frequency (*unit, 1, korvane::additiveModulation),
      resonance (*unit, 1, korvane::additiveModulation),
      envelopeAmount (*unit, 1, korvane::additiveModulation),
      lfoAmount (*unit, 1, korvane::additiveModulation)
{
    jassert (unit != nullptr);

    // The sections run at the stage's rate from the start, as after setSampleRate.
    section12.setSampleRate (sampleRate);

    for (auto& section : sections24)
        section.setSampleRate (sampleRate);

    // Comes after the sections have their rate, because the bindings made here write into those
    // sections, some of them before the constructor returns.
    initialiseParameters();
}

VCFStage::~VCFStage() = default;

void VCFStage::initialiseParameters()
{
    namespace Id = Dunmoor::ParameterIds;

    initialiseXModParameter (frequency, [this] (float x)
    {
        section12.setCutoff (x);

        for (auto& section : sections24)
            section.setCutoff (x);
    }, Id::FilterFrequency, 1);

    initialiseXModParameter (resonance, [this] (float x)
    {
        section12.setResonance (x);

        for (auto& section : sections24)
            section.setResonance (x);
    }, Id::FilterResonance, 1);

    initialiseXModParameter (envelopeAmount, [this] (float x)
    {
        section12.envelopeAmount = 0.31f * x + 0.17f;

        // Centre position means no envelope; the ends reach plus and minus 0.92605. At x = 0.75
        // the amount is about 0.463.
        for (auto& section : sections24)
            section.envelopeAmount = envelope24Scale * bipolar (x);
    }, Id::FilterEnv, 1);

    initialiseXModParameter (lfoAmount, [this] (float x)
    {
        const float b = bipolar (x);
        section12.lfoAmount = b;

        for (auto& section : sections24)
            section.lfoAmount = b;
    }, Id::FilterLfo, 1);

    initialiseParameter (keyboardTracking, [this] (float x) { setKeyboardTracking (x); }, Id::FilterKeyboardTracking);

    if (auto* macros = getMacroManager())
        macros->registerParameter (&keyboardTracking);

    // The slope is a switch: any value other than exactly zero selects the two-section path.
    initialiseParameter (slope, [this] (float x) { slope24 = x != 0.0f; }, Id::FilterSlope);

    // The plain bindings are not queued when attached: deliver their host values now, so the
    // stage starts from the state rather than from its field defaults.
    keyboardTracking.update (0.0f);
    slope.update (0.0f);
}

// Keeps the unscaled amount in keyTracking for getKeyTracking(), while the sections receive 0.9 of
// it. Also rewrites their note and key position from currentNote, so it can run at any time, even
// before the first note, when currentNote is 0.
void VCFStage::setKeyboardTracking (float x) noexcept
{
    keyTracking = x;

    for (auto& section : sections24)
    {
        section.keyTracking = 0.9f * x;
        section.note = currentNote;
        section.keyPosition = keyPositionFor (currentNote);
    }
}

void VCFStage::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);
    section12.setSampleRate (newSampleRate);

    for (auto& section : sections24)
        section.setSampleRate (newSampleRate);
}

void VCFStage::startNote (int note, float noteVelocity)
{
    XModdedProcessor::startNote (note, noteVelocity);
    // Must be stored before setKeyboardTracking() runs below, since that takes the note from
    // currentNote and would otherwise put the previous note's position back.
    currentNote = note;

    for (auto& section : sections24)
    {
        section.note = note;
        section.keyPosition = keyPositionFor (note);
        section.keyTracking = 0.9f * keyTracking;
    }

    setKeyboardTracking (keyboardTracking.getNextValue());
}

void VCFStage::setBlocks (float* audio, const float* envelope, const float* lfo) noexcept
{
    // Both slopes share the pointers, so switching slope needs no new call. A null audio pointer
    // turns process() into a no-op and makes planLane() return -1.
    audio12 = audio24 = audio;
    envelope12 = envelope24 = envelope;
    lfo12 = lfo24 = lfo;
}

void VCFStage::process (int numSamples) noexcept
{
    if (slope24)
    {
        if (audio24 == nullptr)
            return;

        // The last sub-block may be short: 20 samples run as 8, 8 and 4. The section is told the
        // real length through n.
        for (int start = 0; start < numSamples; start += subBlockSize)
        {
            const int n = std::min (subBlockSize, numSamples - start);

            for (auto& section : sections24)
            {
                // The pointers are moved to the sub-block's start, so a section reads its
                // modulation from there. A missing block stays null instead of becoming null plus
                // an offset.
                section.envelope = envelope24 != nullptr ? envelope24 + start : nullptr;
                section.lfo = lfo24 != nullptr ? lfo24 + start : nullptr;
                section.updateCoefficients (n);
            }

            // The samples run through local copies: the stores through the audio pointer
            // could alias the members, which would keep the filter states in memory.
            auto first = sections24[0];
            auto second = sections24[1];

            // The first section feeds the second directly; saturation is applied once, after both.
            for (int i = start; i < start + n; ++i)
                audio24[i] = DSP::saturate (second.filterSectionSample (first.filterSectionSample (audio24[i])));

            // The copies hold the newest filter states, so they are written back before the flush;
            // flushing first would be undone by the assignment.
            sections24[0] = first;
            sections24[1] = second;
            sections24[0].flushTinyStates();
            sections24[1].flushTinyStates();
        }
    }
    else
    {
        if (audio12 == nullptr)
            return;

        for (int start = 0; start < numSamples; start += subBlockSize)
        {
            const int n = std::min (subBlockSize, numSamples - start);

            section12.envelope = envelope12 != nullptr ? envelope12 + start : nullptr;
            section12.lfo = lfo12 != nullptr ? lfo12 + start : nullptr;
            section12.updateCoefficients (n);

            // Copied after updateCoefficients(), so the local section carries this sub-block's
            // coefficients.
            auto section = section12;   // local, as above

            for (int i = start; i < start + n; ++i)
                audio12[i] = DSP::saturate (section.filterSectionSample (audio12[i]));

            section12 = section;
            section12.flushTinyStates();
        }
    }
}

int VCFStage::planLane (int numSamples, DSP::VoiceFilterLanes& lanes) noexcept
{
    jassert (numSamples == lanes.getNumSamples() && getNumSections() == lanes.getNumSections());

    // Both reasons for returning -1 are checked before any coefficient update. The sections are
    // then untouched, and the caller can still run process() on the same block without advancing
    // them twice.
    float* audio = slope24 ? audio24 : audio12;

    if (audio == nullptr)
        return -1;

    const int lane = lanes.addLane();

    if (lane < 0)
        return -1;

    const float* envelope = slope24 ? envelope24 : envelope12;
    const float* lfo = slope24 ? lfo24 : lfo12;

    // The same updates in the same order as process(); only the samples are left to the lanes.
    for (int start = 0, block = 0; start < numSamples; start += subBlockSize, ++block)
    {
        const int n = std::min (subBlockSize, numSamples - start);

        const auto update = [&] (DSP::VoiceFilterSection& section, int index)
        {
            section.envelope = envelope != nullptr ? envelope + start : nullptr;
            section.lfo = lfo != nullptr ? lfo + start : nullptr;
            section.updateCoefficients (n);
            lanes.setCoefficients (lane, block, index, section);
        };

        if (slope24)
        {
            update (sections24[0], 0);
            update (sections24[1], 1);
        }
        else
        {
            update (section12, 0);
        }
    }

    if (slope24)
    {
        lanes.loadState (lane, 0, sections24[0]);
        lanes.loadState (lane, 1, sections24[1]);
    }
    else
    {
        lanes.loadState (lane, 0, section12);
    }

    return lane;
}

// Reads the slope again, as finishLane() does, so neither the slope nor the blocks may change
// between planLane() and finishLane(). Otherwise the lane would be paired with the wrong sections
// or buffer.
void VCFStage::setLaneInput (DSP::VoiceFilterLanes& lanes, int lane) const noexcept
{
    lanes.setInput (lane, slope24 ? audio24 : audio12);
}

void VCFStage::finishLane (const DSP::VoiceFilterLanes& lanes, int lane) noexcept
{
    if (slope24)
    {
        lanes.storeState (lane, 0, sections24[0]);
        lanes.storeState (lane, 1, sections24[1]);
        lanes.getOutput (lane, audio24);
    }
    else
    {
        lanes.storeState (lane, 0, section12);
        lanes.getOutput (lane, audio12);
    }
}

void VCFStage::setFrequencyModulation (const ModulationContribution& contribution) noexcept
{
    if (contribution.destination != ModulationDestination::filterFreq)
        return;

    // A negative source would turn into a huge unsigned index, so the single upper-bound test
    // rejects both ends.
    const auto index = static_cast<size_t> (contribution.source);

    if (index >= modulationAmount.size())
        return;

    modulationAmount[index] = contribution.amount;
    modulationContribution[index] = contribution.contribution;

    // The sum is rebuilt from the stored values, so a repeated source replaces its old share
    // instead of adding to it: with 0.1, 0.2 and 0, changing the first to 0.3 gives 0.5.
    const float offset = modulationContribution[0] + modulationContribution[1] + modulationContribution[2];
    section12.modulationOffset = offset;

    for (auto& section : sections24)
        section.modulationOffset = offset;
}

float VCFStage::getModulationAmount (ModulationSource source) const noexcept
{
    const auto index = static_cast<size_t> (source);
    return index < modulationAmount.size() ? modulationAmount[index] : 0.0f;
}

float VCFStage::getModulationContribution (ModulationSource source) const noexcept
{
    const auto index = static_cast<size_t> (source);
    return index < modulationContribution.size() ? modulationContribution[index] : 0.0f;
}

// Includes the slope that is not selected, so no old glide is left waiting there for a later slope
// change.
void VCFStage::snapFiltersToTarget() noexcept
{
    section12.snapToTarget();

    for (auto& section : sections24)
        section.snapToTarget();
}

} // namespace Dunmoor::Stages
