/*
 * Checks that film strips and switches show the right frame for their value or toggle state, and
 * that switches answer presses in the right places. A value set directly, by a parameter or by the
 * mouse ends in a render whose tag and frame are compared with the expected picture. Look-and-feel
 * objects supply the toggle pictures, so one toggle is drawn with many of them in turn. It must
 * let go of each before that object is destroyed.
 */
#include "WidgetTestArt.h"

#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/TestProcessor.h"
#include "tarnex/widgets/FilmStripImage.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/Switches.h"
#include "tarnex/widgets/SwitchLookAndFeels.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnex::test;
using korvane::test::makeMouseEvent;

TEST (FilmStripImageTest, ShowsTheFrameNearestTheValuesProportion)
{
    Tarnex::FilmStripImage strip (makeStrip (knobTag, 5, 10, 10), 5);
    strip.setRange (0.0, 1.0);
    strip.setSize (40, 40);

    // Five frames span four steps, so the frame is the value times 4, rounded: 0.12 gives 0.48 and
    // frame 0, while 0.13 gives 0.52 and frame 1. In the same way 0.87 gives 3.48 and frame 3, and
    // 0.88 gives 3.52 and frame 4.
    const struct { double value; int frame; } cases[] = { { 0.0, 0 }, { 0.12, 0 }, { 0.13, 1 }, { 0.5, 2 }, { 0.87, 3 }, { 0.88, 4 }, { 1.0, 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        strip.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (shownAt (render (strip), 20, 20), (Shown { knobTag, c.frame }));
        // A point near the lower left corner must show the same frame, which it would not if the
        // 10 by 10 picture were drawn at its own size in the middle.
        EXPECT_EQ (shownAt (render (strip), 1, 38), (Shown { knobTag, c.frame })) << "stretched over the whole component";
    }
}

TEST (FilmStripImageTest, NoImageDrawsNothing)
{
    // The frame count is set although there is no image, so drawing has to cope with frames that
    // have no pixels.
    Tarnex::FilmStripImage strip ({}, 127);
    strip.setSize (40, 40);
    EXPECT_EQ (paintedPixels (render (strip)), 0);
}

TEST (SwitchTest, ThreeWayVerticalSwitchShowsOneFramePerPositionOfItsParameter)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterInt> ("VCFModSrc", "Mod Source", 0, 2, 0));
    korvane::test::TestProcessor processor (std::move (layout));
    auto& parameter = *processor.state.getParameter ("VCFModSrc");

    Tarnex::Tarn_VerticalSwitch threeWay (3);
    threeWay.attachment = std::make_unique<korvane::gui::SliderAttachment> (parameter, threeWay, nullptr);
    threeWay.setSize (20, 60);

    for (int position = 0; position < 3; ++position)
    {
        SCOPED_TRACE (position);
        // Positions 0, 1 and 2 become 0, 0.5 and 1 on the host's scale.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) position));
        // The wait ends once the attachment has moved the switch. Its result is not tested here:
        // if it times out, the frame check below fails instead.
        korvane::test::pumpMessagesUntil ([&] { return threeWay.getValue() == position; });
        EXPECT_EQ (shownAt (render (threeWay), 10, 30), (Shown { vertical3Tag, position }));
    }
}

TEST (SwitchTest, TwoWaySwitchesFlipOnPressAndIgnoreTheDragAndRelease)
{
    Tarnex::Tarn_HorizontalSwitch horizontal;
    Tarnex::Tarn_VerticalSwitch vertical (2);
    vertical.setRange (0.0, 1.0, 1.0);

    for (auto* s : std::initializer_list<juce::Slider*> { &horizontal, &vertical })
    {
        s->setSize (40, 40);
        const auto press = juce::Point<float> (5.0f, 5.0f);

        s->mouseDown (makeMouseEvent (*s, press, {}, press));
        EXPECT_EQ (s->getValue(), 1.0);
        // The drag ends in the opposite corner, where a slider that follows the mouse would pick
        // another value.
        s->mouseDrag (makeMouseEvent (*s, { 35.0f, 35.0f }, {}, press));
        s->mouseUp (makeMouseEvent (*s, { 35.0f, 35.0f }, {}, press));
        EXPECT_EQ (s->getValue(), 1.0) << "the drag and release after the flip change nothing";

        s->mouseDown (makeMouseEvent (*s, press, {}, press));
        EXPECT_EQ (s->getValue(), 0.0);
    }

    // After the second press the switch is back at 0, so the first frame is expected.
    EXPECT_EQ (shownAt (render (horizontal), 20, 20), (Shown { horizontalSwitchTag, 0 }));
}

