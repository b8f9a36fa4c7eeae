/*
 * Runs the synthesiser inside a host: audio, MIDI and state calls go to Parts, which owns the
 * sound engine and connects its pieces. Each block first takes over queued jobs, parameter changes
 * and the host's transport, then reads the MIDI, and ends there if the sleep gate says so.
 * Otherwise the voices render, the sequencer's clock advances, and the sound passes through
 * distortion, delay, reverb and the output stage. prepareToPlay must come before the first block,
 * as it gives the parts their real sample rate.
 */
#include "tarnex/processor/TarnexAudioProcessor.h"

#include "core/bindings/StaticParameter.h"
#include "core/processing/ParameterChangeFlag.h"
#include "core/processing/SleepGate.h"
#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/engine/ControllerHandler.h"
#include "tarnex/engine/SequencerKeys.h"
#include "tarnex/engine/SynthSound.h"
#include "tarnex/engine/SynthVoice.h"
#include "tarnex/engine/Synthesiser.h"
#include "tarnex/framework/processing/TarnexAudioProcessorBase.h"
#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/ParameterLayout.h"
#include "tarnex/parameters/ValueTexts.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/PluginState.h"
#include "tarnex/processor/ProcessorData.h"
#include "tarnex/processor/UserSettings.h"
#include "tarnex/sequencer/Sequencer.h"
#include "tarnex/sequencer/SequencerModes.h"
#include "tarnex/sequencer/SequencerOutput.h"

#include <TarnexBinaryData.h>

#include <vector>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;
namespace IDs = Tarnex::IDs;

// Only a starting value for the parts' constructors; prepareToPlay replaces it with the host's
// rate.
constexpr float constructionRate = 44100.0f;
// Earlier positions count as not playing: at -0.01 the sequencer follows the host, at -0.5 it does
// not.
constexpr double earliestFollowedPpq = static_cast<double> (-0.02f);
constexpr int controllerModWheel = 1, controllerSustain = 64;
constexpr double sleepReverbHoldSeconds = 1.0;
} // namespace

/** What the processor owns and does, out of its header so that the wrappers and the editor
    reach JUCE's processor and little else. Built right after the processor's JUCE base, in
    this order; it is also the sequencer's output and key source, the synthesiser's
    controller handler and the listener of the patch manager and of "SeqArpMode". */
