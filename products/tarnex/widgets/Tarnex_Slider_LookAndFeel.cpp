/*
 * Draws a fader in layers: the glow channel and focus corners, then the light clipped to the slot,
 * then the cap, and last the MIDI-learn overlay. drawLinearSlider runs the background and thumb
 * steps in that order, and each step casts the slider to KVJuce_Slider again because JUCE can call
 * it on its own. The images come from the slider, except the scale, which is loaded once at
 * construction. Drawing the cap also hands its bounds back to the slider.
 */
#include "tarnex/widgets/Tarnex_Slider_LookAndFeel.h"

#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/LearnOverlayAreas.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

Tarnex_Slider_LookAndFeel::Tarnex_Slider_LookAndFeel()
    : faderScale (loadWidgetImage (ImageNames::faderScale))
{
}

int Tarnex_Slider_LookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // JUCE shortens the travel by this radius at both ends, so half the cap's height keeps the cap
    // inside the component at the extremes.
    if (auto* fader = dynamic_cast<KVJuce_Slider*> (&slider))
        return fader->getThumbImage().getHeight() / 2;

    return 0;
}

void Tarnex_Slider_LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float sliderPos,
                                                  float minSliderPos, float maxSliderPos,
                                                  juce::Slider::SliderStyle style, juce::Slider& slider)
{
    auto* fader = dynamic_cast<KVJuce_Slider*> (&slider);

    if (fader == nullptr)
        return;

    // The background must come first, or the channel would cover the cap.
    drawLinearSliderBackground (g, x, y, w, h, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, w, h, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (fader->isLearning())
    {
        const auto overlay = LearnOverlayAreas::forCapFader ((float) slider.getWidth(), (float) slider.getHeight(), (float) y);
        fader->drawMidiLearnOverlay (g, overlay.bounds, overlay.fontHeight);
    }
}

void Tarnex_Slider_LookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int y, int w, int h, float, float, float,
                                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    auto* fader = dynamic_cast<KVJuce_Slider*> (&slider);

    if (fader == nullptr)
        return;

    // The channel always shows: frame 0 is the unlit slot.
    if (const auto& strip = fader->getGlowStrip(); strip.isValid())
    {
        // The strip keeps its own width and is centred in w: a strip 12 wide in a width of 40
        // starts at 14.
        const auto stripWidth = strip.getWidth();
        SliderLayers::drawGlowFrame (g, strip, fader->getGlow(),
                                     juce::Rectangle<int> ((w - stripWidth) / 2, y, stripWidth, h).toFloat());
    }

    if (fader->showsFocusCorners())
        focusCorners.draw (g, SliderLayers::FocusCorners::faderArea (slider.getWidth(), slider.getHeight()));
}

void Tarnex_Slider_LookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int w, int h, float sliderPos, float, float,
                                                       juce::Slider::SliderStyle, juce::Slider& slider)
{
    auto* fader = dynamic_cast<KVJuce_Slider*> (&slider);

    if (fader == nullptr)
        return;

    // An image needs a positive size, so a fader without any travel area skips the light.
    if (w > 0 && h > 0)
    {
        if (const auto& light = fader->getInnerLightImage(); light.isValid())
        {
            // The light sits above the cap and is cut by the slot's rounded ends; the slot
            // image starts at the travel's top, the cap position is the component's.
            juce::Image slot (juce::Image::ARGB, w, h, true);
            {
                // The inner block ends this Graphics before the slot image is drawn, so that its
                // rendering is finished by then.
                juce::Graphics inSlot (slot);
                juce::Path clip;
                clip.addRoundedRectangle ((float) ((w - slotWidth) / 2), 0.0f, (float) slotWidth, (float) h, 8.0f, 8.0f);
                inSlot.reduceClipRegion (clip);
                // Subtracting y converts the component position to slot coordinates. With
                // sliderPos 100, y 20 and a light 20 high, the light starts at 100 - 20 - 28 = 52
                // in the slot, which is 72 in the component; it ends at 92, above the cap's centre
                // at 100.
                inSlot.drawImageAt (light, (w - light.getWidth()) / 2, (int) (sliderPos - (float) y - 1.4f * (float) light.getHeight()));
            }
            g.drawImageAt (slot, x, y);
        }
    }

    const auto& thumb = fader->getThumbImage();
    // The cap is centred on sliderPos vertically but starts at the component's left edge, not at
    // x.
    const juce::Rectangle<float> bounds (0.0f, sliderPos - (float) thumb.getHeight() / 2.0f,
                                         (float) thumb.getWidth(), (float) thumb.getHeight());

    if (thumb.isValid())
        g.drawImage (thumb, bounds);

    // Runs on every thumb draw, so the slider holds the cap's last painted place; a null thumb
    // image leaves an empty rectangle.
    fader->setThumbBounds (bounds);
}

void Tarnex_Slider_LookAndFeel::drawFaderScale (juce::Graphics& g, juce::Component& c)
{
    if (! faderScale.isValid())
        return;

    // A component 200 high gets a scale from 27 to 168. At a height of 50, bottom is 18 and top
    // follows it, so the height becomes 0 instead of negative.
    const auto bottom = c.getHeight() - 32;
    const auto top = juce::jmin (27, bottom);
    g.drawImage (faderScale, juce::Rectangle<int> (10, top, 55, bottom - top).toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace Tarnex
