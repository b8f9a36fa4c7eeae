/*
 * Moves patches between files, the current patch tree and the processor's parameters. A load by
 * name goes from the library's selection through patchSelected and loadPatchFile to
 * loadPatchFromTree. A save gathers metadata and parameters in a fresh tree and writes it before
 * any member changes. Both end in makeCurrent, which refills one long-lived tree and announces
 * patchLoaded. Load and save share the current file path, so the order in which they set it
 * decides which saves are announced with patchSaved.
 */
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include "core/files/FileNames.h"
#include "core/files/ValueTreeFile.h"
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <cmath>

namespace ids = KVJuce_UPB_IDs;

namespace
{
// Numbered tags run from index 0 to 9 for each of "types" and "timbres".
constexpr int numTagKeys = 10;
} // namespace

// The library gets the same undo manager that this class asks whether an undo or redo is running.
KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& state,
                                                            juce::Array<juce::File> folders,
                                                            juce::Array<juce::File> defaults,
                                                            juce::File propertiesFile,
                                                            juce::File libraryFile)
    : KVJuce_UniversalPatchManager (state, std::move (folders), std::move (defaults), std::move (propertiesFile),
                                    std::make_unique<KVJuce_UPB_MDL_Manager> (std::move (libraryFile), state.undoManager))
{
}

// Members are initialised in the order the class declares them, not the order written here. The
// browser properties read propsFile and defaultFolders, and the receiver takes the browser
// properties, so those declarations must keep their relative order.
KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& state,
                                                            juce::Array<juce::File> folders,
                                                            juce::Array<juce::File> defaults,
                                                            juce::File propertiesFile,
                                                            std::unique_ptr<KVJuce_UPB_MDL_Manager> ownedLibrary)
    : propsFile (std::move (propertiesFile)),
      patchFolders (std::move (folders)),
      defaultFolders (std::move (defaults)),
      browserProperties (std::make_shared<juce::ValueTree> (
          KVJuce_UPB_BrowserProperties::fromSaved (korvane::loadValueTreeFromFile (propsFile), defaultFolders))),
      undoManager (state.undoManager),
      library (std::move (ownedLibrary)),
      programChangeReceiver (browserProperties),
      parameterState (state)
{
    jassert (library != nullptr);

    // The pattern is set before the library may be rebuilt below. A virtual call in a constructor
    // does not reach a derived class, so an override of this hook has no effect here.
    KVJuce_UniversalPatchManager::setFileWildcard();

    programChangeReceiver.loadCallback = [this] (juce::String name)
    {
        // The receiver sends an empty name for a free or missing slot. Repeating the current
        // patch's program does not reload it, so parameter edits made since then survive.
        if (name.isNotEmpty() && name != getCurrentPatchName())
            library->setSelectedPatch (name, true);
    };

    // The library sees the live list, so edits made through getPatchFolders reach it. patchFolders
    // is declared before library and therefore outlives it.
    library->patchFolders = &patchFolders;

    // A library file that is missing, damaged or holds something else is rebuilt.
    if (! library->libraryFile.existsAsFile()
        || library->loadLibrary() != KVJuce_UPB_MDL_Manager::LoadResult::loaded)
        library->rebuildFromFolders (nullptr, patchFolders, foundFiles, legacyFilter);

    // Registered only once the library is filled, so no selection callback reaches this object
    // while the library is being loaded or rebuilt.
    library->addListener (this);
    // Copying a ValueTree shares its node, so the list follows later changes within that tree.
    patchListItems = library->libraryTree;
}

KVJuce_UniversalPatchManager::~KVJuce_UniversalPatchManager()
{
    // Selections are cut off first because one could trigger a new update after the cancel.
    library->removeListener (this);
    cancelPendingUpdate();
}

void KVJuce_UniversalPatchManager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void KVJuce_UniversalPatchManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void KVJuce_UniversalPatchManager::handleAsyncUpdate()
{
    // makeCurrent can call this directly while an earlier update is still queued; cancelling it
    // prevents a second announcement.
    cancelPendingUpdate();
    listeners.call ([this] (Listener& l) { l.patchLoaded (this); });
}

void KVJuce_UniversalPatchManager::writeExtraData (juce::ValueTree& patch, juce::ValueTree& metadata)
{
    juce::ignoreUnused (patch, metadata);
}

juce::ValueTree KVJuce_UniversalPatchManager::getState()
{
    // copyState flushes the parameter values into the tree under the state's lock.
    return parameterState.copyState();
}

void KVJuce_UniversalPatchManager::loadExtraData (juce::ValueTree& patch)
{
    juce::ignoreUnused (patch);
}

