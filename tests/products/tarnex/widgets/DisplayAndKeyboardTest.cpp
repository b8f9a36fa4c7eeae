/*
 * Checks what a value display writes and how clicks and drags change its value, then the key sizes
 * and pictures of an on-screen keyboard. Text is mostly compared as a string. Painting is judged
 * by reading pixels of a rendered image at points chosen to lie inside one known key. Mouse events
 * are made up and passed straight to the component, so no window is needed.
 */
#include "WidgetTestArt.h"

#include "support/MouseEvents.h"
#include "tarnex/widgets/KVJuce_Display.h"
#include "tarnex/widgets/KVJuce_Image_Keyboard.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnex::test;
using korvane::test::makeMouseEvent;
using Words = Tarnex::KVJuce_Display::Words;

TEST (DisplayTest, ShowsTheWordAtItsValueOrTheNumber)
{
    Tarnex::KVJuce_Display display;
    display.setRange (0.0, 127.0, 1.0);

    // Note names below 12 carry no octave. From 12 on the octave is the value divided by 12, less
    // one: 60 gives 5 - 1 = 4, so C4, and 127 gives 10 - 1 = 9 with 7 left over, so G9. The key
    // list has twelve names, 0 to 11, which makes 12 the first value past its end.
    const struct { Words words; double value; const char* text; } cases[] = {
        { Words::noteNames, 0, "C" }, { Words::noteNames, 11, "B" }, { Words::noteNames, 12, "C0" }, { Words::noteNames, 60, "C4" },
        { Words::noteNames, 61, "C#4" }, { Words::noteNames, 107, "B7" }, { Words::noteNames, 108, "C8" }, { Words::noteNames, 127, "G9" },
        { Words::keys, 1, "C#" }, { Words::keys, 11, "B" }, { Words::scales, 3, "Melodic Minor" },
        { Words::sequenceDirections, 2, "Forwards/Backwards" }, { Words::upDownRandom, 2, "Random" },
        { Words::number, 64, "64" },
        // Past the end of a list the display shows its number rather than reading beyond it.
        { Words::scales, 4, "4" }, { Words::keys, 12, "12" }, { Words::upDownRandom, 90, "90" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        display.setWords (c.words);
        display.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (display.getDisplayText(), c.text);
    }

    display.setKeyMode();
    EXPECT_EQ (display.getWords(), Words::keys);
    display.setScaleMode();
    EXPECT_EQ (display.getWords(), Words::scales);
}

TEST (DisplayTest, ClicksStepUpInTheUpperHalfAndDownInTheLower)
{
    Tarnex::KVJuce_Display display;
    display.setRange (0.0, 5.0, 1.0);
    display.setSize (80, 40);
    // Switched off for the click test. The drag test below leaves it at its default.
    display.verticalDrag = false;

    // Presses and releases at the same point, so the gesture holds no drag, and returns the value
    // after the complete click.
    const auto click = [&display] (float y)
    {
        display.mouseDown (makeMouseEvent (display, { 40.0f, y }, {}, { 40.0f, y }));
        display.mouseUp (makeMouseEvent (display, { 40.0f, y }, {}, { 40.0f, y }));
        return display.getValue();
    };

    // The display is 40 high, so its halves meet at 20: y = 5 lies in the upper one and y = 35 in
    // the lower.
    display.setValue (3.0);
    EXPECT_EQ (click (5.0f), 4.0);
    display.setValue (3.0);
    EXPECT_EQ (click (35.0f), 2.0);
    display.setValue (5.0);
    EXPECT_EQ (click (5.0f), 5.0) << "the maximum holds";
    display.setValue (0.0);
    EXPECT_EQ (click (35.0f), 0.0) << "the minimum holds";

    // Three separate switches each stop the step. The first two are put back before the next is
    // tried, so each result depends on one of them alone.
    display.setValue (3.0);
    display.blockSteps = true;
    EXPECT_EQ (click (5.0f), 3.0);
    display.blockSteps = false;
    display.locked = true;
    EXPECT_EQ (click (5.0f), 3.0);
    display.locked = false;
    display.draggable = false;
    EXPECT_EQ (click (5.0f), 3.0);
}

TEST (DisplayTest, TenPixelsUpwardAddOne)
{
    Tarnex::KVJuce_Display display;
    // No interval is given, so values between whole numbers such as 7.5 are kept.
    display.setRange (0.0, 20.0);
    display.setValue (5.0);
    display.setSize (80, 40);
    const auto press = juce::Point<float> (40.0f, 20.0f);

    display.mouseDown (makeMouseEvent (display, press, {}, press));
    display.mouseDrag (makeMouseEvent (display, { 40.0f, 10.0f }, {}, press));
    EXPECT_DOUBLE_EQ (display.getValue(), 6.0);
    // This point is 25 pixels above the press at y = 20, which adds 2.5 to the starting 5.
    display.mouseDrag (makeMouseEvent (display, { 40.0f, -5.0f }, {}, press));
    EXPECT_DOUBLE_EQ (display.getValue(), 7.5);
    // 280 pixels down would take off 28, far below the range, so the minimum is expected.
    display.mouseDrag (makeMouseEvent (display, { 40.0f, 300.0f }, {}, press));
    EXPECT_DOUBLE_EQ (display.getValue(), 0.0) << "limited to the range";
    display.mouseUp (makeMouseEvent (display, { 40.0f, 300.0f }, {}, press));
    EXPECT_DOUBLE_EQ (display.getValue(), 0.0) << "a drag's release adds no step";

    display.locked = true;
    display.mouseDown (makeMouseEvent (display, press, {}, press));
    // 20 pixels upward would add 2 if the lock did not hold.
    display.mouseDrag (makeMouseEvent (display, { 40.0f, 0.0f }, {}, press));
    EXPECT_DOUBLE_EQ (display.getValue(), 0.0);
}

TEST (DisplayTest, PaintsItsTextInTheLabelColour)
{
    Tarnex::KVJuce_Display display;
    display.setRange (0.0, 127.0, 1.0);
    display.setValue (88.0);
    display.setColour (juce::Label::textColourId, juce::Colours::red);
    display.setSize (120, 50);

    const auto image = render (display);
    int red = 0;

    // Only pure red counts. Smoothed glyph edges blend with the background and are left out, so
    // the limit of 50 asks for solid strokes without fixing an exact shape.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            red += image.getPixelAt (x, y) == juce::Colours::red ? 1 : 0;

    EXPECT_GT (red, 50);
}

TEST (KeyboardTest, TwentyOneWhiteKeysFillTheWidth)
{
    juce::MidiKeyboardState state;
    Tarnex::KVJuce_Image_Keyboard keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);

    keyboard.setSize (420, 100);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 20.0f);
    // 20 pixels over 21 keys is less than one pixel each, so the earlier key width of 20 is kept.
    // The next size, 630, gives 30 again by plain division.
    keyboard.setSize (20, 100);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 20.0f) << "too narrow for a key: the width stays";
    keyboard.setSize (630, 100);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 30.0f);
}

