/*
 * Tests the standalone program's audio and MIDI settings from the inside out: the conversion
 * between channels and item ids, the texts of the buffer size and sample rate items, the device
 * selector with its added channel row, the scrolling settings component, and the dialog that
 * reports channel choices. A fake audio device takes the place of real hardware, and its static
 * fields decide what the next device manager finds, so they must be set before a holder is built.
 * Changes are delivered through the message loop, which is why the tests pump messages before
 * counting callbacks.
 */
#include "DesktopSupport.h"
#include "StandaloneTestSupport.h"
#include "support/MessagePump.h"
#include "velotone/settings/DeviceSettingsChoices.h"
#include "velotone/settings/KV_AudioDeviceSelectorComponent.h"
#include "velotone/settings/StandaloneSettingsComponent.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

/** What the dialog needs of a holder: a device manager on the test device, a processor with
    one stereo output and a mute value; the feedback risk is the test's to choose. */
class DialogHolder final : public gui::StandaloneHolder
{
public:
    explicit DialogHolder (bool risk = false) : feedbackRisk (risk)
    {
        // The test type has to be added before initialise, because the manager creates the
        // platform's own device types when its list is empty. That would bring the machine's real
        // devices into the test.
        deviceManager.addAudioDeviceType (std::make_unique<TestAudioDeviceType>());
        deviceManager.initialise (0, 2, nullptr, true);
    }

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::AudioProcessor* getProcessor() override { return &processor; }
    bool hasFeedbackRisk() const override { return feedbackRisk; }
    juce::Value& getMuteInputValue() override { return muteInput; }

private:
    juce::AudioDeviceManager deviceManager;
    StandaloneTestProcessor processor;
    // Starts as true, so the first click on the mute toggle must turn it to false.
    juce::Value muteInput { true };
    const bool feedbackRisk;
};

/** Resets what the test device offers when a test ends. */
struct DeviceOffer
{
    // Writes static fields of the test device, so an offer has to be created before the
    // DialogHolder whose constructor opens the device. The default rate of -1.0 is the value the
    // destructor puts back; 0.0 is a different case, a device that reports no usable rate.
    DeviceOffer (juce::Array<int> sizes, int announced, double reportedRate = -1.0)
    {
        TestAudioDevice::offeredBufferSizes = std::move (sizes);
        TestAudioDevice::announcedBufferSize = announced;
        TestAudioDevice::reportedSampleRate = reportedRate;
    }

    ~DeviceOffer()
    {
        // The fields are shared by the whole test program. Without this reset a later test would
        // see the sizes and rate of an earlier one.
        TestAudioDevice::offeredBufferSizes = {};
        TestAudioDevice::announcedBufferSize = 256;
        TestAudioDevice::reportedSampleRate = -1.0;
    }
};

juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;

    // Each item is written as text and id together, for example "64 samples (1.3 ms)=64", so one
    // comparison covers both.
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));

    return texts;
}

TEST (MidiChannelItems, AllIsOneAndChannelsOneToSixteenAreTwoToSeventeen)
{
    struct Case
    {
        int channel, itemId;
    };

    // The id is the channel plus one, since a juce::ComboBox keeps id 0 for "nothing selected".
    // Channel 0 stands for all channels and takes id 1; channel 16 takes id 17.
    for (const auto& c : { Case { 0, 1 }, Case { 1, 2 }, Case { 5, 6 }, Case { 16, 17 } })
    {
        SCOPED_TRACE (c.channel);
        EXPECT_EQ (KV_AudioDeviceSelectorComponent::itemIdForChannel (c.channel), c.itemId);
        EXPECT_EQ (KV_AudioDeviceSelectorComponent::channelForItemId (c.itemId), c.channel);
    }

    // Anything else means every channel, never a channel out of range.
    for (auto wrong : { -1, 17, 1000 })
        EXPECT_EQ (KV_AudioDeviceSelectorComponent::itemIdForChannel (wrong), 1);
    // Id 0 is what the box gives when nothing is selected, and 18 is one past the last channel's
    // id.
    for (auto wrong : { 0, -3, 18 })
        EXPECT_EQ (KV_AudioDeviceSelectorComponent::channelForItemId (wrong), 0);
}

