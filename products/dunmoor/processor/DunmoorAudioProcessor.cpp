/*
 * Builds the plug-in's object graph, connects it, and prepares it for playback. The constructor
 * creates the settings, the managers and the engine, and wireUp then joins them through listeners
 * and callbacks before the first patch is loaded. Patch and tempo work is handed over through
 * callbacks that are armed here and run their jobs later. prepareToPlay passes the sample rate and
 * block size to the stages and sizes the buffers, and the destructor saves the user settings and
 * undoes the listener registrations.
 */
#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include "core/listeners/MessageThreadCall.h"
#include "dunmoor/processor/PerInstanceSettings.h"
#include "dunmoor/processor/ProcessorEngine.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/processor/UserSettings.h"

namespace
{

juce::ValueTree createUserSettings()
{
    // The defaults are filled in while the tree is still local, before any listener of the
    // processor is attached to it.
    juce::ValueTree tree (Dunmoor::SettingsIds::user);
    DunmoorAudioProcessor::initialiseUserSettings (tree);
    return tree;
}

} // namespace

// The members after engine are initialised from its parts, so engine must come before them in the
// class: C++ initialises members in declaration order, whatever the order of this list.
DunmoorAudioProcessor::DunmoorAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (&tempoUnits[xmodUnit], *this, &undoManager),
      userSettings (createUserSettings()),
      perInstanceSettings (Dunmoor::PerInstanceSettings::create()),
      patchManager (parameters.getValueTreeState(), getPropsFile()),
      macroManager (parameters.getValueTreeState()),
      engine (std::make_unique<Dunmoor::ProcessorEngine> (parameters, getPropsFile().getFullPathName(), macroManager,
                                                         tempoUnits.data(), tempoUnits[xmodUnit], tempoUnits[lfoUnit],
                                                         perInstanceSettings)),
      midiCCManager (engine->midiCCManager),
      modStreamLinker (engine->modStreamLinker),
      synthesiser (engine->synthesiser),
      referenceTone (engine->referenceTone),
      chorusStage (engine->chorusStage),
      delayStage (engine->delayStage),
      reverbStage (engine->reverbStage),
      distortionStage (engine->distortionStage),
      outputAmp (engine->outputAmp)
{
    patchManager.setFileWildcard();

    // A tiny offset either side keeps the voices' first sums out of the denormal range.
    for (auto& block : engine->voiceScratch.blocks)
    {
        // The fill must come first or it would erase the two offsets. Each block needs at least
        // 2049 samples for the second one.
        block.fill (0.0f);
        block[0] = 5e-20f;
        block[2048] = -1e-20f;
    }

    wireUp();
}

// The order matters. Objects are connected first, then the settings are loaded, the parameter
// bindings are made and the current values are sent out. The default patch is loaded last, when
// everything that takes part in a load is in place.
void DunmoorAudioProcessor::wireUp()
{
    auto& state = parameters.getValueTreeState();
    setValueTreeState (&state);
    setMacroManager (&macroManager);

    patchManager.macroManager = &macroManager;
    // The patch manager keeps only a pointer to this tree, and needs it before the patch load at
    // the end of this method; without it the load would skip the pattern.
    patchManager.setSequencerState (synthesiser.getSequencerStage().getState());

    patchManager.addListener (this);
    for (auto* voice : synthesiser.getVoiceList())
        voice->getVoice().setPatchManager (&patchManager);

    // Attached before loadUserSettings so that properties it changes in this tree are reported to
    // both listeners.
    userSettings.addListener (&synthesiser);
    userSettings.addListener (&midiCCManager);

    loadUserSettings();
    referenceTone.setSynthesiser (&synthesiser);

    effectTailsCallback.job = [this] { clearEffectTailsIfIdle(); };
    // The job runs inside processBlock, so it applies the tempo directly, even for a host
    // that renders on its message thread.
    tempoCallback.job = [this] { applyTempoToUnits (currentTempo.load()); };
    // Armed only after the job is set, so that the first run has a tempo to apply.
    tempoCallback.arm();
    tempoDisplayUpdater.callback = [this] { publishTempo(); };

    // The tree and the callback are both set before sendAllPropertyChanges, which passes the
    // existing settings on to perInstanceSettingChanged.
    perInstanceSettingsListener.tree = &perInstanceSettings;
    perInstanceSettings.addListener (&perInstanceSettingsListener);
    perInstanceSettingsListener.onPropertyChanged = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        perInstanceSettingChanged (tree, property);
    };
    perInstanceSettingsListener.sendAllPropertyChanges (false);

    // These bindings must exist before the loop below sends the current parameter values, or the
    // sync switches would miss their starting state.
    bindTempoSwitches();
    linkGlobalModulationStreams();

    // The null undo manager keeps changes to these settings out of the undo history. The last
    // argument is the value used while the property is absent from the tree.
    activeMidiChannel.referTo (userSettings, Dunmoor::SettingsIds::activeMidiChannel, nullptr, 0);
    subBlockProcessingSize.referTo (userSettings, Dunmoor::SettingsIds::subBlockProcessingSize, nullptr, 0);
    tailOffOnTransportStop.referTo (userSettings, Dunmoor::SettingsIds::tailOffOnTransportStop, nullptr, true);

    // Every binding starts from the parameter's current value.
    for (auto* parameter : juce::AudioProcessor::getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    // Under AAX the host restores a state right away; the instance starts from the defaults.
    // Loading touches the trees and the undo manager that the value-tree state's timer uses:
    // a host that builds instances on its own thread has the load made on the message thread.
    if (wrapperType != wrapperType_AAX)
        korvane::callOnMessageThreadAndWait ([this] { patchManager.setSelectedPatch (getDefaultPatchFile()); });
}

