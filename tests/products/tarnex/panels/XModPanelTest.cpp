/*
 * Exercises the cross-modulation panel, which edits the settings of one selected destination at a
 * time, and the displays it uses. A setting's parameter ID is the destination's ID plus a suffix,
 * so selecting a destination binds the same controls to another set of parameters. The tests act
 * through faders, switches, button handlers or the processor's property tree, then read
 * parameters, labels or the lock overlay. Undo steps are recorded only when the state's timer
 * writes parameters into its tree, so tests that undo must call settle() after each action that
 * should be a step. The last test uses the two display classes alone, without a panel.
 */
#include "products/tarnex/framework/gui/TarnexGuiRig.h"
#include "products/tarnex/panels/PanelTestSupport.h"
#include "support/MessagePump.h"

#include "core/parameters/ModulatorParameters.h"
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "tarnex/panels/displays/Tarnex_ScrollableDisplay.h"
#include "tarnex/panels/xmod/Tarnex_XMod_Panel.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using namespace Tarnex;
namespace ID = Tarnex::ParameterIDs;

struct XModRig : TarnexGuiRig
{
    // The panel already exists when this body runs, so the tempo reaches it as a property change
    // and not as a starting value.
    XModRig()
    {
        reference.setBounds (0, 0, 2579, 1495);
        reference.addAndMakeVisible (alertOwner);
        reference.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 1330, 400);
        processorData.setProperty ("GlobalTempo", 120.0, nullptr);
    }

    // The modifier state is global, so a test that stops early while Ctrl is set would otherwise
    // pass the key on to the next test.
    ~XModRig() { juce::ModifierKeys::currentModifiers = {}; }

    /** Waits until the state has written every parameter into its tree, where undo steps are
        recorded (its timer does that on the message thread). */
    void settle()
    {
        // Compares each tree child with its parameter in plain units, since the tree stores plain
        // values and the parameter a normalised one. Children whose ID matches no parameter are
        // skipped.
        const auto written = [this]
        {
            for (const auto& child : processor.state.state)
            {
                auto* p = processor.state.getParameter (child.getProperty ("id").toString());
                if (p != nullptr && std::abs ((float) child.getProperty ("value") - p->convertFrom0to1 (p->getValue())) > 1e-6f)
                    return false;
            }
            return true;
        };
        // A fatal assertion returns only from settle(), so after a timeout the calling test still
        // runs on, with the failure recorded.
        ASSERT_TRUE (korvane::test::pumpMessagesUntil (written, 5000));
    }

    /** Moves each of the destination's sub-parameters off its default. */
    void moveAll (const juce::String& destination, float normalised)
    {
        // The value is normalised, from 0 to 1, and goes to all suffixes alike, whatever range
        // each parameter has.
        for (const auto& suffix : ID::xmodSuffixes)
            parameter (destination + suffix).setValueNotifyingHost (normalised);
    }

    // True only if all the settings are exactly at their defaults. A false result therefore means
    // that at least one has moved, not that all have.
    bool allAtDefault (const juce::String& destination)
    {
        for (const auto& suffix : ID::xmodSuffixes)
        {
            auto& p = parameter (destination + suffix);
            if (p.getValue() != p.getDefaultValue())
                return false;
        }
        return true;
    }

    // The order of these members matters: the panel is given references to the ones above it, so
    // it must be built last and destroyed first.
    juce::Component reference, alertOwner;
    juce::ValueTree processorData { "processor_data" };
    // Kept outside the panel, so that a second panel can be given the same clipboard and pick up
    // its destination.
    XModClipboard clipboard;
    korvane::gui::KVJuce_UPB_AlertManager alerts { &alertOwner };
    Tarnex_XMod_Panel panel { processor.state, processorData, nullptr, reference, clipboard, alerts };
};

