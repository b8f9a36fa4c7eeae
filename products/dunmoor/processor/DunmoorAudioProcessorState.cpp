/*
 * Saves and restores the instrument's state and carries settings and tempo between the message and
 * audio threads. The state is one tree, with the patch, macros, per-instance settings and
 * sequencer written into it, which StateCodec turns into bytes and back. perInstanceSettingChanged
 * turns a changed setting into a tempo, a selected parameter or a panel lock. A tempo set on the
 * message thread is stored and armed for the next block, while publishTempo writes the current one
 * back into the settings tree.
 */
#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include "core/listeners/MessageThreadCall.h"
#include "dunmoor/processor/PerInstanceSettings.h"
#include "dunmoor/processor/ProcessorEngine.h"
#include "dunmoor/processor/PropsFile.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/processor/StateCodec.h"
#include "dunmoor/processor/UserSettings.h"

#include <cmath>

namespace
{

// A restored state may come from anywhere: drop parameter values that are not finite numbers
// before they can reach a parameter (and from there the audio path).
juce::ValueTree withFiniteParameterValues (juce::ValueTree state)
{
    // A ValueTree refers to shared data, so what is removed here also disappears from the caller's
    // tree. Without a "parameter_data" child the loop has nothing to visit.
    auto parameterData = state.getChildWithName ("parameter_data");

    // Counts down, so a removal does not shift the children still to be visited.
    for (int i = parameterData.getNumChildren(); --i >= 0;)
    {
        const auto value = parameterData.getChild (i).getProperty ("value");
        const auto number = static_cast<double> (value);

        // The type is tested as well, since a missing value converts to 0, which is finite. Text
        // such as "0.5" converts to its number and stays.
        if (! (value.isDouble() || value.isInt() || value.isInt64() || value.isBool() || value.isString())
            || ! std::isfinite (number))
            parameterData.removeChild (i, nullptr);
    }

    return state;
}

} // namespace

void DunmoorAudioProcessor::initialiseUserSettings (juce::ValueTree& tree)
{
    Dunmoor::UserSettings::initialiseDefaults (tree);
}

juce::File DunmoorAudioProcessor::getPropsFile()
{
    return Dunmoor::PropsFile::getDefaultFile();
}

void DunmoorAudioProcessor::saveUserSettings()
{
    // Null browser properties become an invalid tree, which PropsFile::save leaves out.
    const auto& browser = patchManager.getBrowserProperties();
    Dunmoor::PropsFile::save (getPropsFile(), userSettings,
                              browser != nullptr ? *browser : juce::ValueTree(),
                              midiCCManager.getMap());
}

void DunmoorAudioProcessor::loadUserSettings()
{
    Dunmoor::PropsFile::loadUserSettings (getPropsFile(), userSettings);
}

void DunmoorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The trees, the undo manager and the props file belong to the message thread; a host
    // asking from its own thread waits while the state is written there.
    korvane::callOnMessageThreadAndWait ([this, &destData] { writeState (destData); });
}

void DunmoorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Restored on the message thread, never beside its timers; the host's thread waits, so a
    // getStateInformation right after this returns the restored state.
    korvane::callOnMessageThreadAndWait ([this, data, sizeInBytes] { restoreState (data, sizeInBytes); });
}

void DunmoorAudioProcessor::writeState (juce::MemoryBlock& destData)
{
    // Saving a session also writes the props file, so the user settings reach the disk along with
    // the host's state.
    saveUserSettings();

    juce::ValueTree state (Dunmoor::SettingsIds::state);
    patchManager.writeStateTo (state);
    state.appendChild (macroManager.getState(), nullptr);
    // A tree can have only one parent, so copies go into the temporary state and the live trees
    // stay where they are.
    state.appendChild (perInstanceSettings.createCopy(), nullptr);
    state.appendChild (synthesiser.getSequencerStage().getState().createCopy(), nullptr);

    Dunmoor::StateCodec::write (state, destData);
}

void DunmoorAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto decoded = Dunmoor::StateCodec::read (data, sizeInBytes);

    // Data that does not decode changes nothing; the running state stays as it was.
    if (! decoded.isValid())
        return;

    const auto state = withFiniteParameterValues (decoded);

    // The patch goes in before the per-instance settings, so padlocks saved with the session are
    // set only after this call and do not hold back the session's own patch.
    patchManager.restoreFromState (state);

    const auto macros = state.getChildWithName (Dunmoor::SettingsIds::macroData);
    if (macros.isValid())
        macroManager.setState (macros);

    Dunmoor::PerInstanceSettings::restore (perInstanceSettings, state);

    const auto sequencer = state.getChildWithName (Dunmoor::SettingsIds::sequencerState);
    // Fills the existing tree instead of replacing it, so whatever refers to the sequencer's state
    // keeps a valid tree.
    if (sequencer.isValid())
        synthesiser.getSequencerStage().getState().copyPropertiesAndChildrenFrom (sequencer, nullptr);
}

