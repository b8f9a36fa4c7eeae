#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/TextWidgets.h"
#include "upb/MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

/** The collections of the library, one row each, in the order their first patches stand. */
class ImportExportMenu_List : public GUI_Base,
                              public juce::ListBox,
                              private juce::ListBoxModel
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    explicit ImportExportMenu_List (const juce::ValueTree& collections);
    ~ImportExportMenu_List() override;

    void refresh();
    void applyLookAndFeel() override;

    int getNumRows() override { return juce::jmax (0, collections.getNumChildren()); }

    std::function<void (juce::String)> onRowClicked;

private:
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override { deselectAllRows(); }

    juce::ValueTree collections;
};

/** Exports a collection to one file, imports one into the user folder on a worker, and moves
    a collection to the trash. The import compares against a copy of the library taken before
    the worker starts; its results reach the message thread only when it has ended.
    Message thread. */
class ImportExportMenu : public GUI_Base,
                         public juce::Component
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    ImportExportMenu (MDL_Manager& library, juce::Array<juce::File>& directories, gui::AlertManager& alerts);

    /** The product's four-character plug-in code names the files: "." + code + "Col". */
    void setPluginCode (juce::uint32 code);
    const juce::String& getSuffix() const noexcept { return suffix; }

    void refreshCollectionList();

    /** Asks where to export the selected collection; fromOutside: chosen in another panel. */
    void exportCollection (bool fromOutside);
    void importCollection();
    void askToDelete();

    /** The export once the target is known (what the save dialog's answer does). */
    bool exportTo (const juce::File& chosen);

    /** Starts the import of the file on the worker (what the open dialog's answer does). */
    void startImport (const juce::File& file);

    void showErrorMessage (int code, const juce::String& instrument, const juce::String& name);

    /** Called with the counts imported, invalid and duplicates after an import that ended. */
    std::function<void (int, int, int)> onImportFinished;

    juce::ValueTree collections { "expVT" };
    juce::String selectedCollection;
    int importResult = 0;
    MDL_Manager::ImportReport importReport;

    ImportExportMenu_List list { collections };
    ListHeader title { "IMPORT/EXPORT COLLECTION" }, footer { {} };
    juce::TextButton exportButton { "Export" }, importButton { "Import" }, deleteButton { "Delete" };

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void handleImportResult();
    void showError (const juce::String& message);

    MDL_Manager& library;
    juce::Array<juce::File>& directories;
    gui::AlertManager& alertManager;
    juce::String suffix { ".Col" };
    std::unique_ptr<juce::FileChooser> exportChooser, importChooser;
    int referenceWidth = 0, referenceHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportExportMenu)
};

} // namespace korvane::upb