TEST (TarnexXModPanel, StartsOnTheClipboardsDestinationAndBindsEveryControlToIt)
{
    XModRig rig;
    EXPECT_EQ (rig.panel.getSelectedParameterId(), "VCFFreq") << "an empty clipboard starts on the cutoff";

    rig.panel.setSelectedParameter ("Portamento");
    // The clipboard holds a pointer to the destination parameter itself, so this compares
    // addresses and not IDs.
    EXPECT_EQ (rig.clipboard.destination, &rig.parameter ("Portamento"));

    // Goes through both sections, since one left on the old destination would still look right and
    // edit the wrong parameters.
    for (auto* section : std::initializer_list<Tarnex_XMod_Panel_Base*> { &rig.panel.lfoPanel, &rig.panel.envelopePanel })
        for (auto* control : section->getControls())
            EXPECT_EQ (control->slider->getName(), "Portamento" + control->suffix);

    EXPECT_EQ (rig.panel.lfoPanel.getControls().size() + rig.panel.envelopePanel.getControls().size(), 11u);
    EXPECT_EQ (rig.panel.lfoPanel.resyncSwitch.imageSwitch.getName(), "PortamentoLfoResync");
    EXPECT_EQ (rig.panel.lfoPanel.waveSwitch (5).imageSwitch.getName(), "PortamentoLfoShape");

    // The next editor opens on the clipboard's destination.
    XModClipboard& shared = rig.clipboard;
    Tarnex_XMod_Panel next { rig.processor.state, rig.processorData, nullptr, rig.reference, shared, rig.alerts };
    EXPECT_EQ (next.getSelectedParameterId(), "Portamento");
    EXPECT_EQ (next.lfoPanel.depth.slider->getName(), "PortamentoLfoDepth");

    // Moving a control moves the new destination's parameter, and back.
    auto& fader = *rig.panel.lfoPanel.depth.slider;
    // The synchronous notification makes the parameter change before the next line reads it. The
    // old destination's depth must stay at 0, which shows that its binding is gone.
    fader.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.plain ("PortamentoLfoDepth"), 0.75f);
    EXPECT_FLOAT_EQ (rig.plain ("VCFFreqLfoDepth"), 0.0f);
    rig.setPlain ("PortamentoLfoDepth", 0.25f);
    EXPECT_DOUBLE_EQ (fader.getValue(), 0.25);

    EXPECT_NEAR (rig.panel.lfoPanel.rate.slider->proportionOfLengthToValue (0.5), 1.0, 1e-6)
        << "the rate has 1 at the middle of its travel, after every selection";

    rig.panel.setSelectedParameter ("NoSuchDestination");
    EXPECT_EQ (rig.panel.getSelectedParameterId(), "Portamento") << "an ID that is no destination is ignored";
}

TEST (TarnexXModPanel, AFaderMoveAfterANewSelectionIsOneUndoStep)
{
    XModRig rig;
    rig.panel.setSelectedParameter ("Portamento");
    auto& fader = *rig.panel.envelopePanel.sustainLevel.slider;

    const auto centreX = (float) fader.getWidth() * 0.5f;
    std::vector<float> afterEachDrag;

    // Both drags start at half the fader's height, one going up to 0.3 and the other down to 0.7,
    // so they end on different values.
    for (const auto& [from, to] : { std::pair { 0.5f, 0.3f }, { 0.5f, 0.7f } })
    {
        fader.mouseDown (mouseEventOn (fader, { centreX, (float) fader.getHeight() * from }));
        fader.mouseDrag (mouseEventOn (fader, { centreX, (float) fader.getHeight() * to }));
        fader.mouseUp (mouseEventOn (fader, { centreX, (float) fader.getHeight() * to }));
        // Writes this drag into the tree before the next one starts. Without it both drags could
        // reach the undo manager together, and one undo would take back both.
        rig.settle();
        afterEachDrag.push_back (rig.plain ("PortamentoEnvSusLvl"));
    }

    // If the two values were equal, the check after the undo would pass even when the undo did
    // nothing.
    ASSERT_NE (afterEachDrag[0], afterEachDrag[1]) << "both drags moved the fader";
    rig.undoManager.undo();
    EXPECT_FLOAT_EQ (rig.plain ("PortamentoEnvSusLvl"), afterEachDrag[0]) << "one undo takes back one drag";
}

