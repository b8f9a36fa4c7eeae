/*
 * Tests the editor's widgets and looks one at a time, without a processor or an editor. Most tests
 * make a small picture of known colours, hand it to a widget, paint the widget into an off-screen
 * image and read single pixels to learn which part of the picture was drawn. The rest ask for
 * sizes, fonts, colours and values directly, or send made-up mouse events to a knob.
 */
#include "EditorFixture.h"
#include "DesktopSupport.h"
#include "GuiTestSupport.h"

namespace
{
using namespace velotone_test;

// JUCE returns a null image for data it cannot decode, so a bad picture would show up in the tests
// as sizes of 0.
juce::Image decode (const juce::MemoryBlock& png)
{
    return juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
}

juce::Colour centreOf (juce::Component& c)
{
    // The scale of 1.0 gives one image pixel per component pixel, so component coordinates can be
    // used on the snapshot. A 40 by 40 component is read at (20, 20).
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (c.getWidth() / 2, c.getHeight() / 2);
}

TEST (FilmStrip, ShowsTheFrameOfTheValuesProportion)
{
    // The strip is 99 frames of 40 by 40 stacked downwards, 3960 pixels high in all, and the grey
    // level of each frame is its own index.
    FilmStripImage knob (decode (greyStrip (40, 40, 99)), 99, false);
    EXPECT_EQ (knob.getFrameWidth(), 40);
    EXPECT_EQ (knob.getFrameHeight(), 40);
    knob.setRange (-1.0, 1.0);
    knob.setSize (40, 40);

    // The lowest value shows frame 0 and the highest frame 98, the last one; 99 would lie past the
    // end. The middle of the range gives 0.5 * 98 = 49. The first element names the pair type,
    // which the plain braces after it are converted to.
    for (const auto& [value, frame] : { std::pair { -1.0, 0 }, { 1.0, 98 }, { 0.0, 49 } })
    {
        SCOPED_TRACE (value);
        knob.setValue (value);
        EXPECT_EQ (knob.getFrameIndex(), frame);
        // Since the grey equals the frame number, this proves that the reported frame is also the
        // one painted.
        EXPECT_EQ (centreOf (knob), juce::Colour::greyLevel (static_cast<float> (frame) / 255.0f));
    }

    // Read sideways, the same picture has frames 40 / 99 = 0 pixels wide in whole numbers, and a
    // frame is as high as the whole strip, 40 * 99 = 3960.
    FilmStripImage sideways (decode (greyStrip (40, 40, 99)), 99, true);
    EXPECT_EQ (sideways.getFrameWidth(), 0) << "a 40-wide picture holds no 99 frames side by side";
    EXPECT_EQ (sideways.getFrameHeight(), 3960);

    // A knob without a picture has to cope with having no frames: its size reads 0 and painting
    // leaves the component transparent.
    FilmStripImage blank (juce::Image(), 99, false);
    blank.setSize (40, 40);
    EXPECT_EQ (blank.getFrameWidth(), 0);
    EXPECT_EQ (centreOf (blank), juce::Colours::transparentBlack);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
}

TEST (FilmStrip, EachKnobKindDrawsItsRingOfTicks)
{
    namespace rings = velotone::tickRings;
    EXPECT_EQ (rings::silver.centre (100, 100).x, 50.0f);
    EXPECT_FLOAT_EQ (rings::silver.radius (100), 31.0f);
    EXPECT_FLOAT_EQ (rings::silver.tickWidth (100), 1.5f);
    EXPECT_EQ (rings::silver.centre (101, 100).x, 50.0f) << "the integer half";
    EXPECT_FLOAT_EQ (rings::pan.radius (100), 46.0f);
    EXPECT_FLOAT_EQ (rings::pan.tickWidth (100), 2.0f);
    // In proportion to the 2.0 at size 100, a size of 3 would give 0.06. The expected 0.1 is the
    // lower limit that keeps a tick visible.
    EXPECT_FLOAT_EQ (rings::pan.tickWidth (3), 0.1f);
    EXPECT_FLOAT_EQ (rings::tune.centre (100, 100).y, 42.0f);

    // Without a face the ticks show: the first points to the lower left, none straight down.
    KVJuce_VLP_SilverKnob knob (juce::Image(), 128, false);
    knob.setSize (100, 100);
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    const auto c = rings::silver.centre (100, 100);
    // Angles start at the right and grow clockwise, because y runs downwards: 90 is the bottom,
    // 120 the lower left, 270 the top, and 420, the same as 60, the lower right. The strongest
    // alpha of a 3 by 3 block is taken, so rounding to whole pixels cannot miss a thin tick.
    const auto inkNear = [&] (float degrees, float r)
    {
        const auto radians = juce::degreesToRadians (degrees);
        const auto x = juce::roundToInt (c.x + r * std::cos (radians));
        const auto y = juce::roundToInt (c.y + r * std::sin (radians));
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                most = std::max (most, static_cast<int> (image.getPixelAt (x + dx, y + dy).getAlpha()));
        return most;
    };
    // The ring's radius is 31 at this size, so a distance of 25 falls inside it. At 120 degrees x
    // is 50 - 12.5, left of the centre.
    EXPECT_GT (inkNear (120.0f, 25.0f), 100) << "first tick";
    EXPECT_GT (inkNear (270.0f, 25.0f), 100) << "top tick";
    EXPECT_GT (inkNear (420.0f, 25.0f), 100) << "last tick";
    EXPECT_EQ (inkNear (90.0f, 25.0f), 0) << "the gap at the bottom";
}

TEST (FilmStrip, ATuneKnobDraggedWithCtrlKeepsWholeNumbers)
{
    KVJuce_VLP_TuneKnob knob (juce::Image(), 99, false);
    knob.setRange (-24.0, 24.0);
    knob.setSize (60, 75);

    // Fractions are cut towards zero: 2.7 becomes 2 and -2.7 becomes -2, where rounding would give
    // 3 and -3, and rounding down would give -3 for the second.
    for (const auto& [start, expected] : { std::pair { 2.7, 2.0 }, { -2.7, -2.0 } })
    {
        SCOPED_TRACE (start);
        knob.setValue (start, juce::dontSendNotification);
        const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        // The event's position equals its mouse-down position, so the pointer has not moved and
        // the change of value comes from Ctrl alone.
        knob.mouseDrag (korvane::test::makeMouseEvent (knob, { 30.0f, 37.0f }, ctrl, { 30.0f, 37.0f }));
        EXPECT_DOUBLE_EQ (knob.getValue(), expected);
    }

    // Shift would make it a velocity drag; the knob drags the plain way.
    knob.setValue (0.0);
    const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    knob.mouseDown (korvane::test::makeMouseEvent (knob, { 30.0f, 37.0f }, plain, { 30.0f, 37.0f }));
    // The pointer goes 20 pixels up, from 37 to 17. The same drag is repeated below without Shift,
    // from the same start value of 0, and must end at the same value.
    knob.mouseDrag (korvane::test::makeMouseEvent (knob, { 30.0f, 17.0f }, shift, { 30.0f, 37.0f }));
    const auto withShift = knob.getValue();
    knob.mouseUp (korvane::test::makeMouseEvent (knob, { 30.0f, 17.0f }, plain, { 30.0f, 37.0f }));

    knob.setValue (0.0);
    knob.mouseDown (korvane::test::makeMouseEvent (knob, { 30.0f, 37.0f }, plain, { 30.0f, 37.0f }));
    knob.mouseDrag (korvane::test::makeMouseEvent (knob, { 30.0f, 17.0f }, plain, { 30.0f, 37.0f }));
    // Without this check, two drags that both did nothing would compare equal at 0.
    EXPECT_GT (withShift, 0.0);
    EXPECT_DOUBLE_EQ (withShift, knob.getValue());
}

TEST (ImageButtons, TwoHalvesShowTheStateAndTheFirstSizeIsOneHalf)
{
    // The picture is 100 by 40 with the "up" half on the left, so one half, and the button's first
    // size, is 50 by 40. The point (25, 20) is the middle of a half.
    KVJuce_VLP_ImageButton button (decode (twoHalves (100, 40, testColours::buttonUp, testColours::buttonDown)));
    EXPECT_EQ (button.getWidth(), 50);
    EXPECT_EQ (button.getHeight(), 40);
    EXPECT_EQ (button.getNormalImage().getPixelAt (25, 20), testColours::buttonUp);
    EXPECT_EQ (button.getDownImage().getPixelAt (25, 20), testColours::buttonDown);
    EXPECT_EQ (button.getOverImage().getPixelAt (25, 20), testColours::buttonUp);

    KVJuce_VLP_ImageToggleButton toggle (decode (twoHalves (100, 40, testColours::buttonUp, testColours::buttonDown)));
    // The size has other proportions than the 50 by 40 half, and the picture must still cover the
    // centre.
    toggle.setSize (30, 60);
    EXPECT_EQ (centreOf (toggle), testColours::buttonUp);
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (centreOf (toggle), testColours::buttonDown);
}

TEST (ImageKeyboard, KeysAreWholePixelsWideAndDrawnFromTheirPictures)
{
    juce::MidiKeyboardState state;
    KVJuce_VLP_Keyboard keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard,
                                  decode (twoHalves (20, 80, testColours::keyUp, testColours::keyDown)),
                                  decode (twoHalves (12, 50, juce::Colours::black, testColours::keyDown)));
    EXPECT_EQ (keyboard.getRangeStart(), 43);
    EXPECT_EQ (keyboard.getRangeEnd(), 77);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 43);

    // Notes 43 to 77 hold 21 white keys. 567 / 21 is exactly 27, and 580 / 21 is 27.6, cut to 27.
    // At a width of 20 the division would give 0, yet the key width must still be 27.
    for (const auto& [width, keyWidth] : { std::pair { 567, 27 }, { 580, 27 }, { 20, 27 } })
    {
        SCOPED_TRACE (width);
        keyboard.setSize (width, 100);
        EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), static_cast<float> (keyWidth));
    }

    keyboard.setSize (567, 100);
    // Note 60 is a C and so a white key. It is read at row 95 of 100, near the bottom, where the
    // black keys do not cover it.
    const auto c4 = keyboard.getRectangleForKey (60).toNearestInt();
    auto image = keyboard.createComponentSnapshot (keyboard.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (c4.getCentreX(), 95), testColours::keyUp);

    state.noteOn (1, 60, 1.0f);
    keyboard.repaint();
    image = keyboard.createComponentSnapshot (keyboard.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (c4.getCentreX(), 95), testColours::keyDown) << "a pressed key shows the right half";

    // A rectangle's right edge lies just outside it, so the last column of the top key is
    // getRight() - 1, here 566.
    const auto top = keyboard.getRectangleForKey (77).toNearestInt();
    EXPECT_EQ (image.getPixelAt (top.getRight() - 1, 95), juce::Colours::black) << "the keyboard's right border";
    EXPECT_EQ (keyboard.getRectangleForKey (43).getX(), 0.0f) << "the whole range in view";
    EXPECT_EQ (keyboard.getRectangleForKey (77).getRight(), 567.0f);
}

