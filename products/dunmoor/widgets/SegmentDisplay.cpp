/*
 * Turns clicks and menu choices into whole steps of a slider and paints them from an image strip.
 * The type number picks the strip from a table, and the strip's frame sets the component's size.
 * The mouse release decides between stepping and opening the menu; both paths end in setValue, and
 * the attachment carries the value to the parameter.
 */
#include "dunmoor/widgets/SegmentDisplay.h"

namespace Dunmoor::Components
{

SegmentDisplay::TypeInfo SegmentDisplay::getTypeInfo (int type)
{
    // The position in this table is the type number, so a new entry belongs at the end, with
    // numTypes raised to match.
    static constexpr TypeInfo types[numTypes] {
        { "Displays/display-chorus-mode.png", 4 },
        { "Displays/display-dist-type.png", 4 },
        { "Displays/display-kybd-ctrl-mode.png", 4 },
        { "Displays/display-kybd-ctrl-voices.png", 16 },
        { "Displays/display-lfo-shape.png", 5 },
        { "Displays/display-mod-at-dest.png", 13 },
        { "Displays/display-mod-ctrl-dest.png", 8 },
        { "Displays/display-mod-pb-dest.png", 4 },
        { "Displays/display-mod-at-dest.png", 13 }, // velocity destinations share the aftertouch image
        { "Displays/display-reverb-preset.png", 5 },
    };

    return juce::isPositiveAndBelow (type, numTypes) ? types[type] : TypeInfo { "", 0 };
}

SegmentDisplay::SegmentDisplay (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type, int mode)
    : strip (this, getTypeInfo (type).imageName, getTypeInfo (type).frames, false),
      clickMode (mode)
{
    itemHeight = 30;
    valueTreeState = &state;

    // An unknown ID leaves no attachment and no name; setMidiCCManager later takes the missing
    // attachment as the sign to skip MIDI mapping.
    if (auto* parameter = state.getParameter (paramID))
    {
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *this, state.undoManager);
        setName (paramID);
    }

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
    macroMappingEnabled = false;
}

SegmentDisplay::~SegmentDisplay()
{
    attachment.reset();
}

void SegmentDisplay::stepUp()
{
    const auto v = getValue();
    // With a range of 0 to 3, 2 goes to 3 and 3 wraps to 0.
    setValue (v >= getMaximum() ? getMinimum() : v + 1.0, juce::sendNotificationAsync);
}

void SegmentDisplay::stepDown()
{
    const auto v = getValue();
    setValue (v <= getMinimum() ? getMaximum() : v - 1.0, juce::sendNotificationAsync);
}

void SegmentDisplay::mouseUp (const juce::MouseEvent& e)
{
    // On macOS isPopupMenu already includes Ctrl-click; the second test adds it on the other
    // platforms.
    const bool menuClick = e.mods.isPopupMenu() || e.mods.isCtrlDown();
    const auto up = e.getPosition();

    if (clickMode == cornerMenu)
    {
        // The press position decides here, so a press in the corner opens the menu even if the
        // button is released elsewhere.
        if (menuClick || menuCorner.contains (e.getMouseDownPosition()))
            showPopupMenu();
        else
            stepUp();
    }
    else if (clickMode == halves)
    {
        // Here the release position decides. At a height of 41, y from 0 to 19 steps down;
        // everything else, including a release outside the component, steps up.
        if (menuClick)
            showPopupMenu();
        else if (up.x >= 0 && up.x < getWidth() && up.y >= 0 && up.y < getHeight() / 2)
            stepDown();
        else
            stepUp();
    }

    korvane::gui::Slider::mouseUp (e);
}

juce::PopupMenu SegmentDisplay::createMenu()
{
    return makeValueMenu ((int) getMinimum(), (int) getMaximum(), (int) getValue(), [this] (int i)
    {
        return itemText ? itemText (i) : getTextFromValue ((double) i);
    });
}

void SegmentDisplay::menuItemChosen (int id)
{
    // Takes back the offset of makeValueMenu: id 3 sets value 2.
    setValue ((double) (id - 1), juce::sendNotificationAsync);
}

void SegmentDisplay::showPopupMenu()
{
    // Capturing this relies on guardResult, which drops the result once the control is gone.
    showMenuFor (*this, createMenu(), itemHeight, (int) getValue() + 1, [this] (int id) { menuItemChosen (id); });
}

void SegmentDisplay::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getLocalBounds().toFloat());

    if (isLearning())
    {
        const juce::Rectangle<float> area (5.0f, 5.0f, (float) juce::jmax (getWidth() - 10, 0), (float) juce::jmax (getHeight() - 10, 0));
        drawMidiLearnOverlay (g, area, 0.8f * area.getHeight());
    }
}

void SegmentDisplay::resized()
{
    korvane::gui::Slider::resized();
    const int side = 20;
    // A panel 60 wide gets a corner from x = 40 to 59; a side shorter than 20 is covered in full.
    menuCorner = { getWidth() - juce::jmin (getWidth(), side), 0, juce::jmin (getWidth(), side), juce::jmin (getHeight(), side) };
}

void SegmentDisplay::setMidiCCManager (korvane::MidiCCManager& manager)
{
    if (attachment != nullptr)
        korvane::gui::Slider::setMidiCCManager (manager);
}

} // namespace Dunmoor::Components
