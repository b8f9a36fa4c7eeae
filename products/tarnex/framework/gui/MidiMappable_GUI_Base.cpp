#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include "tarnex/midi/MidiCCManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
const juce::Identifier learnId { "learn" };
const juce::Identifier paramId { "param" };
} // namespace

MidiMappable_GUI_Base::MidiMappable_GUI_Base (juce::Component& owner) : mappableOwner (owner)
{
    mappableOwner.addComponentListener (&watcher);
}

MidiMappable_GUI_Base::~MidiMappable_GUI_Base()
{
    mappableOwner.removeComponentListener (&watcher);
    detach();
}

void MidiMappable_GUI_Base::detach()
{
    if (map.isValid())
        map.removeListener (&watcher);

    map = {};
    ccManager = nullptr;
}

void MidiMappable_GUI_Base::setMidiCCManager (MidiCCManager& manager)
{
    detach();
    ccManager = &manager;
    map = manager.getMappingTree();
    map.addListener (&watcher);
    refresh();
}

void MidiMappable_GUI_Base::refresh()
{
    const auto name = mappableOwner.getName();
    const auto wasLearning = learning, wasTarget = learnTarget;
    const auto previousController = mappedController;

    learning = ccManager != nullptr && (bool) map.getProperty (learnId, false);
    learnTarget = learning && name.isNotEmpty() && map.getProperty (paramId).toString() == name;
    mappedController = ccManager != nullptr && name.isNotEmpty() ? ccManager->getMappedController (name) : -1;

    if (learning != wasLearning || learnTarget != wasTarget || mappedController != previousController)
        mappableOwner.repaint();
}

bool MidiMappable_GUI_Base::makeLearnTarget()
{
    if (! learning || ccManager == nullptr || mappableOwner.getName().isEmpty())
        return false;

    // Not the manager's setLearnParameter: that would end learning.
    map.setProperty (paramId, mappableOwner.getName(), nullptr);
    return true;
}

void MidiMappable_GUI_Base::clearMidiMapping()
{
    if (ccManager != nullptr && mappableOwner.getName().isNotEmpty())
        ccManager->removeMapping (mappableOwner.getName());
}

LearnOverlay::Label MidiMappable_GUI_Base::getOverlayLabel (float areaWidth, float fontHeight) const
{
    return LearnOverlay::makeLabel (mappedController, learnTarget, areaWidth, fontHeight);
}

void MidiMappable_GUI_Base::drawMidiLearnOverlay (juce::Graphics& g, juce::Rectangle<float> area, float fontHeight)
{
    LearnOverlay::draw (g, area, getOverlayLabel (area.getWidth(), fontHeight));
}

} // namespace tarnex_forms
} // namespace korvane::gui
