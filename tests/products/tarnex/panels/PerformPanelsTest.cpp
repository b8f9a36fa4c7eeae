/*
 * Drives the performance panel and the on-screen keyboard panel through their real child
 * components. Four switches stand for one keyboard-mode parameter: the tests set the parameter and
 * read which switch is lit, then click a switch and read the parameter, so both directions are
 * covered. Clicks arrive through the message queue and need pumping before their result can be
 * read. The keyboard test resizes its panel and checks that the key width follows.
 */
#include "products/tarnex/panels/PanelTestRig.h"
#include "support/MessagePump.h"

#include "tarnex/panels/perform/Tarn_Perform_Panel.h"
#include "tarnex/panels/perform/Tarnex_Keyboard_Panel.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/SwitchLookAndFeels.h"

namespace tarnex::test
{
namespace
{
using namespace Tarnex;

// Collects the mode switches in child order. They share one name, so only their position tells
// them apart, and it equals the mode's number: mode 3 lights entry 3. The pointers do not own the
// switches; the panel does.
struct PerformRig : PanelTestRig
{
    PerformRig()
    {
        place (panel, { 2204, 602, 375, 520 });

        for (auto* child : panel.getChildren())
            if (auto* s = dynamic_cast<KVJuce_ImageSwitch*> (child); s != nullptr && s->getName() == "KeyboardMode")
                modes.push_back (s);
    }

    std::vector<bool> lit() const
    {
        std::vector<bool> states;

        for (auto* s : modes)
            states.push_back (s->getToggleState());

        return states;
    }

    Tarn_Perform_Panel panel { state, processor.getProcessorData(), reference, selection };
    std::vector<KVJuce_ImageSwitch*> modes;
};

TEST (TarnexPerformPanel, EveryControlIsBoundInsideThePanelAndReachable)
{
    PerformRig rig;
    // The unison switch's box reaches 7 units past the panel's left edge.
    checkControls (rig, rig.panel, {}, {}, 7);

    ASSERT_EQ (rig.modes.size(), 4u) << "four switches, all named after the one parameter, so learning any maps it";
    // The switch still exists as a child with empty bounds, which keeps the positions of the
    // others equal to their mode numbers.
    EXPECT_TRUE (rig.modes[Tarn_Perform_Panel::duo]->getBounds().isEmpty()) << "Duo has no place";

    for (auto* s : rig.modes)
        EXPECT_NE (dynamic_cast<Tarnex_OnOffRockerSwitchLookAndFeel*> (&s->getLookAndFeel()), nullptr);

    EXPECT_TRUE (rig.find<KVJuce_Slider> (rig.panel, "Polyphony")->getTipText().isEmpty()) << "no value tip on the voices";

    for (const auto* knob : { "PanSpread", "DetuneAmount", "OutputAmp" })
        EXPECT_FALSE (rig.find<KVJuce_Slider> (rig.panel, knob)->getTipText().isEmpty()) << knob;

    EXPECT_TRUE (rig.find<KVJuce_Slider> (rig.panel, "DetuneAmount")->getHasModulation());
    EXPECT_FALSE (rig.find<KVJuce_Slider> (rig.panel, "PanSpread")->getHasModulation());
}

TEST (TarnexPerformPanel, TheLitModeSwitchFollowsKeyboardModeAlone)
{
    PerformRig rig;
    ASSERT_EQ (rig.modes.size(), 4u);

    // The order jumps about, so a switch that stayed lit from the previous case would show up as a
    // second true entry.
    const struct { float mode; std::vector<bool> lit; } cases[] {
        { 0.0f, { true, false, false, false } },
        { 3.0f, { false, false, false, true } },
        { 2.0f, { false, false, true, false } }, // Duo: none of the three visible ones
        { 1.0f, { false, true, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        rig.setPlain ("KeyboardMode", c.mode);
        EXPECT_EQ (rig.lit(), c.lit);
    }
}

TEST (TarnexPerformPanel, ClickingAModeSwitchSetsTheModeInOneGesture)
{
    PerformRig rig;
    ASSERT_EQ (rig.modes.size(), 4u);
    rig.setPlain ("KeyboardMode", 3.0f);

    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
        int changes = 0, begun = 0, ended = 0;
    } gestures;

    auto& mode = rig.parameter ("KeyboardMode");
    // Added after the mode was set to 3, so that write is not counted. The parameter keeps only a
    // pointer to the listener, which is why it has to be removed before the local object goes.
    mode.addListener (&gestures);

    for (int click = 0; click < 2; ++click)
    {
        SCOPED_TRACE (click);
        // triggerClick only posts a message, so the click takes effect while the queue is pumped.
        // The first click moves the mode from 3 to 1; the second writes 1 again and must not
        // switch the lamp off.
        rig.modes[Tarn_Perform_Panel::legato]->triggerClick();
        korvane::test::pumpMessagesFor (20);
        EXPECT_FLOAT_EQ (rig.plain ("KeyboardMode"), 1.0f);
        EXPECT_EQ (rig.lit(), (std::vector<bool> { false, true, false, false })) << "a second click leaves it lit";
    }

    mode.removeListener (&gestures);
    EXPECT_EQ (gestures.changes, 2) << "one write per click";
    EXPECT_EQ (gestures.begun, 2) << "each inside its own gesture";
    EXPECT_EQ (gestures.ended, 2);
}

TEST (TarnexKeyboardPanel, TwentyTwoWhiteKeysSpanThePanelAtAnyWidth)
{
    PanelTestRig rig;
    Tarnex_Keyboard_Panel panel { rig.state, rig.processor.getKeyboardState(), rig.reference, rig.selection };
    auto& keyboard = panel.getKeyboard();

    // Notes 48 to 84 are three octaves and the closing C: 3 * 7 + 1 = 22 white keys. A width of
    // 1828 therefore gives keys of 1828 / 22 = 83.09.
    EXPECT_EQ (keyboard.getRangeStart(), 48);
    EXPECT_EQ (keyboard.getRangeEnd(), 84);
    for (auto* scrollButton : keyboard.getChildren())
        EXPECT_FALSE (scrollButton->isVisible()) << "no scroll buttons";
    EXPECT_FLOAT_EQ (keyboard.getBlackNoteLengthProportion(), 0.65f);
    EXPECT_FLOAT_EQ (keyboard.getBlackNoteWidthProportion(), 0.75f);

    for (const auto width : { 1828, 915, 3000 })
    {
        SCOPED_TRACE (width);
        panel.setBounds (0, 0, width, 470);
        EXPECT_EQ (keyboard.getBounds(), panel.getLocalBounds());
        EXPECT_NEAR (keyboard.getKeyWidth(), width / 22.0f, 1e-4f);
        EXPECT_EQ (keyboard.getLowestVisibleKey(), 48);
        // Note 84 is a white key, so its start plus one key width is the right end of the
        // keyboard.
        EXPECT_NEAR (keyboard.getKeyStartPosition (84) + keyboard.getKeyWidth(), (float) width, 0.01f) << "the last white key ends at the edge";
    }

    panel.setBounds (0, 0, 1828, 470);
    EXPECT_NEAR (keyboard.getKeyWidth(), 83.09f, 0.005f);
}

} // namespace
} // namespace tarnex::test
