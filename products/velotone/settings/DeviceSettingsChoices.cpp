/*
 * Replaces the contents of the sample rate and buffer size boxes in a device settings component
 * with lists built from the device. applyTo() finds each box by its label, builds its items, picks
 * the current one and refills the box without setting off its handler. An item's id is the rate or
 * size itself, and 0, which a combo box keeps for no selection, means that the current value is
 * not on offer.
 */
#include "velotone/settings/DeviceSettingsChoices.h"

namespace
{
bool sameItems (const juce::ComboBox& box, const juce::Array<DeviceSettingsChoices::Item>& items)
{
    // Compares position by position, so the same items in another order count as different.
    if (box.getNumItems() != items.size())
        return false;

    for (int i = 0; i < items.size(); ++i)
        if (box.getItemId (i) != items.getReference (i).id || box.getItemText (i) != items.getReference (i).text)
            return false;

    return true;
}

/** Refills the box without calling its handler: it would apply the value to the device. */
void refill (juce::ComboBox& box, const juce::Array<DeviceSettingsChoices::Item>& items, int selectedId)
{
    auto handler = std::move (box.onChange);
    // A moved-from std::function may hold anything, so it is emptied explicitly.
    box.onChange = nullptr;

    if (! sameItems (box, items))
    {
        // Clearing also drops the selection, which is why the selection is set after the list.
        box.clear (juce::dontSendNotification);

        for (const auto& item : items)
            box.addItem (item.text, item.id);
    }

    // JUCE writes the device's value even when it offers no such item.
    if (selectedId == 0 && box.getText().isNotEmpty())
        box.setText ({}, juce::dontSendNotification);
    else if (box.getSelectedId() != selectedId)
        box.setSelectedId (selectedId, juce::dontSendNotification);

    // Must be reached on every path, or the box would no longer react to the user; an early return
    // above would break that.
    box.onChange = std::move (handler);
}

void findBox (juce::Component& parent, const juce::String& labelText, juce::ComboBox*& found)
{
    // Searches depth first. The box is not a child of its label but the component the label is
    // attached to; if that is not a combo box, found stays null and the search goes on.
    for (auto* child : parent.getChildren())
    {
        if (found != nullptr)
            return;

        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == labelText)
            found = dynamic_cast<juce::ComboBox*> (label->getAttachedComponent());
        else
            findBox (*child, labelText, found);
    }
}
} // namespace

juce::Array<DeviceSettingsChoices::Item> DeviceSettingsChoices::sampleRateItems (const juce::Array<double>& rates)
{
    juce::Array<Item> items;

    for (auto rate : rates)
    {
        // Rates that round to the same whole number share an id, so only the first is listed. Zero
        // and negative rates are left out, as 0 can't be an item's id.
        const auto id = juce::roundToInt (rate);

        if (id > 0 && std::none_of (items.begin(), items.end(), [id] (const Item& item) { return item.id == id; }))
            items.add ({ id, juce::String (id) + " Hz" });
    }

    return items;
}

juce::Array<DeviceSettingsChoices::Item> DeviceSettingsChoices::bufferSizeItems (const juce::Array<int>& sizes, double currentSampleRate)
{
    // The rate only affects the milliseconds in the text: 512 samples at 48000 Hz read "512
    // samples (10.7 ms)".
    const auto rate = currentSampleRate > 0.0 ? currentSampleRate : rateWhenUnknown;
    juce::Array<Item> items;

    for (auto size : sizes)
        if (size >= smallestBufferSize && std::none_of (items.begin(), items.end(), [size] (const Item& item) { return item.id == size; }))
            items.add ({ size, juce::String (size) + " samples (" + juce::String (size * 1000.0 / rate, 1) + " ms)" });

    return items;
}

int DeviceSettingsChoices::selectedSampleRateId (const juce::Array<Item>& items, double currentSampleRate)
{
    // Rounded just as in sampleRateItems(), since otherwise a fractional rate would miss its own
    // item.
    const auto id = juce::roundToInt (currentSampleRate);
    return std::any_of (items.begin(), items.end(), [id] (const Item& item) { return item.id == id; }) ? id : 0;
}

int DeviceSettingsChoices::selectedBufferSizeId (const juce::Array<Item>& items, int currentBufferSize)
{
    return std::any_of (items.begin(), items.end(), [currentBufferSize] (const Item& item) { return item.id == currentBufferSize; })
               ? currentBufferSize
               : 0;
}

juce::ComboBox* DeviceSettingsChoices::findBoxLabelled (juce::Component& root, const juce::String& labelText)
{
    juce::ComboBox* found = nullptr;
    findBox (root, labelText, found);
    return found;
}

void DeviceSettingsChoices::applyTo (juce::Component& root, juce::AudioIODevice* device)
{
    // Without a device there is nothing to list, and the boxes stay as they are.
    if (device == nullptr)
        return;

    const auto rate = device->getCurrentSampleRate();

    // The label is looked up by its translated text, so it has to match what the component shows.
    // A box that isn't found is passed over, and the other is still filled.
    if (auto* box = findBoxLabelled (root, TRANS ("Sample rate:")))
    {
        const auto items = sampleRateItems (device->getAvailableSampleRates());
        refill (*box, items, selectedSampleRateId (items, rate));
    }

    if (auto* box = findBoxLabelled (root, TRANS ("Audio buffer size:")))
    {
        const auto items = bufferSizeItems (device->getAvailableBufferSizes(), rate);
        refill (*box, items, selectedBufferSizeId (items, device->getCurrentBufferSizeSamples()));
    }
}
