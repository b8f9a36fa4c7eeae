/*
 * Calls a tooltip handler's entry points directly (presses, releases, showTip, drainChanges, patch
 * load calls) and reads the single tip it shows. TipFixture shares a panel, two knobs tied to
 * parameters and a registered handler. A parameter change takes two steps: the changing thread
 * queues the knob's client, and drainChanges, called by the tests on the message thread, turns the
 * queue into a visible tip. Timer behaviour is reached by pumping messages, so code between two
 * pumps runs without a timer firing. The last two tests build their own handlers, because size and
 * look do not need registered knobs.
 */
#include "products/tarnex/framework/gui/TarnexGuiRig.h"

#include "core/parameters/ProcessorParameterFloat.h"
#include "support/MessagePump.h"
#include "support/TestProcessor.h"
#include "tarnex/tips/TarnexTooltipHandler.h"
#include "tarnex/tips/TooltipLookAndFeel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tarnex::test
{
namespace
{
using korvane::gui::TooltipClient;
using korvane::gui::TooltipHandler;
using korvane::test::pumpMessagesUntil;

struct Knob : juce::Slider, TooltipClient
{
    // Slider comes first in the base list, so the component is already constructed when
    // TooltipClient receives the reference to it.
    Knob() : korvane::gui::TooltipClient (static_cast<juce::Component&> (*this)) {}
};

juce::AudioProcessorValueTreeState::ParameterLayout tipLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<korvane::ProcessorParameterFloat> ("DistGain", "Gain", juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f, "dB"));
    layout.add (std::make_unique<korvane::ProcessorParameterFloat> ("ReverbMix", "Reverb Mix", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    return layout;
}

/** An editor-sized panel with two knobs and Tarnex's tip handler over them. */
struct TipFixture : ::testing::Test
{
    explicit TipFixture (int width = 1000, int height = 700)
    {
        panel.setBounds (0, 0, width, height);
        panel.setVisible (true);
        gain.setParameter (processor.state.getParameter ("DistGain"));
        mix.setParameter (processor.state.getParameter ("ReverbMix"));

        for (auto* knob : { &gain, &mix })
            panel.addAndMakeVisible (knob);

        gain.setBounds (100, 100, 80, 80);
        mix.setBounds (400, 100, 80, 80);
        // Registration comes last, when both knobs have their parameters and are children of the
        // panel.
        handler.registerAllClients();
    }

    float plain (const juce::String& id) { return processor.plain (id); }

    // Declaration order matters: the handler takes pointers to the processor's state and to the
    // panel, so both must be built before it and destroyed after it.
    korvane::test::TestProcessor processor { tipLayout() };
    juce::Component panel;
    Knob gain, mix;
    Tarnex_TooltipHandler handler { &panel, &processor.state, std::make_unique<Tarnex_TooltipLookAndFeel>() };
};

TEST_F (TipFixture, APressShowsTheTipAtOnceAndTheReleaseStartsTheHideTime)
{
    auto& tip = handler.getTip();
    EXPECT_FALSE (tip.isVisible());

    // The value is well below the 400 pumped further down, so a hide timer started by the press
    // would have fired and failed the second visibility check.
    handler.timeout = 150;
    handler.mouseDown (mouseEventOn (gain, { 40.0f, 40.0f }));
    EXPECT_TRUE (tip.isVisible());
    EXPECT_EQ (tip.label.getText(), gain.getTipText());
    EXPECT_EQ (handler.getCurrentClient(), &gain);
    EXPECT_TRUE (panel.getLocalBounds().contains (tip.getBounds()));

    korvane::test::pumpMessagesFor (400);
    EXPECT_TRUE (tip.isVisible()) << "no hide timer runs while the mouse is down";

    handler.mouseUp (mouseEventOn (gain, { 40.0f, 40.0f }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! tip.isVisible(); }));

    // These three presses follow each other without pumping, so no timer can run between them and
    // each visibility result comes from the press alone.
    handler.mouseDown (mouseEventOn (gain));
    handler.mouseDown (mouseEventOn (tip));
    EXPECT_TRUE (tip.isVisible()) << "a click into the tip keeps it";
    handler.mouseDown (mouseEventOn (panel, { 900.0f, 600.0f }));
    EXPECT_FALSE (tip.isVisible()) << "a click elsewhere hides it";
}

TEST_F (TipFixture, ATipStaysInsideThePanelAndIsAtLeast45Wide)
{
    // The knob ends at 990 across and 690 down, which leaves 10 pixels to the panel's right and
    // bottom edges. A tip placed beside it without a limit would stick out.
    gain.setBounds (960, 660, 30, 30);
    handler.showTip (gain);
    EXPECT_TRUE (panel.getLocalBounds().contains (handler.getTip().getBounds()));

    // One digit needs less room than the minimum, so the width must come out as exactly the
    // minimum. The knob has no parameter and was not registered: showTip takes the client it is
    // given.
    struct ShortText : Knob
    {
        juce::String getTipText() const override { return "1"; }
    } shortKnob;
    panel.addAndMakeVisible (shortKnob);
    handler.showTip (shortKnob);
    EXPECT_EQ (handler.getTip().getWidth(), TooltipHandler::minimumTipWidth);
}

TEST_F (TipFixture, ATypedValueCountsOnlyWhenItIsOneNumber)
{
    handler.showTip (gain);
    auto& label = handler.getTip().label;

    // The rows run in order on one parameter, so a rejected text is expected to leave the value of
    // the row before: "abc" and "1 2" keep 12.5, and "dB" keeps -6. The last row is a valid number
    // above the range and ends at the maximum, 24.
    const struct { const char* typed; float expected; } cases[] {
        { "12.5 dB", 12.5f }, { "abc", 12.5f }, { "1 2", 12.5f }, { "-6", -6.0f }, { "dB", -6.0f }, { "99", 24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The synchronous notification tells the label's listeners before setText returns, so the
        // parameter can be read on the next line without pumping.
        label.setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (plain ("DistGain"), c.expected, 1e-4);
        EXPECT_EQ (label.getText(), gain.getTipText()) << "the tip shows the value again";
    }
}

TEST_F (TipFixture, OutsideChangesShowTipsOnTheMessageThreadButNotDuringALoad)
{
    std::thread audio ([&] { processor.state.getParameter ("DistGain")->setValueNotifyingHost (0.9f); });
    // Joining first guarantees that the change has been made, and no message is pumped before the
    // check, so a visible tip could only have come from the other thread.
    audio.join();
    EXPECT_FALSE (handler.getTip().isVisible()) << "the other thread only queued the client";
    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());
    EXPECT_EQ (handler.getCurrentClient(), &gain);

    processor.state.getParameter ("ReverbMix")->setValueNotifyingHost (0.2f);
    handler.drainChanges();
    EXPECT_EQ (handler.getCurrentClient(), &gain) << "while the shown tip settles, only its own changes show";

    // Waiting past the show delay ends the settling period tested above. Otherwise the missing tip
    // below could be due to settling and would prove nothing about the patch load.
    korvane::test::pumpMessagesFor (TooltipHandler::showDelayMs + 50);
    handler.hideTip();
    handler.patchLoadStarted (nullptr);
    processor.state.getParameter ("ReverbMix")->setValueNotifyingHost (0.3f);
    handler.drainChanges();
    EXPECT_FALSE (handler.getTip().isVisible()) << "a patch load shows no tips";

    handler.patchLoaded (nullptr);
    // The mix gets 0.2, 0.3 and 0.4 in turn because the parameter tree does not report a value
    // equal to the last one. Each step has to be a real change.
    processor.state.getParameter ("ReverbMix")->setValueNotifyingHost (0.4f);
    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());
    EXPECT_EQ (handler.getCurrentClient(), &mix);
}

