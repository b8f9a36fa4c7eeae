/*
 * Supplies the small widgets of the sequencer section. Step widgets are bound to tree keys made of
 * a lane prefix and a step number; a gesture writes its own key or, with Ctrl or the right button,
 * the whole lane, and the other steps' widgets follow through the tree. The remaining widgets
 * cover sliders that act like buttons, pictures that show a pressed state, and a button that
 * announces a drag by action message.
 */
#include "dunmoor/sequencer-view/SequencerWidgets.h"

#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::SequencerComponents
{

namespace
{
bool spreadsToAllSteps (const juce::ModifierKeys& mods)
{
    return mods.isCtrlDown() || mods.isRightButtonDown();
}

void writeLane (juce::ValueTree& tree, const juce::String& prefix, const juce::var& value)
{
    // Steps count from 1, so the loop includes numSteps. Listeners are told only of steps whose
    // value really changes, and nothing is recorded for undo.
    for (int i = 1; i <= numSteps; ++i)
        tree.setProperty (stepKey (prefix, i), value, nullptr);
}
} // namespace

juce::Identifier stepKey (const juce::String& prefix, int step)
{
    // The number is appended without padding: prefix "Gate" and step 3 give "Gate3".
    return juce::Identifier (prefix + juce::String (step));
}

void makeFader (Components::Slider& slider, float maximum)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    // The interval of 1 keeps the fader on whole numbers.
    slider.setRange (0.0, (double) maximum, 1.0);
}

void alignFrameRight (Components::Slider& slider, int offset)
{
    auto& look = slider.getSliderLookAndFeel();
    look.knobPlacement = 1;
    look.knobOffsetX = offset;
}

void makeBar (Components::Slider& slider, juce::Slider::SliderStyle style)
{
    slider.setSliderStyle (style);
    // The bar jumps to the pointer on a press instead of moving relative to where the drag began.
    slider.setSliderSnapsToMousePosition (true);
    slider.setColour (juce::Slider::trackColourId, juce::Colour (Colours::accent));
    slider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

//==============================================================================
NotchedSlider::NotchedSlider (const juce::Identifier& treeKey, juce::ValueTree& valueTree, const juce::String& imageName, int frames)
    : Components::Slider (treeKey, valueTree, imageName, frames)
{
    setName (treeKey.toString());
}

void NotchedSlider::setNotches (std::vector<float> ascendingNotches)
{
    setSteps (std::move (ascendingNotches), true, true);
}

void NotchedSlider::mouseDown (const juce::MouseEvent& e)
{
    // The base class does not see this press, so a reset does not also start a drag. Without an
    // onReset handler, Alt changes nothing and the press is an ordinary one.
    if (e.mods.isAltDown() && onReset)
    {
        onReset();
        return;
    }

    Components::Slider::mouseDown (e);
}

// The base class is left out, so its own double-click action cannot set another value after the
// reset.
void NotchedSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onReset)
        onReset();
}

//==============================================================================
GroupSlider::GroupSlider (const juce::String& lanePrefix, int step, juce::ValueTree& valueTree, const juce::String& imageName, int frames)
    : Components::Slider (stepKey (lanePrefix, step), valueTree, imageName, frames),
      prefix (lanePrefix), stepTree (valueTree), ownKey (stepKey (lanePrefix, step))
{
    // Clears any handler set during base construction, leaving the valueChanged override to write
    // the tree.
    onValueChange = nullptr;
    setName (ownKey.toString());
}

GroupSlider::GroupSlider (const juce::String& lanePrefix, int step, juce::ValueTree& valueTree)
    : GroupSlider (lanePrefix, step, valueTree, "Misc/fader.png", 128)
{
    makeFader (*this, percentMaximum);
}

template <typename Handler>
void GroupSlider::asGesture (const juce::MouseEvent& e, Handler&& handler)
{
    // Only values this very event produces may spread; the tree's own (asynchronous) updates
    // arrive outside it.
    const bool before = spreading;
    // The flag is valid only while handler() runs, so this relies on the base class calling
    // valueChanged synchronously from its mouse methods. That is why each mouse method below is
    // wrapped separately.
    spreading = spreadsToAllSteps (e.mods);
    handler();
    // Restoring the earlier value instead of false keeps an outer gesture intact if calls are
    // nested.
    spreading = before;
}

