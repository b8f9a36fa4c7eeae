/*
 * Joins the host, the patch state and the sampling engine. On the audio thread a block passes
 * through queued parameters, the MIDI channel filter and the on-screen keyboard before the sleep
 * gate decides whether the engine renders it. Patches come in two steps, prepared by the loader
 * and then applied, and both the direct and the background route end in applyPatch(). Saving and
 * restoring go through one value tree, with patchLock held around the patch and editor
 * information, while a timer regularly has the loader release what it has retired.
 */
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include "velotone/engine/LibraryLayout.h"
#include "velotone/processor/LibraryFolder.h"
#include "velotone/processor/StateIds.h"

#include <cmath>

using namespace velotone;

namespace
{
constexpr int retireIntervalMs = 250;
constexpr int midiReserveBytes = 16384;
// The engine itself waits for its effects to ring out; this only debounces.
constexpr double sleepHoldSeconds = 0.1;

/** The stored parameters, each value that is not a finite number replaced by the parameter's
    present one: such values would otherwise reach the host parameters unchecked. */
juce::ValueTree withFiniteValues (const juce::ValueTree& parameterState, juce::AudioProcessorValueTreeState& current)
{
    auto copy = parameterState.createCopy();

    for (auto child : copy)
    {
        // A stored value without the property is void and is replaced as well. A child whose id
        // names no parameter is left as it is.
        const auto& value = child.getProperty ("value");

        if (! value.isVoid() && std::isfinite (static_cast<double> (value)))
            continue;

        if (const auto* present = current.getRawParameterValue (child["id"].toString()))
            child.setProperty ("value", present->load(), nullptr);
    }

    return copy;
}
} // namespace

// Members are built in the order the class declares them, not the order of this list: the engine
// needs the libraries, and the bindings and the patch loader need the engine. Keep that order when
// adding members.
VelotoneProLEAudioProcessor::VelotoneProLEAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateIds::parameters, createParameterLayout()),
      patchInfo (stateIds::patchInfo),
      editorInfo (stateIds::editorInfo),
      libraries (scanLibraryFolder (getLibraryFolder())),
      engine (std::make_unique<Lyrebank> (libraries)),
      bindings (parameters, engine->playback()),
      patchLoader (engine->loader(), [this] (const juce::String& name, const juce::String& library, std::optional<PreparedPatch> prepared) {
          if (prepared.has_value())
              applyPatch (name, library, std::move (*prepared));
          else
              recordLayers(); // tells an editor showing progress that loading ended
      })
{
    bindings.pushAllValues();

    // With no library found, no instrument is loaded and PATCH_INFO starts without properties.
    if (! libraries.empty())
    {
        engine->loader().loadInstrument (Layer::a, libraryLayout::defaultInstrument, libraryLayout::factoryLibraryName);
        const juce::ScopedLock lock (patchLock);
        patchInfo.setProperty (stateIds::library, libraryLayout::factoryLibraryName, nullptr);
        recordLayers();
    }

    retireTimer.callback = [this] {
        const juce::ScopedLock lock (patchLock); // a host may restore state on its own thread
        engine->loader().releaseRetired();
        return false;
    };
    retireTimer.startTimer (retireIntervalMs);
}

VelotoneProLEAudioProcessor::~VelotoneProLEAudioProcessor()
{
    // The callback uses the engine and patchLock, so it must not run once the members begin to go.
    retireTimer.stopTimer();
}

void VelotoneProLEAudioProcessor::recordLayers()
{
    // Records what the loader reports for each layer rather than what was asked for, so PATCH_INFO
    // follows the engine.
    patchInfo.setProperty (stateIds::layerAInstrument, engine->loader().getLayerInstrumentName (Layer::a), nullptr);
    patchInfo.setProperty (stateIds::layerBInstrument, engine->loader().getLayerInstrumentName (Layer::b), nullptr);
}

void VelotoneProLEAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    bindings.setSampleRate (static_cast<float> (sampleRate));
    bindings.pushAllValues();
    engine->prepare (sampleRate, maximumExpectedSamplesPerBlock);
    // Room taken here keeps filterMidiChannel() from allocating on the audio thread while a
    // block's events fit in it.
    filteredMidi.ensureSize (midiReserveBytes);
    keyboardState.reset();
    sleepGate.prepare (sampleRate, sleepHoldSeconds);
}

void VelotoneProLEAudioProcessor::releaseResources() {}

bool VelotoneProLEAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // An instrument without audio input: only a mono or stereo output is accepted.
    const auto output = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet().isDisabled()
        && (output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono());
}

void VelotoneProLEAudioProcessor::filterMidiChannel (juce::MidiBuffer& midi) noexcept
{
    if (midiChannelChanged.load() == 0)
        channelInUse = midiChannel.load();

    // Outside 1 to 16 nothing is filtered and the host's buffer stays untouched.
    if (channelInUse < 1 || channelInUse > 16)
        return;

    filteredMidi.clear();

    for (const auto metadata : midi)
    {
        // The low four bits of a channel message hold the channel counted from 0. With channel 3
        // in use, 0x92 is kept (2 + 1 = 3) and 0x93 is dropped; system messages, 0xf0 and up,
        // belong to no channel and pass.
        const auto status = metadata.numBytes > 0 ? metadata.data[0] : 0;
        const bool channelMessage = status >= 0x80 && status < 0xf0;

        if (! channelMessage || (status & 0x0f) + 1 == channelInUse)
            filteredMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }

    // Copied back rather than swapped: the kept events fit the host's buffer, and our own
    // buffer keeps the room reserved for it in prepareToPlay.
    midi.clear();
    // A length of -1 takes the events through to the end, and an offset of 0 keeps their sample
    // positions.
    midi.addEvents (filteredMidi, 0, -1, 0);
}

void VelotoneProLEAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    // Runs before the sleep test, so the queue is emptied even in blocks that are then skipped.
    bindings.processQueuedParameters (n);
    filterMidiChannel (midi);
    // Adds the notes played on the on-screen keyboard to the buffer. Coming after the channel
    // filter, they sound whatever channel is chosen; coming before the sleep test, they count as
    // MIDI that needs rendering.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);

    auto& playback = engine->playback();

    // The change flag is only taken when the block has no MIDI, so a change that arrives together
    // with notes stays flagged for a later block.
    if (sleepGate.shouldSkip (! midi.isEmpty() || parameterChanges.take() || ! playback.isResting()))
    {
        buffer.clear();
        midi.clear();
        return;
    }

    // A block that starts notes is never reported as resting, even if the engine says it rests
    // after rendering.
    const auto startsNotes = korvane::SleepGate::startsNotes (midi);
    playback.process (buffer, midi);
    sleepGate.noteRendered (! startsNotes && playback.isResting(), buffer, n);
    midi.clear();
}

juce::String VelotoneProLEAudioProcessor::getLayerInstrument (const juce::String& layer) const
{
    if (layer == "A")
        return engine->loader().getLayerInstrumentName (Layer::a);

    if (layer == "B")
        return engine->loader().getLayerInstrumentName (Layer::b);

    return {};
}

bool VelotoneProLEAudioProcessor::loadPatch (const juce::String& patchName, const juce::String& libraryName)
{
    // Held from preparing to applying, so a state restored on another thread can't change the
    // layers in between. applyPatch() locks again, which works because a CriticalSection is
    // re-entrant.
    const juce::ScopedLock lock (patchLock);
    auto prepared = engine->loader().preparePatch (patchName, libraryName);

    if (! prepared.has_value())
        return false;

    applyPatch (patchName, libraryName, std::move (*prepared));
    return true;
}

void VelotoneProLEAudioProcessor::loadPatchInBackground (const juce::String& patchName, const juce::String& libraryName)
{
    patchLoader.request (patchName, libraryName);
}

void VelotoneProLEAudioProcessor::applyPatch (const juce::String& patchName, const juce::String& libraryName, PreparedPatch prepared)
{
    const juce::ScopedLock lock (patchLock);
    // The loader takes the patch first; its values then go out through the host parameters, so the
    // host sees them and they reach the engine by the bindings.
    const auto patch = engine->loader().applyPatch (std::move (prepared));

    for (const auto& row : engineParameters)
    {
        if (row.kind == ParameterKind::text)
            continue;

        // A parameter the patch gives no value for keeps its present one. The host call expects 0
        // to 1: on a linear range of -1 to 1, 0.5 is sent as 0.75.
        if (const auto& value = patch.get (row.parameter))
            if (auto* parameter = parameters.getParameter (row.id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (*value));
    }

    patchInfo.setProperty (stateIds::name, patchName, nullptr);
    patchInfo.setProperty (stateIds::library, libraryName, nullptr);
    recordLayers();
}

void VelotoneProLEAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state (stateIds::state);
    state.appendChild (parameters.copyState(), nullptr);

    {
        const juce::ScopedLock lock (patchLock);
        // A tree can have only one parent, so copies are attached, not the members. The copies
        // also let the XML be written after the lock is released.
        state.appendChild (patchInfo.createCopy(), nullptr);
        state.appendChild (editorInfo.createCopy(), nullptr);
    }

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VelotoneProLEAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Data that isn't ours leaves the present state as it is.
    if (xml == nullptr || ! xml->hasTagName (stateIds::state.toString()))
        return;

    const auto state = juce::ValueTree::fromXml (*xml);

    if (const auto parameterState = state.getChildWithName (stateIds::parameters); parameterState.isValid())
        parameters.replaceState (withFiniteValues (parameterState, parameters));

    const juce::ScopedLock lock (patchLock);

    // Just these two keys are taken over; one that is absent keeps its present value.
    if (const auto sizes = state.getChildWithName (stateIds::editorInfo); sizes.isValid())
        for (const auto& key : { stateIds::width, stateIds::height })
            if (sizes.hasProperty (key))
                editorInfo.setProperty (key, sizes[key], nullptr);

    // A standalone program keeps the patch it has; a host's project brings its own.
    if (wrapperType == wrapperType_Standalone)
        return;

    const auto info = state.getChildWithName (stateIds::patchInfo);

    if (! info.isValid())
        return;

    const auto library = info[stateIds::library].toString();
    const juce::Identifier instrumentKeys[2] { stateIds::layerAInstrument, stateIds::layerBInstrument };

    // A layer the state doesn't mention keeps its present instrument.
    for (const auto layer : layers)
        if (info.hasProperty (instrumentKeys[indexOf (layer)]))
            engine->loader().loadInstrument (layer, info[instrumentKeys[indexOf (layer)]].toString(), library);

    // A name left over from the patch before would wrongly label the restored instruments, so it
    // is removed when the state has none.
    if (info.hasProperty (stateIds::name))
        patchInfo.setProperty (stateIds::name, info[stateIds::name], nullptr);
    else
        patchInfo.removeProperty (stateIds::name, nullptr);

    // Unlike the name, the library entry is kept when the state has none.
    if (info.hasProperty (stateIds::library))
        patchInfo.setProperty (stateIds::library, library, nullptr);

    recordLayers();
}
