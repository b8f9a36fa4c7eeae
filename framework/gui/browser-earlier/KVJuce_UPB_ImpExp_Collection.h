#pragma once

#include "gui/browser-earlier/ExportListBox.h"
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"
#include "gui/family/TarnexForms.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** The collection panel of the directory menu: lists the library's collections, exports one
    to a collection file, imports one into the user folder, and moves one to the trash.

    Import and export run synchronously on the message thread once their file dialog has
    answered; the dialogs' answers go through handleImportResult and handleExportResult. Every
    failure is told in an alert; an import that worked hands its counts to onImportFinished.
    Message thread. */
class KVJuce_UPB_ImpExp_Collection : public juce::Component
{
public:
    using ErrorFlag = KVJuce_UPB_MDL_Manager::ErrorFlag;

    KVJuce_UPB_ImpExp_Collection (KVJuce_UPB_MDL_Manager* library, juce::String libraryFilePath,
                                  juce::Array<juce::File>& directories, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_ImpExp_Collection() override;

    /** Asks where to export selectedCollection. fromCollectionList: the name was chosen in the
        patch library's collection list, so this panel's list needs no selected row. */
    void exportCollection (bool fromCollectionList);

    /** Asks which collection file to import. */
    void importCollection();

    /** One child of exportTree per collection of the library, in order of first appearance. */
    void rebuildCollectionTree();

    /** The alert of an import or export code; success shows nothing. */
    void showErrorMessage (ErrorFlag code, const juce::String& instrument, const juce::String& collectionName);

    /** What the export dialog's answer does: the collection goes to "<name>" + the suffix in
        the chosen folder, its name being the chosen file's without extension, made one
        file-name component. An empty answer does nothing. Returns true once written. */
    bool handleExportResult (const juce::String& chosenPath);

    /** What the import dialog's answer does: imports the file and reports the result. */
    void handleImportResult (const juce::String& path);

    /** Fills exportFiles with the existing files of selectedCollection's entries, as the
        library file on disk lists them and the library in memory still has them. */
    void prepareCollectionExport();

    /** Writes exportFiles' patches as one collection named after the path; an old file stays
        whole when the write fails. A patch file that does not parse is left out. */
    bool writeCollection (const juce::String& path);

    /** Trashes the files of selectedCollection's patches and drops their entries. */
    void deleteCollection();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (int imported, int invalid, int duplicates)> onImportFinished;

    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager* library;
    const juce::String libraryFilePath;
    juce::ValueTree exportTree { "expVT" };
    juce::String exportName;
    juce::String selectedCollection;
    juce::StringArray exportFiles;
    const juce::String collectionSuffix;
    juce::Array<juce::File>& directories;
    int importedCount = 0;
    std::unique_ptr<juce::FileChooser> exportChooser, importChooser;

    ExportListBox exportList { &exportTree };
    KVJuce_UPB_ListHeader header { "IMPORT/EXPORT COLLECTION" };
    KVJuce_UPB_ListHeader footer { {} };
    juce::TextButton exportButton { "Export" }, importButton { "Import" }, deleteButton { "Delete" };

    static constexpr float headerHeight = 0.1f, footerHeight = 0.1f, footerTop = 0.9f, buttonTop = 0.915f, buttonHeight = 0.07f;

private:
    void showWarning (const juce::String& title, const juce::String& message);
    void confirmDelete();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ImpExp_Collection)
};

} // namespace tarnex_forms
} // namespace korvane::gui
