/*
 * Builds buttons whose black icon is recoloured per state. An icon is parsed once for each state
 * into its own drawable, since the three copies carry different colours. The colours array
 * remembers what was painted in, which setColours needs to find those parts again, and
 * refreshImages then hands the set to the base button.
 */
#include "gui/shared/DrawableButton.h"

namespace korvane::gui
{
namespace
{
std::unique_ptr<juce::Drawable> parseSvg (const char* svgData, int svgSize)
{
    // Missing data or text that is not XML gives null, which the callers accept as "no image".
    if (svgData == nullptr || svgSize <= 0)
        return nullptr;

    if (auto svg = juce::parseXML (juce::String::fromUTF8 (svgData, svgSize)))
        return juce::Drawable::createFromSVG (*svg);

    return nullptr;
}

juce::Colour brighter (juce::Colour c) { return c.brighter (0.35f); }
juce::Colour darker (juce::Colour c)   { return c.darker (0.3f); }
} // namespace

DrawableButton::DrawableButton (const char* svgData, int svgSize, juce::Colour normal, juce::Colour over, juce::Colour down)
    : juce::DrawableButton ("button", juce::DrawableButton::ImageOnButtonBackground)
{
    parseInto (normalImage, svgData, svgSize, normal, over, down);
    refreshImages();
}

DrawableButton::DrawableButton (const char* svgData, int svgSize, juce::Colour colour)
    : DrawableButton (svgData, svgSize, colour, brighter (colour), darker (colour))
{
}

DrawableButton::DrawableButton (const char* svgData, int svgSize, juce::Colour colour,
                                const char* onSvgData, int onSvgSize, juce::Colour onColour)
    : juce::DrawableButton ("button", juce::DrawableButton::ImageOnButtonBackground)
{
    parseInto (normalImage, svgData, svgSize, colour, brighter (colour), darker (colour));
    parseInto (onNormalImage, onSvgData, onSvgSize, onColour, brighter (onColour), darker (onColour));
    setClickingTogglesState (true);
    refreshImages();
}

DrawableButton::~DrawableButton() = default;

void DrawableButton::parseInto (Image first, const char* svgData, int svgSize,
                                juce::Colour normal, juce::Colour over, juce::Colour down)
{
    const juce::Colour stateColours[] { normal, over, down };

    for (int i = 0; i < 3; ++i)
    {
        // This relies on the order of the enum: starting from onNormalImage (3), the loop fills
        // slots 3, 4 and 5.
        const auto index = first + i;
        drawables[index] = parseSvg (svgData, svgSize);
        colours[index] = stateColours[i];

        if (drawables[index] != nullptr)
            drawables[index]->replaceColour (juce::Colours::black, stateColours[i]);
    }
}

void DrawableButton::setColours (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    const juce::Colour newColours[] { normal, over, down };

    for (int i = normalImage; i <= downImage; ++i)
    {
        // After the first colouring the icon is no longer black, so the search is for the
        // remembered colour. The record must be updated after the replacement, not before, or the
        // next call would look for the wrong colour.
        if (drawables[i] != nullptr)
            drawables[i]->replaceColour (colours[i], newColours[i]);

        colours[i] = newColours[i];
    }

    refreshImages();
}

void DrawableButton::refreshImages()
{
    // The base class copies the drawables it is given, so a recoloured drawable does not show
    // until it is passed in again.
    setImages (drawables[normalImage].get(), drawables[overImage].get(), drawables[downImage].get(), nullptr,
               drawables[onNormalImage].get(), drawables[onOverImage].get(), drawables[onDownImage].get(), nullptr);
}

} // namespace korvane::gui
