#pragma once

#include "core/bindings/Parameter.h"
#include "core/bindings/SubParameterLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

namespace korvane
{

class MacroProcessorParameter;

/** The registry of the bindings a macro may offset, and the "macro_data" save and restore of
    every macro's mappings.

    The registry maps a parameter ID to its bindings in registration order: one per voice for a
    voice stage (voice v's binding at index v), or a single one for a shared stage. Stages fill
    it while they are constructed; after that it never changes, so the audio thread reads it
    without a lock.
*/
class MacroManager
{
public:
    using Registry = std::map<juce::String, std::vector<Parameter*>>;

    explicit MacroManager (juce::AudioProcessorValueTreeState& state);

    /** Appends an initialised binding to the list of its parameter ID. */
    void registerParameter (Parameter* binding);

    /** The bindings registered for an ID, or null. Safe on the audio thread. */
    const std::vector<Parameter*>* findBindings (const juce::String& parameterId) const;

    /** The modulator sub-parameters' shared links: a macro offsets a sub-parameter through
        its link, voice by voice. Filled while the stages are built, like the registry. */
    SubParameterLinks& getSubParameterLinks() noexcept             { return subParameterLinks; }
    const SubParameterLinks& getSubParameterLinks() const noexcept { return subParameterLinks; }

    /** A "macro_data" tree holding a copy of each declared macro's mapping tree, in macro order. */
    juce::ValueTree getState() const;

    /** Restores every macro that macroData holds; macros it lacks keep their mappings. */
    void setState (const juce::ValueTree& macroData);

    /** Replaces one macro's mappings by the saved child of that macro's type, through the
        macro's undo manager. Nothing happens without such a child or such a macro. */
    void restoreMacro (const juce::ValueTree& macroData, const juce::String& macroId);

    /** The macro parameter with this ID, or null when the state declares none. */
    MacroProcessorParameter* getMacroParameter (const juce::String& macroId) const;

    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return valueTreeState; }
    const Registry& getRegistry() const noexcept                           { return registry; }
    const juce::Array<juce::String>& getMacroIds() const noexcept          { return macroIds; }

private:
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    Registry registry;
    SubParameterLinks subParameterLinks;
    juce::Array<juce::String> macroIds { "macro1", "macro2", "macro3", "macro4" };

    JUCE_DECLARE_NON_COPYABLE (MacroManager)
};

} // namespace korvane
