/*
 * Turns changes of two settings trees into actions. A changed property goes to the handler of its
 * tree and ends as a tempo request, a set of lock flags, a reverb preset call or an atomic that
 * other threads can read. Tempo runs both ways: the tree's value passes through setGlobalTempo to
 * the units, while the host's value goes to the units first and reaches the tree through
 * handleAsyncUpdate. hostTempo links the two, so that this write does not come back as a new
 * request.
 */
#include "tarnex/processor/ProcessorData.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/LockLists.h"
#include "tarnex/processor/UserSettings.h"
#include "tarnex/sequencer/SequencerModes.h"

#include <cmath>

namespace Tarnex
{

namespace
{
namespace IDs = Tarnex::IDs;
namespace Locks = Tarnex::LockLists;

const juce::Identifier subBlockProcessingSize ("subBlockProcessingSize");

constexpr int noPreset = -1;
constexpr int highestPlayMode = Tarnex::Sequencing::latchPlay;

// Ties a lock property to the function that lists its parameters. It holds the function and not a
// list, so the identifiers are gathered only when the lock is applied.
struct LockSwitch
{
    const juce::Identifier& key;
    juce::StringArray (*list)();
};

const LockSwitch lockSwitches[] = {
    { IDs::reverbLock, Locks::reverbLock },       { IDs::delayLock, Locks::delayLock },
    { IDs::distortionLock, Locks::distortionLock }, { IDs::bendRangeLock, Locks::bendRangeLock },
    { IDs::noteLock, Locks::noteLock },           { IDs::velocityLock, Locks::velocityLock },
    { IDs::sequencerLock, Locks::sequencerLock },
};

// Infinity and NaN fail here, so the range tests in isUsable see finite numbers only.
bool isNumber (const juce::var& v)
{
    return (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()) && std::isfinite (static_cast<double> (v));
}

// Gets the value as it was stored, not the number made from its text, so the words true and false
// can pass. Text must match exactly: "1" is accepted, "1.0" is not.
bool isSwitchValue (const juce::var& v)
{
    if (v.isString())
        return v.toString() == "true" || v.toString() == "false" || v.toString() == "0" || v.toString() == "1";

    return isNumber (v) && (static_cast<double> (v) == 0.0 || static_cast<double> (v) == 1.0);
}

bool isSwitchKey (const juce::Identifier& key)
{
    for (const auto& s : lockSwitches)
        if (s.key == key)
            return true;

    return key == IDs::isExtended || key == IDs::isBrowserVisible || key == IDs::sequencerSliderView
        || key == IDs::sequencerRecord || key == IDs::keyboardHold;
}

/** Whether a restored value of this key may stand. Unknown keys pass as they are. */
bool isUsable (const juce::Identifier& key, const juce::var& value)
{
    // Restored text has no types: numbers arrive as strings.
    const juce::var v = value.isString() && value.toString().containsOnly ("0123456789.-+eE") && value.toString().isNotEmpty()
                      ? juce::var (value.toString().getDoubleValue()) : value;

    // Text such as "128.5" is the number 128.5 by now. Text with other characters is still a
    // string and fails isNumber.
    if (key == IDs::globalTempo)
        return isNumber (v) && static_cast<double> (v) >= Tarnex::Sequencing::lowestTempo
            && static_cast<double> (v) <= Tarnex::Sequencing::highestTempo;

    if (key == IDs::sequencerPlayMode)
        return isNumber (v) && static_cast<double> (v) >= 0.0 && static_cast<double> (v) <= highestPlayMode;

    if (isSwitchKey (key))
        return isSwitchValue (value);

    return true;
}
} // namespace

Tarn_ProcessorData::Tarn_ProcessorData (juce::ValueTree data, juce::ValueTree settings,
                                        juce::AudioProcessorValueTreeState& state, TempoUnits units)
    : processorData (std::move (data)), userSettings (std::move (settings)), valueTreeState (state), tempoUnits (units)
{
    applyTempoSlot.job = [this] { applyTempo(); };
    applyTempoSlot.arm();   // the first block applies the default tempo

    const std::pair<const juce::Identifier&, juce::var> defaults[] = {
        { IDs::globalTempo, 120 }, { IDs::isExtended, 1 }, { IDs::isBrowserVisible, false }, { IDs::reverbLock, false },
        { IDs::delayLock, false }, { IDs::distortionLock, false }, { IDs::bendRangeLock, false }, { IDs::reverbPreset, 0 },
        { IDs::sequencerSliderView, 0 }, { IDs::sequencerRecord, 0 },
        { IDs::sequencerPlayMode, juce::jlimit (0, highestPlayMode, static_cast<int> (userSettings.getProperty (IDs::preferredDefaultSequencerMode, 0))) },
        { IDs::keyboardHold, 0 },
    };

    // This object does not listen yet, so the handlers first see these values when announceAll
    // runs.
    for (const auto& [key, value] : defaults)
        processorData.setProperty (key, value, nullptr);

    processorData.addListener (this);
    userSettings.addListener (this);
}

Tarn_ProcessorData::~Tarn_ProcessorData()
{
    // A host tempo may still be waiting for its tree write; it is dropped before the members it
    // uses go away.
    cancelPendingUpdate();
    userSettings.removeListener (this);
    processorData.removeListener (this);
}

void Tarn_ProcessorData::announceAll()
{
    // The preset is a request, not a lasting setting: announcing its default of 0 would load
    // preset 0 over the reverb's present values.
    for (int i = 0; i < processorData.getNumProperties(); ++i)
        if (const auto key = processorData.getPropertyName (i); key != IDs::reverbPreset)
            processorDataChanged (key);

    for (int i = 0; i < userSettings.getNumProperties(); ++i)
        userSettingChanged (userSettings.getPropertyName (i));
}

//==============================================================================
void Tarn_ProcessorData::runPendingCallbacks() noexcept
{
    applyTempoSlot.runIfPending();
}

void Tarn_ProcessorData::applyTempo() noexcept
{
    const double bpm = pendingTempo.load();

    for (auto* unit : tempoUnits)
        if (unit != nullptr)
            unit->setTempo (bpm);
}

void Tarn_ProcessorData::setGlobalTempo (float bpm)
{
    if (bpm == 0.0f)
        return;

    using namespace Tarnex::Sequencing;
    const bool usable = std::isfinite (bpm) && bpm >= lowestTempo && bpm <= highestTempo;
    pendingTempo.store (usable ? bpm : fallbackTempo);

    // The job reads pendingTempo when it runs, so of several tempos set before the next block the
    // last one is applied.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyTempoSlot.arm();
    else
        applyTempo();
}

void Tarn_ProcessorData::hostTempoChanged (double bpm) noexcept
{
    if (! std::isfinite (bpm) || bpm < Tarnex::Sequencing::lowestTempo || bpm > Tarnex::Sequencing::highestTempo)
        bpm = Tarnex::Sequencing::fallbackTempo;

    // The host's tempo is reported in each block, so an unchanged one ends here without touching
    // the units or posting a message. hostTempo starts at 0, so a first tempo of 120 counts as a
    // change.
    if (hostTempo.exchange (bpm) == bpm)
        return;

    pendingTempo.store (static_cast<float> (bpm));
    applyTempo();
    triggerAsyncUpdate();
}

void Tarn_ProcessorData::handleAsyncUpdate()
{
    const double bpm = hostTempo.load();

    // Written here, on the message thread: the tempo units already follow it.
    if (static_cast<double> (processorData[IDs::globalTempo]) != bpm)
        processorData.setProperty (IDs::globalTempo, bpm, nullptr);
}

//==============================================================================
void Tarn_ProcessorData::restore (const juce::ValueTree& stored)
{
    if (! stored.isValid() || ! stored.hasType (IDs::processorData))
        return;

    // The checks work on a copy, so the caller's tree stays as it was and listeners never see a
    // refused value.
    auto checked = stored.createCopy();

    // Counts down because removing a property moves the later ones forward; counting up would pass
    // over the next one.
    for (int i = checked.getNumProperties(); --i >= 0;)
    {
        const auto key = checked.getPropertyName (i);

        if (! isUsable (key, checked[key]))
        {
            if (processorData.hasProperty (key))
                checked.setProperty (key, processorData[key], nullptr);
            else
                checked.removeProperty (key, nullptr);
        }
    }

    checked.setProperty (IDs::reverbPreset, noPreset, nullptr);
    processorData.copyPropertiesAndChildrenFrom (checked, nullptr);
}

//==============================================================================
void Tarn_ProcessorData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == processorData)
        processorDataChanged (property);
    else if (tree == userSettings)
        userSettingChanged (property);
}