void DunmoorAudioProcessor::perInstanceSettingChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Dunmoor::SettingsIds::globalTempo)
    {
        // A tempo written by publishTempo also ends up here; setTempo finds it equal to
        // currentTempo and stops, which keeps the two from calling each other in a circle.
        setTempo (static_cast<float> (static_cast<double> (tree.getProperty (property))));
    }
    else if (property == Dunmoor::SettingsIds::selectedParamId)
    {
        // An ID that no parameter has gives nullptr, which is passed on as the selection.
        auto* parameter = parameters.getValueTreeState().getParameter (tree.getProperty (property).toString());
        modStreamLinker.setSelectedParameter (parameter);
    }
    else if (isPadlockKey (property))
    {
        // The padlocks act without an editor: a restored session keeps its locked panels out
        // of the patches that program changes load later.
        parameters.setLockGroupLocked (property.toString(), static_cast<bool> (tree.getProperty (property)));
    }
}

bool DunmoorAudioProcessor::isPadlockKey (const juce::Identifier& property)
{
    namespace Ids = Dunmoor::SettingsIds;

    // The matching key's name is used as the lock group's name, so a key added here needs a group
    // of the same name in the parameter set.
    for (const auto* key : { &Ids::seqLock, &Ids::hpfLock, &Ids::distortionLock, &Ids::chorusLock,
                             &Ids::delayLock, &Ids::reverbLock, &Ids::pitchBendRangeLock })
        if (property == *key)
            return true;

    return false;
}

//==============================================================================
void DunmoorAudioProcessor::setTempo (float bpm)
{
    // NaN fails the comparison, so the negated form rejects it; infinity passes it and is caught
    // by isfinite.
    if (! (bpm > 0.0f) || ! std::isfinite (bpm))   // 0 and forged values alike
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // An unchanged tempo (an editor replaying the settings) gives the audio thread no work.
        if (bpm == currentTempo.load())
            return;

        // Stored before arming, so the block that runs the callback finds the new tempo.
        currentTempo.store (bpm);
        tempoCallback.arm();
        return;
    }

    applyTempoToUnits (bpm);
}

void DunmoorAudioProcessor::applyTempoToUnits (float bpm)
{
    for (auto& unit : tempoUnits)
    {
        unit.hostTempo.store (bpm);
        // Each unit remembers the host tempo even when it does not follow it. At 140 bpm a synced
        // unit runs at 140 and a free one at 120, but the free one has 140 ready for when
        // setTempoUnitSync turns its sync on.
        unit.tempo.store (unit.syncToHost.load() ? static_cast<double> (bpm) : 120.0);
        unit.notifyTempoChanged();
    }

    auto& sequencer = synthesiser.getSequencerStage().getSequencer();
    const auto tempo = static_cast<double> (currentTempo.load());
    sequencer.setTempo (tempo);
    sequencer.setStandaloneTempo (tempo);

    // The settings tree belongs to the message thread, so the audio thread only triggers an update
    // here.
    tempoDisplayUpdater.triggerAsyncUpdate();
}

// unitIndex must be one of TempoUnitIndex, 0 to 2, as the array access is unchecked. A synced unit
// counts in beats at the remembered host tempo, a free one in milliseconds at a fixed 120.
void DunmoorAudioProcessor::setTempoUnitSync (bool sync, int unitIndex)
{
    auto& unit = tempoUnits[static_cast<size_t> (unitIndex)];
    unit.syncToHost.store (sync);

    const auto mode = sync ? korvane::ohm::mppi::TimeUnit::beats : korvane::ohm::mppi::TimeUnit::milliseconds;
    unit.mode = mode;
    unit.displayMode.store (mode);

    unit.tempo.store (sync ? unit.hostTempo.load() : 120.0);
    unit.notifyTempoChanged();

    // Comes last, so the delay stage is handed the tempo just chosen.
    if (unitIndex == delayUnit)
        delayStage.tempoChanged (static_cast<float> (unit.tempo.load()));
}

void DunmoorAudioProcessor::publishTempo()
{
    const auto tempo = static_cast<double> (currentTempo.load());

    // Compared as numbers, so a tempo held as the text "120" equals 120.0 and is not rewritten.
    if (static_cast<double> (perInstanceSettings.getProperty (Dunmoor::SettingsIds::globalTempo)) != tempo)
        perInstanceSettings.setProperty (Dunmoor::SettingsIds::globalTempo, tempo, nullptr);
}
