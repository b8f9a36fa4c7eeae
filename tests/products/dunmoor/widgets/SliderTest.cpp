/*
 * Exercises the Dunmoor slider widgets against a live processor: how a knob type selects its
 * artwork, how parameters, macros and settings change what a knob shows, and how values travel
 * between slider, parameter and value tree. Changes to the settings trees are checked straight
 * away, while changes to parameters and macro mappings are followed by pumping the message loop.
 * The painting tests install a container, build the sliders, delete the file and only then paint,
 * so construction must have loaded every image they check. The last test covers the guard around
 * popup menu results.
 */
#include "dunmoor/widgets/Slider.h"

#include "core/macros/MacroProcessorParameter.h"

#include "ContainerFixture.h"
#include "WidgetFixture.h"

namespace
{

using namespace Dunmoor::Components;

class DunmoorSlider : public dunmoor_test::WidgetTest
{
protected:
    // Puts back the settings and macro mappings that tests in this class change. GoogleTest runs
    // this after a failed ASSERT as well, so an aborted test does not leave its changes in the
    // processor.
    void TearDown() override
    {
        processor->perInstanceSettings.setProperty ("coronasAreVisible", 0, nullptr);
        processor->perInstanceSettings.setProperty ("selectedParamId", "OscsMixerLevel", nullptr);
        processor->userSettings.setProperty ("extendedMode", true, nullptr);

        for (auto* id : { "macro1", "macro2" })
            macro (id).clearMappings();
    }

