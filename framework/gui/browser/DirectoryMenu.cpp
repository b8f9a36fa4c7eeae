/*
 * Shows the patch manager's directory list and edits it in place: the list box and the menu both
 * refer to the manager's own array, so an edit reaches it at once. A row number is also the array
 * index, with 0 for the factory folder, 1 for the user folder and extra folders after them.
 * Adding, replacing and resetting wait for an asynchronous dialog, while removing acts directly.
 * After changing the array, the code must call the list's refresh(), because the list box does not
 * notice the change by itself.
 */
#include "gui/browser/DirectoryMenu.h"

#include "gui/alerts/AlertManager.h"
#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/RowButtons.h"
#include "upb/BrowserProperties.h"
#include "upb/PatchFolders.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    const juce::String nestedFolderWarning ("This directory already exists in the list or as a subfolder in a existing directory\n"
                                            "Cannot add it to the Directory list again.");

    /** A chooser's answer counts when its last path part is not empty. */
    bool isChosen (const juce::File& folder)
    {
        // A cancelled dialog yields an empty juce::File. The root "/" is turned down as well,
        // since nothing follows its last separator.
        return folder != juce::File() && folder.getFileName().isNotEmpty();
    }
} // namespace

//==============================================================================
DirectoryMenu_List::Row::Row (DirectoryMenu_List& list)
    : owner (list),
      menuButton (icons::menu, icons::size (icons::menu), juce::Colours::black, juce::Colour (0xff555555), juce::Colours::black)
{
    menuButton.setButtonStyle (juce::DrawableButton::ImageFitted);
    menuButton.setName ("menu");
    menuButton.onClick = [this] { owner.popup.showPopupMenu ([] (int) {}); };
    // The row itself lets clicks through, so selection and right clicks still reach the list; the
    // second argument keeps the menu button clickable.
    setInterceptsMouseClicks (false, true);
    addChildComponent (menuButton);
}

void DirectoryMenu_List::Row::updateForRow (int row)
{
    // With no selection getSelectedRow() is -1, so the row >= 0 test keeps a row numbered -1 from
    // matching it.
    menuButton.setVisible (row >= 0 && row == owner.getSelectedRow());
    resized();
}

void DirectoryMenu_List::Row::resized()
{
    rowButtons::placeMenuButton (menuButton, getWidth(), getHeight());
}

DirectoryMenu_List::DirectoryMenu_List (gui::AlertManager& alerts, juce::Array<juce::File>& folderList)
    : alertManager (alerts), folders (folderList)
{
    setModel (this);
    popup.target = this;
    popup.menu.addItem ("Show Folder", [this] { showFolder(); });
    popup.menu.addItem ("No. of Files", [this] { showFileCount(); });
    popup.numberItems();
}

DirectoryMenu_List::~DirectoryMenu_List()
{
    // The list is its own model, so it is detached while its members still exist and the base
    // class destructor cannot call back into it.
    setModel (nullptr);
}

juce::String DirectoryMenu_List::getRowText (int row) const
{
    // Extra folders count from 1: row 2 reads "Extra Directory 1". An emptied row shows its label
    // with no path after it.
    const auto label = row == 0 ? juce::String ("Factory Directory")
                     : row == 1 ? juce::String ("User Directory")
                                : "Extra Directory " + juce::String (row - 1);
    return label + "|  " + folders[row].getFullPathName();
}

bool DirectoryMenu_List::isMissing (const juce::File& folder)
{
    return folder == juce::File() || ! folder.exists();
}

// Run this after each change to the folder array. It also reports the selection, since the same
// row number may now stand for another folder or none.
void DirectoryMenu_List::refresh()
{
    if (lookAndFeel != nullptr)
        setRowHeight (juce::jmax (1, 2 * lookAndFeel->getRowHeight()));

    updateContent();
    repaint();

    if (onSelectionChanged != nullptr)
        onSelectionChanged();
}

void DirectoryMenu_List::applyLookAndFeel()
{
    refresh();
    // Comes after refresh(), which sets the row height, so that one vertical scroll step moves
    // exactly one row.
    getViewport()->setSingleStepSizes (20, getRowHeight());
}

