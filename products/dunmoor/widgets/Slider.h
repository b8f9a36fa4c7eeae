#pragma once

#include "dunmoor/widgets/PopupHandler.h"
#include "dunmoor/widgets/SliderLookAndFeel.h"
#include "dunmoor/widgets/TooltipClient.h"

#include "core/listeners/AsyncAudioParameterListener.h"
#include "core/macros/MacroListener.h"
#include "gui/forms/Slider.h"

#include <array>
#include <functional>
#include <memory>

namespace korvane
{
class MacroManager;
}

namespace Dunmoor::Components
{

/** Every knob and fader of the editor: a framework slider bound to one host parameter (or,
    in the tree-bound form, to an integer property of a value tree), drawn from its film strip
    with the modulation cues: macro rings, the cross-modulation corona and the focus corners.

    It follows the "user" settings ("extendedMode", "macroAmountAdjustmentModifier") and the
    "perInstanceSettings" ("selectedParamId", "coronasAreVisible"). Message thread; parameter
    changes reach it through its attachment and asynchronous listeners. */
class Slider : public korvane::gui::Slider,
               public TooltipClient
{
public:
    enum KnobType { blueKnob = 0, blueKnobLightShadow = 1, whiteKnob = 2, smallWhiteKnob = 3, fader = 4 };

    Slider (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, const juce::String& imageName, int numFrames);
    Slider (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int knobType);
    Slider (const juce::Identifier& key, juce::ValueTree& tree, const juce::String& imageName, int numValues);
    ~Slider() override;

    static juce::String getKnobImageName (int knobType);
    static juce::String getCoronaImageName (int knobType);
    static int getKnobFrames (int knobType) { return knobType == fader ? 128 : 127; }

    /** Binds or rebinds to a parameter; an ID the state does not have keeps the old binding. */
    void setParameter (const juce::String& paramID);
    void setMacroListeners (const juce::String& paramID);
    void setupXmodCallbacks (const juce::String& paramID);

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    LookAndFeel::Slider& getSliderLookAndFeel() noexcept { return lookAndFeel; }
    float getCoronaAmount() const noexcept { return lookAndFeel.coronaStrip.getValue(); }

    std::function<void()> onMacroDropped;

    /** Where the control takes the mouse: a knob's cap and scale (the frame's lower part is
        free for the controls placed under it), otherwise the whole control. */
    juce::Rectangle<int> getHitArea() const;
    bool hitTest (int x, int y) override;

    /** Inverts the stepped-tuning key test: whole steps unless the key is held. */
    bool steppedByDefault = false;

    bool checkModifier (const juce::ModifierKeys& modifiers) const override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void itemDropped (const SourceDetails&) override;
    void setMidiCCManager (korvane::MidiCCManager& manager) override;

    const bool isXlfoParameter;
    const bool isXadsrParameter;

private:
    void build();
    void updateMacroModifier();
    void bindCoronaListeners (const juce::String& paramID);
    void updateCorona();

    juce::Identifier key;
    juce::ValueTree* tree = nullptr;
    bool isKnob = false;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::ValueTree* userSettings = nullptr;
    juce::ValueTree* instanceSettings = nullptr;
    korvane::MacroManager* macroManager = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    std::array<korvane::MacroListener, 2> macroListeners;
    LookAndFeel::Slider lookAndFeel;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    juce::RangedAudioParameter* depthParameter = nullptr;
    juce::RangedAudioParameter* envAmountParameter = nullptr;
    std::array<korvane::AsyncAudioParameterListener, 2> coronaListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

/** A slider whose values are also listed in a pop-up menu: on a right-click or Ctrl-click, or
    on any click with showOnAnyClick. */
class PopupSlider : public Slider,
                    public PopupHandler
{
public:
    using Slider::Slider;

    std::function<void (juce::PopupMenu&, float value)> menuFiller;
    bool showOnAnyClick = false;

    void showPopupMenu() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** The menu showPopupMenu opens, and what choosing an id does. */
    juce::PopupMenu createMenu();
    void menuItemChosen (int id);
};

} // namespace Dunmoor::Components
