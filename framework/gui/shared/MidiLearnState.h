#pragma once

#include "gui/shared/LearnOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::gui
{

/** What a MIDI-mappable control knows of a controller map, keyed by the owner's component name
    (its parameter ID): whether learning is on ("learn"), whether the owner is the learn target
    ("param"), and which controller is bound to it. Every change of the map or of the owner's
    name is followed and repaints the owner when what it shows changes. Each product's MIDI-learn
    base holds one over its own controller manager. Message thread. */
class MidiLearnState
{
public:
    /** The controller bound to a parameter ID, or -1. */
    using ControllerLookup = std::function<int (const juce::String& parameterId)>;

    explicit MidiLearnState (juce::Component& owner);
    ~MidiLearnState();

    /** Follows this map from now on (an invalid tree: none). */
    void follow (juce::ValueTree map, ControllerLookup mappedControllerOf);

    bool isLearning() const noexcept         { return learning; }
    bool isLearnTarget() const noexcept      { return learnTarget; }
    int getMappedController() const noexcept { return mappedController; }

    /** While learning: makes the owner the one the next controller binds, leaving learning on.
        Returns false (and does nothing) otherwise. */
    bool makeLearnTarget();

    /** What the learn overlay shows in an area of this width. */
    LearnOverlay::Label getOverlayLabel (float areaWidth, float fontHeight) const;

private:
    void refresh();
    void stopFollowing();

    // A member, not a base: the controls this serves are often listeners themselves.
    struct Watcher : juce::ValueTree::Listener, juce::ComponentListener
    {
        explicit Watcher (MidiLearnState& s) : state (s) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { state.refresh(); }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { state.refresh(); }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { state.refresh(); }
        void valueTreeRedirected (juce::ValueTree&) override                                { state.refresh(); }
        void componentNameChanged (juce::Component&) override                               { state.refresh(); }
        MidiLearnState& state;
    };

    juce::Component& owner;
    Watcher watcher { *this };
    juce::ValueTree map;
    ControllerLookup controllerOf;
    bool learning = false;
    bool learnTarget = false;
    int mappedController = -1;

    JUCE_DECLARE_NON_COPYABLE (MidiLearnState)
};

} // namespace korvane::gui
