#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::Components
{

/** The header's patch name, on a dark glass well. Message thread. */
class PresetDisplay : public juce::Component
{
public:
    PresetDisplay();

    void setPatchName (const juce::String& name);
    const juce::String& getPatchName() const noexcept { return patchName; }

    void paint (juce::Graphics&) override;

private:
    juce::String patchName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDisplay)
};

} // namespace Dunmoor::Components