TEST (TarnexXModPanel, ClearResetsTheSelectedDestinationInOneUndoStep)
{
    XModRig rig;
    rig.moveAll ("VCFFreq", 0.9f);
    rig.moveAll ("Portamento", 0.9f);
    // Puts the moves into the undo history before the clear, so that they form an earlier step and
    // one undo stops short of them.
    rig.settle();

    rig.panel.clearButtonClicked();
    rig.settle();
    EXPECT_TRUE (rig.allAtDefault ("VCFFreq"));
    EXPECT_FALSE (rig.allAtDefault ("Portamento")) << "other destinations keep their settings";

    rig.undoManager.undo();
    EXPECT_FLOAT_EQ (rig.parameter ("VCFFreqLfoDepth").getValue(), 0.9f);
    EXPECT_FLOAT_EQ (rig.parameter ("VCFFreqEnvVelo").getValue(), 0.9f) << "one undo restores all fourteen";
    EXPECT_FLOAT_EQ (rig.parameter ("PortamentoEnvVelo").getValue(), 0.9f);
    EXPECT_TRUE (rig.undoManager.canUndo()) << "the moves before the clear are a step of their own";
}

TEST (TarnexXModPanel, CtrlClearAsksThenClearsEveryDestinationOnYes)
{
    // The number is the result given to the alert's callback: 0 confirms and clears, 1 declines
    // and leaves all as it was. Each answer gets a fresh rig, so the second run starts with no
    // alert and no history.
    for (const auto& [answer, clears] : { std::pair { 0, true }, { 1, false } })
    {
        SCOPED_TRACE (answer);
        XModRig rig;
        rig.moveAll ("VCFFreq", 0.9f);
        rig.moveAll ("Portamento", 0.9f);
        rig.settle();

        // Ctrl is set only around the handler, which reads the keys when it is called. It is
        // released before the answer is given.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        rig.panel.clearButtonClicked();
        juce::ModifierKeys::currentModifiers = {};

        // Fatal, because the lines below use the newest alert, which must exist.
        ASSERT_EQ (rig.alerts.getNumAlerts(), 1);
        EXPECT_FALSE (rig.allAtDefault ("VCFFreq")) << "nothing changes before the answer";
        // Calls the callback directly, in place of a click on one of the alert's buttons.
        rig.alerts.getNewestAlert()->resultCallback (answer);
        rig.settle();

        EXPECT_EQ (rig.allAtDefault ("VCFFreq"), clears);
        EXPECT_EQ (rig.allAtDefault ("Portamento"), clears);

        if (clears)
        {
            rig.undoManager.undo();
            EXPECT_FALSE (rig.allAtDefault ("VCFFreq"));
            EXPECT_FALSE (rig.allAtDefault ("Portamento")) << "clearing everything is one undo step";
            EXPECT_EQ (rig.parameter ("VCFFreq").getValue(), rig.parameter ("VCFFreq").getDefaultValue())
                << "no destination itself was touched";
        }
    }
}

TEST (TarnexXModPanel, CopyOneDestinationAndPasteOnAnotherInOneUndoStep)
{
    XModRig rig;
    rig.panel.pasteButtonClicked();
    EXPECT_FALSE (rig.undoManager.canUndo()) << "paste before any copy does nothing";

    // Each setting gets its own value, 0.05 for the first, 0.10 for the second and so on, so a
    // paste that mixed up two suffixes would show.
    for (int i = 0; i < ID::xmodSuffixes.size(); ++i)
        rig.parameter ("VCFFreq" + ID::xmodSuffixes[i]).setValueNotifyingHost (0.05f * (float) (i + 1));

    rig.settle();
    rig.panel.copyButtonClicked();
    rig.panel.setSelectedParameter ("Portamento");
    rig.panel.pasteButtonClicked();
    rig.settle();

    for (int i = 0; i < ID::xmodSuffixes.size(); ++i)
    {
        SCOPED_TRACE (ID::xmodSuffixes[i].toStdString());
        auto& pasted = rig.parameter ("Portamento" + ID::xmodSuffixes[i]);
        // The expected value goes to plain units and back, because a parameter with steps moves
        // 0.05 or 0.10 to the nearest value it allows. A direct comparison would fail for those.
        EXPECT_FLOAT_EQ (pasted.getValue(), pasted.convertTo0to1 (pasted.convertFrom0to1 (0.05f * (float) (i + 1))));
    }

    EXPECT_EQ (rig.panel.lfoPanel.depth.slider->getValue(), rig.plain ("PortamentoLfoDepth")) << "the faders follow";
    // Takes back the paste alone. The source's values were settled before it and stay.
    rig.undoManager.undo();
    EXPECT_TRUE (rig.allAtDefault ("Portamento"));
    EXPECT_FALSE (rig.allAtDefault ("VCFFreq"));
}

