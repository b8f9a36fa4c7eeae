/*
 * Turns mouse and modifier input into value changes, MIDI learning or macro mapping amounts. A
 * press selects one of these modes, and learnClick or adjustingMacros holds the choice until
 * release, so the drag and release take the same path. Ordinary drags run through juce::Slider and
 * come back to snapValue. Macros are found by slot through valueTreeState and keyed by this
 * component's name, while the mapped flags in macroSlots are only read here and must be kept
 * current from outside.
 */
#include "gui/forms/Slider.h"

#include "core/macros/MacroProcessorParameter.h"

#include <cmath>

namespace korvane::gui
{
inline namespace core_forms
{
namespace
{
const juce::Identifier coronasAreVisible { "coronasAreVisible" };
} // namespace

// juce::Slider is the first base, so the component is already built when the MIDI part takes its
// reference.
Slider::Slider() : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this))
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setVelocityModeParameters (1.0, 0, 0.0, true, juce::ModifierKeys::shiftModifier);
    setSliderSnapsToMousePosition (false);
}

Slider::~Slider()
{
    stopTimer();
}

const juce::StringArray& Slider::getMacroIds()
{
    static const juce::StringArray ids { "macro1", "macro2", "macro3", "macro4" };
    return ids;
}

void Slider::setModifier (int modifier, KeyTest& test)
{
    switch (modifier)
    {
        case ctrlModifier:        test = [] (const juce::ModifierKeys& m) { return m.isCtrlDown(); }; break;
        case rightButtonModifier: test = [] (const juce::ModifierKeys& m) { return m.isRightButtonDown(); }; break;
        case altModifier:         test = [] (const juce::ModifierKeys& m) { return m.isAltDown(); }; break;
        default: break;
    }
}

void Slider::addListener (Listener* listener)
{
    // This list is separate from juce::Slider's own listeners. A listener added twice is still
    // told once per press.
    if (listener != nullptr)
        pressListeners.addIfNotAlreadyThere (listener);
}

void Slider::removeListener (Listener* listener)
{
    pressListeners.removeFirstMatchingValue (listener);
}

// Snapping --------------------------------------------------------------------------------

void Slider::setSteps (std::vector<float> ascendingSteps, bool isStepped, bool engaged)
{
    // Cuts off the sync callback first, so a parameter attached by setIsTimebaseSlider cannot
    // change engaged behind these steps.
    syncListener.onValueChanged = nullptr;
    snapping.steps = std::move (ascendingSteps);
    snapping.stepped = isStepped;
    snapping.engaged = engaged;
}

void Slider::setIsTimebaseSlider (bool enabled, std::vector<float> stepsInBeats, juce::RangedAudioParameter* syncParameter)
{
    snapping.steps = std::move (stepsInBeats);
    snapping.stepped = enabled;
    snapping.engaged = false;

    if (syncParameter == nullptr)
        return;

    syncListener.attachToParameter (syncParameter, [this] (float syncValue)
    {
        snapping.engaged = syncValue != 0.0f;

        // Moves the current value onto a step as soon as sync comes on, without waiting for a
        // drag, and notifies so that listeners follow.
        if (snapping.isActive())
            setValue (snapping.nearest (getValue()), juce::sendNotificationSync);
    });
}

bool Slider::checkModifier (const juce::ModifierKeys& modifiers) const
{
    // Calling an empty std::function throws, so the test must be checked before it is used.
    return stepped && steppedTuningTest && steppedTuningTest (modifiers);
}

double Slider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // JUCE passes no key state to snapValue, so the live modifiers are read.
    const auto modifiers = juce::ModifierKeys::currentModifiers;

    if (snapping.isActive() && ! modifiers.isShiftDown())
        return snapping.nearest (attemptedValue);

    // Also reached with Shift held while steps are active. Flooring goes towards minus infinity:
    // 7.9 gives 7 and -2.3 gives -3.
    if (checkModifier (modifiers))
        return std::floor (attemptedValue);

    return attemptedValue;
}

// Macros ------------------------------------------------------------------------------------

void Slider::setCoronaVisible (bool visible)
{
    if (visible == coronaVisible)
        return;

    coronaVisible = visible;
    repaint();
}

bool Slider::isMappedToAnyMacro() const noexcept
{
    for (const auto& slot : macroSlots)
        if (slot.mapped)
            return true;

    return false;
}

void Slider::announce (const juce::String& name)
{
    const auto slot = getMacroIds().indexOf (name);

    // Stored one higher than the slot because 0 means no corona: "macro3" is slot 2 and writes 3.
    if (slot >= 0 && perInstanceSettings != nullptr)
        perInstanceSettings->setProperty (coronasAreVisible, slot + 1, nullptr);
}

MacroProcessorParameter* Slider::getMacro (int slot) const
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (slot, numMacroSlots))
        return nullptr;

    // Gives null both for an unknown ID and for a parameter of another type, so callers test the
    // result.
    return dynamic_cast<MacroProcessorParameter*> (valueTreeState->getParameter (getMacroIds()[slot]));
}

void Slider::itemDragEnter (const SourceDetails&)
{
    if (! macroMappingEnabled)
        return;

    macroHighlight = true;
    repaint();
}

void Slider::itemDragExit (const SourceDetails&)
{
    if (! macroMappingEnabled)
        return;

    macroHighlight = false;
    repaint();
}

