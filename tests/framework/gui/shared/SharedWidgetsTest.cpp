/*
 * Checks the small shared widgets and helpers one at a time, with no plug-in window around them.
 * Typed text is parsed to a number, and a parameter or a value tree property then takes that
 * number; the tests read the result back from the target rather than from the helper. Widgets are
 * drawn and judged by the colour of single pixels, or driven through their mouse and menu handlers
 * directly, so no click or open menu is needed. In the drag test each step starts from the state
 * the last one left.
 */
#include "GuiTestSupport.h"

#include "gui/shared/Display.h"
#include "gui/shared/DrawableButton.h"
#include "gui/shared/PopupDisplay.h"
#include "gui/shared/Resources.h"
#include "gui/shared/StepSnapping.h"
#include "gui/shared/TooltipClient.h"
#include "gui/shared/TranslucentOverlay.h"
#include "gui/shared/TypedNumber.h"
#include "gui/shared/VisitChildren.h"

#include <gtest/gtest.h>

namespace korvane::gui
{
namespace
{

using korvane::test::makeMouseEvent;
using korvane::test::pixelOf;

TEST (TypedNumberTest, OnlyOneDecimalNumberCounts)
{
    // A number may have blanks before it and a unit after it. A second number makes the text
    // invalid, even behind a slash: "1/4" is neither 1 nor 0.25.
    const struct { const char* text; bool counts; double value; } cases[] {
        { "12.5 dB", true, 12.5 }, { "-3", true, -3.0 }, { "  +0.25Hz ", true, 0.25 }, { ".5", true, 0.5 },
        { "abc", false, 0 }, { "1 2", false, 0 }, { "1/4", false, 0 }, { "", false, 0 }, { "1.2.3", false, 0 }, { "-", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto number = parseTypedNumber (c.text);
        // Must be an ASSERT: the value below is read from the optional, which holds nothing if
        // parsing failed.
        ASSERT_EQ (number.has_value(), c.counts);

        if (c.counts)
        {
            EXPECT_DOUBLE_EQ (*number, c.value);
        }
    }
}

TEST (TypedNumberTest, ParameterTakesNumbersClampedAndIgnoresTheRest)
{
    korvane::test::GuiTestProcessor processor;
    auto& frequency = processor.parameter ("FilterFrequency");

    EXPECT_TRUE (applyTypedNumber (frequency, "440 Hz"));
    // getValue() is normalised to 0..1, so it is converted back to the parameter's own unit before
    // it is compared. The tolerance covers that round trip in float.
    EXPECT_NEAR (frequency.convertFrom0to1 (frequency.getValue()), 440.0f, 0.01f);

    EXPECT_FALSE (applyTypedNumber (frequency, "1 2"));
    EXPECT_FALSE (applyTypedNumber (frequency, "fast"));
    EXPECT_NEAR (frequency.convertFrom0to1 (frequency.getValue()), 440.0f, 0.01f) << "a text that is not one number changes nothing";

    // A number outside the range still counts as accepted, so the result is true and the parameter
    // goes to the nearer end: 99999 gives the normalised value 1, -5 gives 0.
    EXPECT_TRUE (applyTypedNumber (frequency, "99999"));
    EXPECT_FLOAT_EQ (frequency.getValue(), 1.0f);
    EXPECT_TRUE (applyTypedNumber (frequency, "-5"));
    EXPECT_FLOAT_EQ (frequency.getValue(), 0.0f);
}

TEST (StepSnappingTest, NearestStepWithUpperOnTie)
{
    StepSnapping notches;
    for (int i = 0; i <= 100; i += 5)
        notches.steps.push_back ((float) i);

    // 12.5 is 2.5 away from both 10 and 15 and goes up to 15, while 12.4 is nearer to 10. Values
    // beyond the ends take the end step, so -3 gives 0 and 140 gives 100.
    const struct { double in, out; } cases[] { { 12.5, 15 }, { 12.4, 10 }, { -3, 0 }, { 140, 100 }, { 100, 100 }, { 0, 0 }, { 97.6, 100 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_DOUBLE_EQ (notches.nearest (c.in), c.out);
    }

    // Having steps is not enough to be active. nearest() works all the same, as the cases above
    // ran with both flags unset.
    EXPECT_FALSE (notches.isActive());
    notches.stepped = notches.engaged = true;
    EXPECT_TRUE (notches.isActive());
}

TEST (TooltipClientTest, TextAndTypedValuesOfParameterAndProperty)
{
    korvane::test::GuiTestProcessor processor;
    juce::Component owner;
    TooltipClient client (owner);

    EXPECT_TRUE (client.getTipText().isEmpty()) << "an unbound client has no text";
    EXPECT_FALSE (client.isBound());

    auto& frequency = processor.parameter ("FilterFrequency");
    client.setParameter (&frequency);
    client.setValueFromText ("250 Hz");
    // The unit is added to the parameter's own text, which is asked for with a limit of 6
    // characters.
    EXPECT_EQ (client.getTipText(), frequency.getText (frequency.getValue(), 6) + " Hz");
    EXPECT_NEAR (frequency.convertFrom0to1 (frequency.getValue()), 250.0f, 0.01f);

    juce::ValueTree settings ("settings");
    client.setParameter (nullptr);
    // From here typed text goes to the property. It is stored as a number, so "1.5x" becomes 1.5
    // and the tip shows no unit.
    client.setProperty (settings, "zoom");
    client.setValueFromText ("1.5x");
    EXPECT_DOUBLE_EQ ((double) settings["zoom"], 1.5);
    EXPECT_EQ (client.getTipText(), "1.5");
    // Text without a number leaves the stored value as it was.
    client.setValueFromText ("wide");
    EXPECT_DOUBLE_EQ ((double) settings["zoom"], 1.5);
}

TEST (VisitChildrenTest, VisitsEveryDescendantOfTheTypeOnly)
{
    juce::Component root, panel;
    juce::Label a, b;
    juce::TextButton button;
    root.addChildComponent (panel);
    root.addChildComponent (a);
    panel.addChildComponent (button);
    panel.addChildComponent (b);

    juce::StringArray visited;
    a.setName ("a");
    b.setName ("b");
    visitChildrenOfType<juce::Label> (&root, [&] (juce::Label& label) { visited.add (label.getName()); });
    // The walk goes into a child's own children before it moves to the next sibling: b lies inside
    // panel, which was added before a, so b comes first.
    EXPECT_EQ (visited, juce::StringArray ({ "b", "a" }));

    int count = 0;
    visitChildrenOfType<juce::Label> (&b, [&] (juce::Label&) { ++count; });
    EXPECT_EQ (count, 0) << "the component itself is not visited";
}

// A black square that fills its whole view box, so the centre pixel of a button shows the icon's
// colour and not a gap in the drawing.
const char* const squareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><rect x="0" y="0" width="24" height="24" fill="#000"/></svg>)";

TEST (DrawableButtonTest, BlackPartsTakeTheStateColourAndSetColoursRepaintsThem)
{
    DrawableButton button (squareSvg, (int) strlen (squareSvg), juce::Colour (0xff48f0ef));
    button.setBounds (0, 0, 40, 40);
    EXPECT_EQ (button.getName(), "button");
    EXPECT_EQ (pixelOf (button, 20, 20), juce::Colour (0xff48f0ef));

    // The first colour is the one for the normal state, which the pixel below shows. The icon has
    // to be coloured anew, since it was already drawn in the old colour.
    button.setColours (juce::Colour (0xfffe5000), juce::Colour (0xffff8040), juce::Colour (0xffa03000));
    EXPECT_EQ (pixelOf (button, 20, 20), juce::Colour (0xfffe5000));
    EXPECT_EQ (button.getNormalColour(), juce::Colour (0xfffe5000));
}

TEST (DrawableButtonTest, ToggleFormShowsItsOnIconWhileOn)
{
    DrawableButton button (squareSvg, (int) strlen (squareSvg), juce::Colour (0xff00ff00), squareSvg, (int) strlen (squareSvg), juce::Colour (0xffff0000));
    button.setBounds (0, 0, 40, 40);
    EXPECT_EQ (pixelOf (button, 20, 20), juce::Colour (0xff00ff00));
    EXPECT_TRUE (button.getClickingTogglesState());

    // No notification is sent, so the new icon must follow from the toggle state alone and not
    // from a click handler.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixelOf (button, 20, 20), juce::Colour (0xffff0000));
}

TEST (DrawableButtonTest, UnparsableIconLeavesTheButtonUsable)
{
    const char* broken = "<svg";
    DrawableButton button (broken, 4, juce::Colours::white);
    button.setBounds (0, 0, 20, 20);
    EXPECT_NE (pixelOf (button, 10, 10), juce::Colours::white) << "no icon is drawn";
}

TEST (ResourcesTest, MissingOrInvalidResourcesGiveNothing)
{
    // Covers both ways to fail: an unknown name gives an empty resource, and "text_png" is found
    // but its nine bytes do not decode as an image.
    const ResourceLookup lookup = [] (const char* name) -> Resource
    {
        if (juce::String (name) == "square_svg")
            return { squareSvg, (int) strlen (squareSvg) };
        if (juce::String (name) == "text_png")
            return { "not a png", 9 };
        return {};
    };

    EXPECT_NE (loadDrawable (lookup, "square_svg"), nullptr);
    EXPECT_EQ (loadDrawable (lookup, "missing_svg"), nullptr);
    // An empty lookup gives null too, even for a name that the lookup above knows.
    EXPECT_EQ (loadDrawable ({}, "square_svg"), nullptr);
    EXPECT_FALSE (loadImage (lookup, "text_png").isValid());
    EXPECT_FALSE (loadImage (lookup, "missing_png").isValid());
}

TEST (TranslucentOverlayTest, DimsWithBlackAtItsOpacity)
{
    TranslucentOverlay overlay;
    overlay.setBounds (0, 0, 200, 200);
    EXPECT_FLOAT_EQ (overlay.opacity, 0.4f);
    EXPECT_FLOAT_EQ (overlay.cornerSize, 33.0f);

    const auto centre = pixelOf (overlay, 100, 100);
    EXPECT_EQ (centre.getRed(), 0);
    // Black at opacity 0.4 leaves red at 0 and shows up in the alpha alone. The tolerance allows
    // for rounding to 8 bits.
    EXPECT_NEAR (centre.getFloatAlpha(), 0.4f, 0.01f);
    EXPECT_TRUE (pixelOf (overlay, 0, 0).isTransparent()) << "rounded corners leave the corner clear";
}

TEST (DisplayTest, VerticalDragMovesTenPixelsPerWholeStepWithinTheRange)
{
    Display display;
    display.setBounds (0, 0, 80, 30);
    display.setRange (0.0, 20.0, 1.0);
    display.setValue (5.0);

    // Distances count from the press at y = 15, not from the last drag. 25 pixels up to -10 are
    // 2.5 steps, and 5 + 2.5 = 7.5 gives 7; 25 pixels down to 40 give 2.5 and so 2. Part of a step
    // thus always falls to the lower value. The last two drags go past the range and stop at 0 and
    // 20.
    const struct { float y; double expected; } drags[] { { 15.0f, 5.0 }, { -10.0f, 7.0 }, { -19.0f, 8.0 }, { 40.0f, 2.0 }, { 400.0f, 0.0 }, { -900.0f, 20.0 } };
    const juce::Point<float> press (40.0f, 15.0f);
    display.mouseDown (makeMouseEvent (display, press, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), press));

    for (const auto& drag : drags)
    {
        SCOPED_TRACE (drag.y);
        display.mouseDrag (makeMouseEvent (display, { 40.0f, drag.y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), press));
        EXPECT_DOUBLE_EQ (display.getValue(), drag.expected);
    }

    display.draggable = false;
    // If this drag counted, its 115 pixels up from the press would give 5 + 11 = 16, so 20 shows
    // that it was ignored.
    display.mouseDrag (makeMouseEvent (display, { 40.0f, -100.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), press));
    EXPECT_DOUBLE_EQ (display.getValue(), 20.0) << "a display that is not draggable ignores drags";
}

TEST (PopupDisplayTest, MenuItemsAreEntryNumbersFromOneAndAChangeCallsTheOwner)
{
    PopupDisplay display ({ "Saw", "Square", "Triangle", "Noise" });
    int changes = 0;
    display.onChange = [&] { ++changes; };

    juce::StringArray texts;
    juce::Array<int> ids;
    const auto menu = display.createMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.add (it.getItem().text);
        ids.add (it.getItem().itemID);
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Saw", "Square", "Triangle", "Noise" }));
    // Numbering starts at 1 because JUCE reports a dismissed menu as 0.
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4 }));

    // Item 3 is the value 2, since values count the entries from zero.
    display.handleMenuResult (3);
    EXPECT_DOUBLE_EQ (display.getValue(), 2.0);
    EXPECT_EQ (display.getDisplayText (display.getValue()), "Triangle");
    EXPECT_EQ (changes, 1);

    display.handleMenuResult (3);
    display.handleMenuResult (0);
    display.handleMenuResult (9);
    EXPECT_EQ (changes, 1) << "the same entry, a dismissed menu or an unknown item change nothing";
}

} // namespace
} // namespace korvane::gui