TEST (Looks, ThePatchSelectorsFontsFollowItsHeight)
{
    ComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setSize (300, 30);
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 12.0f);

    int width = 0, height = 0;
    // An item height of 25 comes back as 15, which allows a font of 15 / 1.3, about 11.5. That is
    // below the popup font's 12, so the text is measured at the smaller size, and 30 pixels are
    // added to its width.
    look.getIdealPopupMenuItemSize ("Glass", false, 25, width, height);
    EXPECT_EQ (height, 15);
    EXPECT_EQ (width, static_cast<int> (std::ceil (getEditorFont().withHeight (15.0f / 1.3f).getStringWidthFloat ("Glass"))) + 30)
        << "the font no taller than the item allows";
    // The second argument marks a separator, whose size does not depend on any text.
    look.getIdealPopupMenuItemSize ({}, true, 25, width, height);
    EXPECT_EQ (width, 50);
    EXPECT_EQ (height, 7);
}

TEST (Looks, TheDefaultLookIsCreamAndBlackInTheEditorsTypeface)
{
    KVJuce_VLP_DefaultLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xffdfdecd));
    EXPECT_EQ (look.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), juce::Colours::black);
    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), juce::Colour (0xffdfdecd));
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 50);

    const auto face = look.getTypefaceForFont (juce::Font (12.0f));
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), getEditorFont().getTypefaceName());

    const auto logo = createLogo();
    ASSERT_NE (logo, nullptr);
    EXPECT_EQ (logo->getDrawableBounds().getSmallestIntegerContainer(), juce::Rectangle<int> (0, 14, 200, 62)) << "the mark with its square at the lower right";
}

