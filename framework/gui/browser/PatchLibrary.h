#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/PatchList.h"
#include "gui/browser/ProgramChangeList.h"
#include "gui/browser/TextWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

class PatchManager;

/** The browser's middle band: the search field over the patch list. The search text lives
    in "GUIProperties", so a reopened browser filters as the last one did. Message thread. */
class PatchLibrary : public GUI_Base,
                     public juce::Component,
                     private juce::ValueTree::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    PatchLibrary (PatchManager& patchManager, std::shared_ptr<juce::ValueTree> guiProperties, gui::AlertManager& alerts);
    ~PatchLibrary() override;

    PatchList& getPatchList() noexcept        { return patchList; }
    SearchBar& getSearchBar() noexcept        { return header.searchBar; }
    ListHeader& getHeader() noexcept          { return header; }
    ProgramChange_List& getProgramChangeList() noexcept { return programChangeList; }

    /** Shows or hides the program-change column beside the patch list. */
    void setShowProgramChange (bool show);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::shared_ptr<juce::ValueTree> guiProperties;
    ListHeader header { "Patch" };
    PatchList patchList;
    ProgramChange_List programChangeList;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchLibrary)
};

} // namespace korvane::upb
