/*
 * Plays the on-screen keyboard with the mouse and checks the notes in its MIDI state, then changes
 * the state and checks the drawn keys. The fixture's constructor lays out notes 36 to 72 over 880
 * pixels, and SetUp puts the keyboard on the desktop or skips the test if there is none. Mouse
 * input reaches the state at once, while drawing follows through the message loop.
 */
#include "DesktopSupport.h"
#include "GuiTestSupport.h"

#include "gui/forms/Image_Keyboard.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane::gui
{
namespace
{

using korvane::test::makeMouseEvent;

struct KeyboardFixture : ::testing::Test
{
    void SetUp() override
    {
        if (! korvane::test::canUseDesktop())
            GTEST_SKIP() << "needs a display (run under Xvfb)";

        onDesktop = std::make_unique<korvane::test::ScopedDesktopComponent> (*keyboard);
    }

    KeyboardFixture()
    {
        keyboard->setAvailableRange (36, 72);
        keyboard->setBounds (0, 0, 880, 120);
    }

    // Both ends count: 36 to 72 is three octaves of 7 white keys plus the top C, which makes 22,
    // and 880 / 22 gives 40 pixels a key.
    int countWhiteKeys() const
    {
        int whites = 0;
        for (int note = keyboard->getRangeStart(); note <= keyboard->getRangeEnd(); ++note)
            whites += juce::MidiMessage::isMidiNoteBlack (note) ? 0 : 1;
        return whites;
    }

    /** Presses the middle of the white key of note and returns the note the state received. */
    void pressWhiteKey (int note)
    {
        // The upper part of a white key is shared with its black neighbours, so the press lands 5
        // pixels above the bottom.
        const auto area = keyboard->getRectangleForKey (note);
        keyboard->mouseDown (makeMouseEvent (*keyboard, { area.getCentreX(), area.getBottom() - 5.0f }));
    }

    // The order matters for teardown: onDesktop goes first, then the keyboard it refers to, and
    // last the state the keyboard releases its notes into.
    korvane::MidiKeyboardState state;
    std::unique_ptr<Image_Keyboard> keyboard = std::make_unique<Image_Keyboard> (state, juce::Image(), juce::Image(), juce::Image(), juce::Image());
    std::unique_ptr<korvane::test::ScopedDesktopComponent> onDesktop;
};

TEST_F (KeyboardFixture, TwentyTwoWhiteKeysFillTheWidth)
{
    EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), 40.0f);
    EXPECT_EQ (countWhiteKeys(), 22);
    EXPECT_FLOAT_EQ (keyboard->getRectangleForKey (72).getRight(), 880.0f);

    // 21 pixels over 22 keys would give less than 1 each, so the width is held at 1, even for an
    // empty keyboard.
    for (const int width : { 21, 10, 0 })
    {
        SCOPED_TRACE (width);
        keyboard->setSize (width, 120);
        EXPECT_FLOAT_EQ (keyboard->getKeyWidth(), 1.0f) << "never a key width of 0";
    }
}

TEST_F (KeyboardFixture, MousePlaysIntoTheStateAndMovingToAnotherKeyHandsTheNoteOver)
{
    pressWhiteKey (60);
    EXPECT_TRUE (state.isNoteOn (1, 60));

    const auto d = keyboard->getRectangleForKey (62);
    keyboard->mouseDrag (makeMouseEvent (*keyboard, { d.getCentreX(), d.getBottom() - 5.0f }));
    EXPECT_FALSE (state.isNoteOn (1, 60));
    EXPECT_TRUE (state.isNoteOn (1, 62));

    keyboard->mouseUp (makeMouseEvent (*keyboard, { d.getCentreX(), d.getBottom() - 5.0f }));
    EXPECT_FALSE (state.isNoteOn (1, 62));
}

TEST_F (KeyboardFixture, HeldNotesAreReleasedWhenHiddenUnfocusedOrDestroyed)
{
    // The first action shows the keyboard again so that the next case can press a key on it.
    const struct { const char* what; std::function<void (Image_Keyboard&)> action; } cases[] {
        { "hidden", [] (Image_Keyboard& k) { k.setVisible (false); k.setVisible (true); } },
        { "unfocused", [] (Image_Keyboard& k) { k.focusLost (juce::Component::focusChangedDirectly); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pressWhiteKey (48);
        ASSERT_TRUE (state.isNoteOn (1, 48));
        c.action (*keyboard);
        EXPECT_FALSE (state.isNoteOn (1, 48));
    }

    pressWhiteKey (50);
    ASSERT_TRUE (state.isNoteOn (1, 50));
    // The desktop wrapper refers to the keyboard and has to go before it.
    onDesktop.reset();
    keyboard.reset();
    EXPECT_FALSE (state.isNoteOn (1, 50)) << "destroyed";
}

TEST_F (KeyboardFixture, KeysDrawDownForNotesTheStatePlays)
{
    // As the audio thread's processNextMidiBuffer would: only the state's atomics change.
    state.processNextMidiEvent (juce::MidiMessage::noteOn (1, 64, 1.0f));
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return keyboard->isKeyDrawnDown (64); }));
    state.processNextMidiEvent (juce::MidiMessage::noteOff (1, 64));
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! keyboard->isKeyDrawnDown (64); }));
}

} // namespace
} // namespace korvane::gui
