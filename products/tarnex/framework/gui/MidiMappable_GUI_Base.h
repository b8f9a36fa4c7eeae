#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/shared/MidiLearnState.h"
#include "tarnex/framework/family/TarnexFamily.h"
#include "tarnex/midi/MidiCCManagerDeclaration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The MIDI-learn part of a control, mixed into the control's class and keyed by the owner's
    component name (its parameter ID).

    Given Tarnex's controller manager it follows the manager's map: whether learning is on,
    whether the owner is the learn target ("param"), and which controller is bound to it; each
    change repaints the owner. Message thread; the map is only changed there. */
class MidiMappable_GUI_Base
{
public:
    explicit MidiMappable_GUI_Base (juce::Component& owner);
    virtual ~MidiMappable_GUI_Base();

    /** Makes the control MIDI-mappable under its component name. */
    void setMidiCCManager (MidiCCManager& manager);

    MidiCCManager* getMidiCCManager() const noexcept { return ccManager; }

    bool isLearning() const noexcept         { return learnState.isLearning(); }
    bool isLearnTarget() const noexcept      { return learnState.isLearnTarget(); }
    int getMappedController() const noexcept { return learnState.getMappedController(); }

    /** While learning: makes this control the one the next controller binds, leaving learning
        on. Returns false (and does nothing) otherwise. */
    bool makeLearnTarget();

    /** Removes the control's controller binding, as one undoable step. */
    void clearMidiMapping();

    /** What drawMidiLearnOverlay draws in an area of this width. */
    LearnOverlay::Label getOverlayLabel (float areaWidth, float fontHeight) const;

    /** Owners call this from their paint while isLearning(): the area dimmed, the controller
        number (or "--") centred, shrunk until it fits. */
    void drawMidiLearnOverlay (juce::Graphics& g, juce::Rectangle<float> area, float fontHeight);

protected:
    juce::Component& mappableOwner;

private:
    MidiCCManager* ccManager = nullptr;
    MidiLearnState learnState;

    JUCE_DECLARE_NON_COPYABLE (MidiMappable_GUI_Base)
};

} // namespace tarnex_forms
} // namespace korvane::gui
