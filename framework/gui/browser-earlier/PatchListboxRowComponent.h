#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_PatchList;

/** One visible row of the patch column: the favourite toggle, the factory-order icon and, in
    program-change mode, the patch name, the marks for a multi-patch drag and the drag itself.
    Outside that mode the row lets clicks through to the list. Message thread. */
class PatchListboxRowComponent : public juce::Component
{
public:
    PatchListboxRowComponent (KVJuce_UPB_PatchList& owner, int row);

    /** Shows the row: takes its item, its mouse mode, icon and favourite state. */
    virtual void update (int row);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The favourite toggle: only the middle of its width answers the mouse. */
    class FavButton : public juce::ImageButton
    {
    public:
        bool hitTest (int x, int y) override;
    };

    /** What a drag from this row would carry: "ProgramChange" with the patch name, or with two
        or more marked "ProgramChangeMulti" and "<name> + <others> more". No description when
        other rows are marked and this one is not. */
    struct DragLabel
    {
        juce::String description, label;
    };
    DragLabel describeDrag() const;

    /** The image a drag from this row shows: the label in white on black, at 90 % of the row. */
    juce::Image createDragImage (const juce::String& label) const;

    int rowNumber = -1;
    juce::ValueTree entry;
    KVJuce_UPB_PatchList& owner;
    juce::String dragDescription { "ProgramChange" };
    FavButton favButton;
    juce::Image favOnImage, favOffImage;
    juce::ImageButton alphaIcon;
    juce::Image alphaIconImage;
    bool wasSelected = false;

private:
    void markForDrag (const juce::ModifierKeys&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchListboxRowComponent)
};

} // namespace tarnex_forms
} // namespace korvane::gui