// Called when the handle is pointed at another tree. No single property change is reported then,
// so the tempo and the locks are read again here. The reverb preset is left out, so no preset
// loads.
void Tarn_ProcessorData::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree != processorData)
        return;

    processorDataChanged (IDs::globalTempo);

    for (const auto& s : lockSwitches)
        processorDataChanged (s.key);
}

void Tarn_ProcessorData::processorDataChanged (const juce::Identifier& property)
{
    const auto value = processorData[property];

    if (property == IDs::globalTempo)
    {
        // updateTransportState rounds the host tempo to float, so the value handleAsyncUpdate
        // wrote equals hostTempo here and goes no further. A tempo the user typed differs and is
        // passed on.
        const auto bpm = static_cast<float> (static_cast<double> (value));

        if (static_cast<double> (bpm) != hostTempo.load())
            setGlobalTempo (bpm);

        return;
    }

    for (const auto& s : lockSwitches)
    {
        if (s.key == property)
        {
            Locks::setLocked (s.list(), valueTreeState, static_cast<bool> (value));
            return;
        }
    }

    if (property == IDs::reverbPreset)
    {
        const int preset = static_cast<int> (value);

        if (preset != noPreset && juce::isPositiveAndBelow (preset, 5) && onReverbPreset)
            onReverbPreset (preset);
    }
}

// The oversampling setting s becomes the factor 2 to the power s + 2: 0 gives 4, 1 gives 8 and 2
// gives 16. It is limited before the shift, so a stray -3 counts as 0.
void Tarn_ProcessorData::userSettingChanged (const juce::Identifier& property)
{
    if (property == subBlockProcessingSize)
        subBlockSamples.store (Tarnex::UserSettings::subBlockSamples (static_cast<int> (userSettings[property])));
    else if (property == IDs::distortionOversamplingFactor)
        oversamplingFactor.store (1 << (juce::jlimit (0, Tarnex::UserSettings::highestOversamplingSetting,
                                                      static_cast<int> (userSettings[property])) + 2));
}

} // namespace Tarnex
