/*
 * Tests a panel that joins three kinds of state: plugin parameters, shared integer values for
 * bend, modulation and hold, and a property tree for the lock and the view. Typically a test
 * changes a control or the state behind it and reads the other side. Tree and parameter changes
 * show in the controls at once, while clicks, and a hold value coming back to its switch, need the
 * message loop to run. The bars are checked by counting pixels of their colour.
 */
#include "products/tarnex/framework/gui/TarnexGuiRig.h"
#include "products/tarnex/panels/PanelTestSupport.h"
#include "support/MessagePump.h"

#include "tarnex/panels/effects/Tarnex_Global_Effect_Panel.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using namespace Tarnex;
namespace ID = Tarnex::ParameterIDs;

// The values, the tree, the settings and the selection are declared before the panel that receives
// them, so they are ready when it is built. Copies of a ValueTree share their content, so the
// tests can watch the panel's writes through processorData.
struct PerformanceRig : TarnexGuiRig
{
    PerformanceRig()
    {
        reference.setBounds (0, 0, 2579, 1495);
        reference.addAndMakeVisible (panel);
        panel.setBounds (20, 1070, 380, 400);
    }

    korvane::Value<int> pitchBend { "Pitch Bend Value", 8192 }, modWheel { "Mod Wheel Value", 0 }, hold { "Keyboard Hold Value", 0 };
    juce::Component reference;
    juce::ValueTree processorData { "processor_data" };
    std::shared_ptr<juce::ValueTree> userSettings = std::make_shared<juce::ValueTree> ("userStateNode");
    RecordingSelection selection;
    Tarnex_Global_Effect_Panel panel { processor.state, processorData, userSettings, { pitchBend, modWheel, hold }, reference, selection };
};

TEST (TarnexPerformancePanel, TheBendPadsSendTheMidiCentreAtRest)
{
    // Rest at 8192 leaves 8192 steps below and 8191 above, so the pad's travel of -1 to 1 covers 0
    // to 16383 and half way down gives 4096.
    for (const auto& [position, bend] : { std::pair { -1.0f, 0 }, { 0.0f, 8192 }, { 1.0f, 16383 }, { -0.5f, 4096 } })
    {
        SCOPED_TRACE (position);
        EXPECT_EQ (Tarnex_Global_Effect_Panel::bendFromPad (position), bend);
    }

    PerformanceRig rig;
    rig.pitchBend.set (12000);
    // The handler is called by hand for a pad that was never pressed, so it must replace 12000
    // with the value of a pad at rest.
    rig.panel.valueChanged (static_cast<KV_CustomComponent&> (rig.panel.bendUpPad));
    EXPECT_EQ (rig.pitchBend.get(), 8192) << "a released pad leaves no bend";
}

TEST (TarnexPerformancePanel, TheBarsShowTheBendAndTheModulation)
{
    PerformanceRig rig;
    const auto greenPixels = [&]
    {
        const auto image = rig.panel.createComponentSnapshot (rig.panel.getLocalBounds(), true, 1.0f);
        int count = 0;
        // Only exact matches of the colour count. Pixels blended at an edge are missed, so the
        // checks ask for none or some, not for a fixed number.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getARGB() == 0xff14c92e ? 1 : 0;
        return count;
    };

    EXPECT_EQ (greenPixels(), 0) << "no bend, no modulation";
    rig.pitchBend.set (8191);
    EXPECT_EQ (greenPixels(), 0) << "a bend a step below the centre draws a bar of height 0";
    rig.pitchBend.set (16383);
    const auto fullBend = greenPixels();
    EXPECT_GT (fullBend, 0);
    // The bend goes back to rest first, so the green that remains can only come from the
    // modulation.
    rig.pitchBend.set (8192);
    rig.modWheel.set (127);
    EXPECT_GT (greenPixels(), 0) << "the modulation bar";
}

TEST (TarnexPerformancePanel, TheModulationPadPlaysTheModWheel)
{
    PerformanceRig rig;
    auto& pad = rig.panel.modulationPad;
    pad.mouseDown (mouseEventOn (pad, { 50.0f, 90.0f }));
    pad.mouseDrag (mouseEventOn (pad, { 50.0f, 10.0f }));
    // The value is awaited while the pad is still held, since letting go could change it.
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.modWheel.get() > 0; }));
    pad.mouseUp (mouseEventOn (pad, { 50.0f, 10.0f }));
}

TEST (TarnexPerformancePanel, TheLedIsLitUnlessTheArpeggiatorIsOff)
{
    PerformanceRig rig;

    // Mode 1 is the off position, between two modes that light the LED.
    for (const auto& [mode, lit] : { std::pair { 0.0f, true }, { 1.0f, false }, { 2.0f, true } })
    {
        SCOPED_TRACE (mode);
        rig.setPlain (ID::SeqArpMode, mode);
        EXPECT_EQ (rig.panel.led.getToggleState(), lit);
    }
}

TEST (TarnexPerformancePanel, TheBendRangeLockCoversTheRangeAsOneUndoStep)
{
    PerformanceRig rig;
    EXPECT_FALSE (rig.panel.bendRangeOverlay.isVisible());
    rig.panel.bendRangeLock.imageSwitch.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE ((bool) rig.processorData.getProperty ("bendRangeLock"));
    EXPECT_TRUE (rig.panel.bendRangeOverlay.isVisible());

    // One undo has to bring back the property, and the overlay and the switch must follow the tree
    // by themselves.
    rig.undoManager.undo();
    EXPECT_FALSE ((bool) rig.processorData.getProperty ("bendRangeLock"));
    EXPECT_FALSE (rig.panel.bendRangeOverlay.isVisible());
    EXPECT_FALSE (rig.panel.bendRangeLock.imageSwitch.getToggleState());
}

TEST (TarnexPerformancePanel, TheViewSwitchAndTheHoldFollowBothWays)
{
    PerformanceRig rig;
    rig.panel.viewSwitch.setValue (1.0, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) rig.processorData.getProperty ("isSequencerVisible"));
    // Tree listeners run inside setProperty, so the switch can be read straight away.
    rig.processorData.setProperty ("isSequencerVisible", false, nullptr);
    EXPECT_EQ (rig.panel.viewSwitch.getValue(), 0.0);

    rig.panel.keyboardHold.imageSwitch.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (rig.hold.get(), 1);

    rig.hold.set (0);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! rig.panel.keyboardHold.imageSwitch.getToggleState(); }))
        << "a hold from MIDI moves the switch";
}

TEST (TarnexPerformancePanel, ControlsAreBoundInsideThePanelAndApart)
{
    PerformanceRig rig;
    expectBoundInsideAndApart (rig.panel, rig.processor.state,
                               { "PPC Bend Flat Slider", "PPC LFO Depth Slider", "PPC Bend Sharp Slider", "KeyboardHold" });
    expectSlidersMoveTheirParameters (rig.panel, rig.processor.state);
}

} // namespace
} // namespace tarnex::test
