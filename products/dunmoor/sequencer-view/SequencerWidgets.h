#pragma once

#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "core/listeners/MouseListener.h"

#include <functional>
#include <vector>

namespace Dunmoor::SequencerComponents
{

inline constexpr int numSteps = 16;
inline constexpr float percentMaximum = 100.0f;

/** The key of one step of a lane: "Velocity_" and 7 give "Velocity_7". */
juce::Identifier stepKey (const juce::String& prefix, int step);

/** Turns a tree-bound slider into a fader from 0 to maximum in whole steps. */
void makeFader (Components::Slider& slider, float maximum);

/** Draws a value strip's frame at the right edge of its bounds, offset pixels in. */
void alignFrameRight (Components::Slider& slider, int offset = 0);

/** Makes a fader a flat bar in the accent colour that jumps to the pointer. */
void makeBar (Components::Slider& slider, juce::Slider::SliderStyle style);

/** A tree-bound slider whose drags snap to the nearest notch, unless Shift is held. A
    double-click, or a click with Alt, calls onReset. */
class NotchedSlider : public Components::Slider
{
public:
    NotchedSlider (const juce::Identifier& key, juce::ValueTree& tree, const juce::String& imageName, int frames);

    void setNotches (std::vector<float> ascendingNotches);

    std::function<void()> onReset;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
};

/** One step of a lane (key prefix + step). Its value goes to the tree; while the user's own
    gesture on this slider holds Ctrl or the right button, it goes to all sixteen steps.
    Values that arrive from the tree never spread, whatever keys are held meanwhile. */
class GroupSlider : public Components::Slider
{
public:
    GroupSlider (const juce::String& prefix, int step, juce::ValueTree& tree, const juce::String& imageName, int frames);
    /** The fader form, 0 to 100. */
    GroupSlider (const juce::String& prefix, int step, juce::ValueTree& tree);

    void valueChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    template <typename Handler>
    void asGesture (const juce::MouseEvent& e, Handler&& handler);

    juce::String prefix;
    juce::ValueTree& stepTree;
    juce::Identifier ownKey;
    bool spreading = false;
};

/** A macro lane's step: a vertical bar from 0 to 100. */
class MacroSlider : public GroupSlider
{
public:
    MacroSlider (const juce::String& prefix, int step, juce::ValueTree& tree);
};

/** A value display that steps to the next value on each click (wrapping to the first), or
    lists its values in a menu on a right-click, a Ctrl-click or, with showOnAnyClick, any click. */
class ButtonSlider : public Components::PopupSlider
{
public:
    using Components::PopupSlider::PopupSlider;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
};

/** A step's on/off switch (accent, slide); a click with Ctrl or the right button sets all
    sixteen steps of the lane. */
class GroupButton : public Components::ToggleButton
{
public:
    GroupButton (const juce::String& prefix, int step, juce::ValueTree& tree, const juce::String& imageName);

    using Components::ToggleButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    juce::String prefix;
    juce::ValueTree& stepTree;
    juce::Identifier ownKey;
};

/** The step's number, lit while the step plays. Takes no clicks. */
class StepNumber : public juce::ToggleButton
{
public:
    explicit StepNumber (int step);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Components::FilmStrip strip;
};

/** The box behind a value display, drawn pressed while a mouse button is down on it. */
class BackgroundFilmStrip : public juce::Component
{
public:
    BackgroundFilmStrip (juce::Component* target, const juce::String& imageName);

    void paint (juce::Graphics&) override;

private:
    juce::Component* target;
    juce::Image image;
    korvane::MouseListener pressListener;
};

/** A button that tells its action listeners once per drag gesture that starts on it. */
class DraggableButton : public Components::Button,
                        public juce::ActionBroadcaster
{
public:
    DraggableButton (const juce::String& name, const juce::String& imageName);

    juce::String message;

    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool sent = false;
};

} // namespace Dunmoor::SequencerComponents
