#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"
#include "gui/browser/PatchList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvane::upb
{

/** The browser's middle band: the search field over the patch list. The search text lives
    in "GUIProperties", so a reopened browser filters as the last one did. Message thread. */
class PatchLibrary : public GUI_Base,
                     public juce::Component
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    PatchLibrary (MDL_Manager& library, std::shared_ptr<juce::ValueTree> guiProperties);

    PatchList& getPatchList() noexcept        { return patchList; }
    juce::TextEditor& getSearchBar() noexcept { return searchBar; }

    void applyLookAndFeel() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::shared_ptr<juce::ValueTree> guiProperties;
    juce::TextEditor searchBar { "textbar" };
    IconButton clearButton;
    PatchList patchList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchLibrary)
};

} // namespace korvane::upb
