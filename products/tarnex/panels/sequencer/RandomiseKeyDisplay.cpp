/*
 * Lets the user pick one of 49 values by menu or by vertical drag and paints the strip frame that
 * belongs to the value. Both ways end in the slider's setValue, so whatever is attached to the
 * slider hears of either. The mouse handlers replace the slider's own, which leaves the press
 * position and the value at the press as the only drag state.
 */
#include "tarnex/panels/sequencer/RandomiseKeyDisplay.h"

#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace
{
constexpr const char* noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr const char* scaleNames[4] { "Major", "Harmonic", "Melodic", "Natural" };
constexpr int menuItemHeight = 30;
} // namespace

Tarn_RandomiseKeyDisplay::Tarn_RandomiseKeyDisplay()
    : korvane::gui::MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      strip (loadWidgetImage ("3D/tarnex-displays/note-mode-wide.png"))
{
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, false, 0, 0);
    setRange (0.0, frameCount - 1, 1.0);
}

juce::PopupMenu Tarn_RandomiseKeyDisplay::createMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "OFF");

    for (int k = 0; k < 12; ++k)
    {
        juce::PopupMenu scales;

        // Ids run through all twelve roots of one scale before the next scale starts. "Natural" on
        // A has s = 3 and k = 9, so its id is 2 + 36 + 9 = 47 and its value 46.
        for (int s = 0; s < 4; ++s)
            scales.addItem (2 + 12 * s + k, scaleNames[s]);

        menu.addSubMenu (noteNames[k], scales);
    }

    return menu;
}

void Tarn_RandomiseKeyDisplay::handleMenuResult (int itemId)
{
    // A menu closed without a choice reports 0, which must not change the value.
    if (itemId <= 0)
        return;

    setValue (itemId - 1, juce::sendNotificationAsync);
    repaint();
}

void Tarn_RandomiseKeyDisplay::paint (juce::Graphics& g)
{
    if (strip.isValid())
    {
        const auto frameHeight = strip.getHeight() / frameCount;
        // The clamp keeps the source rectangle inside the strip.
        const auto frame = juce::jlimit (0, frameCount - 1, (int) getValue());
        g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, strip.getWidth(), frameHeight);
    }

    if (isLearning())
        drawMidiLearnOverlay (g, getLocalBounds().toFloat(), (float) getHeight() * 0.5f);
}

void Tarn_RandomiseKeyDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        // The menu returns at once and answers later, when this display may already be deleted;
        // the safe pointer is null by then.
        juce::Component::SafePointer<Tarn_RandomiseKeyDisplay> safe (this);
        createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withStandardItemHeight (menuItemHeight),
                                    [safe] (int result)
                                    {
                                        if (safe != nullptr)
                                            safe->handleMenuResult (result);
                                    });
        return;
    }

    // A drag is measured from the press and not from the last event, so rounding doesn't add up
    // along the way.
    valueAtPress = getValue();
    pressY = e.getPosition().y;
}

void Tarn_RandomiseKeyDisplay::mouseDrag (const juce::MouseEvent& e)
{
    // A popup press stored no starting point, so its drag must not move the value.
    if (e.mods.isPopupMenu())
        return;

    // Up raises the value: from 10, a drag of 25 pixels up gives 12.5, which is cut to 12.
    const auto moved = valueAtPress + (pressY - e.getPosition().y) / pixelsPerStep;
    setValue ((int) juce::jlimit (getMinimum(), getMaximum(), moved), juce::sendNotificationSync);
}

} // namespace Tarnex
