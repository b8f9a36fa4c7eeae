/*
 * Tests the display that shows the last reported parameter and the component that draws a shadow
 * behind another one. A report made on the message thread updates the labels at once, while one
 * from another thread is stored first and shown when messages are pumped. Typed text goes the
 * other way, from the value label to the parameter, and invalid text is replaced by the current
 * value. The shadow is compared pixel by pixel with a reference drawn here, and must follow the
 * browser's bounds, visibility and deletion.
 */
#include "TarnexGuiRig.h"

#include "support/MessagePump.h"
#include "tarnex/framework/gui/Parameter_Display.h"
#include "tarnex/framework/gui/ShadowImageComponent.h"

#include <gtest/gtest.h>

#include <thread>

namespace tarnex::test
{
namespace
{
using korvane::gui::Parameter_Display;
using korvane::gui::ShadowImageComponent;

/** The smallest display: shows the reported parameter's value text. */
struct ValueDisplay final : Parameter_Display
{
    explicit ValueDisplay (juce::AudioProcessorValueTreeState& s) : Parameter_Display (&s)
    {
        // Setting the label's text with a notification runs this callback, which is how the tests
        // imitate typing.
        valueLabel.onTextChange = [this] { applyTypedValue(); };
    }

    // Left empty because the tests call parameterChanged directly, so no listener on the state is
    // needed.
    void registerListeners() override {}
    void unregisterListeners() override {}
    void updatePatchName() override {}

    // Counts the call even when no parameter is found, in which case the labels keep their text.
    // The value text is set without notification, since a notification would send it back through
    // applyTypedValue as if it had been typed. The label is made visible again because setMainText
    // hides it.
    void handleAsyncUpdate() override
    {
        ++updates;

        if (auto* p = getCurrentParameter())
        {
            nameLabel.setText (p->getName (50), juce::dontSendNotification);
            valueLabel.setText (p->getText (p->getValue(), 6), juce::dontSendNotification);
            valueLabel.setVisible (true);
        }
    }

    void timerCallback() override { stopTimer(); }

    int updates = 0;
};

TEST (TarnexParameterDisplay, TheNameTakesSeventyPercentAndTheValueTheRest)
{
    TarnexGuiRig rig;
    ValueDisplay display (rig.processor.state);

    // The name's share is rounded down and the value takes what remains, so no pixel is lost: 101
    // * 0.7 = 70.7 gives 70 and 31, and 15 * 0.7 = 10.5 gives 10 and 5. Width 0 must give two
    // empty labels.
    const struct { int width; int nameWidth; } cases[] { { 300, 210 }, { 101, 70 }, { 15, 10 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        display.setSize (c.width, 40);
        EXPECT_EQ (display.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, c.nameWidth, 40));
        EXPECT_EQ (display.getValueLabel().getBounds(), juce::Rectangle<int> (c.nameWidth, 0, c.width - c.nameWidth, 40));
        EXPECT_FLOAT_EQ (display.getNameLabel().getFont().getHeight(), 20.0f);
        EXPECT_FLOAT_EQ (display.getValueLabel().getFont().getHeight(), 20.0f);
    }
}

TEST (TarnexParameterDisplay, TheMainTextHidesTheValueAndTheValueLabelIsEditable)
{
    TarnexGuiRig rig;
    ValueDisplay display (rig.processor.state);
    auto& value = display.getValueLabel();
    EXPECT_FALSE (value.isVisible());
    EXPECT_TRUE (value.isEditableOnSingleClick());
    EXPECT_FALSE (value.doesLossOfFocusDiscardChanges());
    EXPECT_TRUE (value.getJustificationType().testFlags (juce::Justification::right));
    EXPECT_FALSE (display.getNameLabel().isEditable());

    display.parameterChanged ("Portamento", 1.0f);
    EXPECT_TRUE (value.isVisible());

    display.setMainText ("Welcome to Tarnex");
    EXPECT_EQ (display.getNameLabel().getText(), "Welcome to Tarnex");
    EXPECT_TRUE (value.getText().isEmpty());
    EXPECT_FALSE (value.isVisible());
    display.parameterChanged ("Portamento", 2.0f);
    // One update for each of the two parameterChanged calls. Both ran without pumping, and
    // setMainText added none.
    EXPECT_EQ (display.updates, 2) << "busy only while the main text is set";
}

TEST (TarnexParameterDisplay, ChangesFromAnotherThreadUpdateOnTheMessageThread)
{
    TarnexGuiRig rig;
    ValueDisplay display (rig.processor.state);

    // The join comes before the checks, so the report is complete and reading it does not race.
    // The update still has to wait, because this thread has not yet pumped any messages.
    std::thread audio ([&] { display.parameterChanged ("Portamento", 1.5f); });
    audio.join();
    EXPECT_EQ (display.updates, 0);
    EXPECT_EQ (display.getCurrentParameter(), &rig.parameter ("Portamento"));
    EXPECT_DOUBLE_EQ (display.getNewValue(), 1.5);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return display.updates == 1; }));

    display.parameterChanged ("NoSuchParameter", 0.0f);
    EXPECT_EQ (display.getCurrentParameter(), nullptr) << "an unknown ID leaves no parameter to show";
}