TEST (KeyboardTest, KeysShowTheirPicturesUpAndDown)
{
    juce::MidiKeyboardState state;
    Tarnex::KVJuce_Image_Keyboard keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    // 48 to 83 is three whole octaves with seven white keys each, so the 21 white keys fill the
    // 420 pixels at 20 each.
    keyboard.setAvailableRange (48, 83);
    keyboard.setLowestVisibleKey (48);
    keyboard.setSize (420, 100);

    // Adds half of the 20 pixel key width to land in the middle of a white key. Sampling at y = 90
    // keeps clear of the black keys, which cover only the upper part.
    const auto whiteKeyBottom = [&keyboard] (int note) { return keyboard.getKeyStartPosition (note) + 10.0f; };
    // Only key 52 is held, so 48 serves as the untouched key in the same image.
    state.noteOn (1, 52, 1.0f);
    keyboard.repaint();
    const auto image = render (keyboard);

    EXPECT_EQ (shownAt (image, (int) whiteKeyBottom (48), 90), (Shown { whiteUpTag, 0 }));
    EXPECT_EQ (shownAt (image, (int) whiteKeyBottom (52), 90), (Shown { whiteDownTag, 0 }));
    // 49 is a black key. Four pixels in from its start and 20 down falls on its picture and not on
    // the white keys around it.
    EXPECT_EQ (shownAt (image, (int) keyboard.getKeyStartPosition (49) + 4, 20), (Shown { blackUpTag, 0 }));
    EXPECT_EQ (image.getPixelAt ((int) keyboard.getKeyStartPosition (48), 90), juce::Colours::black) << "a black line between keys";
}

} // namespace
