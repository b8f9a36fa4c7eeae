#pragma once

// What the gallery's product pages share: a message pump and a temporary data folder holding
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

/** A temporary data folder that the products' data paths point at for the life of the object,
    so the pages show what an installed instrument shows and nothing touches the real settings. */
class ScopedDataFolder
{
public:
    explicit ScopedDataFolder (const char* name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, ""))
    {
        folder.createDirectory();
        setenv (korvane::ShellFolders::rootVariable, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedDataFolder()
    {
        unsetenv (korvane::ShellFolders::rootVariable);
        folder.deleteRecursively();
    }

    ScopedDataFolder (const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator= (const ScopedDataFolder&) = delete;

private:
    juce::File folder;
};

/** Dunmoor's built container (and, when asked, the factory patches) installed in a temporary
    data folder for as long as the pages are drawn. */
class DataRoot : private ScopedDataFolder
{
public:
    explicit DataRoot (bool withFactoryPatches = false) : ScopedDataFolder ("dunmoor-gallery")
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
};

} // namespace gallery
