#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_ProgramChangeList;

/** The drop target over one slot row of the program-change list: it takes patch rows and slot
    rows, starts a "Reorder" drag from an assigned slot, and offers "Clear" on a popup click.
    It draws only its highlight; the list draws the row beneath. Message thread. */
class ProgramChangeListRowComponent : public juce::Component,
                                      public juce::DragAndDropTarget,
                                      public juce::AsyncUpdater
{
public:
    explicit ProgramChangeListRowComponent (KVJuce_UPB_ProgramChangeList& owner);
    ~ProgramChangeListRowComponent() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void handleAsyncUpdate() override;

    /** Fills the popup with "Clear", which frees this row's slot. */
    void initPopup();

    /** The image a "Reorder" drag shows: the patch name in white on black, the row's size. */
    juce::Image createDragImage (const juce::String& patchName) const;

    KVJuce_UPB_ProgramChangeList* owner;
    juce::PopupMenu popupMenu;
    bool isHighlighted = false;
    int rowNumber = -1;
    juce::String dragDescription { "Reorder" };

private:
    void setHighlighted (bool highlighted);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramChangeListRowComponent)
};

} // namespace tarnex_forms
} // namespace korvane::gui
