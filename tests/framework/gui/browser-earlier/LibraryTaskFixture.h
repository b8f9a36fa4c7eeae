#pragma once

#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

namespace korvane::test
{

/** Patch folders under a fresh data root, a manager over them and an alert manager over the
    browser look-and-feel's owner. */
struct LibraryTaskFixture : EarlierGuiFixture
{
    /** A file that no rebuild takes as a patch. */
    juce::File writeBrokenPatch (const juce::String& name)
    {
        return writeTextFile (environment.user.getChildFile (name + ".xml"), "<patch><metadata name=\"" + name + "\"");
    }

    juce::File writePatch (const juce::String& name, const juce::String& collection, const juce::File& folder)
    {
        return writeFixturePatch (folder, { name, {}, { { "collection", collection } } });
    }

    static juce::String collectionInFile (const juce::File& file)
    {
        const auto xml = juce::parseXML (file);
        const auto* meta = xml != nullptr ? xml->getChildByName ("metadata") : nullptr;
        return meta != nullptr ? meta->getStringAttribute ("collection") : "<unreadable>";
    }

    juce::StringArray alertTitles() const
    {
        juce::StringArray titles;
        for (int i = 0; i < alerts.getNumAlerts(); ++i)
            titles.add (alerts.getAlert (i)->getTitle());
        return titles;
    }

    EarlierPatchEnvironment<> environment;
    gui::KVJuce_UPB_AlertManager alerts { &owner };
};

} // namespace korvane::test
