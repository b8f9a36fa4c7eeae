/*
 * Mirrors a controller map's learn state for one component. Property, child and name changes reach
 * the watcher and end in refresh, which recomputes the three cached values and repaints only on a
 * difference. makeLearnTarget writes to the tree alone, and the cached flag follows through the
 * listener.
 */
#include "gui/shared/MidiLearnState.h"

namespace korvane::gui
{
namespace
{
const juce::Identifier learnId { "learn" };
const juce::Identifier paramId { "param" };
} // namespace

MidiLearnState::MidiLearnState (juce::Component& ownerComponent) : owner (ownerComponent)
{
    owner.addComponentListener (&watcher);
}

MidiLearnState::~MidiLearnState()
{
    owner.removeComponentListener (&watcher);
    stopFollowing();
}

void MidiLearnState::stopFollowing()
{
    if (map.isValid())
        map.removeListener (&watcher);

    map = {};
    controllerOf = nullptr;
}

void MidiLearnState::follow (juce::ValueTree newMap, ControllerLookup mappedControllerOf)
{
    // The watcher must be off the old tree first: assigning to a tree that has listeners calls
    // valueTreeRedirected, which would run refresh with the new map and the old lookup.
    stopFollowing();
    map = std::move (newMap);
    controllerOf = std::move (mappedControllerOf);

    if (map.isValid())
        map.addListener (&watcher);

    // Adding a listener sends no callback, so the state is read here once. An invalid tree resets
    // it to not learning and -1.
    refresh();
}

void MidiLearnState::refresh()
{
    const auto name = owner.getName();
    const auto wasLearning = learning, wasTarget = learnTarget;
    const auto previousController = mappedController;
    const auto following = map.isValid();

    learning = following && (bool) map.getProperty (learnId, false);
    // A missing property reads as an empty string, which an unnamed owner would otherwise match.
    learnTarget = learning && name.isNotEmpty() && map.getProperty (paramId).toString() == name;
    mappedController = following && name.isNotEmpty() && controllerOf ? controllerOf (name) : -1;

    if (learning != wasLearning || learnTarget != wasTarget || mappedController != previousController)
        owner.repaint();
}

bool MidiLearnState::makeLearnTarget()
{
    if (! learning || owner.getName().isEmpty())
        return false;

    // Not the manager's "learn this parameter": that would end learning.
    map.setProperty (paramId, owner.getName(), nullptr);
    return true;
}

LearnOverlay::Label MidiLearnState::getOverlayLabel (float areaWidth, float fontHeight) const
{
    return LearnOverlay::makeLabel (mappedController, learnTarget, areaWidth, fontHeight);
}

} // namespace korvane::gui
