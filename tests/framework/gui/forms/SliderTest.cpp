/*
 * Checks the framework's slider: snapping, modifier-key tests, the MIDI learn overlay, and macro
 * mapping by drop and drag. Mouse, drop and timer handlers are called directly, so results can be
 * read on the next line without a message loop. LearnFixture ties two sliders to one
 * MidiCCManager, and MacroFixture gives one slider a processor state and a settings tree. In both,
 * the slider's name is the parameter ID under which bindings and mappings are stored.
 */
#include "GuiTestSupport.h"

#include "core/midi/MidiCCManager.h"
#include "gui/forms/Slider.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvane::gui
{
namespace
{

using korvane::test::makeMouseEvent;
using korvane::test::ScopedModifiers;

TEST (SliderSnappingTest, NotchesSnapToTheNearestAndShiftFallsBackToOrdinarySteps)
{
    Slider slider;
    slider.setRange (0.0, 100.0, 1.0);
    std::vector<float> notches;
    for (int i = 0; i <= 100; i += 5)
        notches.push_back ((float) i);
    slider.setSteps (notches, true, true);

    // 12.5 lies midway between the notches 10 and 15 and goes up, while 12.4 is nearer to 10.
    EXPECT_DOUBLE_EQ (slider.snapValue (12.5, juce::Slider::absoluteDrag), 15.0);
    EXPECT_DOUBLE_EQ (slider.snapValue (12.4, juce::Slider::absoluteDrag), 10.0);

    {
        ScopedModifiers shift (juce::ModifierKeys::shiftModifier);
        // The snapped value goes through setValue because the whole step comes from the range's
        // interval of 1, which turns 12.4 into 12.
        slider.setValue (slider.snapValue (12.4, juce::Slider::absoluteDrag));
        EXPECT_DOUBLE_EQ (slider.getValue(), 12.0) << "Shift: the slider's own whole steps";
    }

    slider.setSteps (notches, true, false);
    EXPECT_DOUBLE_EQ (slider.snapValue (12.4, juce::Slider::absoluteDrag), 12.4) << "not engaged";
}

TEST (SliderSnappingTest, TimebaseStepsApplyWhileSyncIsOn)
{
    korvane::test::GuiTestProcessor processor;
    auto& sync = processor.parameter ("DelaySync");
    const std::vector<float> delayTimeSteps { 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3,
                                              3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f };
    Slider slider;
    // The range has no interval, so any rounding seen below comes from the timebase steps.
    slider.setRange (0.03125, 8.0);
    slider.setValue (0.29);
    slider.setIsTimebaseSlider (true, delayTimeSteps, &sync);

    EXPECT_DOUBLE_EQ (slider.snapValue (0.29, juce::Slider::absoluteDrag), 0.29) << "sync off";
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.29);

    // The slider follows the sync parameter itself: 0.29 moves to 0.25 with no drag or snapValue
    // call.
    sync.setValueNotifyingHost (1.0f);
    EXPECT_NEAR (slider.getValue(), 0.25, 1e-6) << "turning sync on moves the slider to a step";

    // The nearest step is found by plain distance: 0.29 is 0.04 from 1/4 and about 0.043 from 1/3,
    // though by ratio 1/3 would be closer. Values beyond the ends go to the first or last step, so
    // 5.0 gives 4.0 and 0.01 gives 0.125.
    const struct { double in, out; } cases[] { { 0.29, 0.25 }, { 0.30, 1.0 / 3 }, { 5.0, 4.0 }, { 0.01, 0.125 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_NEAR (slider.snapValue (c.in, juce::Slider::absoluteDrag), c.out, 1e-6);
    }

    sync.setValueNotifyingHost (0.0f);
    EXPECT_DOUBLE_EQ (slider.snapValue (0.29, juce::Slider::absoluteDrag), 0.29);
}

TEST (SliderModifierTest, EachIndexInstallsItsKeyTestAndOthersChangeNothing)
{
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier), right (juce::ModifierKeys::rightButtonModifier),
                             alt (juce::ModifierKeys::altModifier), shift (juce::ModifierKeys::shiftModifier);
    const struct { int index; bool ctrl, right, alt; } cases[] { { 0, true, false, false }, { 1, false, true, false }, { 2, false, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        Slider::KeyTest test;
        Slider::setModifier (c.index, test);
        // Stops here on an empty test, because the lines below call it.
        ASSERT_TRUE (test);
        EXPECT_EQ (test (ctrl), c.ctrl);
        EXPECT_EQ (test (right), c.right);
        EXPECT_EQ (test (alt), c.alt);
        EXPECT_FALSE (test (shift));
    }

    // This test accepts Shift, which the three installed ones refuse, so a replacement would show.
    Slider::KeyTest kept = [] (const juce::ModifierKeys&) { return true; };
    Slider::setModifier (3, kept);
    ASSERT_TRUE (kept);
    EXPECT_TRUE (kept (shift)) << "index 3 leaves the test as it was";
}

TEST (SliderModifierTest, SteppedSliderRoundsDownWhileItsKeyIsHeld)
{
    Slider slider;
    slider.setRange (-24.0, 24.0);
    Slider::setModifier (Slider::ctrlModifier, slider.steppedTuningTest);

    // Rounding down needs both the flag and the held key. 2.7 gives 2 and not 3, which tells it
    // apart from rounding to the nearest.
    const struct { bool stepped; int keys; double out; } cases[] {
        { true, juce::ModifierKeys::ctrlModifier, 2.0 }, { true, 0, 2.7 }, { false, juce::ModifierKeys::ctrlModifier, 2.7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stepped);
        slider.stepped = c.stepped;
        ScopedModifiers keys (c.keys);
        EXPECT_DOUBLE_EQ (slider.snapValue (2.7, juce::Slider::absoluteDrag), c.out);
    }
}

struct LearnFixture : ::testing::Test
{
    LearnFixture()
    {
        slider.setName ("FilterFrequency");
        other.setName ("Level");
        slider.setBounds (0, 0, 80, 80);
        slider.setMidiCCManager (manager);
        other.setMidiCCManager (manager);
    }

    void setLearning (bool on) { manager.getMap().setProperty ("learn", on, nullptr); }

    // The manager is built on processor.state and the sliders are given the manager, so this order
    // makes each outlive its users.
    korvane::test::GuiTestProcessor processor;
    MidiCCManager manager { processor.state, "Dunmoor", "Level" };
    Slider slider, other;
};

TEST_F (LearnFixture, OverlayShowsTheBoundControllerAndMarksTheLearnTarget)
{
    EXPECT_FALSE (slider.isLearning()) << "no overlay while not learning";
    // "--" stands for a slider without a bound controller.
    EXPECT_EQ (slider.getOverlayLabel (80.0f, 20.0f).text, "--");

    setLearning (true);
    EXPECT_TRUE (slider.isLearning());

    // A click while learning makes the slider the target by storing its name as "param" in the
    // manager's map.
    slider.mouseDown (makeMouseEvent (slider, { 40.0f, 40.0f }));
    slider.mouseUp (makeMouseEvent (slider, { 40.0f, 40.0f }));
    EXPECT_EQ (manager.getMap()["param"].toString(), "FilterFrequency");
    EXPECT_TRUE ((bool) manager.getMap()["learn"]) << "choosing a target keeps learning on";
    EXPECT_TRUE (slider.isLearnTarget());
    EXPECT_FALSE (other.isLearnTarget());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0) << "a learn click does not move the slider";

    // addMapping takes only a controller number and binds it to the current target, so it has to
    // come after the click.
    manager.addMapping (74);
    const auto target = slider.getOverlayLabel (80.0f, 20.0f);
    EXPECT_EQ (target.text, "74");
    EXPECT_EQ (target.colour, juce::Colour (0xff0000ff));
    EXPECT_FLOAT_EQ (target.fontHeight, 20.0f);

    const auto plain = other.getOverlayLabel (80.0f, 20.0f);
    EXPECT_EQ (plain.text, "--");
    EXPECT_EQ (plain.colour, juce::Colours::white);

    setLearning (false);
    EXPECT_FALSE (slider.isLearning());
    EXPECT_EQ (slider.getOverlayLabel (80.0f, 20.0f).text, "74") << "the binding outlives learning";
}

TEST_F (LearnFixture, OverlayFontShrinksInTenthsUntilTheTextFits)
{
    // Sets the target directly, so this test needs neither learning mode nor a click.
    manager.setLearnParameter ("FilterFrequency");
    manager.addMapping (127);

    // Each width must be too narrow for "127" at the asked height of 30; at a width where it fits,
    // the check one tenth higher could fail.
    for (const float width : { 40.0f, 20.0f, 9.0f })
    {
        SCOPED_TRACE (width);
        const auto label = slider.getOverlayLabel (width, 30.0f);
        const auto fits = [&] (float h) { return MidiMappable_GUI_Base::getOverlayFont (h).getStringWidthFloat ("127") <= width; };
        EXPECT_TRUE (fits (label.fontHeight));
        EXPECT_FALSE (fits (label.fontHeight + 0.1f));
        // The small addition keeps a difference just below a whole tenth from leaving a remainder
        // near 0.1: 1.99999 would leave about 0.09999, but 2.00009 leaves about 0.0001, within the
        // tolerance.
        EXPECT_NEAR (std::fmod (30.0f - label.fontHeight + 1e-4f, 0.1f), 0.0f, 1e-3f) << "whole tenths below the asked height";
    }
}

TEST_F (LearnFixture, RightClickWhileLearningClearsTheBinding)
{
    manager.setLearnParameter ("FilterFrequency");
    manager.addMapping (20);
    setLearning (true);
    // Makes sure a binding exists first, so the -1 below is the work of the right click.
    ASSERT_EQ (slider.getMappedController(), 20);

    slider.mouseDown (makeMouseEvent (slider, { 10.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (slider.getMappedController(), -1);
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), -1);
}

struct MacroFixture : ::testing::Test
{
    MacroFixture()
    {
        slider.setName ("FilterFrequency");
        slider.setBounds (0, 0, 100, 100);
        slider.valueTreeState = &processor.state;
        slider.perInstanceSettings = &settings;
        slider.macroMappingEnabled = true;
    }

    // Enters before dropping, as a JUCE drag container does. The description string alone says
    // what is dropped; there is no source component.
    void drop (const juce::String& description)
    {
        slider.itemDragEnter ({ description, nullptr, {} });
        slider.itemDropped ({ description, nullptr, {} });
    }

    // The slider holds pointers to the processor's state and to settings, so both are declared
    // before it and outlive it.
    korvane::test::GuiTestProcessor processor;
    juce::ValueTree settings { "perInstanceSettings" };
    Slider slider;
};

TEST_F (MacroFixture, DroppingAMacroMapsItOnceAndBlinksFiveTimes)
{
    slider.itemDragEnter ({ "macro1", nullptr, {} });
    EXPECT_TRUE (slider.macroHighlight);
    slider.itemDropped ({ "macro1", nullptr, {} });

    auto& macro = processor.macro ("macro1");
    ASSERT_EQ (macro.mappings.getNumChildren(), 1);
    EXPECT_EQ (macro.mappings.getChild (0)["id"].toString(), "FilterFrequency");
    // A new mapping starts at amount 0 and gets its strength from a later amount drag.
    EXPECT_FLOAT_EQ (macro.getMappingAmount ("FilterFrequency"), 0.0f);

    EXPECT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), 100);
    std::vector<bool> blinks;
    // Six ticks light the highlight at the first, third and fifth and end with it off and the
    // timer stopped.
    for (int tick = 0; tick < 6; ++tick)
    {
        slider.timerCallback();
        blinks.push_back (slider.macroHighlight);
    }
    EXPECT_EQ (blinks, (std::vector<bool> { true, false, true, false, true, false }));
    EXPECT_FALSE (slider.isTimerRunning());

    drop ("macro1");
    EXPECT_EQ (macro.mappings.getNumChildren(), 1) << "a second drop adds nothing";
    // The repeated drop does not start the blinking again either.
    EXPECT_FALSE (slider.isTimerRunning());

    drop ("something else");
    EXPECT_EQ (processor.macro ("macro2").mappings.getNumChildren(), 0);
}