void DunmoorAudioProcessor::bindTempoSwitches()
{
    // Any non-zero value turns sync on. Each switch drives just its own tempo unit, so the index
    // and the parameter name must be kept in step.
    initialiseParameter (delaySync, [this] (float x) { setTempoUnitSync (x != 0.0f, delayUnit); }, "DelaySync");
    initialiseParameter (xmodSync, [this] (float x) { setTempoUnitSync (x != 0.0f, xmodUnit); }, "XmodSync");
    initialiseParameter (lfoSync, [this] (float x) { setTempoUnitSync (x != 0.0f, lfoUnit); }, "LfoSync");
}

void DunmoorAudioProcessor::linkGlobalModulationStreams()
{
    using Stage = korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>;
    // Only the stages shared by all voices belong here, as their parameters are registered as
    // global targets.
    const Stage* stages[] = { &chorusStage, &delayStage, &distortionStage, &reverbStage, &outputAmp };

    // Bindings of another type fail the cast and are passed over.
    for (const auto* stage : stages)
        for (auto* binding : stage->getXModParameters())
            if (auto* parameter = dynamic_cast<Dunmoor::Xmod::Parameter*> (binding))
                modStreamLinker.addGlobalParameter (parameter->getParameterId(), parameter);
}

DunmoorAudioProcessor::~DunmoorAudioProcessor()
{
    // Saved first, while the settings and their listeners are still fully connected.
    saveUserSettings();

    // The trees and the patch manager do not own their listeners, so each one is removed before
    // the members start to be destroyed.
    userSettings.removeListener (&synthesiser);
    userSettings.removeListener (&midiCCManager);
    perInstanceSettings.removeListener (&perInstanceSettingsListener);
    patchManager.removeListener (this);
    // The callback captures this; an update still pending must not run once the processor is gone.
    tempoDisplayUpdater.cancelPendingUpdate();
}

//==============================================================================
void DunmoorAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto sr = static_cast<float> (newSampleRate);
    // A host may report a block size of 0, and the buffers below need at least one sample.
    const auto maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);

    // addGlobalStage ignores a stage it already holds, so a second prepare adds nothing.
    synthesiser.addGlobalStage (&delayStage);
    // Because repeats are ignored, the order of these calls in the first prepare is the order that
    // stays.
    synthesiser.addGlobalStage (&reverbStage);
    synthesiser.addGlobalStage (&chorusStage);
    synthesiser.addGlobalStage (&distortionStage);
    synthesiser.addGlobalStage (&outputAmp);

    synthesiser.setSampleRate (sr);
    chorusStage.setSampleRate (sr);
    delayStage.setSampleRate (sr);
    reverbStage.setSampleRate (sr);
    distortionStage.prepareToPlay (sr, maxBlock);
    referenceTone.prepare (newSampleRate);
    outputAmp.setSampleRate (sr);
    sleepGate.prepare (newSampleRate, 1.0);

    auto& tap = synthesiser.getScopeTap();
    // Resized only when the shape differs, so preparing again with the same block size leaves the
    // tap's memory alone.
    if (tap.getNumChannels() != 1 || tap.getNumSamples() != maxBlock)
        tap.setSize (1, maxBlock);

    chorusStage.prepareOversampling (maxBlock);
    // Room for a dense block even when the host's blocks are tiny: the channel filter and the
    // sub-blocks must never grow it on the audio thread.
    const auto capacity = static_cast<size_t> (maxBlock + maxBlock / 2 + 8) & ~static_cast<size_t> (7);
    // A block of 100 gives 158, cut to 152, the multiple of 8 below it; the added 8 keeps the
    // result from falling under one and a half blocks. Small blocks get minimumMidiCapacity
    // instead.
    workMidi.ensureSize (juce::jmax (capacity, minimumMidiCapacity));
}

bool DunmoorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Mono is accepted as well, although the bus is declared as stereo by default. Only the main
    // output is examined.
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::String DunmoorAudioProcessor::getProductVersion() const
{
    return DUNMOOR_VERSION;
}

juce::File DunmoorAudioProcessor::getDefaultPatchFile() const
{
    // This only builds the path; whether the file exists is not checked here.
    return patchManager.getFactoryDirectory().getChildFile ("Spider Bytes.xml");
}

void DunmoorAudioProcessor::patchLoaded()
{
    // Does no clearing itself: the job set in wireUp does that when the armed callback runs.
    effectTailsCallback.arm();
}

std::size_t DunmoorAudioProcessor::getAudioBufferBytes() const noexcept
{
    // voiceScratch is counted with sizeof, which covers only samples held inside the object;
    // storage moved to the heap would drop out of the total.
    return delayStage.getAudioBufferBytes() + reverbStage.getAudioBufferBytes()
         + chorusStage.getAudioBufferBytes() + distortionStage.getAudioBufferBytes()
         + scopeRing.getBufferBytes() + modStreamRing.getBufferBytes()
         + sizeof (engine->voiceScratch) + synthesiser.getAudioBufferBytes();
}

int DunmoorAudioProcessor::getSubBlockSize() const noexcept
{
    // The stored number is a setting to be translated, not a length in samples; it is 0 while the
    // property is absent.
    return Dunmoor::UserSettings::subBlockSizeForSetting (static_cast<int> (subBlockProcessingSize.get()));
}
