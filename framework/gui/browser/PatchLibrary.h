#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"
#include "gui/browser/PatchList.h"
#include "gui/browser/ProgramChangeList.h"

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
    juce::TextEditor& getSearchBar() noexcept { return searchBar; }
    ProgramChange_List& getProgramChangeList() noexcept { return programChangeList; }

    /** Shows or hides the program-change column beside the patch list. */
    void setShowProgramChange (bool show);

    void applyLookAndFeel() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::shared_ptr<juce::ValueTree> guiProperties;
    juce::TextEditor searchBar { "textbar" };
    IconButton clearButton;
    PatchList patchList;
    ProgramChange_List programChangeList;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchLibrary)
};

} // namespace korvane::upb