void Slider::itemDropped (const SourceDetails& details)
{
    if (! macroMappingEnabled)
        return;

    macroHighlight = false;
    repaint();

    // A description that is no macro ID gives slot -1, for which getMacro returns null, so foreign
    // drags end at the next check. An empty name is refused because the name is the mapping's key.
    const auto slot = getMacroIds().indexOf (details.description.toString());
    auto* macro = getMacro (slot);

    if (macro == nullptr || getName().isEmpty() || macro->getMapping (getName()).isValid())
        return;

    macro->addMapping (getName());
    blinksLeft = blinkToggles;
    startTimer (blinkIntervalMs);
}

void Slider::timerCallback()
{
    // After a drop the highlight starts off and five ticks toggle it on, off, on, off, on. The
    // sixth tick stops the timer and clears it, so the slider flashes three times in about 600 ms.
    if (blinksLeft <= 0)
    {
        stopTimer();
        macroHighlight = false;
    }
    else
    {
        macroHighlight = ! macroHighlight;
        --blinksLeft;
    }

    repaint();
}

bool Slider::macroAdjustApplies (const juce::ModifierKeys& modifiers) const
{
    return macroMappingEnabled && isMappedToAnyMacro() && macroAdjustTest && macroAdjustTest (modifiers);
}

void Slider::startMacroAdjustment (const juce::MouseEvent&)
{
    adjustingMacros = true;

    // Keeps the undoable changes of this drag apart from whatever was done before it.
    if (valueTreeState != nullptr && valueTreeState->undoManager != nullptr)
        valueTreeState->undoManager->beginNewTransaction();

    // These amounts are the base that dragMacroAmounts adds the mouse distance to on knobs.
    for (int slot = 0; slot < numMacroSlots; ++slot)
        if (auto* macro = getMacro (slot))
            amountsAtPress[(size_t) slot] = macro->getMappingAmount (getName());
}

void Slider::dragMacroAmounts (const juce::MouseEvent& e)
{
    const auto isFader = isVertical() || isHorizontal();

    for (int slot = 0; slot < numMacroSlots; ++slot)
    {
        auto* macro = getMacro (slot);

        if (macro == nullptr || ! macroSlots[(size_t) slot].mapped)
            continue;

        float amount = 0.0f;

        if (isFader)
        {
            // The amount reaches from the fader's value to the mouse's height.
            const auto height = juce::jmax (1, getHeight());
            const auto atMouse = 1.0 - (double) e.position.y / height;
            // With height 200, the mouse at y 50 and the value halfway, this is 0.75 - 0.5 = 0.25.
            // The amount at the press plays no part.
            amount = (float) (atMouse - valueToProportionOfLength (getValue()));
        }
        else
        {
            // Upward distance is negative in JUCE, hence the sign: from 0.3, a drag 50 pixels up
            // adds 50 / 250 and gives 0.5.
            amount = amountsAtPress[(size_t) slot] + (float) -e.getDistanceFromDragStartY() / (float) macroDragExtent;
        }

        macro->setMappingAmount (getName(), juce::jlimit (-1.0f, 1.0f, amount));
    }
}

// Mouse -------------------------------------------------------------------------------------

void Slider::mouseDown (const juce::MouseEvent& e)
{
    if (isLearning())
    {
        // juce::Slider never sees this press, so the flag keeps the matching drag and release from
        // it too, even if learning ends in between.
        learnClick = true;

        if (e.mods.isPopupMenu())
            clearMidiMapping();
        else
            makeLearnTarget();

        return;
    }

    if (macroAdjustApplies (e.mods))
    {
        startMacroAdjustment (e);
        return;
    }

    juce::Slider::mouseDown (e);

    juce::Component::BailOutChecker checker (this);
    // Iterates over a copy because a listener may change the list. The checker stops the loop if a
    // listener deletes this slider, and the lookup in the live list skips listeners removed
    // meanwhile.
    for (auto* listener : juce::Array<Listener*> (pressListeners))
    {
        if (checker.shouldBailOut())
            return;

        if (pressListeners.contains (listener))
            listener->sliderPressed (*this);
    }
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (learnClick)
        return;

    if (adjustingMacros)
        dragMacroAmounts (e);
    else
        juce::Slider::mouseDrag (e);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    // Reads and clears the flag in one step, so the next press starts without a mode.
    if (std::exchange (learnClick, false))
        return;

    if (std::exchange (adjustingMacros, false))
        return;

    juce::Slider::mouseUp (e);
}

void Slider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Keeps a double-click during learning from resetting the value.
    if (isLearning())
        return;

    if (! macroAdjustApplies (e.mods))
    {
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    for (int slot = 0; slot < numMacroSlots; ++slot)
        if (auto* macro = getMacro (slot); macro != nullptr && macroSlots[(size_t) slot].mapped)
            macro->removeMapping (getName());
}

void Slider::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Slider::modifierKeysChanged (modifiers);

    // Only the slider under the mouse writes the setting, so others that get the same key change
    // do not overwrite it.
    if (perInstanceSettings == nullptr || ! isMouseOver (true) || ! isMappedToAnyMacro() || ! macroMappingEnabled)
        return;

    // The first mapped slot wins: with slots 1 and 3 mapped this becomes 2. Releasing the key
    // leaves 0, which clears the corona.
    int shown = 0;

    if (macroAdjustApplies (modifiers))
        for (int slot = 0; slot < numMacroSlots && shown == 0; ++slot)
            if (macroSlots[(size_t) slot].mapped)
                shown = slot + 1;

    perInstanceSettings->setProperty (coronasAreVisible, shown, nullptr);
}

} // namespace core_forms
} // namespace korvane::gui
