/*
 * Runs one processor on the computer's devices and keeps its state and the device setup in an
 * optional settings object. Device blocks come through the size enforcer or directly, as the
 * options choose; both ways lead to the holder's callback, which may replace the input with
 * silence before the player runs the processor. Construction order matters: the processor's
 * channels decide which device is opened, and its saved state is restored before the player gets
 * it. Destruction takes the processor from the player before freeing it. It saves the device setup
 * but not the processor state, so savePluginState must be called earlier.
 */
#include "standalone/StandalonePluginHolder.h"

#include "core/files/WholeFile.h"
#include "core/platform/ShellFolders.h"

#include <iostream>

namespace korvane
{
namespace
{
// Provisional values for a processor that no device has prepared yet.
constexpr double initialSampleRate = 44100.0;
constexpr int initialBlockSize = 512;
constexpr int midiScanIntervalMs = 500;
constexpr juce::int64 maxStateFileBytes = 64 * 1024 * 1024;

// Keys in the settings; a value stored under a renamed key is no longer found.
const juce::Identifier filterStateKey ("filterState");
const juce::Identifier audioSetupKey ("audioSetup");
const juce::Identifier shouldMuteInputKey ("shouldMuteInput");
const juce::Identifier lastStateFileKey ("lastStateFile");

// Counts bus 0 only, as createProcessor disables the others; a processor without a bus in that
// direction, such as an instrument without input, gives 0.
int mainBusChannels (const juce::AudioProcessor& processor, bool isInput)
{
    return processor.getBusCount (isInput) > 0 ? processor.getChannelCountOfBus (isInput, 0) : 0;
}
} // namespace

//==============================================================================
void StandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // The pointer arrays get their size here, one entry per open channel, so that the audio
    // callback only overwrites entries and never allocates.
    maximumBlockSize = device->getCurrentBufferSizeSamples();
    inputPointers.resize ((size_t) device->getActiveInputChannels().countNumberOfSetBits());
    outputPointers.resize ((size_t) device->getActiveOutputChannels().countNumberOfSetBits());
    holder.audioDeviceAboutToStart (device);
}

void StandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceIOCallbackWithContext (
    const float* const* inputs, int numInputs, float* const* outputs, int numOutputs, int numSamples,
    const juce::AudioIODeviceCallbackContext& context)
{
    // A null output array counts as zero channels, so the loop below never indexes it.
    const auto ins = inputPointers.size(), outs = outputPointers.size();
    const auto givenOutputs = outputs != nullptr ? juce::jmax (0, numOutputs) : 0;

    // The processor was prepared for the channels the device opened; a call that brings fewer
    // cannot be played without reading past its pointers, so it stays silent.
    const auto complete = (ins == 0 || (inputs != nullptr && (size_t) numInputs >= ins)) && (size_t) givenOutputs >= outs;

    // With 2 open outputs and 4 given, a complete call clears only channels 2 and 3, as the player
    // fills the others; an incomplete call clears from channel 0.
    for (auto i = complete ? (int) outs : 0; i < givenOutputs; ++i)
        if (outputs[i] != nullptr)
            juce::FloatVectorOperations::clear (outputs[i], juce::jmax (0, numSamples));

    if (! complete)
        return;

    // A device that announced no buffer size gets its blocks passed whole.
    const auto pieceSize = maximumBlockSize > 0 ? maximumBlockSize : numSamples;

    // An announced size of 512 and a block of 1200 give pieces at 0, 512 and 1024 with lengths
    // 512, 512 and 176. Zero samples give no piece.
    for (int position = 0; position < numSamples;)
    {
        const auto length = juce::jmin (pieceSize, numSamples - position);

        // A null channel stays null; adding the position to it would make a pointer that looks
        // valid.
        for (size_t i = 0; i < ins; ++i)
            inputPointers[i] = inputs[i] != nullptr ? inputs[i] + position : nullptr;

        for (size_t i = 0; i < outs; ++i)
            outputPointers[i] = outputs[i] != nullptr ? outputs[i] + position : nullptr;

        holder.audioDeviceIOCallbackWithContext (inputPointers.data(), (int) ins, outputPointers.data(), (int) outs, length, context);
        position += length;
    }
}

void StandalonePluginHolder::CallbackMaxSizeEnforcer::audioDeviceStopped()
{
    holder.audioDeviceStopped();
}

