/*
 * Checks when a tip appears, what it shows and when it goes away, using a knob on a 1000 by 700
 * panel. Mouse events and showTip act at once. A parameter change takes two steps:
 * setValueNotifyingHost queues the client, then drainChanges turns the queue into a visible tip,
 * so the tests call drainChanges before they expect one. A knob has to be in the panel before
 * registerAllClients runs, which is why tests that add a knob call it again.
 */
#include "GuiTestSupport.h"

#include "gui/forms/TooltipHandler.h"
#include "gui/shared/GlobalLookAndFeel.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace korvane::gui
{
namespace
{

using korvane::test::makeMouseEvent;
using korvane::test::pumpMessagesFor;

// The slider base is listed first so that it is fully built when its Component part is handed to
// the TooltipClient base.
struct Knob : juce::Slider, korvane::gui::TooltipClient
{
    Knob() : korvane::gui::TooltipClient (static_cast<juce::Component&> (*this)) {}
};

struct TallTips : GlobalLookAndFeel, TooltipHandler::Tip::LookAndFeelMethods
{
    void drawTipBackground (juce::Graphics& g, juce::Rectangle<float> area, float) override { g.fillAll (juce::Colours::red); juce::ignoreUnused (area); }
    int getTipHeight() override { return 57; }
};

struct TipFixture : ::testing::Test
{
    TipFixture()
    {
        panel.setBounds (0, 0, 1000, 700);
        panel.setVisible (true);
        knob.setBounds (100, 100, 80, 80);
        knob.setParameter (&processor.parameter ("FilterFrequency"));
        panel.addAndMakeVisible (knob);
        handler.registerAllClients();
    }

    korvane::test::GuiTestProcessor processor;
    juce::Component panel;
    Knob knob;
    // Declared last because it is given pointers to the panel and the state: members are destroyed
    // in reverse order, so the handler goes before both.
    TooltipHandler handler { &panel, &processor.state };
};

TEST_F (TipFixture, PressShowsTheTipAtOnceAndReleaseStartsTheHideTimer)
{
    EXPECT_FALSE (handler.getTip().isVisible());
    handler.mouseDown (makeMouseEvent (knob, { 40.0f, 40.0f }));

    auto& tip = handler.getTip();
    EXPECT_TRUE (tip.isVisible());
    EXPECT_EQ (tip.label.getText(), knob.getTipText());
    EXPECT_EQ (handler.getCurrentClient(), &knob);
    EXPECT_EQ (tip.getHeight(), 30) << "4 % of 700 is below the minimum";
    EXPECT_GE (tip.getWidth(), TooltipHandler::minimumTipWidth);
    EXPECT_TRUE (panel.getLocalBounds().contains (tip.getBounds()));

    handler.mouseUp (makeMouseEvent (knob, { 40.0f, 40.0f }));
    // The first release ran with the default timeout. Setting 150 and releasing again starts the
    // timer with a short delay, so the wait ends well inside its limit of 2000.
    handler.timeout = 150;
    handler.mouseUp (makeMouseEvent (knob, { 40.0f, 40.0f }));
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! tip.isVisible(); }, 2000));

    handler.mouseDown (makeMouseEvent (knob, { 40.0f, 40.0f }));
    handler.mouseDown (makeMouseEvent (panel, { 900.0f, 600.0f }));
    EXPECT_FALSE (tip.isVisible()) << "a click elsewhere hides the tip";
}

TEST_F (TipFixture, TipHeightComesFromTheLookAndFeelAndSetsTheFont)
{
    TallTips lookAndFeel;
    handler.getTip().setLookAndFeel (&lookAndFeel);
    handler.showTip (knob);
    EXPECT_EQ (handler.getTip().getHeight(), 57);
    // The font takes half the tip height in whole pixels: 57 / 2 gives 28, not 28.5.
    EXPECT_FLOAT_EQ (handler.getTip().label.getFont().getHeight(), 28.0f);
    // The look and feel is a local that dies before the fixture's tip, so it must be detached
    // here.
    handler.getTip().setLookAndFeel (nullptr);
}

