/*
 * Implements the small controls around the main knobs: increment and decrement buttons, an octave
 * selector that joins them with lamps, wheels, and an image-based keyboard. The buttons reach
 * their parameter through a slider attachment and paint pressed or released frames through their
 * own look and feel. A pitch-bend wheel also tells the synthesiser while it is held, and every
 * route out of a drag, destruction included, funnels into setHold. The keyboard loads its images
 * once at construction and paints its keys in two passes.
 */
#include "dunmoor/widgets/SmallControls.h"

#include "dunmoor/widgets/ImageLoader.h"
#include "dunmoor/layout/PanelLayout.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include <string_view>

namespace Dunmoor::LookAndFeel
{

IncDecButtons::IncDecButtons (const juce::String& decrementImage, const juce::String& incrementImage)
    : decrementStrip (decrementImage, 2), incrementStrip (incrementImage, 2)
{
}

void IncDecButtons::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool isButtonDown)
{
    auto draw = [&] (Components::FilmStrip& strip, int x)
    {
        // The strip holds two frames, so 0 picks the released one and 1 the pressed one. The value
        // is set right before drawing because it depends on the button being painted.
        strip.setValue (isButtonDown ? 1.0f : 0.0f);
        strip.drawFrame (g, juce::Rectangle<int> (x, 0, strip.getFrameWidth(), strip.getFrameHeight()).toFloat());
    };

    // JUCE labels the two buttons of an inc/dec slider "-" and "+", and that text is all that
    // tells them apart here. With an offset of 34 the increment frame starts at x = 17.
    if (button.getButtonText() == "-")
        draw (decrementStrip, 0);
    else if (button.getButtonText() == "+")
        draw (incrementStrip, incrementOffset / 2);
}

} // namespace Dunmoor::LookAndFeel

namespace Dunmoor::Components
{

// Inc/dec buttons ----------------------------------------------------------------------------

IncDecButtons::IncDecButtons (const juce::String& paramID, juce::AudioProcessorValueTreeState& state)
    : lookAndFeel (decrementImage, incrementImage)
{
    lookAndFeel.incrementOffset = 34;
    setLookAndFeel (&lookAndFeel);
    setSliderStyle (juce::Slider::IncDecButtons);
    setIncDecButtonsMode (juce::Slider::incDecButtonsNotDraggable);
    setSize (width, height);
    valueTreeState = &state;

    // An unknown ID leaves the buttons without an attachment, so they change no parameter.
    if (auto* parameter = state.getParameter (paramID))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *this, state.undoManager);

    setName (paramID);
    macroMappingEnabled = false;
}

IncDecButtons::~IncDecButtons()
{
    // The look and feel is a member and is destroyed before the base component, so the component
    // has to let go of it here.
    attachment.reset();
    setLookAndFeel (nullptr);
}

// Octave selector ----------------------------------------------------------------------------

OctaveSelector::OctaveSelector (Dunmoor::Parameters& parameters) : OctaveSelector (parameters.getValueTreeState()) {}

OctaveSelector::OctaveSelector (juce::AudioProcessorValueTreeState& state)
    : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      leds (state),
      buttons (paramID, state)
{
    setName (paramID);
    // This already calls resized, which works because the lamps and buttons are constructed by
    // now, though not yet added as children.
    setSize (width, height);

    for (auto* child : { static_cast<juce::Component*> (&leds), static_cast<juce::Component*> (&buttons) })
    {
        // The buttons named themselves after the parameter; clearing that leaves the selector as
        // the one carrying the name.
        child->setName ({});
        addAndMakeVisible (child);
    }
}

void OctaveSelector::resized()
{
    // The panel places the children at their own design points; the same offsets apply when
    // the selector stands alone.
    constexpr auto origin = []
    {
        // Resolved at compile time. Without a matching id the origin is (0, 0), and the children
        // would land at their full panel coordinates.
        for (const auto& c : Layout::Main::controls)
            if (std::string_view (c.id) == paramID)
                return c.topLeft;

        return Layout::Point { 0, 0 };
    }();

    // Turns panel coordinates into local ones: lamps at (110, 80) with the selector at (100, 50)
    // would go to (10, 30).
    leds.setTopLeftPosition (Layout::Main::octaveLamps.x - origin.x, Layout::Main::octaveLamps.y - origin.y);
    buttons.setTopLeftPosition (Layout::Main::octaveButtons.x - origin.x, Layout::Main::octaveButtons.y - origin.y);
}

