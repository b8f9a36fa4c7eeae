/*
 * Loads, saves and renames patches and keeps the library, parameters, macros and current patch
 * tree in step. A selection goes to the library, which calls patchSelected back; the file is then
 * read and loadPatchFromTree spreads it over the parameters, the macros and currentPatch.
 * Listeners hear patchLoadStarted before the values change and patchLoaded after them. During an
 * undo or redo only currentPatchFile follows, since the recorded steps restore the values. Saving
 * runs the other way: form text, parameter state and macro state are gathered in a fresh tree,
 * written, then entered in the library.
 */
#include "upb/PatchManager.h"

#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ProcessorParameterBase.h"
#include "upb/BrowserProperties.h"
#include "upb/Identifiers.h"
#include "upb/PatchFile.h"
#include "upb/PatchFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>

namespace korvane::upb
{

namespace
{

// These are the property names AudioProcessorValueTreeState gives its parameter children, so they
// must stay as they are for saved states to be read.
const juce::Identifier parameterIdKey { "id" };
const juce::Identifier parameterValueKey { "value" };

// An SVG text and the side, in pixels, of the square image it is rendered into. The last two
// entries of iconArt hold the same drawing at two sizes, 50 and 75.
struct IconArt
{
    const char* svg;
    int side;
};

// Small black drawings; the lists tint nothing, they draw these images as they are.
const std::array<IconArt, 5> iconArt { {
    { R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 45"><path d="M25 45 L4 24 C-4 15 2 0 14 1 C19 1 23 5 25 9 C27 5 31 1 36 1 C48 0 54 15 46 24 Z" fill="#000000"/></svg>)", 50 },
    { R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 44"><path d="M25 40 L6 21 C0 14 4 4 14 4 C19 4 23 8 25 12 C27 8 31 4 36 4 C46 4 50 14 44 21 Z" fill="none" stroke="#000000" stroke-width="4"/></svg>)", 50 },
    { R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 49"><path d="M40 8 L34 30 C32 38 34 44 44 44 L44 49 C34 49 30 45 29 40 C25 46 20 49 14 49 C5 49 0 42 0 33 C0 20 9 8 21 8 C27 8 31 12 33 18 L36 8 Z M20 13 C12 13 6 22 6 32 C6 39 9 44 15 44 C22 44 27 36 30 28 C28 19 25 13 20 13 Z" fill="#000000"/></svg>)", 50 },
    { R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33 8"><circle cx="4" cy="4" r="4" fill="#000000"/><circle cx="16.5" cy="4" r="4" fill="#000000"/><circle cx="29" cy="4" r="4" fill="#000000"/></svg>)", 50 },
    { R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33 8"><circle cx="4" cy="4" r="4" fill="#000000"/><circle cx="16.5" cy="4" r="4" fill="#000000"/><circle cx="29" cy="4" r="4" fill="#000000"/></svg>)", 75 },
} };

juce::Identifier numberedKey (const juce::Identifier& base, int number)
{
    return juce::Identifier (base.toString() + juce::String (number));
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// productName has to come before directoryList and browserProperties, because getFactoryDirectory
// and getUserDirectory read it, and browserProperties before programChange.
PatchManager::PatchManager (juce::AudioProcessorValueTreeState& state, const juce::File& propertiesFile)
    : productName (state.processor.getName()),
      propsFile (propertiesFile),
      directoryList (PatchFolders::loadDirectoryList (propertiesFile, getFactoryDirectory(), getUserDirectory())),
      browserProperties (BrowserProperties::load (propertiesFile, getUserDirectory())),
      undoManager (state.undoManager),
      library (std::make_unique<MDL_Manager> (PatchFolders::getLibraryFile (productName).getFullPathName(),
                                                productName, state.undoManager)),
      programChange (browserProperties),
      parameters (state)
{
    setFileWildcard();

    programChange.loadCallback = [this] (const juce::String& path)
    {
        // Slot paths come from the properties file: only files inside the patch folders load.
        if (path.isNotEmpty() && path != currentPatchFile.getFullPathName() && library->isTrustedPath (path))
            library->setSelectedPatch (path, true);
    };

    library->setDirectories (&directoryList);

    if (juce::File (library->getLibraryFile()).existsAsFile())
        library->loadLibrary();
    else
        library->rebuildFromFolders (nullptr, patchFileList, legacyFilter);

    // Registered only now, so filling the library above cannot load a patch during construction.
    // libraryTree then refers to the library's own data, since assigning a ValueTree does not copy
    // its content.
    library->addListener (this);
    libraryTree = library->getLibrary();

    createIcons();
}

PatchManager::~PatchManager()
{
    library->removeListener (this);
    cancelPendingUpdate();
}

void PatchManager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void PatchManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void PatchManager::setSelectedPatch (const juce::String& path)
{
    library->setSelectedPatch (path, true);
}

void PatchManager::patchSelected (juce::ValueTree& entry)
{
    loadPatchFile (PatchFolders::fileFromStoredPath (entry.getProperty (ids::path).toString()));
}

void PatchManager::loadPatchFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    const auto xml = PatchFile::read (file);

    if (xml == nullptr)
        return;

    loadPatchFromTree (juce::ValueTree::fromXml (*xml), file);
    audition.restartNote();
}

void PatchManager::loadPatchFromTree (const juce::ValueTree& patch, const juce::File& file)
{
    // Drops a patchLoaded notice still waiting from an earlier load, which would otherwise arrive
    // after this load's patchLoadStarted and pass for its end.
    cancelPendingUpdate();
    listeners.call ([] (Listener& l) { l.patchLoadStarted(); });

    // An undo that moves the library's "selected" mark back also ends up here. Its recorded steps
    // already restore the parameters and currentPatch, so applying the file too would write over
    // them in the middle of the undo.
    if (undoManager == nullptr || ! undoManager->isPerformingUndoRedo())
    {
        applyParameterData (patch.getChildWithName (ids::parameterData));
        loadExtraData (patch);
        setCurrentPatch (patch);
    }

    currentPatchFile = file;
}

void PatchManager::applyParameterData (const juce::ValueTree& parameterData)
{
    if (undoManager != nullptr && undoManager->isPerformingUndoRedo())
        return;

    // The value-tree state copies parameter values into its tree only on a timer. Flushing
    // first makes the "already equal" test below see values the host changed since then.
    parameters.copyState();

    for (const auto& child : parameterData)
        setParameterValue (child.getProperty (parameterIdKey).toString(),
                           static_cast<float> (static_cast<double> (child.getProperty (parameterValueKey))));
}

void PatchManager::setParameterValue (const juce::String& parameterId, float value)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    auto stored = parameters.getParameterAsValue (parameterId);
    const auto current = stored.getValue();

    // Both sides are widened to double, so the float 0.1 stored by an earlier call equals the same
    // float now. A text value, as a tree read from XML holds, is not compared and goes on to the
    // write below.
    if ((current.isDouble() || current.isInt() || current.isInt64())
        && static_cast<double> (current) == static_cast<double> (value))
    {
        // Same value: the parameter's listeners and the host still hear it again.
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
        return;
    }

    const auto* base = dynamic_cast<const ProcessorParameterBase*> (parameter);

    // Locked parameters and those kept out of patches hold their value. A parameter of another
    // class has no such flags and is written.
    if (base == nullptr || (base->includeInPatch && ! base->locked.load()))
        stored = static_cast<double> (value);
}

void PatchManager::loadExtraData (const juce::ValueTree& patch)
{
    if (macroManager != nullptr)
        macroManager->setState (patch.getChildWithName (ids::macroData));
}

void PatchManager::setCurrentPatch (const juce::ValueTree& patch)
{
    if (! currentPatch.isValid())
        currentPatch = createEmptyPatch();

    // This compares identity, not content: copying a tree onto itself would remove its children
    // before they are read. Copying into the existing tree, instead of assigning, keeps the same
    // object for whoever holds it, keeps its type and records the change for undo.
    if (patch != currentPatch)
        currentPatch.copyPropertiesAndChildrenFrom (patch, undoManager);

    // On the message thread patchLoaded is called before this returns. From another thread it is
    // posted, and several posts before delivery merge into one call.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void PatchManager::handleAsyncUpdate()
{
    cancelPendingUpdate();
    listeners.call ([] (Listener& l) { l.patchLoaded(); });
}

juce::String PatchManager::getCurrentPatchName() const
{
    return currentPatch.getChildWithName (ids::metadata).getProperty (ids::name).toString();
}

// Each key exists from the start, because parseUserInputtedMetadata copies only non-empty text
// over them: a field left blank keeps the empty text, favourite keeps "0" and instrument keeps
// this product's name.
juce::ValueTree PatchManager::createEmptyPatch() const
{
    juce::ValueTree patch (ids::patchRoot);

    juce::ValueTree meta (ids::metadata);
    for (const auto* key : { &ids::name, &ids::author, &ids::collection, &ids::notes, &ids::category, &ids::types, &ids::timbres })
        meta.setProperty (*key, juce::String(), nullptr);
    meta.setProperty (ids::favourite, "0", nullptr);
    meta.setProperty (ids::instrument, productName, nullptr);

    juce::ValueTree macros (ids::macroData);
    for (int n = 1; n <= 4; ++n)
    {
        juce::ValueTree macro ("macro" + juce::String (n));
        macro.setProperty (ids::name, "Macro " + juce::String (n), nullptr);
        macros.appendChild (macro, nullptr);
    }

    patch.appendChild (meta, nullptr);
    patch.appendChild (juce::ValueTree (ids::parameterData), nullptr);
    patch.appendChild (macros, nullptr);
    return patch;
}

// Although passed by value, metadata shares its data with the caller's tree, and this method edits
// it. Callers that still need their tree pass a copy, as savePatch does.
void PatchManager::parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree metadata) const
{
    for (const auto* key : { &ids::types, &ids::timbres })
    {
        juce::String joined;

        // "types0" = "Bass" and "types1" = "Dark" become "Bass,Dark," under "types"; gaps in the
        // numbers are skipped and the last comma stays. The numbered keys are removed so the loop
        // further down does not copy them into the patch.
        for (int n = 0; n < 10; ++n)
        {
            const auto numbered = numberedKey (*key, n);
            const auto tag = metadata.getProperty (numbered).toString();

            if (tag.isNotEmpty())
                joined << tag << ',';

            metadata.removeProperty (numbered, nullptr);
        }

        metadata.setProperty (*key, joined, nullptr);
    }

    auto meta = patch.getChildWithName (ids::metadata);

    for (int i = 0; i < metadata.getNumProperties(); ++i)
    {
        const auto key = metadata.getPropertyName (i);

        if (key == ids::path)
            continue;

        const auto text = metadata.getProperty (key).toString();

        if (text.isNotEmpty())
            meta.setProperty (key, text, nullptr);
    }
}

// Has to run after parseUserInputtedMetadata, which copies the macro labels of the form into the
// patch's metadata. Here each label's text becomes the name of its child, macro1 to macro4, and
// the label leaves the metadata again.
void PatchManager::writeExtraData (juce::ValueTree& patch, const juce::ValueTree& metadata)
{
    auto macros = patch.getChildWithName (ids::macroData);

    if (! macros.isValid())
    {
        macros = juce::ValueTree (ids::macroData);
        patch.appendChild (macros, nullptr);
    }

    const auto state = macroManager != nullptr ? macroManager->getState() : juce::ValueTree();

    macros.removeAllProperties (nullptr);
    macros.removeAllChildren (nullptr);

    if (state.isValid())
    {
        macros.copyPropertiesFrom (state, nullptr);

        for (const auto& child : state)
            macros.appendChild (child.createCopy(), nullptr);
    }

    auto meta = patch.getChildWithName (ids::metadata);

    for (int n = 1; n <= 4; ++n)
    {
        const auto& label = ids::macroLabels[static_cast<size_t> (n - 1)];
        auto macro = macros.getChildWithName ("macro" + juce::String (n));

        if (macro.isValid())
            macro.setProperty (ids::name, metadata.getProperty (label), nullptr);

        meta.removeProperty (label, nullptr);
    }
}

void PatchManager::applyMacroProperties (const juce::ValueTree& macroData)
{
    if (macroManager == nullptr)
        return;

    const auto& macroIds = macroManager->getMacroIds();

    // Pairs by position: the first macro id takes the properties of the first child, up to four.
    // Only properties are copied, so children of mappings stay, and the change can be undone.
    for (int i = 0; i < 4 && i < macroIds.size(); ++i)
        if (auto* macro = macroManager->getMacroParameter (macroIds[i]))
            macro->mappings.copyPropertiesFrom (macroData.getChild (i), undoManager);
}

juce::ValueTree PatchManager::getState()
{
    return parameters.copyState();
}

void PatchManager::writeStateTo (juce::ValueTree& hostState)
{
    // A copy, because a node can have only one parent and the path belongs in the host's state
    // alone. While there is no current patch, just the parameter state is written.
    auto meta = currentPatch.getChildWithName (ids::metadata).createCopy();

    if (meta.isValid())
    {
        meta.setProperty (ids::path, currentPatchFile.getFullPathName(), nullptr);
        hostState.appendChild (meta, nullptr);
    }

    hostState.appendChild (getState(), nullptr);
}

void PatchManager::restoreFromState (const juce::ValueTree& hostState)
{
    const auto path = hostState.getChildWithName (ids::metadata).getProperty (ids::path).toString();
    auto file = PatchFolders::fileFromStoredPath (path);

    // A host project may come from another machine or be forged: only a file inside this
    // product's patch folders becomes the current patch file.
    if (file.existsAsFile() && library->isTrustedPath (file.getFullPathName()))
        library->setSelectedPatch (file.getFullPathName(), false);
    else
        file = juce::File();

    // The values come from the host's tree, not from the file, so edits made since the patch was
    // saved survive. For the same reason the selection above only marks the entry and does not
    // load it.
    loadPatchFromTree (hostState, file);
}

void PatchManager::loadDefaultPatch()
{
    juce::String path;

    for (const auto& entry : library->getLibrary())
    {
        // The first match wins. A var compares text with numbers by value, so a "1" read from XML
        // matches as well; without a match nothing is loaded.
        if (entry.getProperty (ids::alpha) == juce::var (1))
        {
            path = entry.getProperty (ids::path).toString();
            break;
        }
    }

    if (path.isNotEmpty())
        setSelectedPatch (path);
}

juce::File PatchManager::getFactoryDirectory() const { return PatchFolders::getFactoryDirectory (productName); }
juce::File PatchManager::getUserDirectory() const    { return PatchFolders::getUserDirectory (productName); }
juce::File PatchManager::getInitPatchFile() const    { return PatchFolders::getInitPatchFile (productName); }

juce::Array<juce::File> PatchManager::loadDirectoryList() const
{
    return PatchFolders::loadDirectoryList (propsFile, getFactoryDirectory(), getUserDirectory());
}

std::shared_ptr<juce::ValueTree> PatchManager::loadBrowserProperties() const
{
    return BrowserProperties::load (propsFile, getUserDirectory());
}

std::shared_ptr<juce::ValueTree>& PatchManager::getBrowserProperties()
{
    BrowserProperties::refreshDirectoryList (*browserProperties, directoryList);
    return browserProperties;
}

void PatchManager::setFileWildcard()
{
    library->setFileWildcard ("*.xml");
}

void PatchManager::sendWarning (const juce::String& message)
{
    listeners.call ([&message] (Listener& l) { l.showWarning (message); });
}

// Each failure sends a warning and returns before the library, the macros or currentPatch change.
// The overwrite flag only decides whether the factory position is kept; an existing target is
// replaced with either value.
bool PatchManager::savePatch (const juce::ValueTree& metadata, const juce::File& folder, bool overwrite)
{
    const auto patchName = metadata.getProperty (ids::name).toString();
    const auto target = PatchFile::getTargetFile (folder, patchName);

    if (target == juce::File())
    {
        sendWarning ("\"" + patchName + "\" cannot be used as a patch name.");
        return false;
    }

    // chosenSaveFolder admits a place outside the patch folders, but only for files directly in
    // it. addPatchFile refuses such a file, so the patch is saved and becomes current without a
    // library entry.
    const auto chosenByUser = chosenSaveFolder != juce::File() && target.getParentDirectory() == chosenSaveFolder;

    if (! chosenByUser && ! library->isTrustedPath (target.getFullPathName()))
    {
        sendWarning ("Patches can only be saved inside a patch folder.");
        return false;
    }

    // Taken now, because addPatchFile selects and loads the new entry, which already moves
    // currentPatchFile to the target.
    const auto isCurrentFile = target == currentPatchFile;

    auto patch = createEmptyPatch();
    parseUserInputtedMetadata (patch, metadata.createCopy());

    // A save under a new name never keeps a factory position; an overwrite keeps the input's.
    if (! overwrite)
        patch.getChildWithName (ids::metadata).removeProperty (ids::alpha, nullptr);

    patch.getChildWithName (ids::parameterData).copyPropertiesAndChildrenFrom (getState(), nullptr);
    writeExtraData (patch, metadata);

    if (! PatchFile::write (patch, target))
    {
        sendWarning ("Failed to save patch \"" + patchName + "\". The folder could not be written.");
        return false;
    }

    // The names given at save time become the live macro names only once the file exists.
    applyMacroProperties (patch.getChildWithName (ids::macroData));

    // The new text has replaced the old file in place; only the library entry is refreshed.
    library->removePatchFile (target.getFullPathName(), false, false);

    // Comes after the removal, which clears the undo history, so that this change is still
    // recorded. The removal in turn has to follow the write, as it keeps entries whose file does
    // not exist.
    setCurrentPatch (patch);
    library->addPatchFile (target);

    if (isCurrentFile)
    {
        cancelPendingUpdate();
        listeners.call ([] (Listener& l) { l.patchSaved(); });
    }
    else
    {
        currentPatchFile = target;
    }

    return true;
}

// The entry holds the new collection name while its path names the file to read. The target's name
// comes from the entry's name: in the same folder the patch usually replaces its own file, in
// another folder a second file appears. The library is not touched here.
bool PatchManager::renameCollection (const juce::ValueTree& entry, const juce::String& folderPath)
{
    const auto source = PatchFile::read (PatchFolders::fileFromStoredPath (entry.getProperty (ids::path).toString()));
    const auto target = PatchFile::getTargetFile (PatchFolders::fileFromStoredPath (folderPath),
                                                  entry.getProperty (ids::name).toString());

    if (source == nullptr || target == juce::File())
        return false;

    auto patch = juce::ValueTree::fromXml (*source);
    patch.getChildWithName (ids::metadata).setProperty (ids::collection, entry.getProperty (ids::collection), nullptr);
    return PatchFile::write (patch, target);
}

// With an unchanged name the target is the old file itself, which is then rewritten and not
// deleted. A failed read or write returns before the deletion, so the old patch stays.
bool PatchManager::renamePatch (const juce::ValueTree& entry, const juce::String& folderPath, const juce::String& oldPath)
{
    const auto folder = PatchFolders::fileFromStoredPath (folderPath);
    const auto oldFile = PatchFolders::fileFromStoredPath (oldPath);
    const auto target = PatchFile::getTargetFile (folder, entry.getProperty (ids::name).toString());

    // A rename stays inside its folder, so the file it removes afterwards is always one of it.
    if (target == juce::File() || ! oldFile.isAChildOf (folder))
        return false;

    const auto source = PatchFile::read (oldFile);

    if (source == nullptr)
        return false;

    auto patch = juce::ValueTree::fromXml (*source);
    patch.getChildWithName (ids::metadata).setProperty (ids::name, entry.getProperty (ids::name), nullptr);

    if (! PatchFile::write (patch, target))
        return false;

    // Only now that the new file is complete may the old one go.
    if (oldFile != target)
        oldFile.deleteFile();

    return true;
}

void PatchManager::createIcons()
{
    // Every instance shows the same icons: while one instance holds them, the others share its
    // images (a juce::Image copy shares its pixels). The last instance to go frees them.
    static std::mutex sharedIconsLock;
    static std::weak_ptr<const IconSet> sharedIcons;

    const std::lock_guard<std::mutex> guard (sharedIconsLock);
    iconSet = sharedIcons.lock();

    if (iconSet == nullptr)
    {
        auto rendered = std::make_shared<IconSet>();

        for (size_t i = 0; i < iconArt.size(); ++i)
        {
            const auto side = iconArt[i].side;
            // Starts transparent, so a drawing that cannot be parsed leaves a blank image and the
            // other icons keep their index.
            juce::Image image (juce::Image::ARGB, side, side, true);

            if (const auto svg = juce::XmlDocument::parse (iconArt[i].svg))
            {
                if (auto drawable = juce::Drawable::createFromSVG (*svg))
                {
                    juce::Graphics g (image);
                    g.setColour (juce::Colours::black);
                    // The margin comes off each side: a 50 pixel image loses 12.5 per side and
                    // draws into 25 by 25, a 75 pixel one loses 18.75 and draws into 37.5 by 37.5.
                    const auto area = image.getBounds().toFloat().reduced (static_cast<float> (side) * 0.25f);
                    drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
                }
            }

            (*rendered)[i] = image;
        }

        iconSet = rendered;
        // The static pointer is weak, so the iconSet member of each instance is what keeps the
        // shared images alive for the next one.
        sharedIcons = iconSet;
    }

    icons = *iconSet;
}

} // namespace korvane::upb