struct TarnexAudioProcessor::Parts final : private Tarn_SequencerOutput,
                                           private SequencerKeys,
                                           private ControllerHandler,
                                           private KVJuce_UniversalPatchManager::Listener,
                                           private juce::AudioProcessorValueTreeState::Listener
{
    explicit Parts (TarnexAudioProcessor& owner);
    ~Parts() override;

    void prepareToPlay (double sampleRate);
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void writeProperties();
    void getStateInformation (juce::MemoryBlock& destination);
    void setStateInformation (const void* data, int sizeInBytes);

    // Tarn_SequencerOutput
    void sequencerNoteOn (int channel, int note, int velocity) override;
    void sequencerNoteOff (int channel, int note) override;
    void releaseAllVoices() override;

    // SequencerKeys
    bool isOn() const noexcept override;
    bool isCapturingKeys() const noexcept override;
    int getPlayMode() const noexcept override;
    void keyDown (int note, int velocity, int channel, int heldKeys) noexcept override;
    void keyUp (int note, int heldKeys) noexcept override;
    void resetPosition() noexcept override;

    // ControllerHandler
    bool isLearning() const noexcept override;
    void handleControllerMessage (int channel, int number, int value) noexcept override;

    // KVJuce_UniversalPatchManager::Listener
    void patchLoaded (KVJuce_UniversalPatchManager*) override;

    // "SeqArpMode", on the thread that sets it: the note-order texts follow the mode.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void processIncomingMidi (const juce::MidiBuffer& midi);
    bool isIdle() const noexcept;
    void noteRenderedForSleep (const juce::AudioBuffer<float>& buffer, int numSamples, bool startedNotes) noexcept;
    void updateTransportState();
    void clearEffects();
    void loadDefaultPatch();

    TarnexAudioProcessor& processor;
    // Members are built in the order they are declared and destroyed in reverse. The units come
    // before the texts and the other parts that are handed them, so they also outlive those.
    korvane::ohm::mppi::TimeUnit ppcLfoUnit, lfoUnit, xmodUnit, delayUnit;
    // Must stand before state, whose parameter layout is built from it. Its pointer back to the
    // state is filled in by the constructor's body.
    Tarnex::ParameterTextState texts { ppcLfoUnit, xmodUnit, delayUnit };
    juce::UndoManager undoManager;
    juce::ValueTree processorData { "processor_data" };
    juce::AudioProcessorValueTreeState state;
    std::shared_ptr<juce::ValueTree> userState;
    korvane::MidiCCManager ccManager;
    korvane::Value<int> pitchBendValue { "Pitch Bend Value", 8192 };
    korvane::Value<int> modWheelValue { "Mod Wheel Value", 0 };
    korvane::Value<int> keyboardHoldValue { "Keyboard Hold Value", 0 };
    Tarn_PatchManager patchManager;
    Tarn_Sequencer sequencer;
    Synthesiser synth;
    // The voices and the delay stage get the same pointer into this memory, so none of them can
    // count on finding there what it left. Resizing it after construction would leave those
    // pointers dangling.
    std::vector<float> scratch;
    Tuning tuning;
    KV_DelayStage delay;
    KV_ReverbStage reverb;
    KV_DistortionStage distortion;
    KV_OutputAmpStage outputAmp;
    KV_MIDIMaker midiMaker;
    Tarnex_AudioProcessorBase syncBindings;
    korvane::StaticParameter ppcSync, lfoSync, xmodSync, delaySync;
    Tarn_ProcessorData settings;
    // Armed by patchLoaded and run at the start of a block, which keeps the effect reset in step
    // with the audio.
    KV_PendingCallback clearEffectsSlot;
    juce::MidiKeyboardState keyboardState;
    XModClipboard xmodClipboard;
    korvane::SleepGate sleepGate;
    korvane::ParameterChangeFlag parameterChanges { processor };

    bool hostIsPlaying = false;
    // Lies far below any real position, so the first one the host reports counts as new.
    double lastPpqPosition = -1.0e300;
    // The sample position given to the sequencer's clock. It is taken from the host during
    // playback and is 0 while the host is not followed.
    std::int64_t hostSampleCount = 0;
    // The size the voices were last given, and the step of the effect loop. 0 means not given yet,
    // so the first block after prepareToPlay hands the size out.
    int voiceSubBlock = 0;
    bool noteTriggeredListFilled = false;
};

//==============================================================================
TarnexAudioProcessor::TarnexAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parts (std::make_unique<Parts> (*this))
{
}

TarnexAudioProcessor::~TarnexAudioProcessor() = default;

void TarnexAudioProcessor::prepareToPlay (double sampleRate, int)
{
    parts->prepareToPlay (sampleRate);
}

void TarnexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    parts->processBlock (buffer, midi);
}

void TarnexAudioProcessor::writeProperties()
{
    parts->writeProperties();
}

void TarnexAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    parts->getStateInformation (destination);
}

void TarnexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    parts->setStateInformation (data, sizeInBytes);
}

