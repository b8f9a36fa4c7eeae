/*
 * Builds a number of voices' modulation, macro and panning stages around one shared parameter set
 * and macro manager, without the voice itself. Tests set parameters or map macros on the rig, run
 * blocks so that the queued changes arrive, then read the results. What the modulation stage sends
 * lands in a recorder, and what macros do shows on a small stage with a single bindable parameter.
 * Objects refer to one another by reference or address, so the declaration order of the members
 * matters.
 */
#pragma once

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/stages/MacroStage.h"
#include "dunmoor/stages/ModulationStage.h"
#include "dunmoor/stages/PanningStage.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace dunmoor_test
{

using Dunmoor::Stages::ModulationContribution;
using Dunmoor::Stages::ModulationDestination;
using Dunmoor::Stages::ModulationSource;

/** Records what the modulation stage sends, as the voice would receive it. */
struct RecordingTargets : Dunmoor::Stages::ModulationTargets
{
    // A later contribution for the same destination and source replaces the earlier one, while
    // calls goes on counting both.
    void setContribution (const ModulationContribution& c) override
    {
        ++calls;
        last[key (c.destination, c.source)] = c;
    }

    // Three sources per destination, laid out in rows: destination 2 with source 1 gives 2 * 3 + 1
    // = 7. The 33 slots hold as long as there are at most 11 destinations and 3 sources.
    static size_t key (ModulationDestination d, ModulationSource s) { return static_cast<size_t> (d) * 3 + static_cast<size_t> (s); }

    bool has (ModulationDestination d, ModulationSource s) const { return last[key (d, s)].has; }
    const ModulationContribution& get (ModulationDestination d, ModulationSource s) const { return last[key (d, s)]; }

    struct Slot : ModulationContribution
    {
        // The values are placeholders. Check has before reading a slot, since an untouched one
        // looks like a real filterFreq and velocity entry of zero.
        Slot() : ModulationContribution { ModulationDestination::filterFreq, ModulationSource::velocity, 0, 0, 0 } {}
        // Copies the base part and marks the slot as filled. Nothing here clears the mark again,
        // so a test that needs a fresh state needs a new recorder.
        Slot& operator= (const ModulationContribution& c) { ModulationContribution::operator= (c); has = true; return *this; }
        bool has = false;
    };

    int calls = 0;
    std::array<Slot, 11 * 3> last {};
};

/** A voice stage whose "Vintage" binding a macro can offset, as the voice's own is. */
struct MacroTargetStage : Dunmoor::Processing::AudioProcessorBase
{
    MacroTargetStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros)
    {
        // The parameter is bound once the state is known, and then registered with the macro
        // manager by address, so this stage has to stay where it was built.
        setValueTreeState (&state);
        initialiseParameter (vintage, [this] (float) { ++deliveries; }, "Vintage");
        macros.registerParameter (&vintage);
    }

    korvane::RampedQueueableParameter vintage;
    // Counts how often the binding's callback has run, whatever value it brought.
    int deliveries = 0;
};

/** The three stages of one voice, wired as the voice wires them. */
struct VoiceStages
{
    VoiceStages (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit& unit,
                 korvane::MacroManager& macros, int index)
        : target (state, macros),
          macro (state, &unit, macros, index),
          modulation (state, macros, targets, macro),
          panning (state, macros, index)
    {
    }

    void setSampleRate (float rate)
    {
        target.setSampleRate (rate);
        macro.setSampleRate (rate);
        modulation.setSampleRate (rate);
        panning.setSampleRate (rate);
    }

    /** One block of parameter processing, as the voice runs it. */
    void processBlock (int numSamples)
    {
        // The target comes last, after the stages that may have passed something on to it in this
        // block.
        macro.processQueuedParameters (numSamples);
        modulation.processQueuedParameters (numSamples);
        panning.processQueuedParameters (numSamples);
        target.processQueuedParameters (numSamples);
    }

    // Members are built in this order. The modulation stage takes references to targets and macro,
    // so both must stand before it.
    RecordingTargets targets;
    MacroTargetStage target;
    Dunmoor::Stages::MacroStage macro;
    Dunmoor::Stages::ModulationStage modulation;
    Dunmoor::Stages::PanningStage panning;
};

/** Dunmoor's parameter set with a macro manager and a number of voices' stages. */
struct StagesRig
{
    explicit StagesRig (int numVoices = 1) : macros (processor.state())
    {
        for (int v = 0; v < numVoices; ++v)
            voices.push_back (std::make_unique<VoiceStages> (processor.state(), xmodUnit, macros, v));
    }

    // The index must be below the number of voices given to the constructor.
    VoiceStages& voice (int index = 0) { return *voices[static_cast<size_t> (index)]; }

    void set (const juce::String& id, float value) { processor.set (id, value); }

    // The defaults run 4 * 32 = 128 samples per voice.
    void processBlocks (int numBlocks = 4, int numSamples = 32)
    {
        for (int b = 0; b < numBlocks; ++b)
            for (auto& v : voices)
                v->processBlock (numSamples);
    }

    korvane::MacroProcessorParameter& macroParameter (const juce::String& id)
    {
        // The id must belong to a macro parameter, because the cast result is dereferenced at
        // once.
        return *dynamic_cast<korvane::MacroProcessorParameter*> (processor.parameter (id));
    }

    void map (const juce::String& macroId, const juce::String& targetId, float amount)
    {
        auto& macro = macroParameter (macroId);
        macro.addMapping (targetId);
        macro.setMappingAmount (targetId, amount);
    }

    // The processor comes first because the macro manager is built from its state. The voices come
    // last, so they are destroyed before the manager, time unit and state they refer to.
    ParameterSetProcessor processor;
    korvane::ohm::mppi::TimeUnit xmodUnit;
    korvane::MacroManager macros;
    std::vector<std::unique_ptr<VoiceStages>> voices;
};

} // namespace dunmoor_test