TEST (TarnexParameterDisplay, ATypedValueSetsTheParameterOnlyWhenItIsOneNumber)
{
    TarnexGuiRig rig;
    ValueDisplay display (rig.processor.state);
    // Makes Polyphony the parameter that typed values go to. It is only a report and does not set
    // the parameter.
    display.parameterChanged ("Polyphony", 6.0f);

    // The cases share one parameter and depend on their order: "3 voices" sets 3, "abc" and "1 2"
    // must leave that 3 alone, and "5" then shows that a valid number still works after the
    // refusals.
    const struct { const char* typed; float expected; } cases[] { { "3 voices", 3.0f }, { "abc", 3.0f }, { "1 2", 3.0f }, { "5", 5.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        display.getValueLabel().setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (rig.plain ("Polyphony"), c.expected);
    }

    const auto updatesBefore = display.updates;
    display.getValueLabel().setText ("none", juce::sendNotificationSync);
    EXPECT_EQ (display.updates, updatesBefore + 1) << "an invalid text restores the value text";
    EXPECT_EQ (display.getValueLabel().getText(), rig.parameter ("Polyphony").getText (rig.parameter ("Polyphony").getValue(), 6));
}

// Draws the expected shadow on a cleared image of the parent's size: black, radius 35, moved down
// by 5. These values must match the component's own, because the comparison allows no tolerance.
juce::Image shadowFor (juce::Rectangle<int> area, juce::Rectangle<int> parentSize)
{
    juce::Image image (juce::Image::ARGB, parentSize.getWidth(), parentSize.getHeight(), true);
    juce::Graphics g (image);
    juce::Path path;
    path.addRectangle (area);
    juce::DropShadow (juce::Colours::black, 35, { 0, 5 }).drawForPath (g, path);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Sizes are compared first, so the loops can use the bounds of one image for both.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

TEST (TarnexShadowImage, CastsTheShadowOfTheWidenedBoundsAndFollows)
{
    juce::Component parent, browser;
    parent.setSize (400, 300);
    parent.addAndMakeVisible (browser);
    browser.setBounds (100, 50, 200, 150);

    ShadowImageComponent shadow;
    shadow.setFollowedComponent (&browser);
    EXPECT_TRUE (shadow.isVisible());
    // The shadow's area is the browser widened by 10 on the left and right only: x 100 - 10 = 90
    // and width 200 + 20 = 220, with y and height unchanged.
    EXPECT_TRUE (samePixels (shadow.getImage(), shadowFor ({ 90, 50, 220, 150 }, parent.getLocalBounds())));
    EXPECT_FALSE (samePixels (shadow.getImage(), shadowFor (browser.getBounds(), parent.getLocalBounds())))
        << "the widened area is what shows";

    // No seam: along a line above the browser the shadow fades evenly, also where the
    // browser's own edge would fall.
    const auto& image = shadow.getImage();
    // The line runs 5 pixels above the browser's top and crosses both x = 90, the widened edge,
    // and x = 100, the browser's own edge. A second shadow drawn from the real bounds would show
    // as a jump in alpha.
    for (int x = 85; x < 110; ++x)
    {
        SCOPED_TRACE (x);
        EXPECT_LE (std::abs (image.getPixelAt (x, 45).getAlpha() - image.getPixelAt (x + 1, 45).getAlpha()), 3);
    }

    // Only the browser is moved, with no call to the shadow, so the new image must come from the
    // shadow listening to it: { 20, 30, 100, 100 } widens to { 10, 30, 120, 100 }.
    browser.setBounds (20, 30, 100, 100);
    EXPECT_TRUE (samePixels (shadow.getImage(), shadowFor ({ 10, 30, 120, 100 }, parent.getLocalBounds())));
    EXPECT_EQ (shadow.getImage().getPixelAt (399, 299).getAlpha(), 0) << "nothing far from the browser";

    browser.setVisible (false);
    EXPECT_FALSE (shadow.isVisible());
    browser.setVisible (true);
    EXPECT_TRUE (shadow.isVisible());
}

TEST (TarnexShadowImage, OutlivesTheComponentItFollows)
{
    juce::Component parent;
    parent.setSize (200, 200);
    ShadowImageComponent shadow;
    {
        // Declared in an inner scope so that it is deleted while its parent and the shadow live
        // on.
        juce::Component browser;
        parent.addAndMakeVisible (browser);
        browser.setBounds (10, 10, 50, 50);
        shadow.setFollowedComponent (&browser);
    }
    // Changing the followed component means letting go of the old one, which no longer exists. A
    // plain pointer kept to it would be used after deletion here.
    shadow.setFollowedComponent (nullptr);
    SUCCEED() << "no listener left on a deleted component";
}

} // namespace
} // namespace tarnex::test