juce::AudioProcessorValueTreeState& TarnexAudioProcessor::getValueTreeState() noexcept { return parts->state; }
juce::ValueTree& TarnexAudioProcessor::getProcessorData() noexcept                     { return parts->processorData; }
std::shared_ptr<juce::ValueTree> TarnexAudioProcessor::getUserState() const noexcept   { return parts->userState; }
Tarn_Sequencer& TarnexAudioProcessor::getSequencer() noexcept                          { return parts->sequencer; }
Tarn_PatchManager& TarnexAudioProcessor::getPatchManager() noexcept                    { return parts->patchManager; }
korvane::MidiCCManager& TarnexAudioProcessor::getControllerManager() noexcept          { return parts->ccManager; }
Synthesiser& TarnexAudioProcessor::getSynthesiser() noexcept                           { return parts->synth; }
juce::MidiKeyboardState& TarnexAudioProcessor::getKeyboardState() noexcept            { return parts->keyboardState; }
XModClipboard& TarnexAudioProcessor::getXModClipboard() noexcept                      { return parts->xmodClipboard; }
KV_MIDIMaker& TarnexAudioProcessor::getMidiMaker() noexcept                            { return parts->midiMaker; }
korvane::Value<int>& TarnexAudioProcessor::getPitchBendValue() noexcept                { return parts->pitchBendValue; }
korvane::Value<int>& TarnexAudioProcessor::getModWheelValue() noexcept                 { return parts->modWheelValue; }
korvane::Value<int>& TarnexAudioProcessor::getKeyboardHoldValue() noexcept             { return parts->keyboardHoldValue; }
korvane::SleepGate& TarnexAudioProcessor::getSleepGate() noexcept                      { return parts->sleepGate; }

// The initialisers build the parts and the body connects them. Callbacks are set before the
// default patch loads, and announceAll comes last, so that the values it announces find their
// handlers in place.
TarnexAudioProcessor::Parts::Parts (TarnexAudioProcessor& owner)
    : processor (owner),
      state (owner, &undoManager, "PARAMETERS", Tarnex::createParameterLayout (texts)),
      userState (Tarnex::UserSettings::createUserSettings (Tarnex::Paths::propertiesFile())),
      ccManager (state, Tarnex::Paths::propertiesFile(), ID::VCFFreq),
      patchManager (state, Tarnex::UserSettings::readPatchFolderList (Tarnex::Paths::propertiesFile()),
                    Tarnex::UserSettings::defaultPatchFolders(), Tarnex::Paths::propertiesFile(),
                    Tarnex::Paths::metadataLibraryFile()),
      sequencer (state, processorData, constructionRate, xmodUnit),
      synth (state, keyboardHoldValue, constructionRate, xmodUnit, this),
      scratch (static_cast<size_t> (QuorrelVoice::numBuffers * QuorrelVoice::bufferSize), 0.0f),
      delay (state, constructionRate, delayUnit),
      reverb (state, constructionRate, xmodUnit),
      distortion (state, constructionRate, xmodUnit),
      outputAmp (state, constructionRate, xmodUnit),
      midiMaker (state, sequencer),
      syncBindings (&state, constructionRate),
      settings (processorData, *userState, state, { &ppcLfoUnit, &lfoUnit, &xmodUnit, &delayUnit })
{
    // The layout needs the texts and the texts need the state, so this link can be made only once
    // both exist.
    texts.valueTreeState = &state;
    state.addParameterListener (ID::SeqArpMode, this);
    // A listener hears later changes only, so the present mode is handed over by a direct call.
    parameterChanged (ID::SeqArpMode, *state.getRawParameterValue (ID::SeqArpMode));
    sequencer.setOutput (this);

    for (int i = 0; i < numVoices; ++i)
        synth.addSynthVoice (new SynthVoice (i, scratch.data(), state, userState, constructionRate, xmodUnit, lfoUnit,
                                             synth.getLastStartedVoiceReference()));

    synth.addSound (new SynthSound());

    const std::pair<korvane::StaticParameter*, korvane::ohm::mppi::TimeUnit*> syncs[] = {
        { &ppcSync, &ppcLfoUnit }, { &lfoSync, &lfoUnit }, { &xmodSync, &xmodUnit }, { &delaySync, &delayUnit } };
    // Entry i names the parameter for entry i of syncs, so both arrays must keep the same order.
    const juce::String syncIds[] = { ID::PPCSync, ID::LFOSync, ID::XModSync, ID::DelaySync };

    for (size_t i = 0; i < std::size (syncs); ++i)
    {
        // The callback captures this pointer by value, because syncs itself is gone when the
        // constructor returns.
        auto* unit = syncs[i].second;
        syncBindings.initialiseParameter (*syncs[i].first, [unit] (float v) { unit->setSync (v != 0.0f); }, syncIds[i]);
        // Sets the unit from the parameter's present target, so it need not wait for a first
        // change to start in the right mode.
        unit->setSync (syncs[i].first->getTarget() != 0.0f);
    }

    // Every voice holds the wheel, sounding or not, so the next note starts bent.
    pitchBendValue.onChange = [this] (int v)
    {
        for (int i = 0; i < synth.getNumSynthVoices(); ++i)
            synth.getSynthVoice (i)->pitchWheelMoved (v);
    };
    modWheelValue.onChange = [this] (int v) { synth.setModWheel (static_cast<float> (v)); };
    // A controller value of 0 gives play mode 0 and a value of 1 gives 3. What lies between is
    // stored as a fraction, 0.5 as 1.5.
    ccManager.addControllerTarget ("SequencerPlayMode", [this] (float c)
        { processorData.setProperty (IDs::sequencerPlayMode, static_cast<double> (c) * 3.0, nullptr); });
    ccManager.addControllerTarget ("KeyboardHold", [this] (float c) { keyboardHoldValue.set (c >= 0.5f ? 1 : 0); });
    ccManager.addControllerTarget ("SequencerSliderView", [this] (float c)
        { processorData.setProperty (IDs::sequencerSliderView, c >= 0.5f, nullptr); });
    userState->addListener (&ccManager);

    // The controller manager takes the stored mod-wheel sensitivity now, not at its next change.
    if (const juce::Identifier sensitivity ("modWheelSensitivity"); userState->hasProperty (sensitivity))
        ccManager.valueTreePropertyChanged (*userState, sensitivity);

    settings.onReverbPreset = [this] (int n) { reverb.loadPreset (n); };
    clearEffectsSlot.job = [this] { clearEffects(); };
    patchManager.addListener (this);

    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_AAX)
        loadDefaultPatch();

    settings.announceAll();
}