// Painted after the children so that the overlay covers the lamps and buttons too.
void OctaveSelector::paintOverChildren (juce::Graphics& g)
{
    if (isLearning())
    {
        const juce::Rectangle<float> area (5.0f, 5.0f, (float) juce::jmax (getWidth() - 10, 0), (float) juce::jmax (getHeight() - 10, 0));
        drawMidiLearnOverlay (g, area, 0.8f * area.getHeight());
    }
}

// Wheels -------------------------------------------------------------------------------------

Wheel::Wheel (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState, int wheelKind)
    : Slider (paramID, parameterState, imageName, frames),
      processor (dynamic_cast<DunmoorAudioProcessor*> (&parameterState.processor)),
      kind (wheelKind)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

Wheel::~Wheel()
{
    // Releases the synthesiser's flag if the wheel is destroyed in the middle of a drag.
    setHold (false);
}

void Wheel::setHold (bool held)
{
    // Other wheel kinds and foreign processors are ignored. Comparing with the last state makes
    // repeated releases harmless, which mouseUp relies on.
    if (kind != pitchBend || processor == nullptr || held == holding)
        return;

    holding = held;
    processor->getSynthesiser().pitchWheelHeld.exchange (held);
}

void Wheel::startedDragging()
{
    setHold (true);
}

void Wheel::stoppedDragging()
{
    setHold (false);
}

void Wheel::mouseUp (const juce::MouseEvent& e)
{
    // The pitch wheel springs back to its centre before the base class ends the drag. The value
    // changes at once, while listeners hear of it asynchronously.
    if (kind == pitchBend)
        setValue (0.0, juce::sendNotificationAsync);

    Slider::mouseUp (e);
    setHold (false); // however the drag ended
}

// Keyboard -----------------------------------------------------------------------------------

namespace
{
    std::array<juce::Image, 4> loadKeyImages()
    {
        ImageLoader loader (getDataContainerFile());
        std::array<juce::Image, 4> images;

        for (size_t i = 0; i < images.size(); ++i)
            images[i] = loader.getImage (Keyboard::imageNames[i]);

        return images;
    }
}

Keyboard::Keyboard (korvane::MidiKeyboardState& keyboardState) : Keyboard (keyboardState, loadKeyImages()) {}

// The image order is fixed by imageNames, whose indices are passed straight to the base class.
Keyboard::Keyboard (korvane::MidiKeyboardState& keyboardState, std::array<juce::Image, 4> images)
    : Image_Keyboard (keyboardState, images[0], images[1], images[2], images[3])
{
    setKeyWidth (88.0f);
    setBlackNoteLengthProportion (0.64f);
    setBlackNoteWidthProportion (0.64f);
    setScrollButtonsVisible (false);
    setAvailableRange (lowestNote, highestNote);
    setKeyPressBaseOctave (4);
}

void Keyboard::paint (juce::Graphics& g)
{
    juce::Path clip;
    clip.addRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.reduceClipRegion (clip);

    if (g.isClipEmpty())
        return;

    drawKeyboardBackground (g, getLocalBounds().toFloat());

    static constexpr int whiteOffsets[] { 0, 2, 4, 5, 7, 9, 11 };
    static constexpr int blackOffsets[] { 1, 3, 6, 8, 10 };

    auto drawKeys = [&] (const auto& offsets, bool white)
    {
        // The last octave starts at 120, so 120 + 11 = 131 would pass the highest MIDI note, 127;
        // the range test drops notes outside the available range.
        for (int octave = 0; octave < 128; octave += 12)
            for (auto offset : offsets)
            {
                const int note = octave + offset;

                if (note < getRangeStart() || note > getRangeEnd())
                    continue;

                const auto area = getRectangleForKey (note);

                if (white)
                    drawWhiteKey (note, g, area);
                else
                    drawBlackKey (note, g, area);
            }
    };

    // White keys go first, since the black keys overlap them and must end up on top.
    drawKeys (whiteOffsets, true);
    drawKeys (blackOffsets, false);
}

} // namespace Dunmoor::Components