    korvane::MacroProcessorParameter& macro (const juce::String& id)
    {
        // The id must name a macro parameter. For any other parameter the cast yields null, and
        // there is no check before the dereference.
        return *dynamic_cast<korvane::MacroProcessorParameter*> (&parameter (id));
    }
};

TEST_F (DunmoorSlider, KnobTypesPickTheirStripCoronaAndStyle)
{
    // Types 0 to 3 are rotary knobs and 4 is the vertical fader, which has one frame more and no
    // corona. Type 9 stands for an unknown type: it gets empty image names but still a rotary
    // style and 127 frames, so the frame count does not depend on an image being found.
    const struct { int type; const char* image; int frames; const char* corona; juce::Slider::SliderStyle style; } cases[] {
        { 0, "Knobs/knob-blue.png", 127, "Xmod/corona-large-white.png", juce::Slider::RotaryVerticalDrag },
        { 1, "Knobs/knob-blue-light-shadow.png", 127, "Xmod/corona-large-white.png", juce::Slider::RotaryVerticalDrag },
        { 2, "Knobs/knob-white.png", 127, "Xmod/corona-large-blue.png", juce::Slider::RotaryVerticalDrag },
        { 3, "Knobs/knob-white-small.png", 127, "Xmod/corona-small-blue.png", juce::Slider::RotaryVerticalDrag },
        { 4, "Misc/fader.png", 128, "", juce::Slider::LinearVertical },
        { 9, "", 127, "", juce::Slider::RotaryVerticalDrag },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (Slider::getKnobImageName (c.type), c.image);
        EXPECT_EQ (Slider::getCoronaImageName (c.type), c.corona);

        Slider slider ("Volume", state(), c.type);
        EXPECT_EQ (slider.getSliderLookAndFeel().knobStrip.getNumFrames(), c.frames);
        EXPECT_EQ (slider.getSliderStyle(), c.style);
        EXPECT_EQ (slider.getSliderLookAndFeel().tickStyle, c.type);
        EXPECT_EQ (slider.getName(), "Volume");
    }
}

TEST_F (DunmoorSlider, TheCoronaFollowsDepthAndEnvelopeAmount)
{
    Slider knob ("FilterFrequency", state(), Slider::blueKnob);
    ASSERT_TRUE (knob.crossModulatable);
    const auto& corona = knob.getSliderLookAndFeel().coronaStrip;

    // An envelope amount of 0.5 is the neutral middle: with zero depth it leaves the corona at
    // frame 0.
    parameter ("FilterFrequencyLfoDepth").setValueNotifyingHost (0.0f);
    parameter ("FilterFrequencyEnvAmp").setValueNotifyingHost (0.5f);
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (corona.getFrameIndex(), 0);

    parameter ("FilterFrequencyLfoDepth").setValueNotifyingHost (0.5f);
    parameter ("FilterFrequencyEnvAmp").setValueNotifyingHost (0.75f);
    korvane::test::pumpMessagesFor (10);
    // Depth alone moves the corona in proportion, as the last case shows, so 0.5 would reach only
    // about frame 64. The envelope amount of 0.75 has to supply the rest of the way to 127.
    EXPECT_EQ (corona.getFrameIndex(), 127);

    parameter ("FilterFrequencyLfoDepth").setValueNotifyingHost (0.25f);
    parameter ("FilterFrequencyEnvAmp").setValueNotifyingHost (0.5f);
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (corona.getFrameIndex(), 32); // round (127 x 0.25)

}

TEST_F (DunmoorSlider, DraggingACrossModulatableKnobSelectsItForTheFocusCorners)
{
    Slider knob ("FilterFrequency", state(), Slider::blueKnob);
    Slider other ("FilterResonance", state(), Slider::blueKnob);

    // The callback is run by hand in place of a real mouse drag. Calling an empty std::function
    // would throw, hence the ASSERT before it.
    ASSERT_TRUE (knob.onDragStart != nullptr);
    knob.onDragStart();
    EXPECT_EQ (processor->perInstanceSettings["selectedParamId"].toString(), "FilterFrequency");
    EXPECT_TRUE (knob.selected);
    EXPECT_FALSE (other.selected);

    // A ValueTree calls its listeners from within setProperty, so the knob has the new mode on the
    // next line without pumping messages.
    processor->userSettings.setProperty ("extendedMode", false, nullptr);
    EXPECT_FALSE (knob.extendedMode);
    processor->userSettings.setProperty ("extendedMode", true, nullptr);
    EXPECT_TRUE (knob.extendedMode);

    // The XLFO and XADSR sub-parameters select into their own keys.
    Slider depth ("FilterFrequencyLfoDepth", state(), Slider::smallWhiteKnob);
    EXPECT_TRUE (depth.isXlfoParameter);
}

TEST_F (DunmoorSlider, CoronasAreVisibleShowsTheRingsOfTheChosenMacro)
{
    Slider mapped ("FilterFrequency", state(), Slider::blueKnob);
    Slider unmapped ("Volume", state(), Slider::blueKnob);
    ASSERT_TRUE (mapped.macroMappingEnabled);

    macro ("macro1").addMapping ("FilterFrequency");
    macro ("macro1").setMappingAmount ("FilterFrequency", -0.25f);
    // The mapping reaches the slider through the message loop. The wait can end without it, so the
    // ASSERT repeats the condition before the cases rely on it.
    korvane::test::pumpMessagesUntil ([&] { return mapped.macroSlots[0].mapped; });
    ASSERT_TRUE (mapped.macroSlots[0].mapped);

    auto& settings = processor->perInstanceSettings;
    // With 1 the knob mapped to macro1 shows its ring; with 2 it does not, as macro2 has no
    // mapping here. 0 hides the rings, and 5 shows them even on the unmapped knob.
    const struct { int value; bool mappedShows; } cases[] { { 1, true }, { 2, false }, { 0, false }, { 5, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        settings.setProperty ("coronasAreVisible", c.value, nullptr);
        EXPECT_EQ (mapped.isCoronaVisible(), c.mappedShows);
        EXPECT_EQ (unmapped.isCoronaVisible(), c.value == 5);
    }
}

TEST_F (DunmoorSlider, SteppedTuningFollowsTheTable)
{
    Slider semitone ("Osc2Semitone", state(), Slider::whiteKnob);
    // Ties the stepped tuning test to Alt, so that the rows below can switch it with a plain
    // ModifierKeys value.
    korvane::gui::Slider::setModifier (korvane::gui::Slider::altModifier, semitone.steppedTuningTest);
    const juce::ModifierKeys none, alt (juce::ModifierKeys::altModifier);

    // All eight combinations. Without stepped the key is ignored and byDefault decides alone; with
    // stepped the key inverts the default. So true, true, true gives no snapping, while true,
    // false, true snaps.
    const struct { bool stepped, byDefault, keyHeld, snaps; } table[] {
        { false, false, false, false }, { false, false, true, false },
        { true, false, false, false },  { true, false, true, true },
        { false, true, false, true },   { false, true, true, true },
        { true, true, false, true },    { true, true, true, false },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (int (row.stepped)) + juce::String (int (row.byDefault)) + juce::String (int (row.keyHeld)));
        semitone.stepped = row.stepped;
        semitone.steppedByDefault = row.byDefault;
        EXPECT_EQ (semitone.checkModifier (row.keyHeld ? alt : none), row.snaps);
    }
}

TEST_F (DunmoorSlider, RebindingToAnUnknownIdKeepsTheBinding)
{
    Slider knob ("FilterFrequency", state(), Slider::blueKnob);
    // An unknown id must leave name and parameter as they were, so that a failed rebind never
    // strands a working knob.
    knob.setParameter ("NoSuchParameter");
    EXPECT_EQ (knob.getName(), "FilterFrequency");
    EXPECT_EQ (knob.getParameter(), &parameter ("FilterFrequency"));

    knob.setParameter ("FilterResonance");
    EXPECT_EQ (knob.getName(), "FilterResonance");

    // Here there is no earlier binding to fall back on, so the slider exists without a parameter.
    Slider unbound ("NoSuchParameter", state(), Slider::blueKnob);
    EXPECT_EQ (unbound.getParameter(), nullptr);
    EXPECT_FALSE (unbound.isBound());
}

TEST_F (DunmoorSlider, VelocityKnobsShowTheirTipLeftOfCentre)
{
    for (const auto* id : { "Env1Velocity", "Env2Velocity", "Volume" })
    {
        SCOPED_TRACE (id);
        Slider knob (id, state(), Slider::smallWhiteKnob);
        knob.setSize (96, 152);
        const bool left = juce::String (id) != "Volume";
        // The centre of a 96 x 152 knob is (48, 76). The tip goes to x = 8 for the velocity knobs
        // and x = 88 for Volume, at y = 116 for both.
        EXPECT_EQ (knob.getTipPosition(), juce::Point<int> (48 + (left ? -40 : 40), 76 + 40));
    }
}

TEST_F (DunmoorSlider, TheTreeBoundFormStepsThroughItsValuesAndWritesTheTree)
{
    juce::ValueTree sequencer ("sequencer");
    // The 16 is the number of values, which gives the range 0 to 15 in steps of 1.
    Slider step (juce::Identifier ("Step1Octave"), sequencer, "Knobs/sequencer-knob.png", 16);

    EXPECT_EQ (step.getMinimum(), 0.0);
    EXPECT_EQ (step.getMaximum(), 15.0);
    EXPECT_EQ (step.getInterval(), 1.0);
    EXPECT_TRUE (step.getSliderLookAndFeel().shortStrip);

    sequencer.setProperty ("Step1Octave", 7, nullptr);
    EXPECT_EQ (step.getValue(), 7.0);

    // The synchronous notification runs the change callback inside setValue, so the tree can be
    // read on the next line.
    step.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) sequencer["Step1Octave"], 3.0);
}

