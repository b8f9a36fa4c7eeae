#pragma once

#include "PatchTestSupport.h"

#include "gui/browser/BottomBar.h"
#include "gui/browser/MetadataDisplay.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchLibrary.h"
#include "gui/browser/StandInPanels.h"

#include <initializer_list>

namespace korvane::test
{

using Browser = upb::PatchBrowser<upb::PatchLibrary, upb::BottomBar, upb::MetadataDisplay, upb::StandInPanel, upb::StandInPanel>;

/** A patch manager over a factory folder holding the named patches, and a browser on it. */
struct BrowserFixture : ::testing::Test
{
    void makeLibrary (std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            writeFixturePatch (env.factory, FixturePatch (name));

        env.makeManager();
    }

    std::unique_ptr<Browser> openBrowser()
    {
        auto browser = std::make_unique<Browser> (*env.manager);
        browser->setSize (1000, 500);
        return browser;
    }

    static juce::StringArray rowNames (upb::PatchList& list)
    {
        juce::StringArray names;
        for (int i = 0; i < list.getNumRows(); ++i)
            names.add (list.getRow (i)[upb::ids::name].toString());
        return names;
    }

    juce::String currentName() const { return env.manager->getCurrentPatchName(); }

    PatchEnvironment<> env;
};

} // namespace korvane::test
