#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/Slider.h"

#include "gui/forms/MacroDraggable.h"
#include "gui/forms/Macro_Display.h"

#include <memory>

namespace Dunmoor::Components
{

/** A macro's drag handle, drawn from its image. */
class MacroDraggable : public korvane::gui::MacroDraggable
{
public:
    MacroDraggable (juce::ValueTree* perInstanceSettings, const juce::String& imageName);
    void paint (juce::Graphics&) override;

private:
    juce::Image image;
};

/** How many parameters a macro moves, as a strip of 33 frames (0 to 32). */
class MacroDisplay : public korvane::gui::Macro_Display
{
public:
    static constexpr int frames = 33;

    MacroDisplay (juce::AudioProcessorValueTreeState& state, korvane::MacroProcessorParameter& macro, juce::ValueTree& perInstanceSettings);

    const FilmStrip& getStrip() const noexcept { return strip; }

private:
    FilmStrip strip;
};

/** One macro: its knob, drag handle and mapping count. The three live in the parent given to
    addToParent; the macro itself draws nothing and takes presses on its knob. */
class Macro : public juce::Component
{
public:
    static constexpr int width = 173, height = 105;

    Macro (const juce::String& paramID, juce::AudioProcessorValueTreeState& state);
    ~Macro() override;

    void addToParent (juce::Component& parent);
    void setPositions (Layout::Point knobPoint, Layout::Point handlePoint, Layout::Point displayPoint);
    void mouseDown (const juce::MouseEvent&) override;

    Slider& getKnob() noexcept { return knob; }
    MacroDraggable& getHandle() noexcept { return handle; }
    /** Null when the state has no such macro. */
    MacroDisplay* getDisplay() noexcept { return display.get(); }

private:
    juce::ValueTree* perInstanceSettings;
    int number;
    Slider knob;
    MacroDraggable handle;
    std::unique_ptr<MacroDisplay> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Macro)
};

} // namespace Dunmoor::Components

namespace Dunmoor::Panels
{

/** Output volume and spread, and the two macros; the macro rings hide ten seconds after they
    were last shown or adjusted. Message thread. */
class MacrosPanel : public SectionPanel,
                    private juce::ValueTree::Listener,
                    private juce::Timer
{
public:
    static constexpr int ringTimeoutMs = 10000;

    MacrosPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& perInstanceSettings, Layout::Rect designBounds);
    ~MacrosPanel() override;

    Components::Macro& getMacro (int number) noexcept { return number == 1 ? macro1 : macro2; }
    bool isRingTimerRunning() const noexcept { return isTimerRunning(); }
    /** What the timer does when the ten seconds are over. */
    void timerCallback() override;

    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::ValueTree* perInstanceSettings;
    Components::Slider volume, spread;
    Components::Macro macro1, macro2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacrosPanel)
};

} // namespace Dunmoor::Panels