TarnexAudioProcessor::Parts::~Parts()
{
    // The listeners go first, so none of these sources calls into an object that is being taken
    // down. The properties are written last, while the members they are read from still exist.
    state.removeParameterListener (ID::SeqArpMode, this);
    patchManager.removeListener (this);
    userState->removeListener (&ccManager);
    writeProperties();
}

//==============================================================================
void TarnexAudioProcessor::Parts::loadDefaultPatch()
{
    int size = 0;
    const char* data = TarnexBinaryData::getNamedResource ((juce::String (defaultPatchName) + "_xml").toRawUTF8(), size);

    // Without the resource, or with text that does not parse, no patch is loaded and the
    // parameters stay as they were built.
    if (data == nullptr)
        return;

    if (const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size)))
        patchManager.loadPatchFromTree (juce::ValueTree::fromXml (*xml));
}

void TarnexAudioProcessor::Parts::patchLoaded (KVJuce_UniversalPatchManager*)
{
    // The previous sound's delay and reverb tails end with it, unless a key is still held.
    clearEffectsSlot.arm();
}

// The identifier goes unchecked because the listener is added for "SeqArpMode" alone. Rounding
// keeps a choice such as 1.9999 at 2, where a plain cast would give 1.
void TarnexAudioProcessor::Parts::parameterChanged (const juce::String&, float newValue)
{
    texts.sequencerMode.store (juce::roundToInt (newValue));
}

// Runs at the start of a block through clearEffectsSlot. With a key down the request is dropped,
// not put off: letting the key go later does not clear the tails.
void TarnexAudioProcessor::Parts::clearEffects()
{
    if (synth.anyKeyDown())
        return;

    delay.requestReset();
    reverb.requestReset();
}