TEST (Looks, AlertBoxesKeepTheirTextClearOfTheIcon)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "an alert window asks the display about other windows";

    KVJuce_VLP_DefaultLookAndFeel look;

    // An alert with an icon has its text start 80 pixels further right than one without.
    for (const auto& [icon, textX] : { std::pair { juce::MessageBoxIconType::WarningIcon, 82 }, { juce::MessageBoxIconType::NoIcon, 2 } })
    {
        SCOPED_TRACE (textX);
        juce::AlertWindow alert ("", "", icon);
        alert.setLookAndFeel (&look);
        alert.setSize (400, 200);

        juce::AttributedString text;
        text.append ("Xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", juce::Font (20.0f), juce::Colours::black);
        juce::TextLayout layout;
        layout.createLayout (text, 300.0f);

        juce::Image image (juce::Image::ARGB, 400, 200, true);
        {
            // The inner block ends the Graphics object before the pixels are read, so all drawing
            // has reached the image.
            juce::Graphics g (image);
            look.drawAlertBox (g, alert, { 0, 0, 300, 100 }, layout);
        }

        // 400 is the image's width and stands for "nothing found", which then fails the upper
        // check below. Columns 0 to 2 are left out because the box's black outline would be taken
        // for text. Only pure black counts, so the grey edges of smoothed letters are passed over.
        int firstDark = 400;
        for (int x = 0; x < 200; ++x)
            for (int y = 30; y < 60; ++y)
                if (image.getPixelAt (x, y) == juce::Colours::black && x > 2)
                    firstDark = std::min (firstDark, x);

        EXPECT_GE (firstDark, textX);
        // Four pixels of play allow for the blank space before the first letter and its smoothed
        // edge.
        EXPECT_LE (firstDark, textX + 4);
        EXPECT_EQ (image.getPixelAt (200, 5), juce::Colour (0xffdfdecd));
        alert.setLookAndFeel (nullptr);
    }
}

} // namespace
