/*
 * Checks what the slider look-and-feels paint and where the learn overlays fall, by reading single
 * pixels of off-screen renders. Widgets get flat-coloured strips, are painted into an image and
 * probed at chosen points, where the colour gives back the strip and frame that were drawn.
 * Pictures a look-and-feel loads itself, such as the focus corners and the fader scale, come from
 * the art installed before the first test. Overlay geometry is tested twice: as rectangles from
 * the area functions, then as dark pixels on live widgets while the mapping tree is in learn mode.
 */
#include "WidgetTestArt.h"

#include "products/tarnex/framework/gui/TarnexGuiRig.h"
#include "tarnex/widgets/FilmStripImage.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/SwitchLookAndFeels.h"
#include "tarnex/widgets/Tarnex_PPC_Slider.h"

#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/LearnOverlayAreas.h"
#include "tarnex/widgets/Tarnex_Filmstrip_LookAndFeel.h"
#include "tarnex/widgets/Tarnex_Slider_LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnex::test;

/** A slider with one of the look-and-feels for the life of the object. */
struct WithLookAndFeel
{
    // Keeps references only, so the component and the look-and-feel must both outlive this object.
    // The tests declare it after both: locals go in reverse order, so the look-and-feel is
    // detached before either is destroyed. JUCE asserts when a LookAndFeel is deleted while a
    // component still uses it.
    WithLookAndFeel (juce::Component& c, juce::LookAndFeel& lf) : component (c) { component.setLookAndFeel (&lf); }
    ~WithLookAndFeel() { component.setLookAndFeel (nullptr); }
    juce::Component& component;
};

TEST (FilmstripLookAndFeelTest, KnobFramesTruncateAndTheGlowRoundsBelowTheKnob)
{
    Tarnex::Tarnex_Filmstrip_LookAndFeel lf;
    // The knob strip has a transparent border, so a probe near the edge at (5, 5) sees the glow
    // below it while (50, 50) sees the knob itself.
    Tarnex::KVJuce_Slider knob (makeStrip (knobTag, 127, 20, 20, true), makeStrip (glowTag, 100, 10, 10));
    knob.setRange (0.0, 1.0);
    knob.setSize (100, 100);
    WithLookAndFeel using_ (knob, lf);

    // The frame is the value times 126, the last index, cut to a whole number: 0.999 gives 125.87
    // and shows 125, so the last frame appears only at the very end of the range.
    const struct { double value; int frame; } frames[] = { { 0.0, 0 }, { 0.5, 63 }, { 0.999, 125 }, { 1.0, 126 } };

    for (const auto& c : frames)
    {
        SCOPED_TRACE (c.value);
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (shownAt (render (knob), 50, 50), (Shown { knobTag, c.frame }));
    }

    EXPECT_EQ (shownAt (render (knob), 5, 5), Shown {}) << "no glow at 0";

    // The glow has 100 frames and rounds to the nearest: 0.5 * 99 = 49.5 shows 50, and 0.01 * 99 =
    // 0.99 shows 1 where cutting would leave 0.
    const struct { float depth; int frame; } glows[] = { { 0.5f, 50 }, { 0.01f, 1 }, { 1.0f, 99 } };

    for (const auto& c : glows)
    {
        SCOPED_TRACE (c.depth);
        knob.setLfoDepth (c.depth);
        EXPECT_EQ (shownAt (render (knob), 5, 5), (Shown { glowTag, c.frame }));
        EXPECT_EQ (shownAt (render (knob), 50, 50).tag, knobTag) << "the knob lies over its glow";
    }
}