TEST (DeviceSettingsChoices, BufferSizesStartAtSixtyFourWithTheirMilliseconds)
{
    // 16 and 32 fall below the limit and are dropped. 64 / 48000 s is 1.33 ms, shown as 1.3, and
    // 128 / 48000 s is 2.67 ms, shown as 2.7. The id is the size itself.
    const auto items = DeviceSettingsChoices::bufferSizeItems ({ 16, 32, 64, 128 }, 48000.0);
    ASSERT_EQ (items.size(), 2);
    EXPECT_EQ (items[0].id, 64);
    EXPECT_EQ (items[0].text, "64 samples (1.3 ms)");
    EXPECT_EQ (items[1].id, 128);
    EXPECT_EQ (items[1].text, "128 samples (2.7 ms)");

    // A device that does not know its rate is counted at 48 kHz, never divided by zero.
    EXPECT_EQ (DeviceSettingsChoices::bufferSizeItems ({ 480 }, 0.0)[0].text, "480 samples (10.0 ms)");
    EXPECT_EQ (DeviceSettingsChoices::bufferSizeItems ({ 441 }, 44100.0)[0].text, "441 samples (10.0 ms)");

    // A device running at a size that is not offered shows no selection.
    EXPECT_EQ (DeviceSettingsChoices::selectedBufferSizeId (items, 32), 0);
    EXPECT_EQ (DeviceSettingsChoices::selectedBufferSizeId (items, 128), 128);
}

TEST (DeviceSettingsChoices, SampleRatesAreWholeHertzAndAnUnlistedRateSelectsNothing)
{
    const auto items = DeviceSettingsChoices::sampleRateItems ({ 44100.0, 48000.0, 88199.6 });
    ASSERT_EQ (items.size(), 3);
    EXPECT_EQ (items[0].text, "44100 Hz");
    EXPECT_EQ (items[2].id, 88200);
    // Rates are compared after rounding to whole hertz: 48000.2 matches the item 48000, just as
    // 88199.6 was listed as 88200. A rate of 96000 has no item and gives 0, no selection.
    EXPECT_EQ (DeviceSettingsChoices::selectedSampleRateId (items, 48000.2), 48000);
    EXPECT_EQ (DeviceSettingsChoices::selectedSampleRateId (items, 96000.0), 0);
}

TEST (KV_AudioDeviceSelector, AddsTheChannelRowBelowJucesSelector)
{
    DialogHolder holder;
    KV_AudioDeviceSelectorComponent selector (holder.getDeviceManager(), 0, 0, 0, 2, true, false, true, false);
    int changes = 0;
    // The callback is attached after the constructor has run, but a change message posted during
    // construction would still be waiting and would reach it in the pump at the end of this test.
    selector.midiChannelSelector.onChange = [&changes] { ++changes; };
    selector.setBounds (0, 0, 500, 400);

    // "ALL" and the sixteen channels, starting at "ALL".
    const auto texts = itemTexts (selector.midiChannelSelector);
    ASSERT_EQ (texts.size(), 17);
    EXPECT_EQ (texts[0], "ALL=1");
    EXPECT_EQ (texts[1], "1=2");
    EXPECT_EQ (texts[16], "16=17");
    EXPECT_EQ (selector.midiChannelSelector.getSelectedId(), 1);
    EXPECT_EQ (selector.midiChannelLabel.getText(), "Active MIDI channel");
    EXPECT_EQ (selector.midiChannelLabel.getAttachedComponent(), &selector.midiChannelSelector);

    // One device type: no type box. No MIDI output: the component ends one row below the
    // channel row, which sits in the selector's right-hand column.
    const auto& row = selector.midiChannelSelector.getBounds();
    // The expected y is taken from the row itself, so this line checks x, width and height, while
    // the next checks that the row lies below the MIDI input list. Of the width of 500, 175 is 35
    // percent and 300 is 60 percent.
    EXPECT_EQ (row, juce::Rectangle<int> (175, row.getY(), 300, KV_AudioDeviceSelectorComponent::itemHeight));
    EXPECT_GE (row.getY(), selector.getDeviceSelector().getMidiInputSelectorListBox()->getBottom());
    // The selector sets its own height from its rows, whatever the 400 given to setBounds.
    EXPECT_EQ (selector.getHeight(), row.getBottom() + KV_AudioDeviceSelectorComponent::itemHeight);

    for (auto* child : selector.getDeviceSelector().getChildren())
    {
        const auto* button = dynamic_cast<juce::TextButton*> (child);
        // A Bluetooth button may exist among the children as long as it is not visible.
        EXPECT_FALSE (button != nullptr && button->isVisible() && button->getButtonText().containsIgnoreCase ("Bluetooth"));
    }

    // JUCE's list paints "(No MIDI inputs available)" beneath its rows: an opaque list hid it.
    const auto* midiInputs = selector.getDeviceSelector().getMidiInputSelectorListBox();
    EXPECT_FALSE (midiInputs->isOpaque());

    // Depends on the machine running the test. With no MIDI input present the list must still be
    // two rows high, plus 2 pixels, which leaves room for the message.
    if (juce::MidiInput::getAvailableDevices().isEmpty())
    {
        EXPECT_EQ (midiInputs->getHeight(), 2 * midiInputs->getRowHeight() + 2);
    }

    pumpMessagesFor (20);
    EXPECT_EQ (changes, 0) << "building the selector must not report a channel change";
}

