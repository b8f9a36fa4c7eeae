/*
 * Checks the two-way link between a parameter and a JUCE slider. Building the attachment gives the
 * slider the parameter's name, range, value and text; after that, values pass both ways until
 * enabled is cleared, and a locked parameter no longer moves the slider. Changes on the test's own
 * thread arrive at once, those from another thread when the message loop runs.
 */
#include "GuiTestSupport.h"

#include "core/parameters/ProcessorParameterBase.h"
#include "gui/forms/SliderAttachment.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvane::gui
{
namespace
{

TEST (SliderAttachmentTest, RenamesTheSliderAndTakesTheParameterRange)
{
    korvane::test::GuiTestProcessor processor;
    juce::Slider slider;
    SliderAttachment attachment (processor.parameter ("FilterFrequency"), slider, &processor.undoManager);

    EXPECT_EQ (slider.getName(), "FilterFrequency");
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 20000.0);
    EXPECT_NEAR (slider.getValue(), 1000.0, 0.01) << "the slider starts at the parameter's value";
    // getText takes a normalised value, so 1000 is converted before the texts are compared.
    EXPECT_EQ (slider.getTextFromValue (1000.0), processor.parameter ("FilterFrequency").getText (processor.parameter ("FilterFrequency").convertTo0to1 (1000.0f), 0));
}

TEST (SliderAttachmentTest, EnabledFollowsBothWaysAndDisabledIsInert)
{
    korvane::test::GuiTestProcessor processor;
    auto& level = processor.parameter ("Level");
    juce::Slider slider;
    SliderAttachment attachment (level, slider, &processor.undoManager);

    // The synchronous notification reaches the attachment inside setValue, so the parameter can be
    // read on the next line.
    slider.setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (level.getValue(), 0.8f);
    level.setValueNotifyingHost (0.2f);
    EXPECT_NEAR (slider.getValue(), 0.2, 1e-6);

    attachment.enabled = false;
    slider.setValue (0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (level.getValue(), 0.2f) << "a disabled attachment sets nothing";
    level.setValueNotifyingHost (0.4f);
    EXPECT_NEAR (slider.getValue(), 0.9, 1e-6) << "and follows nothing";

    // The slider stands at 0.9 and the parameter at 0.4 here. What is checked is that the next
    // change gets through, not that enabling catches up.
    attachment.enabled = true;
    level.setValueNotifyingHost (0.6f);
    EXPECT_NEAR (slider.getValue(), 0.6, 1e-6);
}

TEST (SliderAttachmentTest, ALockedParameterDoesNotMoveTheSlider)
{
    korvane::test::GuiTestProcessor processor;
    auto& level = processor.parameter ("Level");
    juce::Slider slider;
    SliderAttachment attachment (level, slider, &processor.undoManager);

    // The cast to a reference throws if the parameter is of another type, so the test cannot pass
    // without a lock.
    dynamic_cast<ProcessorParameterBase&> (level).locked = true;
    level.setValueNotifyingHost (0.1f);
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-6);
}

TEST (SliderAttachmentTest, ChangesFromAnotherThreadArriveOnTheMessageThread)
{
    korvane::test::GuiTestProcessor processor;
    auto& level = processor.parameter ("Level");
    juce::Slider slider;
    SliderAttachment attachment (level, slider, &processor.undoManager);

    std::thread audio ([&] { level.setValueNotifyingHost (0.75f); });
    audio.join();
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-6) << "nothing touched the slider off the message thread";
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return std::abs (slider.getValue() - 0.75) < 1e-6; }));
}

} // namespace
} // namespace korvane::gui