void DirectoryMenu_List::showFolder()
{
    const auto row = getSelectedRow();

    if (row >= 0 && ! isMissing (folders[row]))
        folders[row].revealToUser();
}

// Walks all subfolders before returning, so the alert with the result appears only when the whole
// tree has been read. Linked folders are followed, but noCycles stops a link to a parent from
// looping.
int DirectoryMenu_List::countPatchFiles (const juce::File& folder)
{
    if (isMissing (folder))
        return 0;

    // Hidden files count too: they are patch files all the same.
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.xml", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
        count += entry.getFile().existsAsFile() ? 1 : 0;

    return count;
}

void DirectoryMenu_List::showFileCount()
{
    const auto row = getSelectedRow();

    if (row < 0)
        return;

    // A missing folder still gets an answer here, a count of 0, whereas showFolder does nothing
    // for it.
    alertManager.showAlertWithButtons ("Compatible Files Found", juce::String (countPatchFiles (folders[row])), {}, { "Close" });
}

void DirectoryMenu_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    // A ListBox may ask for rows beyond the last one to fill its visible area, so the index is
    // checked before use.
    if (lookAndFeel == nullptr || row >= folders.size())
        return;

    lookAndFeel->drawListRow (row % 2 == 1, g, width, height, getRowText (row), isSelected, false);

    if (isMissing (folders[row]))
    {
        // Painted over the finished row, the 55 % background layer fades its text and marks a
        // folder that cannot be found.
        g.setColour (findColour (juce::ListBox::backgroundColourId).withAlpha (0.55f));
        g.fillRect (0, 0, width, height);
    }
}

// The ListBox hands over ownership of the existing component: it must be either returned or
// deleted here. A Row is reused and told its new number; deleting a null pointer does nothing.
juce::Component* DirectoryMenu_List::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row >= folders.size())
    {
        delete existing;
        return nullptr;
    }

    auto* component = dynamic_cast<Row*> (existing);

    if (component == nullptr)
    {
        delete existing;
        component = new Row (*this);
    }

    component->updateForRow (row);
    return component;
}

void DirectoryMenu_List::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // The menu's actions work on the selected row, not on the row passed here; a ListBox normally
    // selects the clicked row before making this call.
    if (row >= 0 && event.mods.isPopupMenu())
        popup.showPopupMenu ([] (int) {});
}

void DirectoryMenu_List::selectedRowsChanged (int)
{
    updateContent(); // the rows show their button on the selected one only

    if (onSelectionChanged != nullptr)
        onSelectionChanged();
}

