/*
 * Adds step snapping, a modulation glow and extra mouse notifications to a JUCE slider, and holds
 * the images that its look-and-feel draws. Drags pass through snapValue, which picks between two
 * step lists by the modifier keys and the sync state. The sync parameter's listener moves the
 * value itself when sync comes on. Setters that affect the picture store their state and ask for a
 * repaint.
 */
#include "tarnex/widgets/KVJuce_Slider.h"

namespace Tarnex
{

// Slider is the first base, so the component reference handed to the other bases refers to an
// object already built. The frame count is kept at 1 or more because strips are divided by it.
KVJuce_Slider::KVJuce_Slider (juce::Image knob, int frames, juce::Image thumb, juce::Image glowImage, juce::Image light)
    : juce::Slider (RotaryVerticalDrag, NoTextBox),
      korvane::gui::MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      korvane::gui::TooltipClient (static_cast<juce::Component&> (*this)),
      knobImage (std::move (knob)),
      knobFrameCount (juce::jmax (1, frames)),
      thumbImage (std::move (thumb)),
      glowStrip (std::move (glowImage)),
      innerLightImage (std::move (light))
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setSliderSnapsToMousePosition (false);
    setVelocityModeParameters (1.0, 0, 0.0, true, juce::ModifierKeys::shiftModifier);
}

KVJuce_Slider::KVJuce_Slider (juce::Image knobStrip, juce::Image glowImage)
    : KVJuce_Slider (std::move (knobStrip), defaultKnobFrames, {}, std::move (glowImage), {})
{
}

KVJuce_Slider::KVJuce_Slider (juce::Image knobStrip, int frameCount)
    : KVJuce_Slider (knobStrip, frameCount, knobStrip, {}, {})
{
}

KVJuce_Slider::KVJuce_Slider (juce::Image thumb, juce::Image glowImage, juce::Image light)
    : KVJuce_Slider ({}, defaultKnobFrames, std::move (thumb), std::move (glowImage), std::move (light))
{
}

KVJuce_Slider::~KVJuce_Slider() = default;

void KVJuce_Slider::setIsTimebaseSlider (bool isTimebase, std::vector<float> values, juce::RangedAudioParameter* syncParameter)
{
    timebase.stepped = isTimebase;
    timebase.steps = std::move (values);
    setScrollWheelEnabled (false);

    // The steps are stored before attaching, so a sync change finds them ready. The callback
    // captures this; syncListener is declared after timebase and so is destroyed before it.
    if (syncParameter != nullptr)
        syncListener.attachToParameter (syncParameter, [this] (float v) { syncChanged (v); });
}

void KVJuce_Slider::syncChanged (float syncValue)
{
    timebase.engaged = syncValue != 0.0f;

    // setValue does not go through snapValue, so the value is snapped here; otherwise it would sit
    // between steps until the next drag.
    if (timebase.isActive())
        setValue (timebase.nearest (getValue()), juce::sendNotificationSync);
}

void KVJuce_Slider::setIsSteppedSlider (std::vector<float> steps)
{
    ctrlSteps.stepped = true;
    ctrlSteps.steps = std::move (steps);
    setScrollWheelEnabled (false);
}

double KVJuce_Slider::snapValue (double attemptedValue, DragMode)
{
    const auto modifiers = juce::ModifierKeys::currentModifiers;
    // Ctrl is read afresh at each snap, so pressing or releasing it in mid-drag takes effect on
    // the next movement. An active Ctrl list is tested first and wins even with Shift held.
    ctrlSteps.engaged = modifiers.isCtrlDown();

    if (ctrlSteps.isActive())
        return ctrlSteps.nearest (attemptedValue);

    if (timebase.isActive() && ! modifiers.isShiftDown())
        return timebase.nearest (attemptedValue);

    return attemptedValue;
}

void KVJuce_Slider::setThumbImage (juce::Image image)
{
    thumbImage = std::move (image);
    repaint();
}

void KVJuce_Slider::setLfoDepth (float depth)
{
    lfoDepth = depth;
    updateGlow();
}

void KVJuce_Slider::setEnvAmount (float amount)
{
    envAmount = std::abs (amount);
    updateGlow();
}

void KVJuce_Slider::updateGlow()
{
    // The depth keeps its sign while the amount is already absolute: depth 0.75 with amount -0.5
    // sums to 1.25 and is held at 1, and a negative sum gives 0.
    glow = juce::jlimit (0.0f, 1.0f, lfoDepth + envAmount);
    repaint();
}

void KVJuce_Slider::setXModSelected (bool selected)
{
    if (std::exchange (xmodSelected, selected) != selected)
        repaint();
}

void KVJuce_Slider::setXModView (bool open)
{
    if (std::exchange (xmodView, open) != open)
        repaint();
}

bool KVJuce_Slider::hitTest (int x, int y)
{
    const auto w = getWidth(), h = getHeight();

    // A fader ignores a tenth of its height at each end, so at 200 high it takes y from 20 to 179.
    // A knob ignores 0.18 of its size on each side.
    if (getSliderStyle() == LinearVertical)
    {
        const auto t = (int) (0.1 * h);
        return x >= 0 && x < w && y >= t && y < h - t;
    }

    if (getSliderStyle() == RotaryVerticalDrag)
    {
        const auto ix = (int) (0.18 * w), iy = (int) (0.18 * h);
        return x >= ix && x < w - ix && y >= iy && y < h - iy;
    }

    return juce::Slider::hitTest (x, y);
}

void KVJuce_Slider::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
    ownListeners.call ([this] (Listener& l) { l.sliderMouseDown (*this); });
}

void KVJuce_Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Listeners hear of the wheel even when it is switched off for stepped sliders; the event then
    // goes to the parent component, which may scroll.
    ownListeners.call ([this] (Listener& l) { l.sliderWheelMoved (*this); });

    if (isEnabled() && isScrollWheelEnabled())
        juce::Slider::mouseWheelMove (e, wheel);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

juce::Point<int> KVJuce_Slider::getTipPosition() const
{
    return { owner.getWidth() / 2 + 40, owner.getHeight() / 2 + 40 };
}

} // namespace Tarnex
