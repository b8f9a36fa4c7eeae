#pragma once

#include "upb/AuditionProcessor.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchManagerListener.h"
#include "upb/ProgramChangeProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace korvane
{
class MacroManager;
}

namespace korvane::upb
{

/** The model behind the patch browser: loads patch files into the processor, keeps the
    current patch, saves the current state as a patch file and carries the patch part of the
    host state.

    A load sets every parameter of the patch's "parameter_data" through the value-tree state
    (locked parameters and those excluded from patches keep their values), hands "macro_data"
    and the product's extra data on, and makes the tree the current patch; all of it finishes
    before the load returns. The current patch tree is created once and afterwards only changes
    its contents, so references to it stay valid.

    Owns the metadata library, the audition and program-change processors and the browser
    properties "UPB_Props". Lives on the message thread; the audio thread touches only the
    audition keyboard state and the program-change processor.
*/
class PatchManager : public juce::AsyncUpdater,
                     public MDL_Manager::Listener
{
public:
    using Listener = PatchManagerListener;

    using LegacyFilter = MDL_Manager::LegacyTest;

    /** Reads the folder list and "UPB_Props" from the properties file, then loads the
        library file or, when it does not exist, rebuilds the library from the folders. */
    PatchManager (juce::AudioProcessorValueTreeState& parameters, const juce::File& propertiesFile);
    ~PatchManager() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Asks the library to select the entry with this path and load it. */
    void setSelectedPatch (const juce::String& path);
    void setSelectedPatch (const juce::File& file) { setSelectedPatch (file.getFullPathName()); }

    /** Applies a patch tree: parameters, macro data, extra data; it becomes the current patch.
        While the undo manager replays a step only the current patch file changes. */
    void loadPatchFromTree (const juce::ValueTree& patch, const juce::File& file);

    /** The current patch takes the tree's properties and children; listeners hear patchLoaded
        before this returns when called on the message thread, later otherwise. */
    void setCurrentPatch (const juce::ValueTree& patch);

    juce::String getCurrentPatchName() const;

    /** A "patch" tree with default metadata, no parameters and four named macros. */
    juce::ValueTree createEmptyPatch() const;

    /** Rewrites a patch file with the entry's new "collection", in the given folder under the
        entry's "name". Uses no manager state. Returns false when nothing was written. */
    static bool renameCollection (const juce::ValueTree& entry, const juce::String& folderPath);

    /** Rewrites the patch file at oldPath under the entry's "name" in the folder and removes
        the old file once the new one is complete. Returns false when nothing was written. */
    static bool renamePatch (const juce::ValueTree& entry, const juce::String& folderPath, const juce::String& oldPath);

    juce::Array<juce::File> loadDirectoryList() const;
    std::shared_ptr<juce::ValueTree> loadBrowserProperties() const;

    // MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;

    void handleAsyncUpdate() override;

    /** Fills the patch's "macro_data" from the macro manager and names the macros from the
        input's "macro_label1" to "macro_label4", which it removes from the patch's metadata. */
    virtual void writeExtraData (juce::ValueTree& patch, const juce::ValueTree& metadata);

    /** A deep copy of the parameter tree, taken under the value-tree state's lock. */
    virtual juce::ValueTree getState();

    /** Appends the current patch's metadata (with "path") and the parameter tree. */
    virtual void writeStateTo (juce::ValueTree& hostState);

    /** Gives the patch's "macro_data" to the macro manager. */
    virtual void loadExtraData (const juce::ValueTree& patch);

    virtual void applyParameterData (const juce::ValueTree& parameterData);

    /** Applies a host state like a patch; its stored "path" is used only when it names an
        existing file inside the patch folders. */
    virtual void restoreFromState (const juce::ValueTree& hostState);

    /** Loads a patch file; a missing, oversized or unparsable file changes nothing. */
    virtual void loadPatchFile (const juce::File& file);

    /** Selects the library entry whose "alpha" is 1; nothing when there is none. */
    virtual void loadDefaultPatch();

    virtual juce::File getFactoryDirectory() const;
    virtual juce::File getUserDirectory() const;
    virtual juce::File getInitPatchFile() const;

    /** The built-in collections, listed first: the product's own, then "User". */
    virtual juce::StringArray getDefaultCollections() const { return { productName, "User" }; }

    /** "UPB_Props" with its "GlobalDirectoryList" refreshed from the current folders. */
    virtual std::shared_ptr<juce::ValueTree>& getBrowserProperties();

    /** Rebuilds the library from the patch folders with the manager's legacy test; with a
        worker, on the worker's thread (see MDL_Manager::rebuildFromFolders). */
    bool rebuildLibrary (JobRunner* worker) { return library->rebuildFromFolders (worker, patchFileList, legacyFilter); }

    /** Hook for converting legacy patch files into the folder; nothing to convert here. */
    virtual void convertLegacyPatches (JobRunner* worker, const juce::String& folderPath)
    {
        juce::ignoreUnused (worker, folderPath);
    }

    /** Sets the library's patch file wildcard to "*.xml". */
    virtual void setFileWildcard();

    /** Saves the current state as a patch named by the input's "name" in the folder, which
        must be one of the patch folders, lie inside one or be a folder the user chose for
        saving (allowSaveFolder). The new text replaces an existing
        file only once it is completely written; an old file is never trashed or deleted
        first. A refused name or folder or a failed write changes nothing else and is reported
        through showWarning. Returns true when the file was written. */
    virtual bool savePatch (const juce::ValueTree& metadata, const juce::File& folder, bool overwrite);

    /** Lets savePatch write into a folder the user picked in a chooser, outside the patch
        folders; the last one given counts. */
    void allowSaveFolder (const juce::File& folder) { chosenSaveFolder = folder; }

    virtual void createIcons();

    /** Applies one stored value through the value-tree state. A value equal to the one in
        the state's tree is not set again but re-announced to the parameter's listeners; the
        comparison uses the tree as last flushed, which applyParameterData does first. */
    virtual void setParameterValue (const juce::String& parameterId, float value);

    MDL_Manager& getLibrary() noexcept                          { return *library; }
    AuditionProcessor& getAudition() noexcept                   { return audition; }
    ProgramChangeProcessor& getProgramChangeProcessor() noexcept { return programChange; }
    const std::array<juce::Image, 5>& getIcons() const noexcept  { return icons; }
    juce::ValueTree& getCurrentPatch() noexcept                 { return currentPatch; }
    const juce::File& getCurrentPatchFile() const noexcept      { return currentPatchFile; }
    juce::Array<juce::File>& getDirectoryList() noexcept        { return directoryList; }
    juce::UndoManager* getUndoManager() const noexcept          { return undoManager; }
    const juce::String& getProductName() const noexcept         { return productName; }
    juce::AudioProcessorValueTreeState& getParameters() noexcept { return parameters; }

    /** The library tree the patch list shows; the patch library panel points it at its list. */
    juce::ValueTree libraryTree;

    /** The browser's window state "GUIProperties": empty until the first browser makes it,
        then kept so that later browsers reopen where the last one was left. */
    std::shared_ptr<juce::ValueTree> guiProperties;

    /** The legacy-file test of every library rebuild; empty, so no file counts as legacy. */
    LegacyFilter legacyFilter;

    /** Set by the owner right after construction, before any load or save. Not owned. */
    MacroManager* macroManager = nullptr;

protected:
    void parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree metadata) const;

    /** The macros' mapping trees take the properties of the children of macroData, by index. */
    void applyMacroProperties (const juce::ValueTree& macroData);

    void sendWarning (const juce::String& message);

private:
    const juce::String productName;   // the processor's name: it names the folders and the patches' "instrument"
    juce::File propsFile;
    juce::Array<juce::File> directoryList;
    juce::Array<juce::File> patchFileList;
    std::shared_ptr<juce::ValueTree> browserProperties;
    juce::UndoManager* undoManager = nullptr;
    std::unique_ptr<MDL_Manager> library;
    AuditionProcessor audition;
    ProgramChangeProcessor programChange;
    juce::ListenerList<Listener> listeners;
    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree currentPatch;
    juce::File currentPatchFile;
    juce::File chosenSaveFolder;
    using IconSet = std::array<juce::Image, 5>;
    std::shared_ptr<const IconSet> iconSet; // shared by the instances alive at the same time
    IconSet icons;

    JUCE_DECLARE_NON_COPYABLE (PatchManager)
};

} // namespace korvane::upb