TEST_F (DunmoorSlider, APopupSliderListsItsValuesAndSetsTheChosenOne)
{
    PopupSlider slider ("Osc2Range", state(), Slider::whiteKnob);
    setPlain ("Osc2Range", 1.0f);
    korvane::test::pumpMessagesFor (10);

    const dunmoor_test::MenuContents menu (slider.createMenu());
    // Menu ids are the value plus one, because JUCE reports 0 for a menu closed without a choice.
    // The value 1 therefore ticks id 2, and choosing id 3 below sets the value 2.
    EXPECT_EQ (menu.ids, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (menu.texts[0], parameter ("Osc2Range").getText (0.0f, 0));
    EXPECT_EQ (menu.ticked, 2);

    slider.menuItemChosen (3);
    korvane::test::pumpMessagesUntil ([&] { return plain ("Osc2Range") == 2.0f; });
    EXPECT_EQ (plain ("Osc2Range"), 2.0f);
}

TEST_F (DunmoorSlider, PaintingNeverReadsTheContainer)
{
    korvane::test::ScopedContainer container;
    container.add ("Knobs/knob-blue.png", korvane::test::makeStrip (96, 152, 127, juce::Colours::blue));
    container.add ("Xmod/corona-large-white.png", korvane::test::makeStrip (96, 96, 128, juce::Colours::white.withAlpha (0.5f)));

    for (int corner = 0; corner < 4; ++corner)
        container.add (Dunmoor::LookAndFeel::Slider::FocusCorners::getImageName (corner), korvane::test::makeStrip (16, 16, 1, juce::Colours::red));

    container.write();

    Slider knob ("FilterFrequency", state(), Slider::blueKnob);
    // Both flags are set directly, without going through the settings, so that the focus corners
    // are drawn.
    knob.extendedMode = knob.selected = true;
    Dunmoor::getDataContainerFile().deleteFile(); // whatever paint needs, it must hold already

    const auto image = korvane::test::pixelOf (knob, 48, 56);
    EXPECT_EQ (image.getBlue(), 255) << "the knob strip";

    // The focus corners frame the knob: top-left square at (12, 17.6) after the 20-unit shift.
    EXPECT_EQ (korvane::test::pixelOf (knob, 14, 20).getRed(), 255) << "a focus corner";
}

TEST_F (DunmoorSlider, ASliderBuiltAfterANewContainerShowsItsImages)
{
    // Writes a container in one colour with a chosen modification time. The release matters: the
    // file has to outlive the local container object, because the sliders are built after this
    // returns.
    auto install = [] (juce::Colour colour, juce::Time modified)
    {
        korvane::test::ScopedContainer container;
        container.add ("Knobs/knob-blue.png", korvane::test::makeStrip (96, 152, 127, colour));

        for (int corner = 0; corner < 4; ++corner)
            container.add (Dunmoor::LookAndFeel::Slider::FocusCorners::getImageName (corner), korvane::test::makeStrip (16, 16, 1, colour));

        container.write (modified);
        container.release();
    };

    const auto now = juce::Time::getCurrentTime();
    install (juce::Colours::red, now);
    Slider before ("FilterFrequency", state(), Slider::blueKnob);

    // The ten seconds keep the two modification times clearly apart, although both files are
    // written almost at once.
    install (juce::Colours::lime, now + juce::RelativeTime::seconds (10));
    Slider after ("FilterFrequency", state(), Slider::blueKnob);
    Dunmoor::getDataContainerFile().deleteFile();

    for (auto* knob : { &before, &after })
        knob->extendedMode = knob->selected = true;

    // The first slider keeps the red corners it was built with, although the container has been
    // replaced and then deleted since. Only the slider built later shows lime, in its corners and
    // in its knob strip.
    EXPECT_EQ (korvane::test::pixelOf (before, 14, 20).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (korvane::test::pixelOf (after, 14, 20).getARGB(), juce::Colours::lime.getARGB());
    EXPECT_EQ (korvane::test::pixelOf (after, 48, 56).getARGB(), juce::Colours::lime.getARGB());
}

TEST (DunmoorPopupHandler, AResultAfterTheControlWentChangesNothing)
{
    int chosen = 0;
    auto control = std::make_unique<juce::Component>();
    // A menu can deliver its result after the control that opened it is gone, so the handler
    // outlives the control and has to notice that by itself. Id 2 arrives while the control
    // exists; id 3 comes after the reset and is dropped, so chosen stays 2.
    auto handler = PopupHandler::guardResult (*control, [&] (int id) { chosen = id; });

    handler (0);
    EXPECT_EQ (chosen, 0);
    handler (2);
    EXPECT_EQ (chosen, 2);

    control.reset();
    handler (3);
    EXPECT_EQ (chosen, 2);
}

} // namespace