//==============================================================================
DirectoryMenu::DirectoryMenu (PatchManager& manager, gui::AlertManager& alerts)
    : list (alerts, manager.getDirectoryList()),
      saveFolderButton (icons::folder, icons::size (icons::folder), "Change Saving Directory"),
      addButton (icons::plus, icons::size (icons::plus), "Add Extra Directory"),
      removeButton (icons::minusInCircle, icons::size (icons::minusInCircle), "Remove Extra Directory"),
      collections (manager.getLibrary(), manager.getDirectoryList(), alerts),
      patchManager (manager),
      alertManager (alerts),
      folders (manager.getDirectoryList())
{
    saveFolderButton.setName ("Change Saving Directory");
    addButton.setName ("Add Extra Directory");
    removeButton.setName ("Remove Extra Directory");

    // The casts give the braced list a single element type. Later children lie in front, so the
    // buttons come after the title, footer and border they overlap.
    for (juce::Component* child : { static_cast<juce::Component*> (&list), static_cast<juce::Component*> (&title),
                                    static_cast<juce::Component*> (&footer), static_cast<juce::Component*> (&saveLocation),
                                    static_cast<juce::Component*> (&border), static_cast<juce::Component*> (&collections),
                                    static_cast<juce::Component*> (&saveFolderButton), static_cast<juce::Component*> (&closeButton),
                                    static_cast<juce::Component*> (&addButton), static_cast<juce::Component*> (&removeButton),
                                    static_cast<juce::Component*> (&resetButton), static_cast<juce::Component*> (&editButton) })
        addAndMakeVisible (child);

    // Set before the refresh() at the end of the constructor, which calls it and so gives both
    // buttons their first enabled state.
    list.onSelectionChanged = [this]
    {
        const auto selected = list.getNumSelectedRows() > 0;
        removeButton.setEnabled (selected);
        editButton.setEnabled (selected);
    };
    addButton.onClick = [this] { chooseFolder ("Select a directory to add to the browser", [this] (const juce::File& f) { addChosenFolder (f); }); };
    removeButton.onClick = [this] { removeSelectedDirectory(); };
    resetButton.onClick = [this] { askToReset(); };
    editButton.onClick = [this]
    {
        if (list.getSelectedRow() >= 0)
            chooseFolder ("Select a new directory to replace the selected row", [this] (const juce::File& f) { editChosenFolder (f); });
    };
    saveFolderButton.onClick = [this]
    {
        if (onChangeSaveFolder != nullptr)
            onChangeSaveFolder();
    };

    // The browser properties are dereferenced, so the manager must have them before this menu is
    // built.
    const auto saveFolder = BrowserProperties::getLastSaveFolder (*manager.getBrowserProperties(), manager.getUserDirectory());
    saveLocation.setText ("Save Location: " + saveFolder.getFullPathName(), juce::dontSendNotification);
    list.refresh();
}

DirectoryMenu::~DirectoryMenu()
{
    // The callback touches the remove and edit buttons, so it is cleared before any member is
    // destroyed and a late selection change cannot reach them.
    list.onSelectionChanged = nullptr;
}

bool DirectoryMenu::isWithinDirectories (const juce::File& folder, const juce::Array<juce::File>& folderList)
{
    for (const auto& listed : folderList)
        if (listed != juce::File() && (folder == listed || PatchFolders::isInsideFolder (folder, listed)))
            return true;

    return false;
}

void DirectoryMenu::refuseNestedFolder()
{
    alertManager.showAlertWithButtons ("WARNING", nestedFolderWarning, {}, { "Close" });
}

void DirectoryMenu::addExtraDirectory (const juce::File& folder)
{
    // An exact duplicate is dropped silently. This test has to come first, as isWithinDirectories
    // is also true for a duplicate and would raise the warning.
    if (folders.contains (folder))
        return;

    if (isWithinDirectories (folder, folders))
    {
        refuseNestedFolder();
        return;
    }

    lastChosenFolder = folder;
    folders.add (folder);
    list.refresh();
}

void DirectoryMenu::replaceSelectedDirectory (const juce::File& folder)
{
    if (isWithinDirectories (folder, folders))
    {
        refuseNestedFolder();
        return;
    }

    lastChosenFolder = folder;
    const auto row = list.getSelectedRow();

    // The row is read when the dialog answers, not when it opened. If nothing is selected by then,
    // the folder is appended instead.
    if (row >= 0 && row < folders.size())
        folders.set (row, folder);
    else
        folders.add (folder);

    list.refresh();
}

void DirectoryMenu::addChosenFolder (const juce::File& folder)
{
    if (! isChosen (folder))
        return;

    // An emptied or missing factory or user row is filled rather than a row added.
    const auto row = list.getSelectedRow();

    // For example, after the user row is emptied and left selected, adding a folder fills index 1
    // and the extra folders keep their places.
    if ((row == 0 || row == 1) && DirectoryMenu_List::isMissing (folders[row]))
        replaceSelectedDirectory (folder);
    else
        addExtraDirectory (folder);
}

void DirectoryMenu::editChosenFolder (const juce::File& folder)
{
    if (isChosen (folder))
        replaceSelectedDirectory (folder);
}

void DirectoryMenu::removeSelectedDirectory()
{
    const auto row = list.getSelectedRow();

    // The first two rows are blanked, not removed, because position gives them their meaning:
    // removing row 0 would turn the user folder into the "Factory Directory" and the first extra
    // folder into the "User Directory".
    if (row == 0 || row == 1)
        folders.set (row, juce::File());
    else if (row > 1 && row < folders.size())
        folders.remove (row);

    list.refresh();
}

