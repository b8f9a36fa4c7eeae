/*
 * Turns vertical mouse travel into a value that springs back on release. A press stores the
 * position and value that later drags are measured from, so mouseDown must come before mouseDrag.
 * Press, drag and release each call handleAsyncUpdate directly, after the value is set.
 */
#include "tarnex/widgets/Tarnex_PPC_Slider.h"

#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/LearnOverlayAreas.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

Tarnex_PPC_Slider::Tarnex_PPC_Slider()
    : korvane::gui::MidiMappable_GUI_Base (static_cast<juce::Component&> (*this))
{
    const auto strip = loadWidgetImage (ImageNames::ppcButton);
    upImage = stripFrame (strip, 0, 2);
    downImage = stripFrame (strip, 1, 2);
}

void Tarnex_PPC_Slider::mouseDown (const juce::MouseEvent& e)
{
    downPosition = e.position;
    valueAtDown = value;
    pressed = true;
    repaint();
    handleAsyncUpdate();
}

void Tarnex_PPC_Slider::mouseDrag (const juce::MouseEvent& e)
{
    // Screen y grows downwards, so moving up from 100 to 50 adds 50 x 0.004 = 0.2 of the range.
    // Measuring from the press, not the last event, keeps rounding from building up.
    const auto proportion = range.convertTo0to1 (valueAtDown) + (downPosition.y - e.position.y) * rangePerPixel;
    value = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion));
    handleAsyncUpdate();
}

void Tarnex_PPC_Slider::mouseUp (const juce::MouseEvent&)
{
    value = springBackValue;
    pressed = false;
    repaint();
    handleAsyncUpdate();
}

void Tarnex_PPC_Slider::paint (juce::Graphics& g)
{
    if (const auto& image = pressed ? downImage : upImage; image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());

    if (isLearning())
    {
        const auto overlay = LearnOverlayAreas::forPitchControl ((float) getWidth(), (float) getHeight());
        drawMidiLearnOverlay (g, overlay.bounds, overlay.fontHeight);
    }
}

} // namespace Tarnex
