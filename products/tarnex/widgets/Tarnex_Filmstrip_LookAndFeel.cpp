/*
 * Draws knobs and film-strip faders by picking one frame from a vertical strip. Both draw methods
 * first cast the slider to KVJuce_Slider, which supplies the strips, the glow level and the learn
 * state, and return without drawing if the cast fails. Layers go from back to front: glow, then
 * the strip frame, then the MIDI-learn overlay.
 */
#include "tarnex/widgets/Tarnex_Filmstrip_LookAndFeel.h"

#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/LearnOverlayAreas.h"

namespace Tarnex
{

int Tarnex_Filmstrip_LookAndFeel::knobFrameIndex (int frames, double proportion) noexcept
{
    // Truncation means the last frame appears only at full travel: with 64 frames, 0.5 gives 31.5
    // and so frame 31, while 0.999 still gives 62.
    return (int) ((frames - 1) * juce::jlimit (0.0, 1.0, proportion));
}

void Tarnex_Filmstrip_LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float sliderPos,
                                                     float, float, juce::Slider& slider)
{
    auto* knob = dynamic_cast<KVJuce_Slider*> (&slider);

    if (knob == nullptr)
        return;

    if (knob->showsFocusCorners())
        focusCorners.draw (g, SliderLayers::FocusCorners::knobArea (slider.getWidth(), slider.getHeight()));

    if (knob->getGlow() > 0.0f)
        SliderLayers::drawGlowFrame (g, knob->getGlowStrip(), knob->getGlow(), juce::Rectangle<int> (x, y, w, h).toFloat());

    // For rotary sliders JUCE passes sliderPos as a proportion from 0 to 1, so it can choose the
    // frame directly.
    SliderLayers::drawStripFrame (g, knob->getKnobImage(), knob->getKnobFrameCount(),
                                  knobFrameIndex (knob->getKnobFrameCount(), sliderPos), slider.getLocalBounds().toFloat());

    if (knob->isLearning())
    {
        const auto overlay = LearnOverlayAreas::forKnob ((float) slider.getWidth(), (float) slider.getHeight());
        knob->drawMidiLearnOverlay (g, overlay.bounds, overlay.fontHeight);
    }
}

void Tarnex_Filmstrip_LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float, float, float,
                                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    auto* fader = dynamic_cast<KVJuce_Slider*> (&slider);

    if (fader == nullptr)
        return;

    if (fader->getGlow() > 0.0f)
        SliderLayers::drawGlowFrame (g, fader->getGlowStrip(), fader->getGlow(), juce::Rectangle<int> (x, y, w, h).toFloat());

    // On the value itself, not the skewed position, so a skewed fader's strip moves evenly.
    const auto span = slider.getMaximum() - slider.getMinimum();
    // An empty range would divide by zero, so it shows frame 0. For a range of 0 to 10, the value
    // 2.5 gives 0.25, whatever the skew.
    const auto proportion = span > 0.0 ? (slider.getValue() - slider.getMinimum()) / span : 0.0;
    SliderLayers::drawStripFrame (g, fader->getKnobImage(), fader->getKnobFrameCount(),
                                  knobFrameIndex (fader->getKnobFrameCount(), proportion), slider.getLocalBounds().toFloat());

    if (fader->isLearning())
    {
        const auto overlay = LearnOverlayAreas::forFilmStripFader (style, (float) slider.getWidth(), (float) slider.getHeight());
        fader->drawMidiLearnOverlay (g, overlay.bounds, overlay.fontHeight);
    }
}

} // namespace Tarnex