TEST (SwitchTest, ThreeWaySwitchJumpsToThePressedPositionOnlyWhileEnabledForDrags)
{
    Tarnex::Tarn_VerticalSwitch threeWay (3);
    threeWay.setRange (0.0, 2.0, 1.0);
    threeWay.setSize (20, 90);
    // y = 2 of 90 lies in the top third, the zone of the highest of the three positions.
    const auto top = juce::Point<float> (10.0f, 2.0f);

    threeWay.mouseDown (makeMouseEvent (threeWay, top, {}, top));
    threeWay.mouseUp (makeMouseEvent (threeWay, top, {}, top));
    EXPECT_EQ (threeWay.getValue(), 2.0) << "the top of a vertical switch is its maximum";

    // y = 88 is at the minimum's end, so a disabled switch that still followed drags would fall
    // from 2 to 0.
    threeWay.setEnabled (false);
    threeWay.mouseDrag (makeMouseEvent (threeWay, { 10.0f, 88.0f }, {}, top));
    EXPECT_EQ (threeWay.getValue(), 2.0);
}

TEST (ImageSwitchTest, OnlyTheInnerPartAnswersTheMouse)
{
    Tarnex::KVJuce_ImageSwitch toggle ({}, {});

    // A tenth of the width is left out at each side: at width 10 the columns 1 to 8 answer, and at
    // width 30 the columns 3 to 26. The rows sit on both sides of these limits.
    const struct { int w, h, x, y; bool hits; } cases[] = {
        { 10, 10, 0, 5, false }, { 10, 10, 1, 5, true }, { 10, 10, 8, 5, true }, { 10, 10, 9, 5, false },
        { 10, 10, 5, 0, false }, { 10, 10, 5, 9, false }, { 30, 20, 2, 10, false }, { 30, 20, 3, 3, true },
        { 30, 20, 26, 16, true }, { 30, 20, 27, 10, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " at " + juce::String (c.x) + "," + juce::String (c.y));
        toggle.setSize (c.w, c.h);
        EXPECT_EQ (toggle.hitTest (c.x, c.y), c.hits);
    }
}

TEST (SwitchLookAndFeelTest, DrawsTheLookAndFeelsPictureForTheToggleState)
{
    // The toggle's own picture has a tag that no row below expects, so drawing it by mistake would
    // fail the comparison.
    Tarnex::KVJuce_ImageSwitch toggle (makeStrip (knobTag, 1, 4, 4), {});
    toggle.setSize (20, 20);

    Tarnex::FXOnOffSwitchLookAndFeel lamp;
    Tarnex::Tarnex_RockerSwitchLookAndFeel rocker, inverted;
    // The flag is set before the pictures are loaded again, and the rows below expect the two
    // rocker frames to have changed places.
    inverted.inverted = true;
    inverted.loadImages();
    Tarnex::Tarnex_SquarePushSwitchLookAndFeel push;
    Tarnex::FXLockSwitchLookAndFeel lock;
    // The number chooses the picture set: 0 uses two frames of one strip, 4 uses separate pictures
    // for on and off.
    Tarnex::WaveformToggleButtonLookAndFeel waveformStrip (0), waveformFolder (4);

    // Frame order is not the same for all: the lamp shows frame 1 when on, the square push switch
    // frame 0. Types with separate pictures differ in the tag and stay at frame 0.
    const struct { const char* name; juce::LookAndFeel* lf; Shown on, off; } cases[] = {
        { "lamp", &lamp, { ledTag, 1 }, { ledTag, 0 } },
        { "rocker", &rocker, { orangeTag, 1 }, { orangeTag, 0 } },
        { "inverted rocker", &inverted, { orangeTag, 0 }, { orangeTag, 1 } },
        { "square push", &push, { squarePushTag, 0 }, { squarePushTag, 1 } },
        { "lock", &lock, { lockClosedTag, 0 }, { lockOpenTag, 0 } },
        { "waveform strip", &waveformStrip, { waveform0Tag, 1 }, { waveform0Tag, 0 } },
        { "waveform folder", &waveformFolder, { waveformFolderOnTag, 0 }, { waveformFolderOffTag, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        toggle.setLookAndFeel (c.lf);
        toggle.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (shownAt (render (toggle), 10, 10), c.on);
        toggle.setToggleState (false, juce::dontSendNotification);
        EXPECT_EQ (shownAt (render (toggle), 10, 10), c.off);
    }

    // The look-and-feel objects are declared after the toggle and destroyed first, so the toggle
    // must stop pointing at the last one.
    toggle.setLookAndFeel (nullptr);
}

TEST (SwitchLookAndFeelTest, WithoutAnOnPictureNothingIsDrawn)
{
    // Both of the switch's own pictures are present, so any fallback to them would leave painted
    // pixels.
    Tarnex::KVJuce_ImageSwitch toggle (makeStrip (knobTag, 1, 4, 4), makeStrip (knobTag, 1, 4, 4));
    toggle.setSize (20, 20);
    Tarnex::WaveformToggleButtonLookAndFeel unknownType (10);
    Tarnex::SwitchLookAndFeelBase offOnly;
    // The toggle starts in the off state, for which a picture exists here. Nothing may be drawn
    // even so, because the on picture decides.
    offOnly.setImages ({}, makeStrip (ledTag, 1, 4, 4));

    for (auto* lf : std::initializer_list<juce::LookAndFeel*> { &unknownType, &offOnly })
    {
        toggle.setLookAndFeel (lf);
        EXPECT_EQ (paintedPixels (render (toggle)), 0) << "the switch's own pictures are never drawn";
    }

    toggle.setLookAndFeel (nullptr);
}

} // namespace
