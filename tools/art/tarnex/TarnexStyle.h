#pragma once

#include "art/Product.h"

// Tarnex's look: warm charcoal panels framed in ivory hairlines, ivory legends, an orange accent
// for everything lit, and a red-brown trim. Black fluted knobs with brushed aluminium tops.

namespace korvane::art::tarnex
{

inline const juce::Colour ivory { 0xffe9e2d7 };
inline const juce::Colour trim { 0xff9d2919 };
inline const juce::Colour chassis { 0xff151312 };
inline const juce::Colour face { 0xff2c2826 };
inline const juce::Colour faceDark { 0xff221f1d };
inline const juce::Colour aluminium { 0xffc9c6c0 };
inline const juce::Colour meterGreen { 0xff14c92e };

/** The colour a fader cap's name stands for ("pink" ... "orange-dark"). */
juce::Colour capColour (const juce::String& name);

/** The lit colour of an LED's name ("red", "green"; anything else the accent). */
juce::Colour ledColour (const juce::String& name);

/** A fluted knob skirt: a circle of radius r with `flutes` shallow scallops, turned by angle. */
juce::Path flutedOutline (juce::Point<float> centre, float r, int flutes, float angle);

/** The icon of a switch ("sync", "retrig", "crossfeed", "link") or a wave shape, as strokes
    inside area. */
juce::Path iconPath (const juce::String& icon, juce::Rectangle<float> area);

// The recipes.
juce::Image drawTarnexKnob (const ArtEntry&, const RenderContext&);
juce::Image drawTarnexGlow (const ArtEntry&, const RenderContext&);
juce::Image drawFaderCap (const ArtEntry&, const RenderContext&);
juce::Image drawFaderGlow (const ArtEntry&, const RenderContext&);
juce::Image drawFaderLight (const ArtEntry&, const RenderContext&);
juce::Image drawFaderScale (const ArtEntry&, const RenderContext&);
juce::Image drawLengthFader (const ArtEntry&, const RenderContext&);
juce::Image drawTransposeWheel (const ArtEntry&, const RenderContext&);
juce::Image drawTarnexSlideSwitch (const ArtEntry&, const RenderContext&);
juce::Image drawRocker (const ArtEntry&, const RenderContext&);
juce::Image drawPad (const ArtEntry&, const RenderContext&);
juce::Image drawPushButton (const ArtEntry&, const RenderContext&);
juce::Image drawLed (const ArtEntry&, const RenderContext&);
juce::Image drawIconSwitch (const ArtEntry&, const RenderContext&);
juce::Image drawGreySwitch (const ArtEntry&, const RenderContext&);
juce::Image drawTarnexDisplay (const ArtEntry&, const RenderContext&);
juce::Image drawTarnexBackground (const ArtEntry&, const RenderContext&);
juce::Image drawMakerLogo (const ArtEntry&, const RenderContext&);
juce::Image drawAppIcon (const ArtEntry&, const RenderContext&);
juce::Image drawBrowserIcon (const ArtEntry&, const RenderContext&);

/** The instrument as a player sees it with the keyboard showing, and the sequencer below it. */
juce::Image makeTarnexPanelPreview (const ArtManifest& manifest, const ImageLookup& imageOf);

} // namespace korvane::art::tarnex
