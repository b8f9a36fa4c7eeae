#pragma once

#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"
#include "upb-earlier/KVJuce_UPB_ProgChangeReciever.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class KVJuce_UPB_Worker;

/** The model of the earlier patch browser: loads patch files, trees and host states into the
    processor's parameters, saves the current sound as a patch file, keeps the current patch,
    and tells its listeners.

    Owns the metadata library, the program-change receiver, the audition keyboard state, the
    browser properties "UPB_Props", the patch-folder lists and the handle of the browser's GUI
    state, so that all of them outlive a closed editor. Every load goes through the library's
    selection by name, except host states and loadPatchFile itself.

    Threads: the message thread runs everything, except processMidi (audio thread: the
    audition keyboard behind JUCE's keyboard-state lock, then the program-change receiver's
    lock-free check) and rewritePatchCollection, which a worker may run. patchLoaded always
    arrives on the message thread.

    Files are written only inside the patch folders, each through a temporary file that
    replaces the target after a complete write; a failed save is reported and changes nothing.
*/
class KVJuce_UniversalPatchManager : public juce::AsyncUpdater,
                                     public KVJuce_UPB_MDL_Manager::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** At the start of every loadPatchFromTree, before any parameter changes. */
        virtual void patchLoadStarted (KVJuce_UniversalPatchManager*) {}

        /** After a patch became current; always on the message thread. */
        virtual void patchLoaded (KVJuce_UniversalPatchManager*) {}

        /** After savePatch wrote the current patch file again (a quick save). */
        virtual void patchSaved (KVJuce_UniversalPatchManager*) {}

        /** A text for the user, such as a save that failed. */
        virtual void showWarning (juce::String message) { juce::ignoreUnused (message); }
    };

    using LegacyFilter = KVJuce_UPB_MDL_Manager::LegacyFilter;

    /** Builds the browser properties (the saved "UPB_Props" of the properties file, completed
        with defaults), then loads the library file, or rebuilds the library from the folders on
        this thread when the file is missing or holds no library. */
    KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& parameterState,
                                  juce::Array<juce::File> patchFolders,
                                  juce::Array<juce::File> defaultFolders,
                                  juce::File propertiesFile,
                                  juce::File libraryFile);

    /** The same with a ready-made library, whose sole ownership passes to the manager. */
    KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& parameterState,
                                  juce::Array<juce::File> patchFolders,
                                  juce::Array<juce::File> defaultFolders,
                                  juce::File propertiesFile,
                                  std::unique_ptr<KVJuce_UPB_MDL_Manager> library);

    /** Writes nothing: the library and the processor write their own files. */
    ~KVJuce_UniversalPatchManager() override;

    void handleAsyncUpdate() override;

    /** Hook called by savePatch before the file is written. */
    virtual void writeExtraData (juce::ValueTree& patch, juce::ValueTree& metadata);

    /** A deep copy of the parameter state, flushed and copied under the state's lock. */
    virtual juce::ValueTree getState();

    /** Hook called by loadPatchFromTree with the whole tree. */
    virtual void loadExtraData (juce::ValueTree& patch);

    /** Sets every parameter named by a "PARAM" child from its "value", with host notification.
        Nothing during an undo or redo. Children naming no parameter, and values that are not
        finite, are skipped. */
    virtual void applyParameterData (juce::ValueTree parameterData);

    /** Parses the file and loads its tree (any root element); the path then becomes the
        current patch file. An empty path, a folder, a missing file or text that does not parse
        changes nothing. */
    virtual void loadPatchFile (juce::String fullPath);

    /** The default collections: "Init". */
    virtual juce::StringArray getDefaultCollections();

    /** "UPB_Props" with "GlobalDirectoryList" rebuilt from the live folder list, moved to the
        end of the children. */
    virtual std::shared_ptr<juce::ValueTree>& getBrowserProperties();

    /** Hook for converting legacy patches on a worker thread; nothing to convert here. */
    virtual void convertLegacyPatches (KVJuce_UPB_Worker* worker, juce::String saveFolder);

    /** Sets the library's patch-file pattern to "*.xml". */
    virtual void setFileWildcard();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The library selects the entry with this name and loads it. */
    void setSelectedPatch (const juce::String& name);

    /** Announces the load, applies "parameter_data" and the extra data (not during an undo or
        redo) and makes the tree the current patch. */
    void loadPatchFromTree (const juce::ValueTree& patch);

    /** Writes the current parameters with the metadata as "<name>.xml" in the folder, which
        must be one of the patch folders or lie inside one; the name is made one safe file-name
        component. Then the saved tree becomes current, the library takes the file in and loads
        it back, and a save over the current patch file is announced with patchSaved.
        overwrite (a quick save) only decides whether "alpha" survives. A refused name or folder
        or a failed write changes nothing else, leaves any old file whole, warns the listeners
        and returns false. */
    bool savePatch (juce::ValueTree& metadata, juce::File folder, bool overwrite);

    /** Folds the numbered "types"/"timbres" properties of the user's metadata into the file's
        comma-terminated lists and copies its non-empty values (except "path") into the patch. */
    void parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree metadata);

    juce::String getCurrentPatchName() const;

    /** Rewrites the entry's own patch file with the entry's "collection". The file must lie in
        folderPath and inside the patch folders. Returns false when nothing was written; the
        file is then as it was. Safe on a worker thread while the folder list stays unchanged:
        it reads nothing else of the manager. */
    bool rewritePatchCollection (juce::ValueTree entry, juce::String folderPath);

    /** Audio thread, once per block: merges the audition notes into the block, then lets the
        program-change receiver see the same buffer. The buffer should have room reserved for
        the audition events. */
    void processMidi (juce::MidiBuffer& midi, int numSamples) noexcept;

    // KVJuce_UPB_MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;

    KVJuce_UPB_MDL_Manager& getLibrary() noexcept                       { return *library; }
    KVJuce_UPB_ProgChangeReciever& getProgramChangeReceiver() noexcept  { return programChangeReceiver; }
    juce::MidiKeyboardState& getAuditionKeyboard() noexcept             { return auditionKeyboard; }
    std::shared_ptr<juce::ValueTree>& getGuiState() noexcept            { return guiState; }
    juce::Array<juce::File>& getPatchFolders() noexcept                 { return patchFolders; }
    const juce::Array<juce::File>& getDefaultFolders() const noexcept   { return defaultFolders; }
    juce::Array<juce::File>& getFoundFiles() noexcept                   { return foundFiles; }
    juce::UndoManager* getUndoManager() const noexcept                  { return undoManager; }
    juce::AudioProcessorValueTreeState& getParameterState() noexcept    { return parameterState; }
    const juce::ValueTree& getCurrentPatch() const noexcept             { return currentPatch; }
    const juce::ValueTree& getCurrentMetadata() const noexcept          { return currentMetadata; }
    const juce::String& getCurrentPatchFile() const noexcept            { return currentPatchFile; }

    /** The note the browser's audition plays; message thread. */
    int auditionNote = 60;

    /** The list that stepping to the previous or next patch walks; the library tree at first. */
    juce::ValueTree patchListItems;

    /** Handed to every library rebuild; empty, so no file counts as legacy. */
    LegacyFilter legacyFilter;

protected:
    /** Sets one parameter from a "PARAM" child as the base class does: snapped to a legal
        value of its range and set with host notification. Returns false, changing nothing,
        for a child that names no parameter or holds a value that is not finite. */
    bool applyParameterValue (const juce::ValueTree& param);

    void sendWarning (const juce::String& message);

private:
    void makeCurrent (const juce::ValueTree& patch);
    bool isPatchFolder (const juce::File& folder) const;

    juce::File propsFile;
    juce::Array<juce::File> patchFolders;
    juce::Array<juce::File> defaultFolders;
    juce::Array<juce::File> foundFiles;
    std::shared_ptr<juce::ValueTree> browserProperties;
    juce::UndoManager* undoManager;
    std::unique_ptr<KVJuce_UPB_MDL_Manager> library;
    std::shared_ptr<juce::ValueTree> guiState;
    juce::MidiKeyboardState auditionKeyboard;
    KVJuce_UPB_ProgChangeReciever programChangeReceiver;
    juce::ListenerList<Listener> listeners;
    juce::AudioProcessorValueTreeState& parameterState;
    juce::ValueTree currentPatch;
    juce::ValueTree currentMetadata;
    juce::String currentPatchFile;

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UniversalPatchManager)
};
