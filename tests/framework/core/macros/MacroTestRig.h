#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/macros/MacroParameter.h"
#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "core/processing/AudioProcessorBase.h"

#include "support/TestProcessor.h"

#include <memory>
#include <vector>

namespace korvane::test
{

/** A processor with two macros and a few parameters they can be mapped to:
    "cutoff" (0..10, default 2, every voice), "mix" (0..1, default 0.5, one shared binding),
    "steps" (0..10 in whole steps, default 0), "mode" (an int, static bindings) and "drive"
    (0..1, default 0.5, bound by voices 0 and 1 only). "unbound" has no binding at all.
*/
class MacroTestProcessor : public StubProcessor
{
public:
    MacroTestProcessor() : state (*this, &undoManager, "TEST", makeLayout (undoManager)) {}

    void setNormalised (const juce::String& id, float normalisedValue)
    {
        state.getParameter (id)->setValueNotifyingHost (normalisedValue);
    }

    MacroProcessorParameter& macro (const juce::String& id)
    {
        return *dynamic_cast<MacroProcessorParameter*> (state.getParameter (id));
    }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (juce::UndoManager& undo)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<MacroProcessorParameter> ("macro1", "Macro 1", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        layout.add (std::make_unique<MacroProcessorParameter> ("macro2", "Macro 2", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        layout.add (std::make_unique<ProcessorParameterFloat> ("cutoff", "Cutoff", juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("mix", "Mix", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("steps", "Steps", juce::NormalisableRange<float> (0.0f, 10.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<ProcessorParameterInt> ("mode", "Mode", 0, 3, 1));
        layout.add (std::make_unique<ProcessorParameterFloat> ("drive", "Drive", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("unbound", "Unbound", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return layout;
    }
};

/** One voice's stage: bindings a macro can offset, and this voice's two macro bindings. */
template <typename Macro>
struct TestVoice : AudioProcessorBase
{
    TestVoice (juce::AudioProcessorValueTreeState& state, MacroManager& manager, int index)
        : macro1 (manager, index, &state), macro2 (manager, index, &state)
    {
        setValueTreeState (&state);
        setSampleRate (48000.0f);

        initialiseParameter (cutoff, [this] (float v) { cutoffValue = v; }, "cutoff");
        manager.registerParameter (&cutoff);
        initialiseParameter (mode, [this] (float v) { modeValue = v; }, "mode");
        manager.registerParameter (&mode);

        if (index < 2)
        {
            initialiseParameter (drive, [this] (float v) { driveValue = v; }, "drive");
            manager.registerParameter (&drive);
        }

        initialiseParameter (macro1, [this] (float v) { macro1.handleHostValue (v); }, "macro1");
        initialiseParameter (macro2, [this] (float v) { macro2.handleHostValue (v); }, "macro2");
    }

    RampedQueueableParameter cutoff;
    StaticParameter mode;
    RampedQueueableParameter drive;
    Macro macro1;
    Macro macro2;
    float cutoffValue = -1.0f;
    float modeValue = -1.0f;
    float driveValue = -1.0f;
};

/** A shared stage with its single "mix" binding, read through updateParameters. */
struct SharedStage : AudioProcessorBase
{
    SharedStage (juce::AudioProcessorValueTreeState& state, MacroManager& manager)
    {
        setValueTreeState (&state);
        setSampleRate (48000.0f);
        initialiseParameter (mix, [this] (float v) { mixValue = v; }, "mix");
        manager.registerParameter (&mix);
    }

    RampedParameter mix;
    float mixValue = -1.0f;
};

/** Four voices and a shared stage on one macro manager. */
template <typename Macro = MacroParameter>
struct MacroRig
{
    static constexpr int numVoices = 4;

    MacroRig()
    {
        for (int v = 0; v < numVoices; ++v)
            voices.push_back (std::make_unique<TestVoice<Macro>> (processor.state, manager, v));
    }

    /** Runs enough blocks for macro changes, offsets and ramps to settle. */
    void runBlocks (int count = 8)
    {
        for (int block = 0; block < count; ++block)
        {
            for (auto& voice : voices)
                voice->processQueuedParameters (32);

            shared.updateParameters (32);
        }
    }

    /** Maps a parameter to a macro with this amount (before the amount limits). */
    void map (const juce::String& macroId, const juce::String& parameterId, float amount)
    {
        auto& macro = processor.macro (macroId);

        if (! macro.getMapping (parameterId).isValid())
            macro.addMapping (parameterId);

        macro.setMappingAmount (parameterId, amount);
    }

    TestVoice<Macro>& voice (int index) { return *voices[static_cast<size_t> (index)]; }

    MacroTestProcessor processor;
    MacroManager manager { processor.state };
    SharedStage shared { processor.state, manager };
    std::vector<std::unique_ptr<TestVoice<Macro>>> voices;
};

} // namespace korvane::test
