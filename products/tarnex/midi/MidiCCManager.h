#pragma once

#include "core/midi/ControllerMapListener.h"
#include "core/midi/SnapshotExchange.h"
#include "core/midi/TargetCallbackQueue.h"
#include "tarnex/framework/family/TarnexFamily.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korvane
{
inline namespace tarnex_family
{

/** Tarnex's MIDI controller map: controllers move host parameters or a few targets that are
    not parameters, and MIDI learn binds the next controller to the chosen parameter.

    The map is the tree "MIDICC" ("learn", "param", one "MAPPING" child {"id", "cc"} per
    binding), restored from the properties file. The message thread owns the tree; each change
    rebuilds an immutable list of (cc, target) pairs, with the parameters already resolved,
    which the audio thread reads after an atomic swap. A replaced list is freed on the message
    thread once no audio pass can still read it. Mapped parameters are set on the audio thread;
    the other targets run on the message thread, handed over through a ring of 8192 jobs. An
    identifier that names neither a parameter nor a target binds nothing.

    Audio thread: processMidiBuffer, handleControllerMessage, isLearning, getModWheelFactor;
    none allocates, locks or throws. Everything else: message thread.
*/
class MidiCCManager final : public ControllerMapListener,
                            public juce::AsyncUpdater
{
public:
    static constexpr int jobQueueSize = 8192;

    /** Restores "MIDICC" from the properties file when it holds one; otherwise (no file, no
        map in it, a file that does not read) starts empty, learning initialParameter. */
    MidiCCManager (juce::AudioProcessorValueTreeState& state, const juce::File& propertiesFile,
                   const juce::String& initialParameter);
    ~MidiCCManager() override;

    /** A target that is not a host parameter; it runs on the message thread with value / 127.
        An identifier already registered keeps its first function. */
    void addControllerTarget (const juce::String& id, std::function<void (float)> target);

    /** Every millisecond while learning: binds the controllers the audio thread saw. */
    void timerCallback() override;

    /** Binds "param" to the controller (one undoable step); other bindings of it stay. */
    void addMapping (int cc);

    /** While learning, hands the block's controller numbers to the message thread. */
    void processMidiBuffer (const juce::MidiBuffer& midi) noexcept;

    /** Applies a controller value 0..127 to everything bound to cc; the channel plays no part. */
    void handleControllerMessage (int channel, int cc, int value) noexcept;

    /** Removes every binding (one undoable step). */
    void clearAllMappings();

    /** Removes the first binding of id (one undoable step); nothing when id has none. */
    void removeMapping (const juce::String& id);

    /** The controller of the first binding of id, or -1. */
    int getMappedController (const juce::String& id) const;

    /** Learning off, then "param" = id. */
    void setLearnParameter (const juce::String& id);

    float getModWheelFactor() const noexcept { return modWheelFactor.load(); }

    /** The "MIDICC" tree (a shared handle), for the properties file and the editor. */
    juce::ValueTree getMappingTree() const { return map; }

    /** The mod-wheel sensitivity here; the map's own properties as every controller map. */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Runs every queued target job. */
    void handleAsyncUpdate() override;

private:
    struct Binding
    {
        int cc;
        juce::RangedAudioParameter* parameter;
        bool isSwitch;
        const std::function<void (float)>* target;
    };

    using Snapshot = std::vector<Binding>;

    void rebuildSnapshot() override;
    void queueJob (const std::function<void (float)>* target, float value) noexcept;

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::UndoManager* undoManager;
    std::atomic<float> modWheelFactor { 1.0f };


    std::map<juce::String, std::function<void (float)>> targets;
    TargetCallbackQueue jobs;
    SnapshotExchange<Snapshot> snapshots;

    JUCE_DECLARE_NON_COPYABLE (MidiCCManager)
};

} // inline namespace tarnex_family
} // namespace korvane
