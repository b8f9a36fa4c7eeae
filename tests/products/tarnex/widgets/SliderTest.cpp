/*
 * Tests the slider's own behaviour, apart from how it is painted: snapping, grip area, listeners,
 * glow level and tip position. Most checks call the method directly with a table of inputs, while
 * others send made-up mouse events through the handlers. Keyboard modifiers are simulated by
 * scoped objects, so where one is declared decides which calls see the key held. The sync tests
 * drive the slider through a real parameter of a small test processor, which has to outlive the
 * slider.
 */
#include "WidgetTestArt.h"

#include "support/MouseEvents.h"
#include "support/TestProcessor.h"
#include "tarnex/widgets/KVJuce_Slider.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnex::test;
using korvane::test::makeMouseEvent;
using korvane::test::ScopedModifiers;

juce::AudioProcessorValueTreeState::ParameterLayout syncLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // On by default, so a slider attached to this parameter starts out synced.
    layout.add (std::make_unique<juce::AudioParameterBool> ("PPCSync", "PPC Sync", true));
    return layout;
}

Tarnex::KVJuce_Slider makeKnob()
{
    // A juce::Component can be neither copied nor moved. This works because the returned temporary
    // is built directly in the caller's variable, so it has to stay a plain return of a
    // constructor call.
    return Tarnex::KVJuce_Slider (makeStrip (knobTag, 127, 10, 10), makeStrip (glowTag, 100, 10, 10));
}

TEST (KVJuceSliderTest, TimebaseStepsSnapWhileSyncIsOnAndShiftGivesTheRawValue)
{
    korvane::test::TestProcessor processor (syncLayout());
    auto& sync = *processor.state.getParameter ("PPCSync");
    auto slider = makeKnob();
    slider.setRange (0.0, 4.0);
    // Set before the steps are attached, so the value is off the list when sync first applies: 0.6
    // is 0.1 from 0.5 and 0.4 from 1.0.
    slider.setValue (0.6);
    slider.setIsTimebaseSlider (true, { 0.25f, 0.5f, 1.0f, 2.0f }, &sync);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5) << "sync on at attach time moves it to the nearest step";
    EXPECT_FALSE (slider.isScrollWheelEnabled());

    // The nearest step wins and a tie goes up: 0.75 is 0.25 away from both 0.5 and 1.0 and gives
    // 1.0. Values beyond the list go to its end, 3.0 to 2.0 and 0.1 to 0.25.
    const struct { double attempt, snapped; } cases[] = { { 0.74, 0.5 }, { 0.75, 1.0 }, { 3.0, 2.0 }, { 0.1, 0.25 }, { 1.4, 1.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attempt);
        EXPECT_DOUBLE_EQ (slider.snapValue (c.attempt, juce::Slider::absoluteDrag), c.snapped);
        // Declared between the two checks, so the first runs without Shift and the second with it.
        // It ends with each pass of the loop.
        ScopedModifiers shift (juce::ModifierKeys::shiftModifier);
        EXPECT_DOUBLE_EQ (slider.snapValue (c.attempt, juce::Slider::absoluteDrag), c.attempt);
    }

    slider.setValue (slider.snapValue (1.4, juce::Slider::absoluteDrag));
    sync.setValueNotifyingHost (0.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 1.0) << "sync off keeps the position";
    EXPECT_DOUBLE_EQ (slider.snapValue (0.74, juce::Slider::absoluteDrag), 0.74);

    // With sync off, 1.6 stays as set. Turning sync on moves the slider at once, with no new drag,
    // to 2.0, which is 0.4 away against 0.6 for 1.0.
    slider.setValue (1.6);
    sync.setValueNotifyingHost (1.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 2.0);
}

TEST (KVJuceSliderTest, CtrlSnapsASteppedSliderToItsList)
{
    std::vector<float> twelfths;
    for (int k = 0; k <= 12; ++k)
        twelfths.push_back ((float) k / 12.0f);

    Tarnex::KVJuce_Slider fader ({}, {}, {});
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setRange (0.0, 1.0);
    fader.setIsSteppedSlider (twelfths);
    EXPECT_FALSE (fader.isScrollWheelEnabled());

    EXPECT_DOUBLE_EQ (fader.snapValue (0.3, juce::Slider::absoluteDrag), 0.3) << "continuous without Ctrl";

    // Stays held to the end of the test, so it also covers the drag below. The check without Ctrl
    // therefore has to come before it.
    ScopedModifiers ctrl (juce::ModifierKeys::ctrlModifier);
    // In twelfths, 0.3 is 3.6 and goes to 4, 0.04 is 0.48 and goes to 0, and 0.99 is 11.88 and
    // goes to 12. Attempts outside the range end at its limits.
    const struct { double attempt, snapped; } cases[] = { { 0.3, 4.0 / 12 }, { 0.04, 0.0 }, { 0.99, 1.0 }, { -0.2, 0.0 }, { 1.3, 1.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attempt);
        // The list holds floats, so 4 / 12 comes back slightly off the double and an exact
        // comparison would fail.
        EXPECT_NEAR (fader.snapValue (c.attempt, juce::Slider::absoluteDrag), c.snapped, 1e-6);
    }

    // Through a real drag: the fader lands on a twelfth.
    fader.setSize (40, 394);
    // Halfway down the 394-pixel fader, well inside its grip. The drag then goes 77 pixels up, and
    // each event carries the press point as its start.
    const auto press = juce::Point<float> (20.0f, 197.0f);
    fader.mouseDown (makeMouseEvent (fader, press, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), press));
    fader.mouseDrag (makeMouseEvent (fader, { 20.0f, 120.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), press));
    const auto k = fader.getValue() * 12.0;
    EXPECT_NEAR (k, std::round (k), 1e-4) << fader.getValue();
    fader.mouseUp (makeMouseEvent (fader, { 20.0f, 120.0f }, {}, press));
}