void GroupSlider::mouseDown (const juce::MouseEvent& e)         { asGesture (e, [&] { Components::Slider::mouseDown (e); }); }
void GroupSlider::mouseDrag (const juce::MouseEvent& e)         { asGesture (e, [&] { Components::Slider::mouseDrag (e); }); }
void GroupSlider::mouseUp (const juce::MouseEvent& e)           { asGesture (e, [&] { Components::Slider::mouseUp (e); }); }
void GroupSlider::mouseDoubleClick (const juce::MouseEvent& e)  { asGesture (e, [&] { Components::Slider::mouseDoubleClick (e); }); }

void GroupSlider::valueChanged()
{
    const auto value = getValue();

    // On step 3, a plain drag writes that step's key alone, while a Ctrl drag writes the same
    // value to every step of the lane.
    if (spreading)
        writeLane (stepTree, prefix, value);
    else
        stepTree.setProperty (ownKey, value, nullptr);
}

//==============================================================================
MacroSlider::MacroSlider (const juce::String& lanePrefix, int step, juce::ValueTree& valueTree)
    : GroupSlider (lanePrefix, step, valueTree)
{
    // Replaces the fader style set by the GroupSlider constructor but keeps its range.
    makeBar (*this, juce::Slider::LinearBarVertical);
}

//==============================================================================
void ButtonSlider::mouseDown (const juce::MouseEvent& e)
{
    if (showOnAnyClick || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        showPopupMenu();
        return;
    }

    // Steps up by one and wraps at the top: in a range of 0 to 4, 3 gives 4 and 4 gives 0. The
    // base class is not called, so a press never begins a drag.
    const auto next = getValue() >= getMaximum() ? getMinimum() : getValue() + 1.0;
    setValue (next, juce::sendNotificationAsync);
}

//==============================================================================
GroupButton::GroupButton (const juce::String& lanePrefix, int step, juce::ValueTree& valueTree, const juce::String& imageName)
    : Components::ToggleButton (stepKey (lanePrefix, step), &valueTree, imageName, 1, false),
      prefix (lanePrefix), stepTree (valueTree), ownKey (stepKey (lanePrefix, step))
{
    setName (ownKey.toString());
}

void GroupButton::clicked (const juce::ModifierKeys& modifiers)
{
    // The new state goes to the tree and the button is not toggled here. When spreading, every
    // step takes this one state; the others are not flipped individually.
    const bool newState = ! getToggleState();

    if (spreadsToAllSteps (modifiers))
        writeLane (stepTree, prefix, newState);
    else
        stepTree.setProperty (ownKey, newState, nullptr);
}

//==============================================================================
StepNumber::StepNumber (int step)
    : strip (this, "Texts/sequencer-step-" + juce::String (step) + ".png", 2, false)
{
    setName ("step " + juce::String (step));
    // The number is only a picture, so clicks on it go to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

void StepNumber::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getLocalBounds().toFloat());
}

void StepNumber::resized()
{
    strip.setBounds (getLocalBounds());
}

//==============================================================================
BackgroundFilmStrip::BackgroundFilmStrip (juce::Component* targetComponent, const juce::String& imageName)
    : target (targetComponent), image (loadImage (imageName))
{
    setInterceptsMouseClicks (false, false);

    if (target != nullptr)
    {
        pressListener.component = target;
        // The handlers keep no state of their own: they ask for a repaint, and paint then reads
        // the target's mouse state.
        pressListener.onMouseDown = [this] (const juce::MouseEvent&) { repaint(); };
        pressListener.onMouseUp = [this] (const juce::MouseEvent&) { repaint(); };
        target->addMouseListener (&pressListener, false);
    }
}

void BackgroundFilmStrip::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;

    // The image holds two frames, one above the other. At a height of 64 each is 32 high, and the
    // pressed look is drawn from row 32 onwards.
    const int frameHeight = (int) (image.getHeight() * 0.5);
    const bool pressed = target != nullptr && target->isMouseButtonDown();
    const int frame = pressed ? 1 : 0;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, image.getWidth(), frameHeight);
}

//==============================================================================
DraggableButton::DraggableButton (const juce::String& name, const juce::String& imageName)
    : Components::Button (name, imageName)
{
}

void DraggableButton::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events repeat while the mouse moves, so the flag limits the message to one per press. A
    // press without real movement does not count as a drag.
    if (! sent && e.mouseWasDraggedSinceMouseDown())
    {
        sent = true;
        sendActionMessage (message);
    }

    Components::Button::mouseDrag (e);
}

void DraggableButton::mouseUp (const juce::MouseEvent& e)
{
    // Makes the button ready to announce the next drag.
    sent = false;
    Components::Button::mouseUp (e);
}

} // namespace Dunmoor::SequencerComponents
