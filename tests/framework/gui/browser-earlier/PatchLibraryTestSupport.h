#pragma once

#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_List.h"

#include <vector>

namespace korvane::test
{

/** One fixture patch of the library tests: its tags as the patch file stores them. */
struct LibraryPatch
{
    const char* name;
    const char* collection;
    const char* category;
    const char* types;    ///< comma after each tag, as in a patch file
    const char* timbres;
    bool favourite = false;
    int alpha = -1;       ///< none when negative
};

/** A small library: two collections, Pad and Lead types (one patch carries both), favourites
    and factory-ordered patches. */
inline const std::vector<LibraryPatch> standardPatches {
    { "Glass Pad",  "Factory", "Pads",   "Pad,",       "Warm,",        false, 2 },
    { "Solo Lead",  "Factory", "Leads",  "Lead,",      "Bright,",      true,  0 },
    { "Pad Lead",   "Factory", "Leads",  "Pad,Lead,",  "Warm,Bright,", false, 1 },
    { "Deep Sub",   "Factory", "Basses", "Mono,",      "Dark,",        false },
    { "Soft Keys",  "User",    "Keys",   "Poly,",      "Warm,",        true },
    { "lead sheet", "User",    "Leads",  "Lead,",      "Dark,",        false },
};

/** Fixture patches in a fresh data root's factory folder, a patch manager over them, its GUI
    state and an alert manager, all under the browser look-and-feel. */
struct LibraryFixture : EarlierGuiFixture
{
    explicit LibraryFixture (const std::vector<LibraryPatch>& patches = standardPatches)
    {
        for (const auto& p : patches)
        {
            FixturePatch fixture { p.name };
            fixture.metadata = { { "collection", p.collection }, { "category", p.category }, { "types", p.types },
                                 { "timbres", p.timbres }, { "favourite", p.favourite ? "1" : "0" } };

            if (p.alpha >= 0)
                fixture.metadata["alpha"] = juce::String (p.alpha);

            writeFixturePatch (environment.factory, fixture);
        }

        environment.makeManager();
        guiState = std::make_shared<juce::ValueTree> (ids::GUIProperties);
        environment.manager->getGuiState() = guiState;
    }

    ~LibraryFixture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesFor (5);
    }

    KVJuce_UniversalPatchManager& manager() { return *environment.manager; }
    KVJuce_UPB_MDL_Manager& library() { return environment.library(); }

    /** The name of the patch the manager holds now. */
    juce::String currentPatch() { return manager().getCurrentPatchName(); }

    /** Runs a list's refreshes until its list box has caught up with its rows. */
    static void settle (gui::KVJuce_UPB_List& list)
    {
        for (int i = 0; i < 3; ++i)
            list.flushPendingRefresh();
    }

    static juce::StringArray rowNames (const gui::KVJuce_UPB_List& list)
    {
        juce::StringArray names;

        for (const auto& item : list.items)
            names.add (item.getType().toString());

        return names;
    }

    EarlierPatchEnvironment<> environment;
    std::shared_ptr<juce::ValueTree> guiState;
    gui::KVJuce_UPB_AlertManager alerts { &owner };
};

} // namespace korvane::test
