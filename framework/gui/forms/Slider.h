#pragma once

#include "gui/family/CoreForms.h"
#include "gui/forms/MidiMappable_GUI_Base.h"
#include "gui/shared/StepSnapping.h"
#include "core/listeners/AsyncAudioParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <vector>

namespace korvane
{
class MacroProcessorParameter;
}

namespace korvane::gui
{
inline namespace core_forms
{

/** The framework's knob and fader: a juce::Slider with MIDI learn, macro mapping by drag and
    drop, macro amount drags, stepped snapping and tempo-synchronised steps.

    - No text box; Shift drags at fine velocity; a click never jumps to the mouse.
    - Snapping: while a step list is active (notches, or timebase steps with sync on) and Shift
      is not held, values go to the nearest step; otherwise, when checkModifier() answers true,
      values are rounded down to whole numbers.
    - With macro mapping enabled, dropping "macro1" ... "macro4" maps that macro to this
      slider's parameter (once) and blinks; with the macro-adjust key held on a mapped slider,
      drags change the mapping amounts (-1..1) and a double-click removes the mappings.
    - While MIDI learn is on, a click makes this slider the learn target instead.

    Message thread only; the sync parameter is followed through an asynchronous listener. */
class Slider : public juce::Slider,
               public juce::DragAndDropTarget,
               public juce::ValueTree::Listener,
               public juce::Timer,
               public MidiMappable_GUI_Base
{
public:
    using KeyTest = std::function<bool (const juce::ModifierKeys&)>;

    static constexpr int numMacroSlots = 4;
    static constexpr int blinkIntervalMs = 100;
    static constexpr int blinkToggles = 5;
    static constexpr int macroDragExtent = 250; // pixels for a whole amount, as the value drag

    /** Told when the slider is pressed (not by macro-amount presses or learn clicks). */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sliderPressed (Slider& slider) = 0;
    };

    enum Modifier { ctrlModifier = 0, rightButtonModifier = 1, altModifier = 2 };

    Slider();
    ~Slider() override;

    /** Installs in `test` the key test of a modifier (0 Ctrl, 1 right button, 2 Alt); other
        indices leave it unchanged. */
    static void setModifier (int modifier, KeyTest& test);

    using juce::Slider::addListener;
    using juce::Slider::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Stepped snapping -------------------------------------------------------------------

    /** Notches: the slider moves between these values while `engaged`. */
    void setSteps (std::vector<float> ascendingSteps, bool stepped, bool engaged);

    /** Tempo sync: the beat values apply while the sync parameter is on. */
    void setIsTimebaseSlider (bool enabled, std::vector<float> stepsInBeats, juce::RangedAudioParameter* syncParameter);

    const StepSnapping& getSnapping() const noexcept { return snapping; }

    /** The stepped-adjustment key test: stepped and the stepped-tuning test accepts the keys. */
    virtual bool checkModifier (const juce::ModifierKeys& modifiers) const;

    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    // Macro state -----------------------------------------------------------------------

    struct MacroSlot
    {
        bool mapped = false;
        float amount = 0.0f;
    };

    std::array<MacroSlot, numMacroSlots> macroSlots {};
    bool macroMappingEnabled = false;
    bool macroHighlight = false;
    bool crossModulatable = false;
    bool selected = false;
    bool extendedMode = false;
    bool stepped = false;
    KeyTest macroAdjustTest;
    KeyTest steppedTuningTest;
    juce::ValueTree* perInstanceSettings = nullptr; // "coronasAreVisible" lives here
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;

    static const juce::StringArray& getMacroIds();

    bool isCoronaVisible() const noexcept { return coronaVisible; }
    void setCoronaVisible (bool visible);

    bool isMappedToAnyMacro() const noexcept;

    /** A name equal to one of the macro IDs sets "coronasAreVisible" to that slot + 1. */
    void announce (const juce::String& name);

    /** The macro parameter of a slot, from the parameter state; null without one. */
    MacroProcessorParameter* getMacro (int slot) const;

    // juce::DragAndDropTarget ------------------------------------------------------------
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // juce::ValueTree::Listener: products react to their settings.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}

    /** Blinks the highlight after a drop. */
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

protected:
    bool isAdjustingMacros() const noexcept { return adjustingMacros; }

private:
    bool macroAdjustApplies (const juce::ModifierKeys& modifiers) const;
    void startMacroAdjustment (const juce::MouseEvent& e);
    void dragMacroAmounts (const juce::MouseEvent& e);

    StepSnapping snapping;
    AsyncAudioParameterListener syncListener;
    juce::Array<Listener*> pressListeners;
    bool coronaVisible = false;
    bool adjustingMacros = false;
    bool learnClick = false;
    int blinksLeft = 0;
    std::array<float, numMacroSlots> amountsAtPress {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

} // namespace core_forms
} // namespace korvane::gui
