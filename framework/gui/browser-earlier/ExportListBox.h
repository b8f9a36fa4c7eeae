#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The collections of the import/export panel: one row per child of the owner's tree, whose
    type is the collection's name. A click on a row names its collection; a press beside the
    rows deselects. Changes show through the asynchronous update. Message thread. */
class ExportListBox : public juce::ListBox,
                      public juce::ListBoxModel,
                      public juce::AsyncUpdater
{
public:
    explicit ExportListBox (juce::ValueTree* collections);
    ~ExportListBox() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;

    /** Row height from the font scale, the content twice (the second pass sees the new
        height), and a repaint. */
    void handleAsyncUpdate() override;

    std::function<void (juce::String)> onCollectionClicked;
    juce::ValueTree* tree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportListBox)
};

} // namespace tarnex_forms
} // namespace korvane::gui
