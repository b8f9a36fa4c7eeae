#include "velotone/settings/KV_AudioDeviceSelectorComponent.h"

#include "velotone/settings/DeviceSettingsChoices.h"

namespace
{
constexpr int refreshIntervalMs = 1000;
constexpr int midiChannels = 16;
// JUCE's selector lays its rows out within its height; the viewport around the dialog
// scrolls, so it is given room for every row.
constexpr int roomForRows = 3000;
} // namespace

int KV_AudioDeviceSelectorComponent::itemIdForChannel (int midiChannel) noexcept
{
    return midiChannel >= 1 && midiChannel <= midiChannels ? midiChannel + 1 : allChannelsItem;
}

int KV_AudioDeviceSelectorComponent::channelForItemId (int itemId) noexcept
{
    return itemId >= firstChannelItem && itemId <= lastChannelItem ? itemId - 1 : 0;
}

KV_AudioDeviceSelectorComponent::KV_AudioDeviceSelectorComponent (juce::AudioDeviceManager& manager, int minInputs, int maxInputs,
                                                                  int minOutputs, int maxOutputs, bool showMidiInputs,
                                                                  bool showMidiOutput, bool stereoPairs, bool hideAdvanced)
    : deviceManager (manager),
      deviceSelector (manager, minInputs, maxInputs, minOutputs, maxOutputs, showMidiInputs, showMidiOutput, stereoPairs,
                      hideAdvanced)
{
    deviceSelector.setItemHeight (itemHeight);
    deviceSelector.addComponentListener (this);
    addAndMakeVisible (deviceSelector);

    addAndMakeVisible (midiChannelSelector);
    midiChannelLabel.setText ("Active MIDI channel", juce::dontSendNotification);
    midiChannelLabel.setJustificationType (juce::Justification::centredRight);
    midiChannelLabel.attachToComponent (&midiChannelSelector, true);

    midiChannelSelector.addItem ("ALL", allChannelsItem);
    for (int channel = 1; channel <= midiChannels; ++channel)
        midiChannelSelector.addItem (juce::String (channel), itemIdForChannel (channel));

    midiChannelSelector.setSelectedId (allChannelsItem, juce::dontSendNotification);

    // JUCE offers Bluetooth pairing on some platforms; this dialog does not.
    for (auto* child : deviceSelector.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == TRANS ("Bluetooth MIDI"))
            button->setVisible (false);

    // An opaque list hides the "No MIDI inputs available" text that JUCE's list paints
    // beneath its rows; a background a shade short of opaque lets it show.
    if (auto* midiInputs = deviceSelector.getMidiInputSelectorListBox())
    {
        const auto background = midiInputs->findColour (juce::ListBox::backgroundColourId);
        midiInputs->setColour (juce::ListBox::backgroundColourId, background.withAlpha (juce::jmin (background.getFloatAlpha(), 0.99f)));
    }

    knownMidiDevices = listMidiDevices();
    deviceManager.addChangeListener (this);
    refreshDeviceChoices();
    startTimer (refreshIntervalMs);
}

KV_AudioDeviceSelectorComponent::~KV_AudioDeviceSelectorComponent()
{
    deviceManager.removeChangeListener (this);
    deviceSelector.removeComponentListener (this);
}

void KV_AudioDeviceSelectorComponent::resized()
{
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> laying (layingOut, true);

    // JUCE's selector sets its own height to what its rows need.
    deviceSelector.setBounds (0, 0, getWidth(), juce::jmax (getHeight(), roomForRows));
    placeChannelRow();
}

void KV_AudioDeviceSelectorComponent::placeChannelRow()
{
    // JUCE's selector ends with one empty row: the channel row takes it, and an empty row
    // follows.
    const auto top = juce::jmax (0, deviceSelector.getHeight() - itemHeight);
    midiChannelSelector.setBounds (juce::roundToInt (getWidth() * 0.35f), top, juce::roundToInt (getWidth() * 0.6f), itemHeight);
    setSize (getWidth(), top + 2 * itemHeight);
}

void KV_AudioDeviceSelectorComponent::refreshDeviceChoices()
{
    DeviceSettingsChoices::applyTo (deviceSelector, deviceManager.getCurrentAudioDevice());
}

void KV_AudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // JUCE's controls rebuild on the same message; the choices are applied once they have.
    juce::Component::SafePointer<KV_AudioDeviceSelectorComponent> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            self->refreshDeviceChoices();
    });
}

void KV_AudioDeviceSelectorComponent::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized || layingOut)
        return;

    const juce::ScopedValueSetter<bool> laying (layingOut, true);
    placeChannelRow();
}

juce::Array<juce::MidiDeviceInfo> KV_AudioDeviceSelectorComponent::listMidiDevices()
{
    auto devices = juce::MidiInput::getAvailableDevices();
    devices.addArray (juce::MidiOutput::getAvailableDevices());
    return devices;
}

void KV_AudioDeviceSelectorComponent::timerCallback()
{
    // The device manager does not notice MIDI devices coming and going; its change message
    // makes every control of the dialog list them again.
    if (auto current = listMidiDevices(); current != knownMidiDevices)
    {
        knownMidiDevices = std::move (current);
        deviceManager.sendChangeMessage();
    }

    refreshDeviceChoices();
}