TEST (TarnexXModPanel, TheWaveSwitchesWriteTheirIndexAndFollowTheShape)
{
    XModRig rig;
    auto& lfo = rig.panel.lfoPanel;

    lfo.waveSwitch (4).imageSwitch.triggerClick();
    // triggerClick() only posts a message, so the click happens while messages are pumped.
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (rig.plain ("VCFFreqLfoShape"), 4.0f) << "waveform 5, row 3 left, writes 4";

    // Collects the index of each lit switch. Comparing the whole list also proves that the others
    // are off, which a look at the expected switch alone would not.
    const auto lit = [&]
    {
        juce::Array<int> on;
        for (int k = 0; k < Tarnex_XLFO_Panel::numWaveforms; ++k)
            if (lfo.waveSwitch (k).imageSwitch.getToggleState())
                on.add (k);
        return on;
    };

    EXPECT_EQ (lit(), juce::Array<int> { 4 });

    // A plain toggle button would go off on this second click, leaving no waveform lit.
    lfo.waveSwitch (4).imageSwitch.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (lit(), juce::Array<int> { 4 }) << "a click on the lit switch keeps it lit";

    auto& shape = rig.parameter ("VCFFreqLfoShape");
    // The host call takes a normalised value, so index 2 has to be converted first.
    shape.setValueNotifyingHost (shape.convertTo0to1 (2.0f));
    EXPECT_EQ (lit(), juce::Array<int> { 2 });

    rig.panel.setSelectedParameter ("Portamento");
    EXPECT_EQ (lit(), juce::Array<int> { 0 }) << "a new destination shows its own shape";
}

TEST (TarnexXModPanel, TheRetriggerSwitchWritesAndFollowsResync)
{
    XModRig rig;
    // Nothing was selected before this, so the switch is bound to the starting destination,
    // VCFFreq.
    auto& button = rig.panel.lfoPanel.resyncSwitch.imageSwitch;
    EXPECT_FALSE (button.getToggleState());
    button.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FLOAT_EQ (rig.plain ("VCFFreqLfoResync"), 1.0f);

    // The other direction: the parameter changes and the button must follow without a click.
    rig.setPlain ("VCFFreqLfoResync", 0.0f);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getTooltip(), "XLFO Retrigger");
}

TEST (TarnexXModPanel, OnlyTheTimeFadersStepWhileSyncIsOnAndNoneTakesTheWheel)
{
    XModRig rig;
    auto& lfo = rig.panel.lfoPanel;
    auto& env = rig.panel.envelopePanel;
    rig.setPlain (ID::XModSync, 1.0f);

    // Lists which faders step under sync. The six that set a rate or a time do; the
    // sample-and-hold amount, the depth and the sustain level do not.
    const struct { KV_XModComponentWrapper* control; bool steps; } cases[] {
        { &lfo.rate, true }, { &lfo.fadeIn, true }, { &env.attack, true }, { &env.decay, true },
        { &env.sustainTime, true }, { &env.release, true },
        { &lfo.sampleAndHold, false }, { &lfo.depth, false }, { &env.sustainLevel, false },
    };

    for (const auto& c : cases)
    {
        auto& slider = *c.control->slider;
        SCOPED_TRACE (slider.getName().toStdString());
        // An uneven position, meant to lie between two steps, so that a stepping fader has to move
        // it and a free one returns it unchanged.
        const auto odd = slider.proportionOfLengthToValue (0.4321);
        const auto snapped = slider.snapValue (odd, juce::Slider::absoluteDrag);
        EXPECT_EQ (snapped != odd, c.steps);
        // The wheel is off for the stepping faders and stays on for the other three.
        EXPECT_EQ (slider.isScrollWheelEnabled(), ! c.steps);
    }
}

