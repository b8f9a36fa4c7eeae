/*
 * Builds the patch menu from the libraries' listings and translates between item ids and patches.
 * The constructor hands one running id through the added libraries and then the factory library,
 * and both helpers record each patch's library as they go. The step methods rely on that
 * numbering, moving by one id and leaving the load to whoever listens to the box.
 */
#include "velotone/editor/PatchBrowserComboBox.h"

#include "velotone/engine/LibraryLayout.h"

namespace
{
bool isPatchEntry (const juce::String& text)
{
    return text.endsWith (velotone::libraryLayout::patchExtension);
}

/** "Pads/Glass.velotone" -> "Glass". */
juce::String patchNameOf (const juce::String& entry)
{
    // The extension goes at the last dot only, so "Pads/v1.2 Lead.velotone" gives "v1.2 Lead".
    return entry.upToLastOccurrenceOf (".", false, false).fromLastOccurrenceOf ("/", false, false);
}

/** "Pads/Glass.velotone" -> "Pads"; an entry at the top level names its own folder. */
juce::String folderNameOf (const juce::String& entry)
{
    const auto folder = entry.contains ("/") ? entry.upToLastOccurrenceOf ("/", false, false) : entry;
    return folder.fromLastOccurrenceOf ("/", false, false);
}

std::vector<juce::String> listingOf (const kvl::CPTFile& library)
{
    std::vector<juce::String> listing;
    kvl::CPTFile (library).listContents (listing);
    return listing;
}
} // namespace

KVJuce_VLP_PatchBrowserComboBox::KVJuce_VLP_PatchBrowserComboBox (VelotoneProLEAudioProcessor& owner,
                                                                  const std::vector<kvl::CPTFile>& libraryList)
    : processor (&owner), libraries (&libraryList)
{
    // Returning here also keeps front() below from being called on an empty list.
    if (libraryList.empty())
    {
        setTextWhenNothingSelected (noLibraryText);
        return;
    }

    setTextWhenNothingSelected (welcomeText);
    setTextWhenNoChoicesAvailable (noPatchesText);

    int nextId = 1;

    // Index 0 is the factory library. It is added last so that its names overwrite equal ones in
    // patchLibraries.
    for (std::size_t i = 1; i < libraryList.size(); ++i)
        nextId = addLibraryMenu (libraryList[i], nextId);

    addFactoryItems (libraryList.front(), nextId);
}

int KVJuce_VLP_PatchBrowserComboBox::addLibraryMenu (const kvl::CPTFile& library, int nextId)
{
    const auto libraryName = library.getLibraryName();
    std::map<juce::String, juce::PopupMenu> folders; // ordered by case-sensitive name
    bool hasItems = false;

    for (const auto& entry : listingOf (library))
    {
        if (! isPatchEntry (entry))
            continue;

        const auto name = patchNameOf (entry);
        folders[folderNameOf (entry)].addItem (nextId, name);
        libraryOfId[nextId] = libraryName;
        patchLibraries[name] = libraryName;
        hasItems = true;
        ++nextId;
    }

    juce::PopupMenu libraryMenu;

    // addSubMenu takes the menu by value, so each folder must be complete before it is attached;
    // the same holds for libraryMenu below.
    for (auto& [folder, menu] : folders)
        libraryMenu.addSubMenu (folder, menu, true);

    // A library without patches still appears, but greyed out.
    getRootMenu()->addSubMenu (libraryName, libraryMenu, hasItems);
    return nextId;
}

int KVJuce_VLP_PatchBrowserComboBox::addFactoryItems (const kvl::CPTFile& library, int nextId)
{
    const auto libraryName = library.getLibraryName();
    addSeparator();

    for (const auto& entry : listingOf (library))
    {
        if (! isPatchEntry (entry))
            continue;

        const auto name = patchNameOf (entry);

        // An entry named just ".velotone" has no text to show. It gets no item but still uses up
        // an id.
        if (name.isNotEmpty())
        {
            addItem (name, nextId);
            libraryOfId[nextId] = libraryName;
        }

        patchLibraries[name] = libraryName;
        ++nextId;
    }

    return nextId;
}

int KVJuce_VLP_PatchBrowserComboBox::findItem (const juce::String& patchName, const juce::String& libraryName) const
{
    // The iterator also descends into sub-menus, where the added libraries' patches are. Entries
    // with id 0, such as separators and sub-menu titles, cannot be chosen and are skipped.
    for (juce::PopupMenu::MenuItemIterator items (*getRootMenu(), true); items.next();)
    {
        const auto& item = items.getItem();

        if (item.itemID != 0 && item.text == patchName && getLibraryOf (item.itemID) == libraryName)
            return item.itemID;
    }

    return 0;
}

juce::String KVJuce_VLP_PatchBrowserComboBox::getLibraryOf (int itemId) const
{
    const auto found = libraryOfId.find (itemId);
    return found != libraryOfId.end() ? found->second : juce::String();
}

void KVJuce_VLP_PatchBrowserComboBox::selectNextPatch()
{
    const auto id = getSelectedId();

    // Uses the item count as the last id, which requires ids that run from 1 without gaps. With
    // nothing selected the id is 0, so the first step lands on 1.
    if (id < getNumItems()) // sub-menus' items included
        setSelectedId (id + 1, juce::sendNotificationAsync);
}

void KVJuce_VLP_PatchBrowserComboBox::selectPreviousPatch()
{
    const auto id = getSelectedId();

    if (id > 1)
        setSelectedId (id - 1, juce::sendNotificationAsync);
}
