/*
 * These tests check the macro section from both sides: the knob labels follow the selected patch
 * entry, and the sliders and plug-in parameters drive each other. Knob indices start at 0, so knob
 * 1 belongs to "macro2".
 */
#include "BrowserFixture.h"

namespace korvane::upb
{
namespace
{

using test::BrowserFixture;

TEST_F (BrowserFixture, MacroLabelsFollowTheSelectedEntry)
{
    makeLibrary ({ "Init" });
    auto browser = openBrowser();
    auto& section = browser->getMacroSection();

    juce::ValueTree entry (ids::patchEntry);
    // An empty label falls back to the default "Macro 1".
    entry.setProperty (ids::macroLabel1, "", nullptr).setProperty (ids::macroLabel2, "Wobble", nullptr).setProperty (ids::selected, true, nullptr);
    section.patchSelected (entry);
    EXPECT_EQ (section.getKnob (0).label.getText(), "Macro 1");
    EXPECT_EQ (section.getKnob (1).label.getText(), "Wobble");

    juce::ValueTree other (ids::patchEntry);
    // An entry that is not selected is ignored, so "Wobble" stays.
    other.setProperty (ids::macroLabel2, "Growl", nullptr).setProperty (ids::selected, false, nullptr);
    section.patchSelected (other);
    EXPECT_EQ (section.getKnob (1).label.getText(), "Wobble");
}

TEST_F (BrowserFixture, MacroKnobsAndTheirParametersMoveTogether)
{
    makeLibrary ({ "Init" });
    auto browser = openBrowser();
    auto& section = browser->getMacroSection();
    auto* macro2 = env.processor.state.getParameter ("macro2");
    ASSERT_NE (macro2, nullptr);

    // The synchronous notification has set the parameter by the time the call returns, whereas the
    // way back below needs the message loop.
    section.getKnob (1).slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (macro2->getValue(), 0.75f);

    macro2->setValueNotifyingHost (0.25f);
    test::pumpMessagesFor (20);
    EXPECT_DOUBLE_EQ (section.getKnob (1).slider.getValue(), 0.25);
    EXPECT_EQ (section.getKnob (0).slider.parameter, env.processor.state.getParameter ("macro1"));

    // Square knobs in the right half, labels centred under them.
    section.setSize (400, 200);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        const auto& knob = section.getKnob (i);
        EXPECT_EQ (knob.slider.getWidth(), knob.slider.getHeight());
        // An eighth of the width of 400 is 50, so the centres lie at 251 and 351.
        EXPECT_EQ (knob.slider.getBounds().getCentreX(), (i == 0 ? 5 : 7) * 50 + 1);
        EXPECT_EQ (knob.label.getBounds().getCentreX(), knob.slider.getBounds().getCentreX());
        EXPECT_GT (knob.label.getY(), knob.slider.getY());
    }
}

} // namespace
} // namespace korvane::upb