TEST (TarnexXModPanel, TheLockOverlayShowsExactlyWhileTheSelectionsGroupIsLocked)
{
    XModRig rig;
    EXPECT_FALSE (rig.panel.isLockOverlayShown());

    rig.panel.setSelectedParameter ("DelayFeedback");
    // The property tree calls its listeners within setProperty, so on this thread the overlay can
    // be checked at once.
    rig.processorData.setProperty ("DelayLock", true, nullptr);
    EXPECT_TRUE (rig.panel.isLockOverlayShown());

    rig.processorData.setProperty ("GlobalTempo", 127.0, nullptr);
    rig.processorData.setProperty ("ReverbLock", false, nullptr);
    EXPECT_TRUE (rig.panel.isLockOverlayShown()) << "the tempo and other locks leave it alone";

    rig.panel.setSelectedParameter ("DelayFeedback");
    EXPECT_TRUE (rig.panel.isLockOverlayShown()) << "selecting the same destination changes nothing";

    rig.panel.setSelectedParameter ("Portamento");
    EXPECT_FALSE (rig.panel.isLockOverlayShown()) << "an unlocked destination is free";
    // Set to false first, because writing a value that is already there sends no change. Both
    // changes concern the delay's lock, which must not affect Portamento.
    rig.processorData.setProperty ("DelayLock", false, nullptr);
    rig.processorData.setProperty ("DelayLock", true, nullptr);
    EXPECT_FALSE (rig.panel.isLockOverlayShown());

    rig.panel.setSelectedParameter ("DelayFeedback");
    EXPECT_TRUE (rig.panel.isLockOverlayShown()) << "a new selection recomputes it";

    // A change from another thread reaches the overlay on the message thread.
    std::thread ([&] { rig.processorData.setProperty ("DelayLock", false, nullptr); }).join();
    korvane::test::pumpMessagesFor (50);
    EXPECT_FALSE (rig.panel.isLockOverlayShown());
}

TEST (TarnexXModPanel, TheDisplaysShowTheDestinationAndTheChangedSetting)
{
    XModRig rig;
    auto& display = *rig.panel.lfoPanel.getParameterDisplay();
    EXPECT_FALSE (display.getValueLabel().isVisible());

    // A changed setting shows its name, ending in a colon, and its value in at most six
    // characters.
    rig.setPlain ("VCFFreqLfoDepth", 0.5f);
    EXPECT_TRUE (display.getValueLabel().isVisible());
    EXPECT_TRUE (display.getNameLabel().getText().endsWith (": "));
    EXPECT_LE (display.getValueLabel().getText().length(), 6);

    // Calls the timer directly instead of waiting for it. When it fires, the value is hidden and
    // the destination's name returns.
    display.timerCallback();
    EXPECT_FALSE (display.getValueLabel().isVisible());
    // The display name belongs to the modulator parameter class, so the plain parameter has to be
    // cast to reach it.
    const auto* modulator = dynamic_cast<korvane::ModulatorParameterBase*> (&rig.parameter ("VCFFreqLfoDepth"));
    EXPECT_EQ (display.getNameLabel().getText(), modulator->modulatorName);

    rig.setPlain ("VCFFreqEnvAmp", 0.5f);
    EXPECT_FALSE (display.getValueLabel().isVisible()) << "the LFO display hears no envelope setting";
    EXPECT_TRUE (rig.panel.envelopePanel.getParameterDisplay()->getValueLabel().isVisible());

    rig.panel.patchLoaded (nullptr);
    EXPECT_TRUE (display.getNameLabel().getText().isEmpty()) << "a patch load clears the texts";
    EXPECT_TRUE (rig.panel.envelopePanel.getParameterDisplay()->getNameLabel().getText().isEmpty());

    display.setBounds (0, 0, 15, 40);
    EXPECT_EQ (display.getValueLabel().getWidth(), 0) << "a width of 15 leaves the value no room";
}