void KVJuce_UniversalPatchManager::applyParameterData (juce::ValueTree parameterData)
{
    // loadPatchFromTree makes the same test; this one covers direct calls.
    if (undoManager != nullptr && undoManager->isPerformingUndoRedo())
        return;

    for (const auto& param : parameterData)
        applyParameterValue (param);
}

bool KVJuce_UniversalPatchManager::applyParameterValue (const juce::ValueTree& param)
{
    auto* parameter = parameterState.getParameter (param[ids::id].toString());

    if (parameter == nullptr)
        return false;

    // A forged or damaged file may hold "nan" or "inf"; the parameter keeps its value.
    const auto value = static_cast<float> (static_cast<double> (param[ids::value]));

    if (! std::isfinite (value))
        return false;

    const auto& range = parameter->getNormalisableRange();
    // The file holds values in the parameter's own units, while the host call expects 0 to 1. In a
    // linear range of 0 to 200 with step 1, 50.4 snaps to 50 and is sent as 0.25.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    return true;
}

void KVJuce_UniversalPatchManager::loadPatchFile (juce::String fullPath)
{
    const auto file = korvane::fileFromStoredPath (fullPath);

    if (! file.existsAsFile())
        return;

    const auto patch = KVJuce_UPB_PatchFile::read (file);

    // A damaged file is not the current patch: a quick save must not overwrite it.
    if (! patch.isValid())
        return;

    // Set before the load, so listeners called during it already read the new path.
    currentPatchFile = fullPath;
    loadPatchFromTree (patch);
}

juce::StringArray KVJuce_UniversalPatchManager::getDefaultCollections()
{
    return { ids::Init.toString() };
}

std::shared_ptr<juce::ValueTree>& KVJuce_UniversalPatchManager::getBrowserProperties()
{
    // This getter edits the tree: the old list is removed so that only one remains, and both the
    // removal and the append make the program-change receiver rebuild its free-slot bits.
    if (auto old = browserProperties->getChildWithName (ids::GlobalDirectoryList); old.isValid())
        browserProperties->removeChild (old, nullptr);

    browserProperties->appendChild (KVJuce_UPB_BrowserProperties::createDirectoryList (patchFolders), nullptr);
    return browserProperties;
}

void KVJuce_UniversalPatchManager::convertLegacyPatches (KVJuce_UPB_Worker* worker, juce::String saveFolder)
{
    juce::ignoreUnused (worker, saveFolder);
}

void KVJuce_UniversalPatchManager::setFileWildcard()
{
    library->setFileWildcard ("*.xml");
}

void KVJuce_UniversalPatchManager::setSelectedPatch (const juce::String& name)
{
    library->setSelectedPatch (name, true);
}

void KVJuce_UniversalPatchManager::patchSelected (juce::ValueTree& entry)
{
    loadPatchFile (entry[ids::path].toString());
}

void KVJuce_UniversalPatchManager::loadPatchFromTree (const juce::ValueTree& patch)
{
    // An update still queued from an earlier load would announce a patch that is about to be
    // replaced.
    cancelPendingUpdate();
    listeners.call ([this] (Listener& l) { l.patchLoadStarted (this); });

    // During an undo or redo the undo manager restores the parameters itself.
    if (undoManager == nullptr || ! undoManager->isPerformingUndoRedo())
    {
        // A tree without "parameter_data" gives an invalid child with nothing to iterate, so the
        // parameters keep their values.
        applyParameterData (patch.getChildWithName (ids::parameter_data));

        // This is a second handle to the same node, not a copy: what an override of loadExtraData
        // changes here is also what makeCurrent takes over.
        auto whole = patch;
        loadExtraData (whole);
    }

    makeCurrent (patch);
}

void KVJuce_UniversalPatchManager::makeCurrent (const juce::ValueTree& patch)
{
    if (! currentPatch.isValid())
        currentPatch = KVJuce_UPB_PatchFile::createEmptyPatch();

    // The comparison is by node, not by content. The copy clears the destination's children first,
    // so a tree copied onto itself would lose them. The tag is not copied: the current tree stays
    // a "patch" whatever the root element of the file was.
    if (patch != currentPatch)
        currentPatch.copyPropertiesAndChildrenFrom (patch, nullptr);

    // The copy replaced the children, so the former metadata handle refers to a detached node and
    // must be fetched again.
    currentMetadata = currentPatch.getChildWithName (ids::metadata);

    // On the message thread the listeners have been told before this returns; from another thread
    // the announcement is posted.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

juce::String KVJuce_UniversalPatchManager::getCurrentPatchName() const
{
    // Before the first patch the metadata is invalid and the name reads as empty.
    return currentMetadata[ids::name].toString();
}

void KVJuce_UniversalPatchManager::parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree metadata)
{
    for (const auto* key : { &ids::types, &ids::timbres })
    {
        juce::String list;

        // Gaps are closed: the tags "Pad", "" and "Warm" become "Pad,Warm,".
        for (int i = 0; i < numTagKeys; ++i)
        {
            const auto numberedKey = ids::numbered (*key, i);

            if (const auto tag = metadata[numberedKey].toString(); tag.isNotEmpty())
                list << tag << ',';

            // Otherwise the copy loop below would carry the numbered keys into the file.
            metadata.removeProperty (numberedKey, nullptr);
        }

        metadata.setProperty (*key, list, nullptr);
    }

    auto target = patch.getChildWithName (ids::metadata);

    for (int i = 0; i < metadata.getNumProperties(); ++i)
    {
        const auto key = metadata.getPropertyName (i);

        if (key == ids::path)
            continue;

        // Skipping empty values keeps the defaults of the new patch, such as "0" for "favourite".
        if (const auto text = metadata[key].toString(); text.isNotEmpty())
            target.setProperty (key, text, nullptr);
    }
}