TEST (FilmstripLookAndFeelTest, FocusCornersMarkTheSelectedDestinationInTheExtendedView)
{
    Tarnex::Tarnex_Filmstrip_LookAndFeel lf;
    Tarnex::KVJuce_Slider knob (makeStrip (knobTag, 127, 20, 20, true), makeStrip (glowTag, 100, 10, 10));
    knob.setSize (200, 200);
    WithLookAndFeel using_ (knob, lf);

    // Tags found near the four corners, in the order top left, top right, bottom left, bottom
    // right. The probes mirror each other in the 200-pixel square: 199 - 40 = 159.
    const auto corners = [&knob]
    {
        const auto image = render (knob);
        return std::vector<int> { shownAt (image, 40, 40).tag, shownAt (image, 159, 40).tag,
                                  shownAt (image, 40, 159).tag, shownAt (image, 159, 159).tag };
    };
    const std::vector<int> none { 0, 0, 0, 0 }, all { corner1Tag, corner2Tag, corner3Tag, corner4Tag };

    // The corners need three flags together: modulation, selection and the extended view. The
    // steps below show that leaving out the view, or later the modulation, hides them.
    knob.setHasModulation (true);
    knob.setXModSelected (true);
    EXPECT_EQ (corners(), none) << "the extended view is closed";
    knob.setXModView (true);
    EXPECT_EQ (corners(), all);
    EXPECT_EQ (shownAt (render (knob), 33, 40).tag, 0) << "the corners start 35 in";
    knob.setHasModulation (false);
    EXPECT_EQ (corners(), none) << "not a modulatable control";
}

