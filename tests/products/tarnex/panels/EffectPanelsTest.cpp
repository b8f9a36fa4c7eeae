/*
 * Tests the distortion, delay and reverb panels against a real parameter state, without the whole
 * editor. The rig places the panels side by side on one surface and shares a state, a property
 * tree and a recording selection between them. Tests act on the controls as a user would and then
 * read the parameters, the tree or the recorded selection. Simulated button clicks are posted as
 * messages, so these need pumping, while slider changes are sent synchronously.
 */
#include "products/tarnex/framework/gui/TarnexGuiRig.h"
#include "products/tarnex/panels/PanelTestSupport.h"
#include "support/MessagePump.h"

#include "tarnex/panels/effects/EffectPanels.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnex::test
{
namespace
{
using namespace Tarnex;
namespace ID = Tarnex::ParameterIDs;

// The base is built first, so the parameter state and its undo manager exist before the panels
// attach to them.
struct EffectsRig : TarnexGuiRig
{
    EffectsRig()
    {
        reference.setBounds (0, 0, 2579, 1495);

        // The areas follow each other without overlap: distortion ends at 1360 + 215 = 1575, delay
        // runs from 1580 to 2000, and reverb from there to 2520, within the surface's 2579.
        for (auto [panel, area] : { std::pair<juce::Component*, juce::Rectangle<int>> { &distortion, { 1360, 10, 215, 370 } },
                                    { &delay, { 1580, 10, 420, 370 } }, { &reverb, { 2000, 10, 520, 370 } } })
        {
            reference.addAndMakeVisible (*panel);
            panel->setBounds (area);
        }
    }

    // The panels hold on to the surface, tree and selection, so these are declared first and
    // destroyed last.
    juce::Component reference;
    juce::ValueTree processorData { "processor_data" };
    RecordingSelection selection;
    Tarnex_Distortion_Panel distortion { processor.state, processorData, reference, selection };
    Tarnex_Delay_Amp_Panel delay { processor.state, processorData, reference, selection };
    Tarnex_Reverb_Panel reverb { processor.state, processorData, reference, selection };
};

TEST (TarnexEffectPanels, ControlsAreBoundInsideTheirPanelAndApart)
{
    EffectsRig rig;

    for (auto* panel : std::initializer_list<juce::Component*> { &rig.distortion, &rig.delay, &rig.reverb })
    {
        // Through the base pointer, typeid gives the panel's actual class, which tells the three
        // runs apart in a failure.
        SCOPED_TRACE (typeid (*panel).name());
        expectBoundInsideAndApart (*panel, rig.processor.state);
        expectSlidersMoveTheirParameters (*panel, rig.processor.state);
    }

    EXPECT_EQ (rig.delay.onOffSwitch.imageSwitch.getName(), "DelayState");
    rig.delay.onOffSwitch.imageSwitch.triggerClick();
    korvane::test::pumpMessagesFor (20);
    // The default is stored normalised, so it is converted to plain units before it is compared.
    EXPECT_NE (rig.plain (ID::DelayState), rig.parameter (ID::DelayState).convertFrom0to1 (rig.parameter (ID::DelayState).getDefaultValue()))
        << "the lamp switches the effect";
}

TEST (TarnexEffectPanels, ALockCoversItsPanelAndOneUndoTakesItBack)
{
    EffectsRig rig;
    const struct { Tarnex_Effect_Panel_Base* panel; const char* property; } cases[] {
        { &rig.distortion, "DistortionLock" }, { &rig.delay, "DelayLock" }, { &rig.reverb, "ReverbLock" },
    };

    // The locks are left on from case to case, so all three are set after the loop and the
    // reverb's is the newest undo step.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.property);
        EXPECT_FALSE (c.panel->overlay.isVisible());
        c.panel->lockSwitch.imageSwitch.triggerClick();
        korvane::test::pumpMessagesFor (20);

        EXPECT_TRUE ((bool) rig.processorData.getProperty (c.property));
        EXPECT_TRUE (c.panel->overlay.isVisible());
        EXPECT_EQ (c.panel->overlay.getBounds(), c.panel->overlay.getParentComponent()->getLocalBounds());
        // A child with a higher index lies in front and gets the mouse first. If the overlay were
        // in front, it would take the click that should unlock the panel.
        EXPECT_GT (c.panel->lockSwitch.imageSwitch.getParentComponent()->getIndexOfChildComponent (&c.panel->lockSwitch.imageSwitch),
                   c.panel->lockSwitch.imageSwitch.getParentComponent()->getIndexOfChildComponent (&c.panel->overlay))
            << "the padlock stays above the overlay";
    }

    // Nothing is pumped after the undo: the tree, the overlay and the button must all have changed
    // when it returns.
    rig.undoManager.undo();
    EXPECT_FALSE ((bool) rig.processorData.getProperty ("ReverbLock")) << "one undo takes back the last lock";
    EXPECT_FALSE (rig.reverb.overlay.isVisible());
    EXPECT_FALSE (rig.reverb.lockSwitch.imageSwitch.getToggleState());
    EXPECT_TRUE ((bool) rig.processorData.getProperty ("DelayLock")) << "and only it";
    EXPECT_TRUE (rig.delay.overlay.isVisible());
}

TEST (TarnexEffectPanels, TheTimeLinkTurnsBothTimesWhileOnAndKeepsEachKnobsName)
{
    EffectsRig rig;
    auto& left = *rig.delay.timeL.slider;
    auto& right = *rig.delay.timeR.slider;
    EXPECT_EQ (left.getName(), ID::DelayTimeL);
    EXPECT_EQ (right.getName(), ID::DelayTimeR);
    EXPECT_FALSE (rig.delay.isTimeLinkOn());

    const auto before = rig.plain (ID::DelayTimeR);
    // A synchronous notification updates the parameter before the next line reads it.
    left.setValue (left.proportionOfLengthToValue (0.8), juce::sendNotificationSync);
    EXPECT_NE (rig.plain (ID::DelayTimeL), before);
    EXPECT_FLOAT_EQ (rig.plain (ID::DelayTimeR), before) << "unlinked, the knobs move apart";

    // This parameter links the two knobs. DelaySync, used in the next test, is a different one
    // that changes the values they offer.
    rig.setPlain (ID::DelayTimeSync, 1.0f);
    EXPECT_TRUE (rig.delay.isTimeLinkOn());
    // Moves to 0.3 of the travel, away from the 0.8 set above, so the left knob really changes and
    // has something to pass on.
    left.setValue (left.proportionOfLengthToValue (0.3), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.plain (ID::DelayTimeR), rig.plain (ID::DelayTimeL)) << "linked, turning the left turns both";
    EXPECT_DOUBLE_EQ (right.getValue(), (double) rig.plain (ID::DelayTimeR)) << "and the right knob follows";

    right.setValue (right.proportionOfLengthToValue (0.6), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.plain (ID::DelayTimeL), rig.plain (ID::DelayTimeR)) << "turning the right turns both";

    // Each name is also the parameter id of its knob, so linking must not swap or overwrite it.
    EXPECT_EQ (left.getName(), ID::DelayTimeL);
    EXPECT_EQ (right.getName(), ID::DelayTimeR);

    // Setting values in code starts no drag, so this call accounts for the single recorded entry.
    left.onDragStart();
    EXPECT_EQ (rig.selection.selected, juce::StringArray { ID::DelayTimeL }) << "selection goes by the knob's own name";
}

TEST (TarnexEffectPanels, WithDelaySyncTheTimeKnobsOfferExactlyTheSixteenSyncValues)
{
    EffectsRig rig;
    rig.setPlain (ID::DelaySync, 1.0f);

    // Both knobs must offer the values, not just one of them.
    for (auto* knob : { rig.delay.timeL.slider.get(), rig.delay.timeR.slider.get() })
    {
        SCOPED_TRACE (knob->getName().toStdString());
        std::set<double> offered;

        // Tries 2001 positions, 0.0005 of the travel apart, and snaps each as a drag would. Evenly
        // spread, 16 values would get about 125 positions each, so none is stepped over. The set
        // drops the repeats.
        for (int i = 0; i <= 2000; ++i)
            offered.insert (knob->snapValue (knob->proportionOfLengthToValue (i / 2000.0), juce::Slider::absoluteDrag));

        ASSERT_EQ (offered.size(), 16u);
        // The values are compared exactly, so the knobs must return the table's own numbers and
        // not rounded ones.
        EXPECT_EQ (offered, std::set<double> (BeatTables::delaySyncRates.begin(), BeatTables::delaySyncRates.end()));
    }
}

TEST (TarnexEffectPanels, TheReverbPresetWrapsAndIsOneUndoStep)
{
    EffectsRig rig;
    auto& selector = rig.reverb.presetSelector;
    EXPECT_EQ (selector.getEntries(), (juce::StringArray { "1 (Slapback)", "2 (Small)", "3 (Medium)", "4 (Large)", "5 (Huge)" }));

    // Set without an undo manager, so this start value is no undo step and does not blur the count
    // below.
    rig.processorData.setProperty ("ReverbPreset", 4, nullptr);
    EXPECT_EQ (selector.getValue(), 4.0) << "the selector follows the tree";

    // A point 5 pixels above the lower edge, where a click moves on to the next entry. From index
    // 4, the last of five, that is index 0.
    const juce::Point<float> below { 20.0f, (float) selector.getHeight() - 5.0f };
    selector.mouseDown (mouseEventOn (selector, below));
    selector.mouseUp (mouseEventOn (selector, below));
    EXPECT_EQ (selector.getValue(), 0.0);
    EXPECT_EQ ((int) rig.processorData.getProperty ("ReverbPreset"), 0) << "4 wraps to 0";

    // Menu results count from 1, since JUCE returns 0 for a dismissed menu. Result 3 is therefore
    // index 2.
    selector.handleMenuResult (3);
    EXPECT_EQ ((int) rig.processorData.getProperty ("ReverbPreset"), 2);

    rig.undoManager.undo();
    // Going back to 0 and not to 4 shows that the click and the menu choice were not merged.
    EXPECT_EQ ((int) rig.processorData.getProperty ("ReverbPreset"), 0) << "each choice is an undo step of its own";
    EXPECT_EQ (selector.getValue(), 0.0);
}

TEST (TarnexEffectPanels, TheDistortionGainHasPointTwoAtTheMiddleAndKnobsSelectTheirDestination)
{
    EffectsRig rig;
    // Half of the knob's travel gives 0.2, so the lower gains get more room than on a linear scale
    // from 0 to 1.
    EXPECT_NEAR (rig.distortion.gain.slider->proportionOfLengthToValue (0.5), 0.2, 1e-6);

    rig.distortion.tone.slider->onDragStart();
    // Calling an empty std::function throws, so the size knob's handler is tested for null and not
    // called.
    ASSERT_TRUE (rig.reverb.size.slider->onDragStart == nullptr) << "the size knob is no destination";
    rig.reverb.mix.slider->onDragStart();
    EXPECT_EQ (rig.selection.selected, (juce::StringArray { ID::DistortionTone, ID::ReverbMix }));
}

} // namespace
} // namespace tarnex::test
