/*
 * Bundles Tarnex's look into one ProductArt: its colours, a table that pairs each recipe name with
 * the function that draws it, and the function for the panel preview. The table is the one link
 * here between a name and its drawing code, so a new kind of image needs an entry in it as well as
 * a draw function. Everything is built on the first call to tarnexArt() and shared after that.
 */
#include "art/tarnex/TarnexArt.h"

#include "art/tarnex/TarnexStyle.h"

namespace korvane::art
{

namespace
{
    Palette makePalette()
    {
        Palette p;
        p.background = juce::Colour (0xff2a2624);
        p.outline = juce::Colour (0xff7d736b);
        p.accent = juce::Colour (0xffff7a1f);
        p.stepGrey = juce::Colour (0xff8a7d70);
        p.stepDark = juce::Colour (0xff5a5048);
        p.stepLight = juce::Colour (0xffeadfce);
        p.tick = juce::Colour (0xffffb060);
        return p;
    }
}

const ProductArt& tarnexArt()
{
    using namespace tarnex;
    // Must stand before art, whose initialiser reads it.
    static const Palette palette = makePalette();
    static const ProductArt art {
        "tarnex",
        palette,
        {
            { "tarnex-knob", drawTarnexKnob },
            { "tarnex-glow", drawTarnexGlow },
            { "fader-cap", drawFaderCap },
            { "fader-glow", drawFaderGlow },
            { "fader-light", drawFaderLight },
            { "fader-scale", drawFaderScale },
            { "length-fader", drawLengthFader },
            { "transpose-wheel", drawTransposeWheel },
            { "tarnex-slide-switch", drawTarnexSlideSwitch },
            { "rocker", drawRocker },
            { "pad", drawPad },
            { "push-button", drawPushButton },
            { "led", drawLed },
            { "icon-switch", drawIconSwitch },
            { "grey-switch", drawGreySwitch },
            { "tarnex-display", drawTarnexDisplay },
            { "tarnex-background", drawTarnexBackground },
            { "maker-logo", drawMakerLogo },
            { "app-icon", drawAppIcon },
            { "browser-icon", drawBrowserIcon },
        },
        nullptr,
        makeTarnexPanelPreview,
    };
    return art;
}

} // namespace korvane::art
