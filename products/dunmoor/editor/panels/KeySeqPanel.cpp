/*
 * Switches one strip of the editor between the keyboard and the sequencer view, with the choice
 * kept in the keySeqView property of the instance settings. A click on the hit area just writes
 * that property; the listener set up in initCallbacks reads it back and calls showView, so a write
 * from elsewhere takes the same path. The mode lamp runs apart from this, driven by a parameter
 * listener. The settings tree is held by reference and must outlive the panel.
 */
#include "dunmoor/editor/panels/KeySeqPanel.h"

#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/TopLevelPanel.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace main = Layout::Main;

    juce::Rectangle<int> toRectangle (Layout::Rect r) { return { r.x, r.y, r.width, r.height }; }

    constexpr const char* switchImage = "Switches/switch-2way.png";
    // The lamp is dark at 1 and lit at other values, 0 included, so the mode can't be passed to
    // the lamp as it is.
    constexpr float arpeggiatorOff = 1.0f;
} // namespace

KeySeqPanel::TransparentHitbox::TransparentHitbox (juce::ValueTree* settings)
    : juce::Component ("KeySeqViewHitArea"), perInstanceSettings (settings)
{
}

void KeySeqPanel::TransparentHitbox::mouseUp (const juce::MouseEvent&)
{
    // A missing property reads as false, so the first click on a tree without the key sets true
    // and brings up the sequencer.
    const auto sequencer = static_cast<bool> (perInstanceSettings->getProperty (SettingsIds::keySeqView));
    perInstanceSettings->setProperty (SettingsIds::keySeqView, ! sequencer, nullptr);
}

KeySeqPanel::KeySeqPanel (DunmoorAudioProcessor& processor, Layout::Rect designBounds, const SequencerViewFactory& makeSequencer)
    : SectionPanel ("KeySeqPanel", designBounds),
      perInstanceSettings (processor.perInstanceSettings),
      viewHitArea (&processor.perInstanceSettings),
      viewSwitch (SettingsIds::keySeqView, &processor.perInstanceSettings, switchImage, 1, false),
      hold ("Hold", processor.getValueTreeStateRef(), switchImage),
      keyboard (processor.keyboardState),
      sequencerHolder ("SequencerHolder")
{
    modeLamp.setName ("ArpSeqLamp");
    // With clicks off, a press on the lamp falls through to the hit area beneath it.
    modeLamp.setInterceptsMouseClicks (false, false);
    viewSwitch.setName (SettingsIds::keySeqView.toString());

    // The holder ignores clicks itself but lets its child, the sequencer view, receive them.
    sequencerHolder.setInterceptsMouseClicks (false, true);
    if (makeSequencer)
        sequencerView = makeSequencer (processor);
    if (sequencerView != nullptr)
        sequencerHolder.addAndMakeVisible (*sequencerView);

    // Later children lie on top, so the hit area goes in first; added after the switch, it would
    // take the switch's clicks.
    addAndMakeVisible (viewHitArea);
    addAndMakeVisible (modeLamp);
    addAndMakeVisible (viewSwitch);
    addAndMakeVisible (hold);
    // Both views are added without being shown; initCallbacks picks the one to show.
    addChildComponent (keyboard);
    addChildComponent (sequencerHolder);

    initCallbacks (processor.getValueTreeStateRef());
}

void KeySeqPanel::initCallbacks (juce::AudioProcessorValueTreeState& state)
{
    if (auto* mode = state.getParameter ("SequencerArpSeqMode"))
        modeListener.attachToParameter (mode, [this] (float v)
        {
            modeLamp.setValue (juce::approximatelyEqual (v, arpeggiatorOff) ? 0.0f : 1.0f);
            modeLamp.repaint();
        });

    viewListener.tree = &perInstanceSettings;
    viewListener.onPropertyChanged = [this] (juce::ValueTree&, const juce::Identifier& property)
    {
        if (property == SettingsIds::keySeqView)
            showView (static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::keySeqView)));
    };
    perInstanceSettings.addListener (&viewListener);
    viewListener.sendAllPropertyChanges (false);
    // A tree without the key still needs one of the two views.
    if (! perInstanceSettings.hasProperty (SettingsIds::keySeqView))
        showView (false);
}

void KeySeqPanel::showView (bool sequencer)
{
    keyboard.setVisible (! sequencer);
    sequencerHolder.setVisible (sequencer);
}

void KeySeqPanel::resized()
{
    viewHitArea.setBounds (5, 0, 214, 54);
    keyboard.setBounds (toRectangle (main::keyboardBounds));
    sequencerHolder.setBounds (toRectangle (main::sequencerBounds));
    // The view is a child of the holder, so it takes the holder's local bounds, which start at 0,
    // 0.
    if (sequencerView != nullptr)
        sequencerView->setBounds (sequencerHolder.getLocalBounds());

    const auto place = [] (juce::Component& c, const char* id)
    {
        const auto point = Layout::topLeftOf (main::controls, id);
        Components::setTopLeftInPanel (c, point.x, point.y);
    };
    place (modeLamp, "ArpSeqLamp");
    place (viewSwitch, "keySeqView");
    place (hold, "Hold");
}

} // namespace Dunmoor::Panels