TEST (KVJuceSliderTest, FadersAndKnobsAnswerOnlyInsideTheirGrip)
{
    auto knob = makeKnob();
    knob.setSize (100, 100);
    Tarnex::KVJuce_Slider fader ({}, {}, {});
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setSize (40, 394);

    // The fader answers over its full width from y 39 to 354, leaving out about a tenth at each
    // end. The knob answers in a centred 64-pixel square from 18 to 81; the hit at (81, 81) shows
    // that it is not a circle.
    const struct { Tarnex::KVJuce_Slider* slider; int x, y; bool hits; } cases[] = {
        { &fader, 20, 38, false }, { &fader, 20, 39, true }, { &fader, 0, 200, true }, { &fader, 20, 354, true }, { &fader, 20, 355, false },
        { &knob, 17, 50, false }, { &knob, 18, 50, true }, { &knob, 81, 81, true }, { &knob, 82, 50, false }, { &knob, 50, 17, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        EXPECT_EQ (c.slider->hitTest (c.x, c.y), c.hits);
    }
}

TEST (KVJuceSliderTest, ListenersHearPressesAndWheelMovesEvenWithTheWheelOff)
{
    struct Log : Tarnex::KVJuce_Slider::Listener
    {
        void sliderMouseDown (Tarnex::KVJuce_Slider&) override { ++downs; }
        void sliderWheelMoved (Tarnex::KVJuce_Slider&) override { ++wheels; }
        int downs = 0, wheels = 0;
    } log;

    auto knob = makeKnob();
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5);
    knob.setSize (100, 100);
    knob.addListener (&log);

    knob.mouseDown (makeMouseEvent (knob, { 50.0f, 50.0f }, {}, { 50.0f, 50.0f }));
    knob.mouseUp (makeMouseEvent (knob, { 50.0f, 50.0f }, {}, { 50.0f, 50.0f }));
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    knob.mouseWheelMove (makeMouseEvent (knob, { 50.0f, 50.0f }, {}), wheel);
    EXPECT_GT (knob.getValue(), 0.5) << "the wheel turns the knob";

    knob.setScrollWheelEnabled (false);
    const auto before = knob.getValue();
    // JUCE's default handler passes an unused wheel event on to the parent, so the knob is given
    // one here. A parent does not own its children, so its earlier destruction leaves the knob
    // alone.
    juce::Component parent;
    parent.addChildComponent (knob);
    knob.mouseWheelMove (makeMouseEvent (knob, { 50.0f, 50.0f }, {}), wheel);
    EXPECT_EQ (knob.getValue(), before);
    EXPECT_EQ (log.downs, 1);
    // One call from the wheel move that turned the knob and one from the move that left its value
    // unchanged.
    EXPECT_EQ (log.wheels, 2);
    knob.removeListener (&log);
}

TEST (KVJuceSliderTest, GlowIsLfoDepthPlusTheEnvelopesSizeLimitedToOne)
{
    auto knob = makeKnob();
    // The envelope counts by its size, whatever its sign: 0.2 and -0.1 give 0.3, while 0.7 and
    // -0.6 add up to 1.3 and are held at 1.
    const struct { float depth, amount, glow; } cases[] = { { 0.7f, -0.6f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.2f, -0.1f, 0.3f }, { 0.0f, 0.45f, 0.45f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.depth) + " " + juce::String (c.amount));
        knob.setLfoDepth (c.depth);
        knob.setEnvAmount (c.amount);
        EXPECT_FLOAT_EQ (knob.getGlow(), c.glow);
    }
}

TEST (KVJuceSliderTest, TheTipSitsBelowRightOfTheCentre)
{
    auto knob = makeKnob();
    knob.setSize (100, 60);
    // 40 pixels right of and below the centre (50, 30), which here lies under the component's
    // bottom edge at 60.
    EXPECT_EQ (knob.getTipPosition(), juce::Point<int> (90, 70));
}

} // namespace