//==============================================================================
void TarnexAudioProcessor::Parts::prepareToPlay (double sampleRate)
{
    // A host may call this again with another rate, so each step has to bear repeating.
    const auto rate = static_cast<float> (sampleRate);

    for (int i = 0; i < std::min (numVoices, synth.getNumSynthVoices()); ++i)
        synth.getSynthVoice (i)->getEngine().setTuning (tuning);

    synth.setControllerHandler (this);
    delay.setScratchBuffer (scratch.data());
    synth.setCurrentPlaybackSampleRate (sampleRate);
    synth.setSampleRate (rate);

    // Entering the stages a second time would list each of them twice, so this happens on the
    // first call only.
    if (! noteTriggeredListFilled)
    {
        for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &delay, &reverb, &distortion, &outputAmp })
            synth.addNoteTriggeredProcessor (stage);

        noteTriggeredListFilled = true;
    }

    sequencer.setSampleRate (rate);
    delay.setSampleRate (rate);
    reverb.setSampleRate (rate);
    distortion.prepareToPlay (sampleRate);
    outputAmp.setSampleRate (rate);
    syncBindings.setSampleRate (rate);
    std::fill (scratch.begin(), scratch.end(), 0.0f);
    // Makes the next block hand the sub-block size to the voices again.
    voiceSubBlock = 0;
    sleepGate.prepare (sampleRate, sleepReverbHoldSeconds);
}

// processBlock relies on this layout: with no input channels, its clearing loop empties both
// outputs before the voices render into them.
bool TarnexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled() && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TarnexAudioProcessor::Parts::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();

    // Jobs handed over by the message thread run first, so a new tempo or an effect reset holds
    // for the whole block.
    settings.runPendingCallbacks();
    clearEffectsSlot.runIfPending();
    syncBindings.processQueuedParameters (n);

    // Parameter changes (a patch load) reach the synthesiser before this block's notes do.
    synth.updateParameters (n);

    // The standalone program has no host transport to follow, so there the tempo comes from
    // "GlobalTempo".
    if (! juce::JUCEApplicationBase::isStandaloneApp())
        updateTransportState();

    juce::ScopedNoDenormals noDenormals;

    for (int c = processor.getTotalNumInputChannels(); c < processor.getTotalNumOutputChannels(); ++c)
        buffer.clear (c, 0, n);

    // The voices take a changed sub-block size at the start of a block.
    if (const int samples = settings.getSubBlockSamples(); samples != voiceSubBlock)
    {
        voiceSubBlock = samples;

        for (int i = 0; i < synth.getNumSynthVoices(); ++i)
            synth.getSynthVoice (i)->getEngine().setSubBlockSize (samples);
    }

    // The last argument adds notes played on the on-screen keyboard to the buffer. This must come
    // before the MIDI readers and the sleep test, or those notes would be missed.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);
    processIncomingMidi (midi);
    ccManager.processMidiBuffer (midi);
    patchManager.processMidi (midi, n);

    // MIDI, a changed parameter, a running sequencer or an active voice each call for rendering.
    // On a skip the output keeps the silence written above.
    if (sleepGate.shouldSkip (! midi.isEmpty() || parameterChanges.take() || ! isIdle()))
        return;

    // Worked out now because the buffer is emptied before noteRenderedForSleep needs the answer.
    const auto startsNotes = korvane::SleepGate::startsNotes (midi);

    sequencer.updateParameters (n);
    // The output channels hold the +0s cleared above (the layout has no input).
    synth.renderNextBlockOverPositiveZeros (buffer, midi, 0, n);
    // The voices have rendered by now, so notes the sequencer starts here are heard from the next
    // block on.
    sequencer.processClock (n, hostSampleCount);

    const int s = voiceSubBlock;

    // The effects work in steps of the voices' sub-block size: 100 samples at a size of 32 give
    // steps of 32, 32, 32 and 4. Within a step the order matters, as the delay repeats the
    // distorted sound and the reverb takes in both.
    for (int start = 0; start < n; start += s)
    {
        const int length = std::min (s, n - start);
        distortion.process (start, length, buffer);
        delay.process (start, length, buffer);
        reverb.process (start, length, buffer);
    }

    outputAmp.process (buffer, n);
    // The events are used up here; left in the buffer, they would go out to the host as MIDI
    // output.
    midi.clear();
    noteRenderedForSleep (buffer, n, startsNotes);
}

