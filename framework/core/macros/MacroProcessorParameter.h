#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace korvane
{

/** The host parameter of one macro knob. It owns the macro's mapping tree: one "Mapping"
    child per mapped parameter, with the target's "id" and an "amount" from -1 to 1.

    Every change of the mapping tree goes through the undo manager. Whenever a mapping's
    amount changes, the macro sends its unchanged value to its listeners again, so the
    per-voice macro bindings re-apply their offsets.
*/
class MacroProcessorParameter : public juce::AudioParameterFloat,
                                private juce::ValueTree::Listener
{
public:
    using ValueToText = std::function<juce::String (float value, int maximumLength)>;
    using TextToValue = std::function<float (const juce::String& text)>;

    MacroProcessorParameter (const juce::String& parameterId,
                             const juce::String& parameterName,
                             juce::NormalisableRange<float> normalisableRange,
                             int defaultValue,
                             juce::UndoManager* undoManager,
                             const juce::String& parameterLabel = {},
                             juce::AudioProcessorParameter::Category parameterCategory = juce::AudioProcessorParameter::genericParameter,
                             ValueToText valueToText = nullptr,
                             TextToValue textToValue = nullptr);

    ~MacroProcessorParameter() override;

    /** Appends a mapping with amount 0 in a new undo transaction. It does not check for an
        existing mapping of the same ID: callers use getMapping first. */
    void addMapping (const juce::String& parameterId);

    /** The first mapping of this ID, or an invalid tree. */
    juce::ValueTree getMapping (const juce::String& parameterId) const;

    /** Sets a mapping's amount, limited so that the mapped parameter cannot be carried beyond
        0..1 from where it stands now; whole-step floats move by whole steps. Joins the current
        undo transaction, so the many calls of a drag undo together. */
    void setMappingAmount (const juce::String& parameterId, float amount);

    /** The mapping's amount; 0 when the ID is not mapped. */
    float getMappingAmount (const juce::String& parameterId) const;

    /** Zeroes and removes the mapping in a new undo transaction; nothing when unmapped. */
    void removeMapping (const juce::String& parameterId);

    virtual void clearMappings();

    /** Sends the current value to every listener again without changing it. */
    void resendValue();

    juce::UndoManager* undoManager = nullptr;
    juce::ValueTree mappings;

    /** Where mapped parameters are looked up; set by MacroManager. */
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroProcessorParameter)
};

} // namespace korvane