TEST_F (TipFixture, TypedValuesChangeThePararameterOnlyWhenOneNumber)
{
    auto& frequency = processor.parameter ("FilterFrequency");
    handler.showTip (knob);
    auto& label = handler.getTip().label;

    // The order matters, because each case starts from the value the one before it left. "abc" and
    // "1 2" are rejected, so the 440 from the first case stays. The last two are single numbers
    // outside the range and land on its ends, 20000 and 20.
    const struct { const char* typed; float expected; } cases[] {
        { "440 Hz", 440.0f }, { "abc", 440.0f }, { "1 2", 440.0f }, { "50000", 20000.0f }, { "12.5", 20.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The synchronous notification runs the label's listeners before setText returns, so the
        // parameter can be read on the next line.
        label.setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (frequency.convertFrom0to1 (frequency.getValue()), c.expected, 0.01f);
        EXPECT_EQ (label.getText(), knob.getTipText()) << "the tip shows the value again";
    }
}

TEST_F (TipFixture, OutsideChangesFromAnyThreadShowTipsOnTheMessageThread)
{
    std::thread audio ([&] { processor.parameter ("FilterFrequency").setValueNotifyingHost (0.9f); });
    audio.join();
    EXPECT_FALSE (handler.getTip().isVisible()) << "the audio thread only queued the client";

    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());
    EXPECT_EQ (handler.getTip().label.getText(), knob.getTipText());
}

TEST_F (TipFixture, TwoProducerThreadsAndTheDrainKeepTheRingConsistent)
{
    Knob levelKnob;
    levelKnob.setParameter (&processor.parameter ("Level"));
    panel.addAndMakeVisible (levelKnob);
    levelKnob.setBounds (400, 100, 80, 80);
    handler.registerAllClients();

    std::atomic<bool> go { false };
    const auto produce = [&] (const char* id)
    {
        // Both threads spin here until the flag is set, so their 20000 changes each overlap with
        // one another and with the drains below.
        while (! go.load()) {}
        for (int i = 0; i < 20000; ++i)
            processor.parameter (id).setValueNotifyingHost ((float) (i % 100) / 100.0f);
    };
    std::thread audio (produce, "FilterFrequency"), midi (produce, "Level");
    go = true;

    for (int i = 0; i < 50; ++i)
        handler.drainChanges();

    audio.join();
    midi.join();
    // With both producers joined nothing new can be queued, so these drains work on a fixed
    // remainder.
    handler.drainChanges();
    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());

    handler.drainChanges();
    // Hiding the tip by hand and draining again shows whether an entry was left behind: a leftover
    // would bring the tip back.
    handler.hideTip();
    handler.drainChanges();
    EXPECT_FALSE (handler.getTip().isVisible()) << "every entry was drained: nothing is left to show";
}

TEST_F (TipFixture, NoTipsWhileAPatchLoads)
{
    handler.patchLoadStarted();
    processor.parameter ("FilterFrequency").setValueNotifyingHost (0.3f);
    handler.drainChanges();
    EXPECT_FALSE (handler.getTip().isVisible());

    handler.patchLoaded();
    processor.parameter ("FilterFrequency").setValueNotifyingHost (0.4f);
    handler.drainChanges();
    EXPECT_TRUE (handler.getTip().isVisible());
}

TEST_F (TipFixture, AMovingMacroShowsTheControlsItIsMappedTo)
{
    Knob macroKnob;
    macroKnob.setParameter (&processor.parameter ("macro1"));
    panel.addAndMakeVisible (macroKnob);
    macroKnob.setBounds (300, 100, 80, 80);
    handler.registerAllClients();
    handler.setMacroParameters ({ &processor.macro ("macro1") });
    // The mapping links the macro to the first knob's parameter, so moving "macro1" concerns two
    // clients: the macro's own knob and the mapped one.
    processor.macro ("macro1").addMapping ("FilterFrequency");

    processor.parameter ("macro1").setValueNotifyingHost (0.7f);
    handler.drainChanges();
    EXPECT_EQ (handler.getCurrentClient(), &knob) << "the mapped control's tip is the last shown";
}

} // namespace
} // namespace korvane::gui
