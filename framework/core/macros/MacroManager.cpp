/*
 * Links the macro parameters to the state that declares them, looks up bindings by parameter ID,
 * and copies mapping trees to and from saved state. Linking, saving and restoring all walk
 * macroIds and resolve each ID through getMacroParameter, so an ID without a macro is skipped in
 * all three.
 */
#include "core/macros/MacroManager.h"

#include "core/macros/MacroProcessorParameter.h"
#include "core/macros/MacroTreeIds.h"

namespace korvane
{

MacroManager::MacroManager (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (&state)
{
    // The macros must already be in the state here: until this pointer is set, setMappingAmount
    // returns without doing anything.
    for (const auto& macroId : macroIds)
        if (auto* macro = getMacroParameter (macroId))
            macro->valueTreeState = &state;
}

void MacroManager::registerParameter (Parameter* binding)
{
    if (binding != nullptr)
        registry[binding->getParameterId()].push_back (binding);
}

const std::vector<Parameter*>* MacroManager::findBindings (const juce::String& parameterId) const
{
    // The returned pointer stays valid while other IDs are registered, since a std::map does not
    // move its elements.
    const auto found = registry.find (parameterId);
    return found != registry.end() ? &found->second : nullptr;
}

juce::ValueTree MacroManager::getState() const
{
    juce::ValueTree macroData (MacroTreeIds::macroData);

    for (const auto& macroId : macroIds)
        if (auto* macro = getMacroParameter (macroId))
            macroData.appendChild (macro->mappings.createCopy(), nullptr);

    return macroData;
}

void MacroManager::setState (const juce::ValueTree& macroData)
{
    for (const auto& macroId : macroIds)
        restoreMacro (macroData, macroId);
}

void MacroManager::restoreMacro (const juce::ValueTree& macroData, const juce::String& macroId)
{
    const auto saved = macroData.getChildWithName (macroId);
    auto* macro = getMacroParameter (macroId);

    if (! saved.isValid() || macro == nullptr)
        return;

    // Refilling the existing tree keeps the restore undoable, which assigning another tree to
    // mappings would not.
    macro->mappings.removeAllChildren (macro->undoManager);
    macro->mappings.copyPropertiesAndChildrenFrom (saved, macro->undoManager);
}

MacroProcessorParameter* MacroManager::getMacroParameter (const juce::String& macroId) const
{
    // A macro ID naming a parameter of another class is treated as no macro at all.
    return valueTreeState != nullptr ? dynamic_cast<MacroProcessorParameter*> (valueTreeState->getParameter (macroId))
                                     : nullptr;
}

} // namespace korvane
