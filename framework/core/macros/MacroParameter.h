#pragma once

#include "core/bindings/RampedQueueableParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane
{

class MacroManager;
class MacroProcessorParameter;

/** The per-voice binding of one macro: it turns the macro's value, plus this voice's
    aftertouch and velocity terms, into offsets on the mapped parameters' bindings.

    The mappings are followed on the message thread and handed to the audio thread as
    immutable copies: each change builds a new copy and publishes it through an atomic
    pointer; the audio thread takes it at its next applyMappings. Old copies are freed on the
    message thread once the audio thread has moved past them, so the audio thread never
    allocates, locks or reads a copy that is being written.

    A parameter registered with a single binding belongs to a shared stage. Only voice 0's
    instance offsets it, and without the per-voice terms, so its offset follows the macro
    alone and never depends on which voice applied last.
*/
class MacroParameter : public RampedQueueableParameter,
                       public juce::ValueTree::Listener
{
public:
    /** Per-voice registry lists longer than this are not indexed by voice. */
    static constexpr size_t maxVoices = 16;

    MacroParameter (MacroManager& manager, int voiceIndex, juce::AudioProcessorValueTreeState* state);
    ~MacroParameter() override;

    /** The macro's own value: no lock and no offset apply to it. */
    void parameterValueChanged (int parameterIndex, float newValue) override;

    /** Attaches as a ramped binding, then takes the macro's mappings and follows them. */
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;

    /** Offsets every mapped binding of this voice (audio thread). */
    virtual void applyMappings();

    /** Publishes a copy of this mapping tree for the audio thread and queues the binding so
        the owner's callback re-applies it (message thread). Needs the owner's queue. */
    virtual void setMappings (const juce::ValueTree& mappingTree);

    /** Sets this voice's binding of a parameter to the offset and re-evaluates it. */
    virtual void setParameterOffset (const juce::String& targetId, float offset);

    /** The value callback owners install: applies the mappings when the value changed, or
        when the mappings changed since they were last applied. */
    void handleHostValue (float value);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree& tree) override;

    MacroManager* macroManager = nullptr;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    int voiceIndex = 0;
    float aftertouchDepth = 0.0f;
    float aftertouchValue = 0.0f;
    float velocityDepth = 0.0f;
    float velocityValue = 0.0f;
    std::atomic<float> hostValue { 0.0f };
    std::atomic<bool> mappingsChanged { false };

protected:
    /** Applies the mappings with a term every voice shares added to the macro value (the
        sequencer lane of a product); the per-voice terms reach voice bindings only. */
    void applyMappingsWithSharedTerm (float sharedTerm);

private:
    struct Mapping
    {
        juce::String parameterId;
        float amount = 0.0f;
    };

    /** One immutable copy of the mappings, as the audio thread reads it. `cleared` names the
        parameters whose mappings were removed and whose offsets must return to 0. */
    struct MappingSet
    {
        std::uint64_t generation = 0;
        std::vector<Mapping> mappings;
        std::vector<juce::String> cleared;
    };

    struct ClearedMapping
    {
        juce::String parameterId;
        std::uint64_t generation = 0;
    };

    std::unique_ptr<MappingSet> buildSet (const juce::ValueTree& mappingTree);
    void publish (std::unique_ptr<MappingSet> set);
    void releaseRetiredSets();
    void takePublishedSet() noexcept;
    void offsetBinding (const juce::String& targetId, float voiceOffset, float sharedOffset);
    static void applyOffset (Parameter* binding, float offset);
    /** Which of `count` registered targets of an ID this macro's voice offsets, and by how
        much; false when it offsets none. */
    bool pickTarget (size_t count, float voiceOffset, float sharedOffset, size_t& target, float& offset) const noexcept;

    MacroProcessorParameter* macro = nullptr;

    // Message thread.
    std::vector<std::unique_ptr<MappingSet>> ownedSets;
    std::vector<ClearedMapping> pendingClears;
    std::vector<juce::String> lastPublishedIds;
    std::uint64_t lastGeneration = 0;

    // Shared: handed over by exchange, acknowledged by the audio thread.
    std::atomic<MappingSet*> publishedSet { nullptr };
    std::atomic<std::uint64_t> appliedGeneration { 0 };

    // Audio thread.
    const MappingSet* activeSet = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MacroParameter)
};

} // namespace korvane