TEST_F (MacroFixture, WithoutMacroMappingDropsAreIgnored)
{
    slider.macroMappingEnabled = false;
    drop ("macro1");
    EXPECT_FALSE (slider.macroHighlight);
    EXPECT_EQ (processor.macro ("macro1").mappings.getNumChildren(), 0);
}

TEST_F (MacroFixture, AmountDragsStayWithinMinusOneAndOne)
{
    drop ("macro1");
    slider.macroSlots[0].mapped = true; // as the product's mapping listener reports it
    // Decides from the modifier keys whether a press adjusts the macro amount instead of the
    // value.
    slider.macroAdjustTest = [] (const juce::ModifierKeys& m) { return m.isAltDown(); };
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    auto& macro = processor.macro ("macro1");
    // A mid-range value leaves room both ways, so a drag that leaked into the parameter would show
    // in the check after the loop.
    processor.parameter ("FilterFrequency").setValueNotifyingHost (0.5f);

    const juce::Point<float> press (50.0f, 50.0f);
    // y grows downwards, so 40 is 10 pixels up from the press at 50. The two far positions would
    // overshoot either limit and test the clamping. The amount is not reset between rounds, so the
    // last drag has to pull it from positive to negative.
    for (const float y : { 40.0f, -5000.0f, 5000.0f })
    {
        SCOPED_TRACE (y);
        slider.mouseDown (makeMouseEvent (slider, press, alt, press));
        slider.mouseDrag (makeMouseEvent (slider, { 50.0f, y }, alt, press));
        slider.mouseUp (makeMouseEvent (slider, { 50.0f, y }, alt, press));
        const auto amount = macro.getMappingAmount ("FilterFrequency");
        EXPECT_GE (amount, -1.0f);
        EXPECT_LE (amount, 1.0f);
        EXPECT_EQ (amount > 0.0f, y < 50.0f) << "dragging up raises the amount";
    }

    EXPECT_FLOAT_EQ (processor.parameter ("FilterFrequency").getValue(), 0.5f) << "amount drags leave the value alone";

    slider.mouseDoubleClick (makeMouseEvent (slider, press, alt, press, 2));
    EXPECT_EQ (macro.mappings.getNumChildren(), 0) << "a double-click with the key removes the mapping";
}