// An active sequencer counts as busy even when no voice sounds, because its clock has to run on to
// reach the next step.
bool TarnexAudioProcessor::Parts::isIdle() const noexcept
{
    if (isOn())
        return false;

    for (int i = 0; i < synth.getNumSynthVoices(); ++i)
        if (synth.getSynthVoice (i)->isVoiceActive())
            return false;

    return true;
}

// A block in which notes start is reported as busy, even if no voice is active at its end.
void TarnexAudioProcessor::Parts::noteRenderedForSleep (const juce::AudioBuffer<float>& buffer, int numSamples, bool startedNotes) noexcept
{
    // Quiet must outlast the longest echo gap (a ping-pong passes both lines), and the
    // reverb's tail beyond it.
    const auto echoGap = delay.getLine (0).getDelaySamples() + delay.getLine (1).getDelaySamples();
    // Line delays of 22050 and 11025 samples at a rate of 44100 give 22050 + 11025 + 44100 = 77175
    // samples of quiet before sleep.
    sleepGate.setHoldSamples (static_cast<std::int64_t> (echoGap + processor.getSampleRate() * sleepReverbHoldSeconds));

    // What is silent already is left alone: clearing would only make its pages resident. An
    // idle delay clears its own lines before it sounds again.
    if (sleepGate.noteRendered (! startedNotes && isIdle(), buffer, numSamples))
    {
        if (! delay.isIdle())
            delay.reset();

        if (! reverb.isSilent())
            reverb.reset();
    }
}

void TarnexAudioProcessor::Parts::processIncomingMidi (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        // Shorter messages carry nothing that is used here, and the test keeps the read of the
        // third byte inside the message.
        if (metadata.numBytes < 3)
            continue;

        // Removes the channel number, so the wheel and the pedal act alike on all 16 channels.
        const auto status = metadata.data[0] & 0xf0;

        if (status == 0xe0)
        {
            // The low seven bits come first: bytes 0 and 64 give 64 * 128 + 0 = 8192, the centre
            // position.
            pitchBendValue.set ((metadata.data[2] << 7) | metadata.data[1]);
        }
        else if (status == 0xb0 && ! ccManager.isLearning())
        {
            // While a controller is being learnt this branch is not reached, so the moved control
            // does not change the sound as well.
            const int number = metadata.data[1], value = metadata.data[2];

            // The scaled value is cut to a whole number: 127 with a factor of 0.5 gives 63.
            if (number == controllerModWheel)
                modWheelValue.set (static_cast<int> (static_cast<float> (value) * ccManager.getModWheelFactor()));
            else if (number == controllerSustain)
                keyboardHoldValue.set (value >= 64 ? 1 : 0);
        }
    }
}