TEST (TarnexXModPanel, ControlsAreBoundInsideTheirPanelAndApart)
{
    XModRig rig;
    expectBoundInsideAndApart (rig.panel, rig.processor.state);
    // Selects another destination first, so the sliders are tried on a binding made by a selection
    // and not on the one from construction.
    rig.panel.setSelectedParameter ("DelayFeedback");
    expectSlidersMoveTheirParameters (rig.panel, rig.processor.state);
}

TEST (TarnexScrollableDisplay, ClicksStepAndWrapAndTheMenuChoosesAnEntry)
{
    juce::Image strip (juce::Image::ARGB, 10, 50, true);
    Tarnex_NonScrollableDisplay display (strip, 5);
    display.setEntries ({ "1", "2", "3", "4", "5" });
    display.draggable = false;
    // The height of 62 puts the middle at 31, so the clicks at 50 are below it and the one at 5 is
    // above it.
    display.setBounds (0, 0, 79, 62);
    int changes = 0;
    display.onChange = [&] { ++changes; };

    // Sent without notification, so that the counter sees only the user's actions.
    display.setValue (4.0, juce::dontSendNotification);
    // Below the middle steps up by one: from 4, the last of five entries, it wraps to 0. Above the
    // middle steps down, so the next click goes from 0 back to 4.
    display.mouseDown (mouseEventOn (display, { 10.0f, 50.0f }));
    display.mouseUp (mouseEventOn (display, { 10.0f, 50.0f }));
    EXPECT_EQ (display.getValue(), 0.0) << "below the middle at the top wraps to the bottom";

    display.mouseDown (mouseEventOn (display, { 10.0f, 5.0f }));
    display.mouseUp (mouseEventOn (display, { 10.0f, 5.0f }));
    EXPECT_EQ (display.getValue(), 4.0) << "above the middle at the bottom wraps to the top";

    display.mouseUp (mouseEventOn (display, { 10.0f, 50.0f }));
    EXPECT_EQ (display.getValue(), 4.0) << "a release without its press does nothing";

    // Menu results count from 1, as JUCE returns 0 for a dismissed menu, so result 3 is entry
    // index 2.
    display.handleMenuResult (3);
    EXPECT_EQ (display.getValue(), 2.0) << "the third entry is 2";
    // Two clicks and one menu choice. The release without a press must not have called onChange.
    EXPECT_EQ (changes, 3);

    // The scrolling form: clicks step only when it is not draggable; a drag of 20 up adds 2.
    Tarnex_ScrollableDisplay scrolling (strip, 5);
    scrolling.setEntries ({ "1", "2", "3", "4", "5" });
    scrolling.setBounds (0, 0, 79, 62);
    scrolling.setValue (4.0, juce::dontSendNotification);
    scrolling.draggable = false;
    scrolling.mouseDown (mouseEventOn (scrolling, { 10.0f, 50.0f }));
    scrolling.mouseUp (mouseEventOn (scrolling, { 10.0f, 50.0f }));
    EXPECT_EQ (scrolling.getValue(), 0.0);

    // The value is 0 here, left by the click above, so the drag from 40 to 20 must end on 2.
    scrolling.draggable = true;
    scrolling.mouseDown (mouseEventOn (scrolling, { 10.0f, 40.0f }));
    scrolling.mouseDrag (mouseEventOn (scrolling, { 10.0f, 20.0f }));
    scrolling.mouseUp (mouseEventOn (scrolling, { 10.0f, 20.0f }));
    EXPECT_EQ (scrolling.getValue(), 2.0);

    EXPECT_EQ (display.frameIndexFor (2.0), 2);
    // Reversed, the frame is 4 minus the value. The middle value 2 gives 2 either way, so 0, which
    // gives 4, is what shows the reversal.
    display.reversed = true;
    EXPECT_EQ (display.frameIndexFor (2.0), 2);
    EXPECT_EQ (display.frameIndexFor (0.0), 4);
}

} // namespace
} // namespace tarnex::test
