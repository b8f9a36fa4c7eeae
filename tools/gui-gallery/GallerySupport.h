#pragma once

// What the gallery's Dunmoor pages share: a message pump and a temporary data folder holding
// the built art.

#include "core/platform/ShellFolders.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace gallery
{

inline void pumpMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (2);
    }
}

/** A fresh temporary folder that every product's data folders point into for the life of the
    object, deleted afterwards, so nothing touches the real settings. */
class TemporaryDataRoot
{
public:
    explicit TemporaryDataRoot (const juce::String& name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, ""))
    {
        folder.createDirectory();
        setenv (korvane::ShellFolders::rootVariable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryDataRoot()
    {
        unsetenv (korvane::ShellFolders::rootVariable);
        folder.deleteRecursively();
    }

    TemporaryDataRoot (const TemporaryDataRoot&) = delete;
    TemporaryDataRoot& operator= (const TemporaryDataRoot&) = delete;

private:
    juce::File folder;
};

/** The built container (and, when asked, the factory patches) installed in a temporary data
    folder for as long as the pages are drawn, so they show what an installed instrument shows
    and nothing touches the real settings. */
class DataRoot
{
public:
    explicit DataRoot (bool withFactoryPatches = false)
    {
        const auto product = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Dunmoor", true);
        installed = juce::File (DUNMOOR_DATA_CONTAINER).copyFileTo (product.getChildFile ("data.cpt5"));

        if (withFactoryPatches)
        {
            const auto patches = product.getChildFile ("Patches");
            patches.createDirectory();

            for (const auto& entry : juce::RangedDirectoryIterator (juce::File (DUNMOOR_FACTORY_SOURCE), false, "*.xml"))
                entry.getFile().copyFileTo (patches.getChildFile (entry.getFile().getFileName()));
        }
    }

    bool installed = false;

private:
    TemporaryDataRoot root { "dunmoor-gallery" }; // made before the constructor's body runs
};

} // namespace gallery