void TarnexAudioProcessor::Parts::updateTransportState()
{
    auto* head = processor.getPlayHead();

    if (head == nullptr)
        return;

    const auto position = head->getPosition();

    // Without a position nothing below runs, so the tempo, the play state and the sample count
    // stay as the last block left them.
    if (! position.hasValue())
        return;

    const auto bpm = position->getBpm();
    // A missing or zero tempo counts as 120. The detour through float matters:
    // processorDataChanged compares at float precision, and an unrounded 120.1 would come back
    // from the tree as a new request.
    settings.hostTempoChanged (bpm.hasValue() && *bpm > 0.0 ? static_cast<double> (static_cast<float> (*bpm)) : 120.0);

    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && *ppq != lastPpqPosition)
    {
        lastPpqPosition = *ppq;
        sequencer.setHostPosition (*ppq);
    }

    const bool playing = position->getIsPlaying();

    if (playing != hostIsPlaying)
    {
        hostIsPlaying = playing;

        if (! playing)
        {
            sequencer.setHostPlaying (false);

            // With the setting on or missing, the voices are released and the effects ring out.
            // Otherwise voices and tails are cut and the sequencer's position and step lights are
            // reset.
            if (static_cast<bool> (userState->getProperty (IDs::tailOffOnTransportStop, true)))
            {
                synth.releaseAllVoices();
            }
            else
            {
                synth.resetVoices();
                reverb.requestReset();
                delay.requestReset();
                sequencer.resetPosition();
                sequencer.clearStepIndicators();
            }
        }
    }

    // A host that plays but never reports a musical position leaves lastPpqPosition at its
    // starting value, and the sequencer does not follow it.
    if (hostIsPlaying && lastPpqPosition >= earliestFollowedPpq)
    {
        // Host time behind the count is not taken over: with the count at 96000, a jump back to
        // 48000 leaves it alone. Stopping sets it to 0, so the next start can take up an earlier
        // time.
        if (const auto time = position->getTimeInSamples(); time.hasValue() && hostSampleCount <= *time)
            hostSampleCount = *time;

        sequencer.setHostPlaying (true);
    }
    else
    {
        hostSampleCount = 0;
    }
}

//==============================================================================
void TarnexAudioProcessor::Parts::sequencerNoteOn (int channel, int note, int velocity)
{
    // Brings the MIDI range to 0 to 1: 127 gives 1.0 and 64 gives about 0.504.
    synth.noteOnFromSequencer (channel, note, static_cast<float> (velocity) / 127.0f);
}

void TarnexAudioProcessor::Parts::sequencerNoteOff (int channel, int note)
{
    synth.noteOffFromSequencer (channel, note);
}

void TarnexAudioProcessor::Parts::releaseAllVoices()
{
    synth.releaseAllVoices();
}

bool TarnexAudioProcessor::Parts::isOn() const noexcept
{
    return sequencer.getSeqArpMode() != Tarnex::Sequencing::offMode;
}

bool TarnexAudioProcessor::Parts::isCapturingKeys() const noexcept
{
    return sequencer.isCapturingKeys();
}

int TarnexAudioProcessor::Parts::getPlayMode() const noexcept
{
    return sequencer.getPlayMode();
}

void TarnexAudioProcessor::Parts::keyDown (int note, int velocity, int channel, int heldKeys) noexcept
{
    sequencer.keyDown (note, velocity, channel, heldKeys);
}

void TarnexAudioProcessor::Parts::keyUp (int note, int heldKeys) noexcept
{
    sequencer.keyUp (note, heldKeys);
}

void TarnexAudioProcessor::Parts::resetPosition() noexcept
{
    sequencer.resetPosition();
}

bool TarnexAudioProcessor::Parts::isLearning() const noexcept
{
    return ccManager.isLearning();
}

void TarnexAudioProcessor::Parts::handleControllerMessage (int channel, int number, int value) noexcept
{
    ccManager.handleControllerMessage (channel, number, value);
}

//==============================================================================
void TarnexAudioProcessor::Parts::writeProperties()
{
    // The user settings, the browser properties and the controller mappings share one file, so
    // they are written together.
    Tarnex::UserSettings::writeProperties (Tarnex::Paths::propertiesFile(), *userState,
                                           *patchManager.getBrowserProperties(), ccManager.getMappingTree());
}

void TarnexAudioProcessor::Parts::getStateInformation (juce::MemoryBlock& destination)
{
    // The user settings are not part of the host's block, so their file is brought up to date
    // whenever the host saves.
    writeProperties();
    Tarnex::PluginState::write (patchManager, processorData, destination);
}

void TarnexAudioProcessor::Parts::setStateInformation (const void* data, int sizeInBytes)
{
    // The result goes unused because JUCE's call returns nothing to the host; a block that cannot
    // be read leaves the sound as it was.
    Tarnex::PluginState::restore (data, sizeInBytes, patchManager, settings, juce::JUCEApplicationBase::isStandaloneApp());
}

} // namespace Tarnex
