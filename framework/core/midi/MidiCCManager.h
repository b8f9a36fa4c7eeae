#pragma once

// Tarnex brings its own, earlier form of this class; one unit holds one of them.
#include "core/family/CoreFamily.h"
#include "core/midi/ControllerMapListener.h"
#include "core/midi/SnapshotExchange.h"
#include "core/midi/TargetCallbackQueue.h"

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

/** Binds MIDI continuous controllers to parameters and applies incoming controllers to them.

    The current map is the value tree "MIDICC": one "MAPPING" child ("id", "cc") per bound
    parameter, plus "instrument", "learn", "param" and "name". Learning runs while "learn" is
    true (the editor toggles it through getUndoManager()); every controller seen meanwhile binds
    the "param" parameter, the last one winning.

    The audio thread never reads the tree: each change of the map rebuilds, on the message
    thread, an immutable list of bindings with the parameter pointers already resolved, which is
    swapped in atomically. Replaced lists are freed on the message thread once the audio thread
    can no longer be reading them.

    Named layouts are ".kvcc" files (the map tree, zlib-compressed) in
    <common application data>/Korvane/<product>/CC.
*/
class MidiCCManager : public ControllerMapListener,
                      public juce::AsyncUpdater
{
public:
    static constexpr int callbackQueueSize = 8192;
    static constexpr const char* layoutExtension = ".kvcc";

    MidiCCManager (juce::AudioProcessorValueTreeState& parameters, const juce::String& productName,
                   const juce::String& initialLearnParameter);
    ~MidiCCManager() override;

    /** Message thread, every millisecond while learning: binds the learnt controllers. */
    void timerCallback() override;

    /** Binds the "param" parameter to the controller, replacing its previous controller. */
    virtual void addMapping (int cc);
    virtual void removeMapping (const juce::String& id);
    virtual void clearAllMappings();

    /** Audio thread, every block: while learning, passes the block's controllers to the
        message thread. Applies nothing. */
    virtual void processMidiBuffer (const juce::MidiBuffer& midi);

    /** Audio thread: applies a controller value (0-127) to every target bound to cc.
        Neither allocates, locks nor blocks (apart from what the parameters' own listeners do).
        Not re-entrant: one audio thread at a time. */
    virtual void handleControllerMessage (int channel, int cc, int value);

    /** The controller bound to the parameter, or -1. */
    virtual int getMappedController (const juce::String& id) const;

    /** Chooses the parameter that learning binds; switches learning off. */
    virtual void setLearnParameter (const juce::String& id);

    /** A controller target that is not a parameter. The callback runs on the message thread
        with value / 127. */
    void registerTarget (const juce::String& id, std::function<void (float)> callback);

    juce::File getLayoutFolder() const;

    /** The file's map tree when it is a ".kvcc" layout of this product, else an invalid tree. */
    juce::ValueTree readLayoutFile (const juce::File& file) const;

    /** Re-reads the layout folder into getLayouts(), sorted by path without regard to case. */
    void refreshLayouts();

    /** Replaces the map's bindings by those of the layout at that index (one undoable step). */
    void loadLayout (int index);

    /** Saves the map as a layout file named after the path's file name. Returns an empty text
        on success, otherwise what went wrong; on failure the map and any old file are kept. */
    juce::String saveLayout (const juce::String& fullPath);

    /** Copies a layout file into the layout folder. An existing layout of the same file name
        is never replaced: the import then fails and says so. */
    juce::Result importLayoutFile (const juce::File& file);

    /** The "MIDICC" map (a shared handle to it). */
    juce::ValueTree getMap() const { return map; }
    /** "CCLayouts": one child per layout file found by the last refreshLayouts(). */
    juce::ValueTree getLayouts() const { return layouts; }
    juce::UndoManager* getUndoManager() const noexcept { return undoManager; }
    const juce::String& getProductName() const noexcept { return productName; }
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Message thread: runs the queued target callbacks. */
    void handleAsyncUpdate() override;

protected:
    /** Makes the map a deep copy of source, without its "learn" property. */
    void replaceMap (const juce::ValueTree& source);

private:
    struct Snapshot;

    void rebuildSnapshot() override;
    void queueTargetCallback (const std::function<void (float)>* target, float value);

    juce::ValueTree layouts { "CCLayouts" };


    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager* undoManager;
    const juce::String productName;

    std::map<juce::String, std::function<void (float)>> targets;
    // Built by the first registerTarget: only targets are ever queued, and most products have
    // none. The snapshot that first names a target is published after it, so the audio thread
    // never sees a binding with a target before the storage.
    TargetCallbackQueue callbackQueue;
    SnapshotExchange<Snapshot> snapshots;

    JUCE_DECLARE_NON_COPYABLE (MidiCCManager)
};

} // namespace korvane