TEST_F (TipFixture, TwoThreadsPushingWhileTheRegistryIsFilledKeepEverythingConsistent)
{
    std::atomic<bool> go { false }, stop { false };
    const auto produce = [&] (const char* id)
    {
        // Both producers spin until the flag is set, so they push at the same time as the loop
        // below and not one after the other.
        while (! go.load()) {}
        // The loop ends only when stop is set and at least 20000 values have been pushed, so a
        // fast main loop cannot cut the contention short. Neighbouring values differ (0.00, 0.01
        // up to 0.99, then 0.00 again), so each push is a change.
        for (int i = 0; ! stop.load() || i < 20000; ++i)
            processor.state.getParameter (id)->setValueNotifyingHost ((float) (i % 100) / 100.0f);
    };
    std::thread audio (produce, "DistGain"), midi (produce, "ReverbMix");
    go = true;

    for (int i = 0; i < 200; ++i)
    {
        // Registration is repeated at passes 0, 20, 40 and so on up to 180, ten times in all,
        // while both threads keep looking up clients to queue.
        if (i % 20 == 0)
            handler.registerAllClients();

        handler.drainChanges();
    }

    stop = true;
    audio.join();
    midi.join();
    // With both producers joined nothing can be added any more, so this call takes whatever the
    // loop left in the queue.
    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());

    handler.hideTip();
    handler.drainChanges();
    EXPECT_FALSE (handler.getTip().isVisible()) << "every entry was drained: nothing is left to show";
}