//==============================================================================
StandalonePluginHolder::StandalonePluginHolder (const StandaloneOptions& o, juce::PropertySet* settingsToUse,
                                                const juce::String& preferredDefaultDeviceName,
                                                juce::Array<ChannelLayout> layouts)
    : options (o), settings (settingsToUse), channelLayouts (std::move (layouts))
{
    // JUCE delivers Value changes to listeners later, on the message thread. The atomic flag
    // itself starts as true, so the input is muted until a stored false has arrived.
    muteInputValue.addListener (this);
    muteInputValue.setValue (true);

    // In a constructor this virtual call runs this class's version, not a subclass's override; the
    // same holds for deleteProcessor in the destructor.
    createProcessor();

    const auto inputs = getChannelCounts().first;

    // Must come before the device manager is initialised, because it adds the platform's own types
    // when it finds its list empty.
    if (options.addDeviceTypes)
        options.addDeviceTypes (deviceManager);

    initialiseAudio (inputs > 0, preferredDefaultDeviceName);
}

StandalonePluginHolder::~StandalonePluginHolder()
{
    stopTimer();
    // Device callbacks may still arrive until they are removed below; they then meet a player
    // without a processor, which plays silence.
    deleteProcessor();
    saveAudioDeviceState();
    // The empty identifier stands for all enabled MIDI inputs and has to match the one used when
    // the callback was added.
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (getDeviceCallback());
}

juce::AudioIODeviceCallback* StandalonePluginHolder::getDeviceCallback() noexcept
{
    // The options are const, so adding and removing the callback get the same pointer. The cast
    // gives both branches one type.
    return options.splitDeviceBlocks ? static_cast<juce::AudioIODeviceCallback*> (&sizeEnforcer) : this;
}

void StandalonePluginHolder::createProcessor()
{
    // The AudioProcessor constructor picks up this type, so it is set just before the factory runs
    // and reset after it, lest a processor made later elsewhere be marked as standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor.reset (options.createProcessor());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // Precondition: the product's factory returns an object, which is used at once below.
    jassert (processor != nullptr);
    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (initialSampleRate, initialBlockSize);

    const auto [inputs, outputs] = getChannelCounts();
    // Sound can run from the outputs back into the inputs only when both exist: 2 in and 2 out is
    // a risk, 0 in and 2 out is not.
    feedbackRisk = inputs > 0 && outputs > 0;
}

void StandalonePluginHolder::deleteProcessor()
{
    // Must come first: the audio thread could otherwise still be rendering with the processor
    // while it is freed.
    stopProcessing();
    processor = nullptr;
}

void StandalonePluginHolder::startProcessing()
{
    // If a device already runs, the player prepares the processor here; otherwise that happens
    // when the device starts.
    player.setProcessor (processor.get());
}

void StandalonePluginHolder::stopProcessing()
{
    player.setProcessor (nullptr);
}

std::pair<int, int> StandalonePluginHolder::getChannelCounts() const
{
    // A given layout list wins over the processor's buses, and only its first entry counts: a
    // first entry of 1 in and 2 out opens one input and two outputs.
    if (! channelLayouts.isEmpty())
        return { channelLayouts.getReference (0).numIns, channelLayouts.getReference (0).numOuts };

    if (processor == nullptr)
        return { 0, 0 };

    return { mainBusChannels (*processor, true), mainBusChannels (*processor, false) };
}

juce::Array<juce::AudioProcessor::BusesLayout> StandalonePluginHolder::getChannelLayouts() const
{
    juce::Array<juce::AudioProcessor::BusesLayout> layouts;

    // Each entry becomes one input and one output bus: 1 channel is mono, 2 is stereo, and a
    // negative count is treated as 0. Without a given list the result is empty.
    for (const auto& layout : channelLayouts)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (juce::jmax (0, (int) layout.numIns)));
        buses.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (juce::jmax (0, (int) layout.numOuts)));
        layouts.add (buses);
    }

    return layouts;
}

//==============================================================================
void StandalonePluginHolder::initialiseAudio (bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    // The callbacks are registered before a device is opened, so they are told of its start. The
    // state is restored before startProcessing, so the audio thread does not render with the
    // processor's initial state first.
    deviceManager.addAudioCallback (getDeviceCallback());
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName);
    restorePluginState();
    startProcessing();

    if (autoEnableMidiInputs)
        startTimer (midiScanIntervalMs);
}

void StandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    std::unique_ptr<juce::XmlElement> savedState;

    if (settings != nullptr)
    {
        savedState = settings->getXmlValue (audioSetupKey.toString());
        // A missing entry means muted.
        muteInputValue.setValue (settings->getBoolValue (shouldMuteInputKey.toString(), true));
    }

    auto [inputs, outputs] = getChannelCounts();

    // A MIDI effect is still driven by audio callbacks, so 0 in and 0 out becomes 0 in and 1 out
    // to get a device opened.
    if (inputs == 0 && outputs == 0 && processor != nullptr && processor->isMidiEffect())
        outputs = 1;

    // XML with another root tag is ignored and the manager chooses the device itself, as on a
    // first start.
    const auto* setup = savedState != nullptr && savedState->hasTagName ("DEVICESETUP") ? savedState.get() : nullptr;
    // The argument true lets the manager fall back to a default device when the saved one cannot
    // be opened.
    const auto error = deviceManager.initialise (enableAudioInput ? inputs : 0, outputs, setup, true,
                                                 preferredDefaultDeviceName, nullptr);
    reportAudioDeviceState (error);
}

void StandalonePluginHolder::reportAudioDeviceState (const juce::String& initialiseError)
{
    // The open device decides, not the error text, since a fallback may have succeeded. A message
    // from an earlier attempt is then cleared.
    if (deviceManager.getCurrentAudioDevice() != nullptr)
    {
        audioDeviceError = {};

        if (initialiseError.isNotEmpty())
            std::cerr << options.applicationName << ": " << initialiseError << " (the default device was opened instead)" << std::endl;

        return;
    }

    audioDeviceError = "No audio device could be opened";

    if (initialiseError.isNotEmpty())
        audioDeviceError << ": " << initialiseError;

    std::cerr << options.applicationName << ": " << audioDeviceError << std::endl;
}

void StandalonePluginHolder::saveAudioDeviceState()
{
    if (settings == nullptr)
        return;

    // The manager returns null when no setup was ever chosen explicitly; an empty value is then
    // stored, and the next start uses the defaults.
    const auto setup = deviceManager.createStateXml();
    settings->setValue (audioSetupKey.toString(), setup.get());
    // Read from the Value, as the atomic flag may still lag behind it.
    settings->setValue (shouldMuteInputKey.toString(), (bool) muteInputValue.getValue());
}

//==============================================================================
void StandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // The settings hold text, so the binary state is stored as Base64.
    settings->setValue (filterStateKey.toString(), state.toBase64Encoding());
}

void StandalonePluginHolder::restorePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock state;

    // A missing or undecodable entry leaves the processor in the state it was created with.
    if (state.fromBase64Encoding (settings->getValue (filterStateKey.toString())) && state.getSize() > 0)
        processor->setStateInformation (state.getData(), (int) state.getSize());
}

juce::String StandalonePluginHolder::getFilePattern (const juce::String& fileSuffix) const
{
    if (fileSuffix.isEmpty())
        return {};

    // Both ".state" and "state" give "*.state".
    return fileSuffix.startsWithChar ('.') ? "*" + fileSuffix : "*." + fileSuffix;
}

void StandalonePluginHolder::askUserToSaveState (const juce::String& fileSuffix)
{
    launchStateFileChooser (TRANS ("Save current state"), fileSuffix,
                            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting,
                            &StandalonePluginHolder::saveStateToFile);
}

void StandalonePluginHolder::askUserToLoadState (const juce::String& fileSuffix)
{
    launchStateFileChooser (TRANS ("Load a saved state"), fileSuffix,
                            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                            &StandalonePluginHolder::loadStateFromFile);
}

void StandalonePluginHolder::launchStateFileChooser (const juce::String& title, const juce::String& fileSuffix, int flags,
                                                     bool (StandalonePluginHolder::*useFile) (const juce::File&))
{
    // A new dialogue replaces an open one.
    stateFileChooser = std::make_unique<juce::FileChooser> (title, getLastStateFile(), getFilePattern (fileSuffix));

    // Returns at once. The chooser is a member because it must outlive this call while the
    // dialogue is open.
    stateFileChooser->launchAsync (flags, [this, useFile] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();

        if (file == juce::File()) // cancelled
            return;

        // Remembered before the file is used, so the next dialogue starts there even if saving or
        // loading fails.
        setLastStateFile (file);
        (this->*useFile) (file);
    });
}

