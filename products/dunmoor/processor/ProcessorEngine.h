#pragma once

#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/effects/ChorusStage.h"
#include "dunmoor/effects/DelayStage.h"
#include "dunmoor/effects/DistortionStage.h"
#include "dunmoor/effects/ReverbStage.h"
#include "dunmoor/engine/ModStreamLinker.h"
#include "dunmoor/engine/OutputAmp.h"
#include "dunmoor/engine/ReferenceTone.h"
#include "dunmoor/engine/ScratchMemory.h"
#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/parameters/Parameters.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor
{

/** What the processor renders with: the controller map, the voices' scratch, the stream
    linker, the synthesiser, the reference tone, the four global effects and the output stage,
    declared in construction order. The processor owns one and keeps it out of its header, so that what includes the
    processor does not reach every stage. Built on the message thread with the processor. */
struct ProcessorEngine
{
    /** The controller map keeps its learnt map in the properties file at propsFilePath. The
        processor's tempo units: `units` is the whole array (the delay follows the second),
        `xmod` and `lfo` the two the modulators follow. */
    ProcessorEngine (Parameters& parameters, const juce::String& propsFilePath, korvane::MacroManager& macroManager,
                     korvane::ohm::mppi::TimeUnit* units, korvane::ohm::mppi::TimeUnit& xmod,
                     korvane::ohm::mppi::TimeUnit& lfo, juce::ValueTree perInstanceSettings)
        : midiCCManager (parameters.getValueTreeState(), propsFilePath, "FilterFrequency"),
          synthesiser (parameters, midiCCManager, voiceScratch, macroManager, &xmod, &lfo, modStreamLinker),
          referenceTone (perInstanceSettings),
          chorusStage (parameters, 44100.0f, &xmod, &macroManager),
          delayStage (parameters, 44100.0f, units, &macroManager),
          reverbStage (parameters, 44100.0f, &xmod, &macroManager),
          distortionStage (parameters, 44100.0f, &xmod, &macroManager),
          outputAmp (parameters.getValueTreeState(), 48000.0f, &xmod, macroManager)
    {
    }

    MidiCCManager midiCCManager;
    alignas (64) ScratchMemory voiceScratch;
    Xmod::ModStreamLinker modStreamLinker;
    Synthesiser synthesiser;
    ReferenceTone referenceTone;
    Stages::ChorusStage chorusStage;
    Stages::DelayStage delayStage;
    Stages::ReverbStage reverbStage;
    Stages::DistortionStage distortionStage;
    OutputAmp outputAmp;
};

} // namespace Dunmoor
