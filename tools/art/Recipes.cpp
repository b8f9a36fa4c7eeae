/*
 * Maps recipe names to drawing functions and gives those functions a common frame loop. The caller
 * gets a plain function pointer and runs it with an entry and the render context. Recipes such as
 * drawLamp then pass a lambda to drawFrames, which stacks the frames from top to bottom in one
 * strip that starts out transparent.
 */
#include "art/Recipes.h"

namespace korvane::art
{

Recipe findSharedRecipe (const juce::String& name)
{
    struct Named { const char* name; Recipe recipe; };
    static const Named recipes[] {
        { "knob", drawKnob },
        { "corona", drawCorona },
        { "focus-corner", drawFocusCorner },
        { "fader", drawFader },
        { "wheel", drawWheel },
        { "slide-switch", drawSlideSwitch },
        { "octave-leds", drawOctaveLeds },
        { "lamp", drawLamp },
        { "padlock", drawPadlock },
        { "macro-handle", drawMacroHandle },
        { "button", drawButton },
        { "segment-display", drawSegmentDisplay },
        { "value-strip", drawValueStrip },
        { "value-box", drawValueBox },
        { "step-number", drawStepNumber },
        { "key", drawKey },
        { "loop-marker", drawLoopMarker },
    };

    for (const auto& r : recipes)
        if (name == r.name)
            return r.recipe;

    return nullptr;
}

juce::Image drawFrames (const ArtEntry& entry, const std::function<void (juce::Graphics&, int, juce::Rectangle<float>)>& drawFrame)
{
    juce::Image image (juce::Image::ARGB, entry.frameWidth, entry.imageHeight(), true);
    juce::Graphics g (image);
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) entry.frameWidth, (float) entry.frameHeight);

    for (int frame = 0; frame < entry.frames; ++frame)
    {
        // Restores origin and clip after each frame. Without it the offsets would add up: with
        // frames 40 high, frame 2 would start at 40 + 80 = 120 instead of 80.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * entry.frameHeight);
        // Keeps shadows and glows from spilling into the neighbouring frames.
        g.reduceClipRegion (area.toNearestInt());
        drawFrame (g, frame, area);
    }

    return image;
}

juce::Rectangle<int> frameOf (const RenderContext& context, const juce::String& name, juce::Rectangle<int> fallback)
{
    if (const auto* e = context.manifest.find (name))
        return { e->frameWidth, e->frameHeight };

    return fallback;
}

} // namespace korvane::art
