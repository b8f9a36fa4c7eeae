#pragma once

#include "gui/browser/GUI_Base.h"
#include "upb/MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

/** The selected patch's name, author, collection, category and notes. Paints only the
    texts taken from the last selected entry. Message thread. */
class MetadataDisplay : public GUI_Base,
                        public juce::Component,
                        public juce::SettableTooltipClient,
                        private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    explicit MetadataDisplay (MDL_Manager& library);
    ~MetadataDisplay() override;

    void patchSelected (juce::ValueTree& entry) override;

    const juce::String& getPatchName() const noexcept { return name; }
    const juce::String& getNotes() const noexcept     { return notes; }

    void paint (juce::Graphics&) override;

private:
    MDL_Manager& library;
    juce::String name, author, details, notes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetadataDisplay)
};

} // namespace korvane::upb
