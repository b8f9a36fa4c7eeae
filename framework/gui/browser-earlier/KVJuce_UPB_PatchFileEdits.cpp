/*
 * Edits patch files that already exist: one function changes the metadata inside a file, the other
 * decides whether a quick save may replace the current file. Both first make sure that the path
 * names an existing file and not a folder, and neither keeps anything between calls.
 */
#include "gui/browser-earlier/KVJuce_UPB_PatchFileEdits.h"

#include "core/files/FileNames.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

namespace ids = KVJuce_UPB_IDs;

KVJuce_UPB_PatchFileEdits::Rewrite KVJuce_UPB_PatchFileEdits::rewriteMetadata (const juce::File& file,
                                                                               const std::function<void (juce::ValueTree&)>& edit)
{
    if (file == juce::File() || ! file.existsAsFile())
        return { Outcome::noFile, {} };

    auto patch = KVJuce_UPB_PatchFile::read (file);
    auto metadata = patch.getChildWithName (ids::metadata);

    if (! metadata.isValid())
        return { Outcome::notAPatch, {} };

    // A juce::ValueTree is a handle to shared data, so what edit changes through metadata is
    // changed in patch as well, and writing patch stores it.
    edit (metadata);

    if (! KVJuce_UPB_PatchFile::write (patch, file))
        return { Outcome::writeFailed, {} };

    return { Outcome::written, metadata[ids::name].toString() };
}

juce::String KVJuce_UPB_PatchFileEdits::quickSaveRefusal (const juce::String& currentFilePath, const juce::String& currentName,
                                                          const juce::String& typedName)
{
    const auto file = korvane::fileFromStoredPath (currentFilePath);

    if (file == juce::File() || ! file.existsAsFile())
        return "'" + currentFilePath + "'\nFile not found";

    if (currentName != typedName)
        return "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\n"
               "The current patch '" + currentName + ".xml' does not match '" + (typedName.isEmpty() ? juce::String (" ") : typedName) + "'";

    const auto fileName = korvane::toFileNameComponent (typedName);

    // The test compares whole paths in the same folder: with "Pad" typed, Pad.xml passes and
    // Bass.xml is refused. A name that leaves no usable file name is refused too.
    if (fileName.isEmpty() || file.getParentDirectory().getChildFile (fileName + ".xml") != file)
        return "The current patch file '" + file.getFileName() + "' is not named after the patch '" + typedName
               + "', so Quick Save cannot overwrite it.\nTo keep this sound, press Save without the Ctrl key.";

    return {};
}

} // namespace tarnex_forms
} // namespace korvane::gui