TEST (FilmstripLookAndFeelTest, FilmStripFadersFollowTheValueNotTheSkewedPosition)
{
    Tarnex::Tarnex_Filmstrip_LookAndFeel lf;
    Tarnex::KVJuce_Slider fader (makeStrip (knobTag, 11, 10, 10), 11);
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setRange (0.0, 1.0);
    // With the skew, 0.2 sits halfway along the travel. A frame picked by position would be 5 of 0
    // to 10, while one picked by value is 2, so this case tells the two apart. 0.55 * 10 = 5.5
    // shows 5, so the fader truncates as well.
    fader.setSkewFactorFromMidPoint (0.2);
    fader.setSize (40, 120);
    WithLookAndFeel using_ (fader, lf);

    const struct { double value; int frame; } cases[] = { { 0.0, 0 }, { 0.2, 2 }, { 0.55, 5 }, { 1.0, 10 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        fader.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (shownAt (render (fader), 20, 60), (Shown { knobTag, c.frame }));
    }
}

TEST (SliderLookAndFeelTest, FadersShowTheirChannelCapAndCorners)
{
    Tarnex::Tarnex_Slider_LookAndFeel lf;
    Tarnex::KVJuce_Slider fader (makeStrip (capTag, 1, 40, 30), makeStrip (channelTag, 100, 6, 10), makeStrip (lightTag, 1, 11, 20));
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setRange (0.0, 1.0);
    fader.setValue (0.0);
    fader.setSize (40, 394);
    WithLookAndFeel using_ (fader, lf);

    // Half the height of the 30-pixel cap. The thumb bounds below rest on it: at the bottom the
    // centre lies at 394 - 15 = 379 and the cap covers 364 to 394.
    EXPECT_EQ (lf.getSliderThumbRadius (fader), 15);

    auto image = render (fader);
    EXPECT_EQ (shownAt (image, 20, 100), (Shown { channelTag, 0 })) << "glow 0 still shows the unlit channel";
    // The 6-pixel channel in a 40-pixel fader covers x 17 to 22, so 16 is the first column left of
    // it.
    EXPECT_EQ (shownAt (image, 16, 100), Shown {}) << "the channel keeps its own width, centred";

    const auto cap = fader.getThumbBounds();
    EXPECT_EQ (cap, juce::Rectangle<float> (0.0f, 394.0f - 15.0f - 15.0f, 40.0f, 30.0f)) << "the cap is centred on the bottom of the travel";
    EXPECT_EQ (shownAt (image, 2, (int) cap.getCentreY()), (Shown { capTag, 0 }));

    fader.setValue (1.0);
    image = render (fader);
    EXPECT_EQ (fader.getThumbBounds().getY(), 0.0f);

    // An envelope amount of 0.5 lights channel frame 50, from 0.5 * 99 = 49.5 rounded. The value
    // goes back to 0 so that the cap's top is at 364 again and y 355 lies 9 pixels above it.
    fader.setEnvAmount (0.5f);
    fader.setValue (0.0);
    image = render (fader);
    EXPECT_EQ (shownAt (image, 20, 100), (Shown { channelTag, 50 }));
    EXPECT_EQ (shownAt (image, 20, 355), (Shown { lightTag, 0 })) << "the light shines just above the cap";

    fader.setHasModulation (true);
    fader.setXModSelected (true);
    fader.setXModView (true);
    image = render (fader);
    // The area runs from y 60 to 60 + 274 = 334, so 61 and 332 are just inside its ends and 58 is
    // just above it.
    EXPECT_EQ (shownAt (image, 1, 61).tag, corner1Tag) << "corners on (0, 60, W, H - 120)";
    EXPECT_EQ (shownAt (image, 38, 332).tag, corner4Tag);
    EXPECT_NE (shownAt (image, 1, 58).tag, corner1Tag);
}

TEST (SliderLookAndFeelTest, TheFaderScaleFillsItsColumn)
{
    Tarnex::Tarnex_Slider_LookAndFeel lf;
    juce::Component panel;
    panel.setSize (100, 200);
    juce::Image image (juce::Image::ARGB, 100, 200, true);
    {
        juce::Graphics g (image);
        lf.drawFaderScale (g, panel);
    }

    // Two probes lie inside opposite corners of the scale and four lie just past its left, right,
    // top and bottom edges, which pins the stretched picture to within a few pixels.
    EXPECT_EQ (shownAt (image, 12, 30).tag, faderScaleTag);
    EXPECT_EQ (shownAt (image, 62, 165).tag, faderScaleTag);
    EXPECT_EQ (shownAt (image, 9, 100).tag, 0);
    EXPECT_EQ (shownAt (image, 66, 100).tag, 0);
    EXPECT_EQ (shownAt (image, 30, 25).tag, 0);
    EXPECT_EQ (shownAt (image, 30, 169).tag, 0);
}

TEST (LearnOverlayTest, EachWidgetsOverlayArea)
{
    using namespace Tarnex::LearnOverlayAreas;
    using R = juce::Rectangle<float>;

    // The knob area is a centred square with a floor: the 300-pixel knob gets 120, the 100-pixel
    // one gets 72 and starts at (100 - 72) / 2 = 14. The switch inset is a fifth of the width on
    // each side, 8 for 40 and 2 for 10, and a height of 2 - 4 is held at 0. The narrow film strip
    // keeps 72 pixels though it is only 50 wide, so its area starts at -11.
    const struct { const char* name; Area area; R bounds; float font; } cases[] = {
        { "small knob: 72 x 72 centred", forKnob (100, 100), { 14, 14, 72, 72 }, 72.0f / 2.1f },
        { "large knob", forKnob (300, 300), { 90, 90, 120, 120 }, 120.0f / 2.1f },
        { "pitch control", forPitchControl (50, 100), { 5, 5, 40, 90 }, 36.0f },
        { "image switch", forImageSwitch (40, 60), { 8, 8, 24, 44 }, 0.9f * 24.0f },
        { "tiny switch", forImageSwitch (10, 2), { 2, 2, 6, 0 }, 0.9f * 6.0f },
        { "film strip fader", forFilmStripFader (juce::Slider::LinearVertical, 200, 400), { 40, 160, 120, 80 }, 80.0f / 2.1f },
        { "narrow film strip fader", forFilmStripFader (juce::Slider::LinearVertical, 50, 400), { -11, 164, 72, 72 }, 72.0f / 2.1f },
        { "cap fader", forCapFader (40, 394, 15), { 0, 9, 40, 376 }, 36.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.area.bounds, c.bounds);
        EXPECT_NEAR (c.area.fontHeight, c.font, 1e-4);
    }

    EXPECT_NEAR (forKnob (100, 100).fontHeight, 34.2857f, 1e-3);

    const auto strip = forFilmStrip (juce::Slider::LinearHorizontal, 50, 20);
    // Must stop the test here, because the next line dereferences the optional. A style with no
    // overlay, such as the buttons below, gives an empty one.
    ASSERT_TRUE (strip.has_value());
    EXPECT_EQ (strip->bounds, R (15, 4, 20, 12));
    EXPECT_FALSE (forFilmStrip (juce::Slider::IncDecButtons, 50, 20).has_value());
}

TEST (LearnOverlayTest, EveryMappableWidgetDimsItsOverlayAreaWhileLearning)
{
    // The rocker loads its images on construction: before the rig moves the data root away
    // from the synthetic art.
    Tarnex::Tarnex_RockerSwitchLookAndFeel rocker;
    TarnexGuiRig rig;
    Tarnex::Tarnex_Filmstrip_LookAndFeel filmstrip;
    Tarnex::Tarnex_Slider_LookAndFeel faders;

    Tarnex::KVJuce_Slider knob (makeStrip (knobTag, 127, 20, 20, true), makeStrip (glowTag, 100, 10, 10));
    knob.setSize (100, 100);
    Tarnex::KVJuce_Slider fader (makeStrip (capTag, 1, 40, 30), makeStrip (channelTag, 100, 6, 10), {});
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setSize (40, 394);
    Tarnex::KVJuce_ImageSwitch toggle ({}, {});
    toggle.setSize (50, 50);
    Tarnex::FilmStripImage strip ({}, 2);
    strip.setSliderStyle (juce::Slider::LinearVertical);
    strip.setSize (40, 100);
    Tarnex::Tarnex_PPC_Slider pitch;
    pitch.setSize (50, 100);

    knob.setLookAndFeel (&filmstrip);
    fader.setLookAndFeel (&faders);
    toggle.setLookAndFeel (&rocker);

    // Tells overlay from art by darkness. Strip colours have a blue of 128, a brightness of 128 /
    // 255 = 0.502, so bare art does not count as dimmed, and neither does an unpainted pixel,
    // whose alpha is 0.
    const auto dimmed = [] (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha() > 100 && image.getPixelAt (x, y).getBrightness() < 0.5f; };

    // Each widget: a point just inside an edge of its overlay and one just outside it.
    const struct { const char* name; juce::Component* c; korvane::gui::MidiMappable_GUI_Base* m; juce::Point<int> in, out; } cases[] = {
        { "knob: 72 x 72 centred", &knob, &knob, { 15, 50 }, { 13, 50 } },
        { "cap fader", &fader, &fader, { 20, 10 }, { 20, 8 } },
        { "switch", &toggle, &toggle, { 11, 25 }, { 9, 25 } },
        { "film strip", &strip, &strip, { 20, 41 }, { 20, 39 } },
        { "pitch control", &pitch, &pitch, { 6, 50 }, { 4, 50 } },
    };

    for (const auto& c : cases)
        c.m->setMidiCCManager (*rig.ccManager);

    // Set after the managers are attached, so the widgets must follow a change of the live tree.
    // The same property is switched back below to see the overlays go.
    rig.ccManager->getMappingTree().setProperty ("learn", true, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = render (*c.c);
        EXPECT_TRUE (dimmed (image, c.in.x, c.in.y));
        EXPECT_FALSE (dimmed (image, c.out.x, c.out.y));
    }

    rig.ccManager->getMappingTree().setProperty ("learn", false, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (dimmed (render (*c.c), c.in.x, c.in.y)) << "no overlay once learning ends";
    }

    knob.setLookAndFeel (nullptr);
    fader.setLookAndFeel (nullptr);
    toggle.setLookAndFeel (nullptr);
}

} // namespace
