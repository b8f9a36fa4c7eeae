/*
 * Gives browser tests a patch library on disk, a manager over it and a browser, with helpers that
 * read rows, click them and find alerts. The order of calls is fixed: makeLibrary() writes the
 * patches and creates the manager, and openBrowser() then dereferences that manager. A browser
 * refers to the manager, so it must be gone before the fixture's environment is.
 */
#pragma once

#include "PatchTestSupport.h"

#include "gui/browser/BottomBar.h"
#include "gui/browser/DirectoryMenu.h"
#include "gui/browser/MetadataDisplay.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchLibrary.h"
#include "gui/browser/SaveMenu.h"

#include <initializer_list>

namespace korvane::test
{

using Browser = upb::PatchBrowser<upb::PatchLibrary, upb::BottomBar, upb::MetadataDisplay, upb::DirectoryMenu, upb::SaveMenu>;

/** A patch manager over a factory folder holding the named patches, and a browser on it. */
struct BrowserFixture : ::testing::Test
{
    // The files are written before the manager is made, so that they are there when it first
    // builds its library.
    void makeLibrary (std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            writeFixturePatch (env.factory, FixturePatch (name));

        env.makeManager();
    }

    void makeLibrary (std::initializer_list<FixturePatch> patches)
    {
        for (const auto& patch : patches)
            writeFixturePatch (env.factory, patch);

        env.makeManager();
    }

    static FixturePatch tagged (const char* name, const char* collection, const char* category, const char* types,
                                const char* timbres = "")
    {
        FixturePatch patch (name);
        patch.collection = collection;
        patch.category = category;
        patch.types = types;
        patch.timbres = timbres;
        return patch;
    }

    // No window gives the browser a size here, so it is set by hand to have its children laid out.
    std::unique_ptr<Browser> openBrowser()
    {
        auto browser = std::make_unique<Browser> (*env.manager);
        browser->setSize (1000, 500);
        return browser;
    }

    // Asks the list for its rows one by one, so the names come in the order shown.
    static juce::StringArray rowNames (upb::PatchList& list)
    {
        juce::StringArray names;
        for (int i = 0; i < list.getNumRows(); ++i)
            names.add (list.getRow (i)[upb::ids::name].toString());
        return names;
    }

    // Reads the listData property straight from the items, not the patch name that rowNames()
    // uses.
    static juce::StringArray rowTexts (const upb::PatchLibrary_List& list)
    {
        juce::StringArray texts;
        for (const auto& row : list.items)
            texts.add (row[upb::ids::listData].toString());
        return texts;
    }

    /** A click on a row as the list box takes it, modifier keys and all. */
    static void click (upb::PatchLibrary_List& list, int row, juce::ModifierKeys mods = {})
    {
        // A row already selected is taken on mouse-up, as the list box's rows do.
        list.selectRowsBasedOnModifierKeys (row, mods, list.isRowSelected (row));
        const auto now = juce::Time::getCurrentTime();
        // A made-up single click without dragging, at the origin. It carries the same modifier
        // keys as the selection call above, so both steps agree on them.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &list, &list, now, {}, now, 1, false);
        // Comes after the selection has changed, so the handler finds the new selection. The call
        // goes through ListBoxModel, the interface on which a list box reports clicks.
        static_cast<juce::ListBoxModel&> (list).listBoxItemClicked (row, event);
    }

    /** The alert on top, or null. */
    template <typename Alert>
    static Alert* topAlert (Browser& browser)
    {
        auto& alerts = browser.getAlertManager();
        // The last alert is the top one. Null can also mean that the top alert is of another type,
        // and one lying beneath it is not looked for.
        return alerts.getNumAlerts() > 0 ? dynamic_cast<Alert*> (alerts.getAlert (alerts.getNumAlerts() - 1)) : nullptr;
    }

    juce::String currentName() const { return env.manager->getCurrentPatchName(); }

    PatchEnvironment<> env;
};

} // namespace korvane::test