bool KVJuce_UniversalPatchManager::isPatchFolder (const juce::File& folder) const
{
    if (folder == juce::File())
        return false;

    return patchFolders.contains (folder) || library->isInsidePatchFolders (folder);
}

bool KVJuce_UniversalPatchManager::savePatch (juce::ValueTree& metadata, juce::File folder, bool overwrite)
{
    if (! isPatchFolder (folder))
    {
        sendWarning ("Patches can only be saved in the patch folders.");
        return false;
    }

    auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
    // Parsing strips the numbered keys from the tree it is given, so it works on a copy;
    // writeExtraData below still receives the user's metadata as entered.
    parseUserInputtedMetadata (patch, metadata.createCopy());

    auto patchMetadata = patch.getChildWithName (ids::metadata);

    if (! overwrite)
        patchMetadata.removeProperty (ids::alpha, nullptr);

    // Only the file name is adapted; the "name" attribute keeps the text the user typed.
    const auto fileName = korvane::toFileNameComponent (patchMetadata[ids::name].toString());

    if (fileName.isEmpty())
    {
        sendWarning ("Please give the patch a name.");
        return false;
    }

    // Only properties and children are copied, so the state ends up under the tag
    // "parameter_data", where loadPatchFromTree looks for it.
    patch.getChildWithName (ids::parameter_data).copyPropertiesAndChildrenFrom (getState(), nullptr);
    writeExtraData (patch, metadata);

    const auto file = folder.getChildFile (fileName + ".xml");
    const auto path = file.getFullPathName();

    if (! KVJuce_UPB_PatchFile::write (patch, file))
    {
        sendWarning ("The patch could not be saved to \"" + path + "\". Any earlier file there is unchanged.");
        return false;
    }

    // Remembered before addPatchFile, which can load the file back and so set currentPatchFile to
    // the new path. Comparing with the member afterwards would make a save to a new file look like
    // a quick save.
    const auto previousFile = currentPatchFile;
    makeCurrent (patch);
    library->addPatchFile (path);

    if (previousFile == path)
        listeners.call ([this] (Listener& l) { l.patchSaved (this); });
    else
        currentPatchFile = path;

    return true;
}

bool KVJuce_UniversalPatchManager::rewritePatchCollection (juce::ValueTree entry, juce::String folderPath)
{
    const auto file = korvane::fileFromStoredPath (entry[ids::path].toString());
    const auto folder = korvane::fileFromStoredPath (folderPath);

    if (! file.existsAsFile() || file.getParentDirectory() != folder || ! library->isInsidePatchFolders (file))
        return false;

    auto patch = KVJuce_UPB_PatchFile::read (file);
    // An unreadable file gives an invalid tree and so an invalid child, which lets the one test
    // below cover both cases.
    auto patchMetadata = patch.getChildWithName (ids::metadata);

    if (! patchMetadata.isValid())
        return false;

    // The handle shares its node with the tree, so the write below includes the change and keeps
    // the rest of the patch as read.
    patchMetadata.setProperty (ids::collection, entry[ids::collection].toString(), nullptr);
    return KVJuce_UPB_PatchFile::write (patch, file);
}

void KVJuce_UniversalPatchManager::processMidi (juce::MidiBuffer& midi, int numSamples) noexcept
{
    // The last argument merges the audition notes into the buffer; notes already in it update the
    // keyboard state as well.
    auditionKeyboard.processNextMidiBuffer (midi, 0, numSamples, true);
    programChangeReceiver.processMidi (midi);
}

void KVJuce_UniversalPatchManager::sendWarning (const juce::String& message)
{
    listeners.call ([&message] (Listener& l) { l.showWarning (message); });
}
