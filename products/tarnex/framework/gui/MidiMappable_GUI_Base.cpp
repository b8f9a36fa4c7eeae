/*
 * Connects a control to the controller manager by passing learn requests, binding removal and
 * overlay drawing on to the manager or to learnState. Until setMidiCCManager has been called,
 * learn requests return false and clearing does nothing.
 */
#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include "tarnex/midi/MidiCCManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

MidiMappable_GUI_Base::MidiMappable_GUI_Base (juce::Component& owner) : mappableOwner (owner), learnState (owner) {}

MidiMappable_GUI_Base::~MidiMappable_GUI_Base() = default;

void MidiMappable_GUI_Base::setMidiCCManager (MidiCCManager& manager)
{
    // Only the address is kept, here and in the lookup lambda, so the manager must outlive their
    // use.
    ccManager = &manager;
    learnState.follow (manager.getMappingTree(), [&manager] (const juce::String& id) { return manager.getMappedController (id); });
}

bool MidiMappable_GUI_Base::makeLearnTarget()
{
    return ccManager != nullptr && learnState.makeLearnTarget();
}

void MidiMappable_GUI_Base::clearMidiMapping()
{
    // The name is read at the time of the call; an unnamed owner has no key to remove.
    if (ccManager != nullptr && mappableOwner.getName().isNotEmpty())
        ccManager->removeMapping (mappableOwner.getName());
}

LearnOverlay::Label MidiMappable_GUI_Base::getOverlayLabel (float areaWidth, float fontHeight) const
{
    return learnState.getOverlayLabel (areaWidth, fontHeight);
}

void MidiMappable_GUI_Base::drawMidiLearnOverlay (juce::Graphics& g, juce::Rectangle<float> area, float fontHeight)
{
    LearnOverlay::draw (g, area, getOverlayLabel (area.getWidth(), fontHeight));
}

} // namespace tarnex_forms
} // namespace korvane::gui