bool StandalonePluginHolder::saveStateToFile (const juce::File& file)
{
    juce::MemoryBlock state;

    // Without a processor the state stays empty and takes the same path as a failed write.
    if (processor != nullptr)
        processor->getStateInformation (state);

    // An empty state would delete the file it was meant to replace.
    if (state.getSize() > 0 && writeFileAtomically (file, state.getData(), state.getSize()))
        return true;

    showWarning (TRANS ("Error whilst saving"), TRANS ("Couldn't write to the specified file!"));
    return false;
}

bool StandalonePluginHolder::loadStateFromFile (const juce::File& file)
{
    juce::MemoryBlock state;

    // The size must fit an int because that is what the processor's state call takes.
    const auto readable = file.existsAsFile() && readWholeFile (file, state, maxStateFileBytes) && state.getSize() > 0
                          && state.getSize() <= (size_t) std::numeric_limits<int>::max();
    // Also rules out a null processor, which the call at the end relies on. A refused file leaves
    // the current state untouched.
    const auto accepted = readable && processor != nullptr
                          && (! options.acceptsState || options.acceptsState (state.getData(), (int) state.getSize()));

    if (! accepted)
    {
        showWarning (TRANS ("Error whilst loading"), TRANS ("Couldn't read from the specified file!"));
        return false;
    }

    processor->setStateInformation (state.getData(), (int) state.getSize());
    return true;
}

void StandalonePluginHolder::showWarning (const juce::String& title, const juce::String& message)
{
    // Does not wait for the user, so the caller returns its false while the box is still open.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

juce::File StandalonePluginHolder::getLastStateFile() const
{
    juce::File file;

    if (settings != nullptr)
    {
        const auto path = settings->getValue (lastStateFileKey.toString());

        // The stored text may be missing or relative, and juce::File expects an absolute path. In
        // those cases the dialogue starts in the documents folder.
        if (juce::File::isAbsolutePath (path))
            file = juce::File (path);
    }

    return file == juce::File() ? ShellFolders::getFolder (ShellFolders::Folder::documents) : file;
}

void StandalonePluginHolder::setLastStateFile (const juce::File& file)
{
    if (settings != nullptr)
        settings->setValue (lastStateFileKey.toString(), file.getFullPathName());
}

//==============================================================================
void StandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // Allocated here so that muting needs no memory in the audio callback.
    silentInput.setSize (device->getActiveInputChannels().countNumberOfSetBits(), device->getCurrentBufferSizeSamples());
    silentInput.clear();

    player.audioDeviceAboutToStart (device);

    // The player swaps its MIDI output under its own lock, and only when it differs.
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void StandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                               int numOutputs, int numSamples,
                                                               const juce::AudioIODeviceCallbackContext& context)
{
    // The silence was sized for the announced buffer; a longer piece (from a device that
    // announced none) keeps the device input rather than read past the silence.
    if (muteInput.load (std::memory_order_relaxed) && numSamples <= silentInput.getNumSamples())
    {
        silentInput.clear();
        inputs = silentInput.getArrayOfReadPointers();
        // A device may pass more channels than it opened; with 4 given and 2 open the player gets
        // 2, as the silence has no more.
        numInputs = juce::jmin (numInputs, silentInput.getNumChannels());
    }

    player.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
}

void StandalonePluginHolder::audioDeviceStopped()
{
    // The output belongs to the device manager; the player gets it again at the next device start.
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    silentInput.setSize (0, 0);
}

//==============================================================================
void StandalonePluginHolder::timerCallback()
{
    const auto current = juce::MidiInput::getAvailableDevices();

    // Only differences from the last scan count, so an input switched off by hand stays off while
    // it remains connected. The first scan knows no inputs and enables all it finds.
    for (const auto& known : knownMidiInputs)
        if (! current.contains (known))
            deviceManager.setMidiInputDeviceEnabled (known.identifier, false);

    for (const auto& input : current)
        if (! knownMidiInputs.contains (input))
            deviceManager.setMidiInputDeviceEnabled (input.identifier, true);

    knownMidiInputs = current;
}

void StandalonePluginHolder::valueChanged (juce::Value& value)
{
    // The audio thread can load this flag with relaxed order, as no other data is handed over with
    // it.
    muteInput.store ((bool) value.getValue());
}

} // namespace korvane