TEST (TarnexTips, HeightFollowsTheEditorWidthAndTheFontHalfOfIt)
{
    korvane::test::TestProcessor processor { tipLayout() };

    // Widths of 2000 and 1500 give 2.2 % of the width, 44 and 33. A width of 1000 would give 22
    // but is held at 30. The panel only 300 high shows that the height plays no part. Half of 33
    // is 16.5, and the font takes 16.
    const struct { int width; int height; int tipHeight; float font; } cases[] {
        { 1000, 700, 30, 15.0f }, { 2000, 1400, 44, 22.0f }, { 1500, 300, 33, 16.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        juce::Component panel;
        // The handler is created over a panel without a size, so the setSize below is the first
        // resize it hears about.
        Tarnex_TooltipHandler tarnex (&panel, &processor.state, nullptr);
        EXPECT_FLOAT_EQ (tarnex.getTip().label.getFont().getHeight(), 10.0f) << "10 until the first resize";
        panel.setSize (c.width, c.height);
        EXPECT_EQ (tarnex.getTipHeight(), c.tipHeight);
        EXPECT_FLOAT_EQ (tarnex.getTip().label.getFont().getHeight(), c.font);
        EXPECT_EQ (tarnex.getTip().label.getFont().getTypefaceName(), "Sintony");
    }

    juce::Component panel;
    TooltipHandler framework (&panel, &processor.state, nullptr);
    panel.setSize (2000, 1000);
    EXPECT_EQ (framework.getTipHeight(), 40) << "the framework's form: 4 % of the height";
}

TEST (TarnexTips, TheLookAndFeelColoursAndTheTooltipWindowBounds)
{
    Tarnex_TooltipLookAndFeel lookAndFeel;
    expectColours (lookAndFeel, {
        { juce::TooltipWindow::backgroundColourId, 0xff363333 },
        { juce::TooltipWindow::outlineColourId, 0xff9d2919 },
        { juce::Label::textColourId, 0xffe9e2d7 },
        { juce::Label::backgroundWhenEditingColourId, 0xffe9e2d7 },
        { juce::Label::textWhenEditingColourId, 0xff363333 },
        { juce::Label::outlineWhenEditingColourId, 0xff9d2919 },
    });

    korvane::test::TestProcessor processor { tipLayout() };
    juce::Component panel;
    panel.setSize (2000, 1200);
    Tarnex_TooltipHandler handler (&panel, &processor.state, nullptr);
    Tarnex_TooltipLookAndFeel windowLook (&handler);

    const juce::Rectangle<int> parent (0, 0, 1920, 1080);
    // The qualified call skips the override and returns JUCE's own bounds, the reference for the
    // centring checks.
    const auto standard = windowLook.juce::LookAndFeel_V4::getTooltipBounds ("Delay Time", { 100, 100 }, parent);
    const auto bounds = windowLook.getTooltipBounds ("Delay Time", { 100, 100 }, parent);
    EXPECT_EQ (bounds.getHeight(), 44);
    // The text width is rounded up before the 10 pixels are added, so a fractional width never
    // costs the text a pixel. It is measured with the handler's label font.
    EXPECT_EQ (bounds.getWidth(), (int) std::ceil (handler.getTip().label.getFont().getStringWidthFloat ("Delay Time")) + 10);
    // The offset is negative when the new box is the wider one: 100 against a standard 80 moves
    // the left edge 10 pixels to the left.
    EXPECT_EQ (bounds.getX(), standard.getX() + (standard.getWidth() - bounds.getWidth()) / 2) << "centred where the standard tip goes";
    EXPECT_EQ (bounds.getY(), standard.getY() + (standard.getHeight() - bounds.getHeight()) / 2);
}

} // namespace
} // namespace tarnex::test
