#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/Keyboard.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "core/listeners/AsyncAudioParameterListener.h"
#include "core/listeners/ValueTreeListener.h"

#include <functional>
#include <memory>

class DunmoorAudioProcessor;

namespace Dunmoor::Panels
{

/** Builds the sequencer view of a processor; an empty function, or one returning null, leaves
    the sequencer holder empty. */
using SequencerViewFactory = std::function<std::unique_ptr<juce::Component> (DunmoorAudioProcessor&)>;

/** The keyboard and the step sequencer sharing one strip; "keySeqView" of the instance
    chooses which one shows. Message thread. */
class KeySeqPanel : public SectionPanel
{
public:
    KeySeqPanel (DunmoorAudioProcessor& processor, Layout::Rect designBounds, const SequencerViewFactory& makeSequencer);

    /** Draws nothing; a click flips the view. The lamp and the view switch lie on top of it. */
    class TransparentHitbox : public juce::Component
    {
    public:
        explicit TransparentHitbox (juce::ValueTree* settings);
        void mouseUp (const juce::MouseEvent&) override;

    private:
        juce::ValueTree* perInstanceSettings;
    };

    Components::Keyboard& getKeyboard() noexcept { return keyboard; }
    /** Holds the sequencer view at its design bounds; shown in the sequencer view. */
    juce::Component& getSequencerHolder() noexcept { return sequencerHolder; }
    /** The sequencer view placed in the holder, or null. */
    juce::Component* getSequencerView() noexcept { return sequencerView.get(); }
    Components::FilmStrip& getModeLamp() noexcept { return modeLamp; }
    Components::ToggleButton& getViewSwitch() noexcept { return viewSwitch; }
    TransparentHitbox& getViewHitArea() noexcept { return viewHitArea; }

    void resized() override;

private:
    void initCallbacks (juce::AudioProcessorValueTreeState& state);
    void showView (bool sequencer);

    juce::ValueTree& perInstanceSettings;
    TransparentHitbox viewHitArea;
    Components::FilmStrip modeLamp { "Misc/led.png", 2 };
    Components::ToggleButton viewSwitch;
    Components::ToggleButton hold;
    Components::Keyboard keyboard;
    juce::Component sequencerHolder;
    std::unique_ptr<juce::Component> sequencerView;
    korvane::AsyncAudioParameterListener modeListener;
    korvane::ValueTreeListener viewListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeySeqPanel)
};

} // namespace Dunmoor::Panels