TEST_F (MacroFixture, PressListenersHearPlainPressesOnly)
{
    struct Recorder : Slider::Listener
    {
        void sliderPressed (Slider& s) override { pressed.add (&s); }
        juce::Array<Slider*> pressed;
    } recorder;

    slider.addListener (&recorder);
    // Added a second time on purpose: one press must still be reported once.
    slider.addListener (&recorder);
    const juce::Point<float> press (50.0f, 50.0f);
    slider.mouseDown (makeMouseEvent (slider, press));
    slider.mouseUp (makeMouseEvent (slider, press));
    EXPECT_EQ (recorder.pressed.size(), 1) << "added once";

    drop ("macro1");
    // Both the mapped slot and a passing key test are set up here, to turn the press into an
    // amount press.
    slider.macroSlots[0].mapped = true;
    slider.macroAdjustTest = [] (const juce::ModifierKeys&) { return true; };
    slider.mouseDown (makeMouseEvent (slider, press));
    slider.mouseUp (makeMouseEvent (slider, press));
    EXPECT_EQ (recorder.pressed.size(), 1) << "a macro-amount press is not a press";

    // The recorder is a local and the slider belongs to the fixture, so it must be removed before
    // the test ends.
    slider.removeListener (&recorder);
    // Makes the next press a plain one again; otherwise the unchanged count would say nothing
    // about the removal.
    slider.macroAdjustTest = nullptr;
    slider.mouseDown (makeMouseEvent (slider, press));
    EXPECT_EQ (recorder.pressed.size(), 1);
}

TEST_F (MacroFixture, AnnouncingAMacroNameShowsItsRings)
{
    slider.announce ("macro2");
    EXPECT_EQ ((int) settings["coronasAreVisible"], 2);
    // Clears the 2 left by "macro2", so that the property's absence afterwards shows that a
    // parameter's name writes nothing.
    settings.removeProperty ("coronasAreVisible", nullptr);
    slider.announce ("FilterFrequency");
    EXPECT_FALSE (settings.hasProperty ("coronasAreVisible"));
}

} // namespace
} // namespace korvane::gui
