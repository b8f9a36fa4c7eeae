#pragma once

#include "gui/family/CoreForms.h"
#include "gui/shared/MidiLearnState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{
class MidiCCManager;
}

namespace korvane::gui
{
inline namespace core_forms
{

/** The MIDI-learn part of a control, mixed into the control's class and keyed by the owner's
    component name (its parameter ID).

    Once given the controller manager it follows the manager's map: whether learning is on,
    whether the owner is the learn target ("param"), and which controller is bound to it. A
    click while learning makes the owner the learn target without ending learning. Message
    thread; the map is only changed there. */
class MidiMappable_GUI_Base
{
public:
    explicit MidiMappable_GUI_Base (juce::Component& owner);
    virtual ~MidiMappable_GUI_Base();

    /** Makes the control MIDI-mappable under its component name. */
    virtual void setMidiCCManager (MidiCCManager& manager);

    MidiCCManager* getMidiCCManager() const noexcept { return ccManager; }

    bool isLearning() const noexcept         { return learnState.isLearning(); }
    bool isLearnTarget() const noexcept      { return learnState.isLearnTarget(); }
    int getMappedController() const noexcept { return learnState.getMappedController(); }

    /** While learning: makes this control the one the next controller binds. Learning stays
        on. Returns false (and does nothing) while not learning. */
    bool makeLearnTarget();

    /** Removes the control's controller binding, as one undoable step. */
    void clearMidiMapping();

    /** What the learn overlay shows in an area of this width: the controller number or "--",
        blue on the learn target and white otherwise, at the largest height not above
        fontHeight (in steps of 0.1) at which the text fits the width. */
    using OverlayLabel = LearnOverlay::Label;
    OverlayLabel getOverlayLabel (float areaWidth, float fontHeight) const;

    /** Owners call this from their paint while isLearning(): the area dimmed, the label centred. */
    virtual void drawMidiLearnOverlay (juce::Graphics& g, juce::Rectangle<float> area, float fontHeight);

    /** The overlay's font at a height. */
    static juce::Font getOverlayFont (float height) { return LearnOverlay::getFont (height); }

protected:
    juce::Component& mappableOwner;

private:
    MidiCCManager* ccManager = nullptr;
    MidiLearnState learnState;

    JUCE_DECLARE_NON_COPYABLE (MidiMappable_GUI_Base)
};

} // namespace core_forms
} // namespace korvane::gui
