/*
 * Checks how film strips choose a frame, how toggles, switches and a lock overlay keep in step
 * with the value behind them, and how a momentary button reacts. The strip and button tests build
 * bare components, while the toggle and switch tests share the processor that WidgetTest creates
 * for the suite and resets before each test. Control is tested both ways: a click must reach the
 * parameter or tree property, and a write from outside must reach the widget. Clicks are posted as
 * messages, so the message loop has to run before their effect is read.
 */
#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/LockOverlay.h"
#include "dunmoor/widgets/Switch.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "WidgetFixture.h"

namespace
{

using namespace Dunmoor::Components;
using dunmoor_test::WidgetTest;

// Gives a blank image with the frames stacked vertically, so makeStrip (5) is 6 by 20 pixels.
// Blank is enough, because the tests read frame indices and sizes, not pictures.
juce::Image makeStrip (int frames, int frameHeight = 4)
{
    return juce::Image (juce::Image::ARGB, 6, frames * frameHeight, true);
}

TEST (DunmoorFilmStrip, ASliderOwnedStripFollowsTheValueWithTiesToEven)
{
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    // Both strips are given the slider's address, so the slider is declared first and destroyed
    // after them.
    FilmStrip strip (&slider, makeStrip (5), 5, false);
    FilmStrip reversed (&slider, makeStrip (5), 5, true);

    // Five frames spread the value over 0 to 4 before rounding, so 0.63 becomes 2.52 and picks
    // frame 3. The ties go to the even neighbour: 0.625 gives 2.5 and drops to 2, while 0.875
    // gives 3.5 and rises to 4. Rounding halves up would fail on 0.625.
    const struct { double proportion; int frame; } cases[] { { 0.0, 0 }, { 0.5, 2 }, { 0.625, 2 }, { 0.63, 3 }, { 0.875, 4 }, { 1.0, 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.proportion);
        // The slider's listeners hear nothing of this change, yet the strips must already show the
        // new frame.
        slider.setValue (c.proportion, juce::dontSendNotification);
        EXPECT_EQ (strip.getFrameIndex(), c.frame);
        EXPECT_EQ (reversed.getFrameIndex(), 4 - c.frame);
    }
}

TEST (DunmoorFilmStrip, ButtonsAndTogglesPickTheirFrameFromTheirState)
{
    juce::TextButton button;
    FilmStrip held (&button, makeStrip (2), 2, false);
    EXPECT_EQ (held.getFrameIndex(), 0);
    button.setState (juce::Button::buttonOver);
    EXPECT_EQ (held.getFrameIndex(), 0);
    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (held.getFrameIndex(), 1);

    juce::ToggleButton toggle;
    FilmStrip lit (&toggle, makeStrip (2), 2, false);
    EXPECT_EQ (lit.getFrameIndex(), 0);
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (lit.getFrameIndex(), 1);

    // A strip without an owner takes its value directly. With 128 frames, 1.0 must land on the
    // last index, 127, and not on the count.
    FilmStrip free (makeStrip (128), 128);
    free.setValue (1.0f);
    EXPECT_EQ (free.getFrameIndex(), 127);
}

TEST (DunmoorFilmStrip, FrameCountsBelowOneCountAsOneAndAMissingImageHasNoSize)
{
    for (int frames : { 0, -3 })
    {
        SCOPED_TRACE (frames);
        // The image holds one frame of 10 pixels, so the height comes out as 10 only if the count
        // is raised to 1 first.
        FilmStrip strip (makeStrip (1, 10), frames);
        EXPECT_EQ (strip.getNumFrames(), 1);
        EXPECT_EQ (strip.getFrameHeight(), 10);
        EXPECT_EQ (strip.getFrameIndex(), 0);
    }

    FilmStrip missing ("Knobs/no-such-image.png", 127);
    EXPECT_EQ (missing.getWidth(), 0);
    EXPECT_EQ (missing.getHeight(), 0);

    juce::Image canvas (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (canvas);
    missing.drawFrame (g, { 0.0f, 0.0f, 4.0f, 4.0f }); // draws nothing, no fault
    EXPECT_EQ (canvas.getPixelAt (1, 1).getAlpha(), 0);
}

class DunmoorToggles : public WidgetTest {};

/** A click as the user makes it, delivered now. */
void click (juce::Button& button)
{
    // triggerClick only posts the click. Without the pump below, a caller would read the state
    // from before it.
    button.triggerClick();
    korvane::test::pumpMessagesFor (5);
}

TEST_F (DunmoorToggles, RadioTogglesOnOneChoiceParameterFormAGroup)
{
    std::vector<std::unique_ptr<ToggleButton>> toggles;

    // Each toggle stands for the choice value i of the same parameter, so just the toggle whose
    // index equals the value may be lit.
    for (int i = 0; i < 3; ++i)
        toggles.push_back (std::make_unique<ToggleButton> ("Osc1Waveform", state(), "Buttons/button-waveform-1.png", i, true));

    auto onStates = [&]
    {
        std::vector<bool> on;
        for (auto& t : toggles)
            on.push_back (t->getToggleState());
        return on;
    };

    EXPECT_EQ (toggles[0]->getName(), "Osc1Waveform");
    EXPECT_EQ (onStates(), (std::vector<bool> { true, false, false }));

    toggles[2]->triggerClick();
    korvane::test::pumpMessagesUntil ([&] { return plain ("Osc1Waveform") == 2.0f; });
    EXPECT_EQ (plain ("Osc1Waveform"), 2.0f);
    EXPECT_EQ (onStates(), (std::vector<bool> { false, false, true }));

    toggles[2]->triggerClick(); // a radio click on the selected one keeps it
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (plain ("Osc1Waveform"), 2.0f);

    // This change comes from the parameter side with no click, and must move the lit toggle from
    // index 2 back to 0.
    setPlain ("Osc1Waveform", 0.0f);
    korvane::test::pumpMessagesUntil ([&] { return toggles[0]->getToggleState(); });
    EXPECT_EQ (onStates(), (std::vector<bool> { true, false, false }));
}

TEST_F (DunmoorToggles, ANonRadioToggleInvertsItsParameterAndFollowsUndo)
{
    ToggleButton hold ("Hold", state(), "Switches/switch-2way.png");

    click (hold);
    EXPECT_EQ (plain ("Hold"), 1.0f);
    EXPECT_TRUE (hold.getToggleState());

    // The state writes parameter changes into its tree, and so into the undo history, on its timer.
    korvane::test::pumpMessagesFor (250);
    // The first click has to be in the tree before the new transaction begins, so that undo takes
    // back the second click alone: Hold goes 0, 1, 0 and returns to 1.
    processor->undoManager.beginNewTransaction();
    click (hold);
    korvane::test::pumpMessagesFor (250);
    EXPECT_EQ (plain ("Hold"), 0.0f);
    EXPECT_FALSE (hold.getToggleState());

    processor->undoManager.undo();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (plain ("Hold"), 1.0f);
    EXPECT_TRUE (hold.getToggleState());
}

TEST_F (DunmoorToggles, APadlockWritesItsPropertyAndShowsOutsideWritesSilently)
{
    // The tree is declared before the toggle that is given its address, so it outlives it.
    juce::ValueTree settings ("perInstanceSettings");
    settings.setProperty ("chorusLock", 0, nullptr);
    ToggleButton padlock (juce::Identifier ("chorusLock"), &settings, "Misc/lock-white.png", 1, false);

    int clicks = 0;
    padlock.onClick = [&] { ++clicks; };

    click (padlock);
    EXPECT_EQ ((int) settings["chorusLock"], 1);
    EXPECT_TRUE (padlock.getToggleState());
    click (padlock);
    EXPECT_EQ ((int) settings["chorusLock"], 0);
    EXPECT_FALSE (padlock.getToggleState());
    EXPECT_EQ (clicks, 2);

    // A ValueTree calls its listeners within setProperty, so no pump is needed here. The count
    // staying at 2 shows that an outside write lights the padlock without running onClick.
    settings.setProperty ("chorusLock", 1, nullptr);
    EXPECT_TRUE (padlock.getToggleState());
    EXPECT_EQ (clicks, 2);
}

TEST_F (DunmoorToggles, ALockOverlayFollowsEveryChangeOfItsPadlockAlsoSilentOnes)
{
    juce::ValueTree settings ("perInstanceSettings");
    settings.setProperty ("chorusLock", 0, nullptr);
    ToggleButton padlock (juce::Identifier ("chorusLock"), &settings, "Misc/lock-white.png", 1, false);

    std::vector<bool> reported;
    LockOverlay overlay (padlock, [&] (bool locked) { reported.push_back (locked); }, 0.0f);
    overlay.setBounds (0, 0, 20, 20);
    EXPECT_FALSE (overlay.isVisible());

    // A restored state or the editor's replay writes the property without any click.
    settings.setProperty ("chorusLock", 1, nullptr);
    EXPECT_TRUE (overlay.isVisible());
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE (reported.empty());
    EXPECT_TRUE (reported.back());

    EXPECT_EQ (korvane::test::pixelOf (overlay, 10, 10).getARGB(), Dunmoor::Colours::shade);

    click (padlock);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (reported.back());

    // Hovering notifies too, and the overlay stays as the padlock is.
    padlock.setState (juce::Button::buttonOver);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (DunmoorToggles, SwitchesBindLikeSlidersAndTheVerticalOneRunsBottomUp)
{
    Switch vertical ("Osc2Range", state(), Switch::vertical);
    EXPECT_EQ (vertical.getName(), "Osc2Range");
    EXPECT_EQ (vertical.getSliderStyle(), juce::Slider::LinearVertical);

    // Taking the ends from the parameter keeps the test independent of its actual range. The
    // highest value must pick frame 0 and the lowest frame 3, the reverse of an unreversed strip.
    const auto& range = parameter ("Osc2Range").getNormalisableRange();
    setPlain ("Osc2Range", range.end);
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (vertical.getStrip().getFrameIndex(), 0);
    setPlain ("Osc2Range", range.start);
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (vertical.getStrip().getFrameIndex(), 3);

    // An id that matches no parameter must still give a usable switch, with macro mapping off.
    Switch unknown ("NoSuchParameter", state(), Switch::twoWay);
    EXPECT_FALSE (unknown.macroMappingEnabled);

    // An index with no switch type behind it gives an empty name and zero frames instead of
    // failing.
    EXPECT_STREQ (Switch::getTypeInfo (7).imageName, "");
    EXPECT_EQ (Switch::getTypeInfo (7).frames, 0);
}

TEST (DunmoorButton, IsMomentaryAndNamesItsImageByType)
{
    EXPECT_EQ (Button::getImageName (Button::square), "Buttons/button-square.png");
    EXPECT_EQ (Button::getImageName (Button::scopeMod), "Buttons/button-scope-mod.png");
    EXPECT_EQ (Button::getImageName (2), "");

    Button button ("Oscilloscope", Button::scopeMod);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.triggerClick();
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (clicks, 1);
    // The click ran onClick once but left no toggle state behind, which is what makes the button
    // momentary.
    EXPECT_FALSE (button.getToggleState());
}

} // namespace
