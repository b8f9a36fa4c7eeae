#pragma once

#include "gui/browser-earlier/AltButton.h"
#include "gui/browser-earlier/MidiNoteSlider.h"
#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The strip of buttons along the foot of the earlier patch browser. It holds the controls,
    lays them out and shows the set of one of three modes; the browser connects their actions.
    "Prog Change" does not exist in a VST3 plug-in, where the host owns program changes.
    Message thread. */
class KVJuce_UPB_BottomBar : public juce::Component
{
public:
    KVJuce_UPB_BottomBar();

    /** Browsing: Prev, Next, Init Patch, Random, Audition, the note, Prog Change and Close. */
    virtual void setBrowseMode();

    /** Saving: Prev, Next, Init Patch, Save, Clear Boxes and Close. */
    virtual void setSaveMode();

    /** The directory menu: Close only. */
    virtual void setAddCollectionMode();

    /** False in a VST3 plug-in. */
    static bool hasProgramChangeButton();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    juce::TextButton prevButton { "Prev" }, nextButton { "Next" }, initPatchButton { "Init Patch" },
        closeButton { "Close" }, randomButton { "Random" }, auditionButton { "Audition" };
    MidiNoteSlider noteSlider;
    juce::TextButton progChangeButton { "Prog Change" };
    AltButton saveButton;
    juce::TextButton clearBoxesButton { "Clear Boxes" };

private:
    void showOnly (std::initializer_list<juce::Component*> shown);

    /** One text height for all the buttons: the largest at which every label fits. */
    void shareTextHeight();

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_BottomBar)
};

} // namespace tarnex_forms
} // namespace korvane::gui