TEST (KV_AudioDeviceSelector, TheBufferSizeBoxOffersOnlySixtyFourSamplesOrMore)
{
    struct Case
    {
        juce::String name;
        int announced;
        double reportedRate;
        juce::StringArray items;
        juce::String shown;
    };

    // In the second case the device runs at 32, which it supports but the box does not list, so
    // the box shows nothing rather than a wrong size. In the third case the rate is 0 and the
    // times are worked out at 48 kHz.
    for (const auto& c : { Case { "at 64", 64, 48000.0, { "64 samples (1.3 ms)=64", "128 samples (2.7 ms)=128" }, "64 samples (1.3 ms)" },
                           Case { "at 32", 32, 48000.0, { "64 samples (1.3 ms)=64", "128 samples (2.7 ms)=128" }, "" },
                           Case { "rate unknown", 128, 0.0, { "64 samples (1.3 ms)=64", "128 samples (2.7 ms)=128" },
                                  "128 samples (2.7 ms)" } })
    {
        SCOPED_TRACE (c.name);
        // Declared before the holder, so the device is opened with these values, and the reset
        // comes after the holder is gone.
        const DeviceOffer offer ({ 16, 32, 64, 128 }, c.announced, c.reportedRate);
        DialogHolder holder;
        ASSERT_NE (holder.getDeviceManager().getCurrentAudioDevice(), nullptr);

        KV_AudioDeviceSelectorComponent selector (holder.getDeviceManager(), 0, 0, 0, 2, true, false, true, false);
        selector.setBounds (0, 0, 500, 400);
        pumpMessagesFor (20);

        // The label is looked up through TRANS because JUCE translates its own label texts the
        // same way; a plain string would miss it under a translation.
        auto* box = DeviceSettingsChoices::findBoxLabelled (selector, TRANS ("Audio buffer size:"));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (itemTexts (*box), c.items);
        EXPECT_EQ (box->getText(), c.shown);
        // Replacing the items must not remove the box's handler, or a choice would change the
        // display and not the device.
        EXPECT_TRUE (box->onChange != nullptr) << "the box must still apply a choice";
    }
}

TEST (KV_AudioDeviceSelector, AnUnlistedCurrentRateLeavesTheRateBoxEmpty)
{
    // The empty size list and 256 are the usual values, so the rate is the one thing that differs:
    // 96000 is not among the two rates the device lists.
    const DeviceOffer offer ({}, 256, 96000.0);
    DialogHolder holder;
    KV_AudioDeviceSelectorComponent selector (holder.getDeviceManager(), 0, 0, 0, 2, true, false, true, false);
    selector.setBounds (0, 0, 500, 400);
    pumpMessagesFor (20);

    auto* box = DeviceSettingsChoices::findBoxLabelled (selector, TRANS ("Sample rate:"));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (itemTexts (*box), juce::StringArray ({ "44100 Hz=44100", "48000 Hz=48000" }));
    EXPECT_EQ (box->getText(), "");
}

TEST (StandaloneSettingsComponent, ShowsTheMuteToggleOnlyWithAFeedbackRisk)
{
    for (auto risk : { false, true })
    {
        SCOPED_TRACE (risk ? "risk" : "no risk");
        DialogHolder holder (risk);
        StandaloneSettingsComponent content (holder, holder.getDeviceManager(), 0, 2);
        content.setSize (StandaloneSettingsComponent::dialogWidth, StandaloneSettingsComponent::dialogHeight);

        EXPECT_EQ (content.getViewport().getName(), "audioDeviceViewport");
        EXPECT_EQ (content.getViewport().getViewedComponent(), &content.getDeviceSelector());
        EXPECT_EQ (content.getMuteInputToggle().isVisible(), risk);
        EXPECT_EQ (content.getFeedbackLabel().isVisible(), risk);
        EXPECT_EQ (content.getFeedbackLabel().getText(), "Feedback Loop:");

        // The toggle and the holder's value follow each other.
        content.getMuteInputToggle().triggerClick();
        // triggerClick posts a message instead of clicking at once, so the pump must come before
        // the check. This runs in both rounds, so the toggle stays tied to the value even while it
        // is hidden.
        pumpMessagesFor (20);
        EXPECT_FALSE ((bool) holder.getMuteInputValue().getValue());
        holder.getMuteInputValue() = true;
        // No pump is needed in this direction: the toggle shows the new value as soon as it is
        // written.
        EXPECT_TRUE (content.getMuteInputToggle().getToggleState());

        // The selector starts at the top, or 36 pixels down below the toggle.
        const auto selectorTop = content.getLocalPoint (&content.getDeviceSelector(), juce::Point<int>()).y;
        EXPECT_EQ (selectorTop, risk ? 36 : 0);
        EXPECT_GE (selectorTop, risk ? content.getMuteInputToggle().getBottom() : 0);
    }
}