void DirectoryMenu::askToReset()
{
    alertManager.showAlertWithButtons ("WARNING",
        "This will reset the Factory and User Directory back to their default locations.\nDo you want to continue?",
        [this] (auto&, juce::TextButton* button)
        {
            // The answer is recognised by its button text, so "Yes" must match the label in the
            // button list below. No button counts as a refusal.
            if (button == nullptr || button->getButtonText() != "Yes")
                return;

            // Makes sure indices 0 and 1 exist before they are set. Extra folders from index 2 on
            // stay as they are.
            while (folders.size() < 2)
                folders.add (juce::File());

            folders.set (0, patchManager.getFactoryDirectory());
            folders.set (1, patchManager.getUserDirectory());
            list.refresh();
        },
        { "Yes", "No" });
}

void DirectoryMenu::setSaveLocationText (const juce::String& folderPath)
{
    saveLocation.setText ("Save Location: " + folderPath, juce::sendNotificationAsync);
}

void DirectoryMenu::chooseFolder (const juce::String& prompt, std::function<void (const juce::File&)> chosen)
{
    // launchAsync returns at once, so the chooser is kept in a member to outlive this call.
    // Opening another one replaces it.
    chooser = std::make_unique<juce::FileChooser> (prompt, juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
    juce::Component::SafePointer<DirectoryMenu> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [safe, chosen] (const juce::FileChooser& dialog)
                          {
                              // The menu may be deleted while the dialog is open. The callbacks
                              // passed in capture it, so they run only if it still exists.
                              if (safe != nullptr)
                                  chosen (dialog.getResult());
                          });
}

void DirectoryMenu::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void DirectoryMenu::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Sizes are fractions of the whole component, cut to whole pixels. At 1000 by 600 the left
    // pane is 700 wide, title and footer are 60 high each, and the list gets the remaining 480.
    const auto part = [] (int length, float fraction) { return static_cast<int> (fraction * (float) length); };

    const auto paneWidth = juce::jmin (w, part (w, 0.7f));
    collections.setBounds (paneWidth, 0, juce::jmin (w, part (w, 0.3f)), h);
    border.setBounds (0, 0, paneWidth, h);

    const auto titleHeight = juce::jmin (h, part (h, 0.1f));
    const auto footerHeight = juce::jmin (h - titleHeight, part (h, 0.1f));
    title.setBounds (0, 0, paneWidth, titleHeight);
    footer.setBounds (0, h - footerHeight, paneWidth, footerHeight);
    list.setBounds (0, titleHeight, paneWidth, h - titleHeight - footerHeight);

    // At a height of 600 the buttons are 30 high and start at 15, which centres them in the 60
    // pixel title.
    const auto bw = part (w, 0.05f), bh = part (h, 0.05f), by = part (h, 0.025f);
    closeButton.setBounds (part (w, 0.01f), by, bw, bh);
    addButton.setBounds (part (w, 0.15f), by, bw, bh);
    removeButton.setBounds (part (w, 0.2f), by, bw, bh);
    resetButton.setBounds (part (w, 0.45f), by, bw, bh);
    editButton.setBounds (part (w, 0.525f), by, bw, bh);

    const auto inset = part (h, 0.03f);
    saveFolderButton.setBounds (part (w, 0.01f), footer.getY() + inset, bw, juce::jmax (0, footerHeight - 2 * inset));
    saveLocation.setBounds (saveFolderButton.getRight(), footer.getY(), juce::jmax (0, paneWidth - saveFolderButton.getRight()), footerHeight);

    const auto scrollBar = part (list.getWidth(), 0.01f);
    // One percent of the width is 7 pixels for a 700 pixel list, but 0 below 100 pixels, where the
    // look and feel's default is used.
    list.getViewport()->setScrollBarThickness (scrollBar > 0 ? scrollBar : getLookAndFeel().getDefaultScrollbarWidth());
}

} // namespace korvane::upb