TEST (StandaloneSettingsComponent, ScrollsWhenTheRowsDoNotFit)
{
    DialogHolder holder;
    StandaloneSettingsComponent content (holder, holder.getDeviceManager(), 0, 2);

    for (auto height : { StandaloneSettingsComponent::dialogHeight, 120 })
    {
        SCOPED_TRACE (height);
        content.setSize (StandaloneSettingsComponent::dialogWidth, height);
        // The height is asked for and not written as a number, because the rows depend on the
        // machine, for instance on its MIDI inputs.
        const auto rows = content.getDeviceSelector().getHeight();
        EXPECT_EQ (content.getViewport().getVerticalScrollBar().isVisible(), rows > height) << rows << " pixels of rows";
    }

    // The loop ended at a height of 120, where the rows must not fit. This makes sure the
    // scrolling case really occurred.
    EXPECT_TRUE (content.getViewport().getVerticalScrollBar().isVisible());
}

/** Dialogs the test opens, closed when it ends. */
struct DialogFixture : ::testing::Test
{
    void SetUp() override
    {
        // Skipping here keeps the test body from running. TearDown still runs, and finds no rows
        // to close.
        if (! canUseDesktop())
            GTEST_SKIP() << "needs an X display";
    }

    // The dialogs use the holder, so they are deleted here, before the fixture's members are
    // destroyed. A safe pointer turns null when its row is gone, so a dialog that has already been
    // closed is passed over.
    void TearDown() override
    {
        for (auto& row : rows)
        {
            if (row != nullptr)
                delete row->findParentComponentOfClass<juce::DialogWindow>();
        }
    }

    // Opens a dialog and returns its channel row. The reference is good as long as the dialog is
    // open, which is until TearDown unless a test closes it sooner. Dialogs opened in one test
    // share the same holder and device manager.
    juce::ComboBox& open (int channel, std::function<void (int)> callback)
    {
        auto row = StandaloneSettingsComponent::launchDialog (holder, channel, std::move (callback));
        rows.add (row);
        return *row.getComponent();
    }

    DialogHolder holder;
    juce::Array<juce::Component::SafePointer<juce::ComboBox>> rows;
};

TEST_F (DialogFixture, OpensWithTheChannelAndReportsEachChoice)
{
    // The callbacks receive item ids, not channels: channel 5 arrives as 6. Two dialogs are open
    // at once, each with its own list, so a report sent to the wrong one would be seen.
    juce::Array<int> zero, five;
    auto& all = open (0, [&zero] (int id) { zero.add (id); });
    auto& fifth = open (5, [&five] (int id) { five.add (id); });
    pumpMessagesFor (50);

    EXPECT_EQ (all.getText(), "ALL");
    EXPECT_TRUE (zero.isEmpty()) << "opening at ALL changes nothing";
    EXPECT_EQ (fifth.getText(), "5");
    EXPECT_EQ (five, juce::Array<int> ({ 6 })) << "opening at channel 5 reports it once, asynchronously";

    auto* dialog = fifth.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Audio/MIDI Settings");
    EXPECT_TRUE (dialog->isResizable());

    // Each dialog's row reports to its own callback, whichever was opened last.
    five.clear();
    // Item 17 is channel 16. Setting an id without a notification type tells listeners
    // asynchronously, hence the pump.
    all.setSelectedId (17);
    pumpMessagesFor (20);
    EXPECT_EQ (zero, juce::Array<int> ({ 17 }));
    EXPECT_TRUE (five.isEmpty());

    fifth.setSelectedId (1);
    pumpMessagesFor (20);
    EXPECT_EQ (five, juce::Array<int> ({ 1 }));
    // Still the single report from before, so the second dialog's choice did not reach the first.
    EXPECT_EQ (zero.size(), 1);
}

TEST_F (DialogFixture, ADialogWithoutACallbackTakesChoicesQuietly)
{
    // Calling an empty std::function throws, so the row must check for one. Opening at channel 3
    // is itself a change from ALL, so the first pump already covers that, and the choice of id 9,
    // channel 8, covers it again.
    auto& row = open (3, {});
    pumpMessagesFor (20);
    row.setSelectedId (9);
    pumpMessagesFor (20);
    EXPECT_EQ (row.getSelectedId(), 9);
}

} // namespace
} // namespace korvane::test
