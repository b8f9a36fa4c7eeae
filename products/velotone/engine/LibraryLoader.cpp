/*
 * Reads instruments and patches out of library containers, builds them whole and only then passes
 * them to the audio thread. preparePatch does the slow work without touching the layer slots, the
 * retired list or the current patch path, which is what lets it run on a loader thread; applyPatch
 * and loadInstrument change that state through publish. A replaced instrument waits in the retired
 * list under its generation until the engine acknowledges it. A kvl exception raised while an
 * entry is read or parsed ends as a problem report and an empty result.
 */
#include "velotone/engine/LibraryLoader.h"

#include "velotone/engine/LibraryLayout.h"
#include "velotone/engine/SampleRegistry.h"
#include "velotone/kvl/AiffReader.h"
#include "velotone/kvl/Exception.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace velotone
{
namespace
{
    // For example, the folder Instruments, the name 01 Flute and the extension .map give
    // Instruments/01 Flute.map.
    juce::String entryPath (const char* folder, const juce::String& name, const char* extension)
    {
        return juce::String (folder) + "/" + name + extension;
    }
} // namespace

LibraryLoader::LibraryLoader (std::vector<kvl::CPTFile> libraryList, InstrumentHandOver& instrumentHandOver)
    : libraries (std::move (libraryList)), handOver (instrumentHandOver)
{
}

// The pointer goes into the libraries vector and stays valid because that vector is not changed
// after construction. Where two libraries share a name, the first is found.
const kvl::CPTFile* LibraryLoader::findLibrary (const juce::String& name) const
{
    for (const auto& library : libraries)
        if (library.getLibraryName() == name)
            return &library;

    return nullptr;
}

// Gives null when the map is missing or damaged or when progress stops the build. A damaged sample
// costs only the zones that use it, and a map without usable rows still gives an instrument, one
// with no zones.
std::shared_ptr<const Instrument> LibraryLoader::buildInstrument (const kvl::CPTFile& library, const juce::String& name,
                                                                  const Progress& progress, float first, float share)
{
    const auto mapEntry = entryPath (libraryLayout::instrumentsFolder, name, libraryLayout::instrumentExtension);
    std::vector<MapZone> rows;

    try
    {
        juce::MemoryBlock map;

        if (! library.readEntry (mapEntry, map, maximumMapBytes))
            return nullptr;

        rows = parseInstrumentMap (map.getData(), map.getSize());
    }
    catch (const kvl::Exception& e)
    {
        problems.report (library.getLibraryName(), mapEntry, e.message);
        return nullptr;
    }

    std::vector<Zone> zones;
    zones.reserve (rows.size());
    std::set<juce::String> unreadable; // zones sharing a damaged sample read it once

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];

        // Maps the row to its part of the whole: with first 0.5, share 0.5 and 200 rows, row 100
        // reports 0.75.
        if (progress && ! progress (first + share * static_cast<float> (i) / static_cast<float> (rows.size())))
            return nullptr;

        if (unreadable.count (row.sampleEntry) != 0)
            continue;

        // The key includes the library name because two libraries may use one entry name for
        // different samples.
        const auto key = library.getLibraryName() + "/" + row.sampleEntry;
        row.zone.sample = SampleRegistry::instance().acquire (key, [&]() -> std::shared_ptr<const Sample> {
            try
            {
                juce::MemoryBlock bytes;

                if (! library.readEntry (row.sampleEntry, bytes, kvl::maximumFileBytes))
                {
                    problems.report (library.getLibraryName(), row.sampleEntry, "no such sample in the library");
                    return nullptr;
                }

                return makeSample (kvl::readAiff (bytes.getData(), bytes.getSize()));
            }
            catch (const kvl::Exception& e)
            {
                problems.report (library.getLibraryName(), row.sampleEntry, e.message); // the instrument plays on without it
                return nullptr;
            }
        });

        // Rows are appended in map order, which the instrument relies on to let the earlier zone
        // win.
        if (row.zone.sample != nullptr)
            zones.push_back (std::move (row.zone));
        else
            unreadable.insert (row.sampleEntry);
    }

    return std::make_shared<const Instrument> (name, std::move (zones));
}

void LibraryLoader::publish (Layer layer, std::shared_ptr<const Instrument> instrument)
{
    auto& slot = slots[indexOf (layer)];
    // The stamp is the generation at which the old instrument was replaced. If that is 7, the old
    // one must live until the engine has acknowledged 7 or later.
    const auto stamp = handOver.publish (layer, instrument.get());

    if (slot.owned != nullptr)
        retired.push_back ({ stamp, std::move (slot.owned) });

    // The hand-over carries only a raw pointer; this ownership keeps the instrument alive while it
    // is published. The old owner was moved to the retired list first, since assigning over it
    // could free an instrument that still sounds.
    slot.owned = std::move (instrument);
    releaseRetired();
}

bool LibraryLoader::loadInstrument (Layer layer, const juce::String& instrumentName, const juce::String& libraryName)
{
    const auto* library = findLibrary (libraryName);

    if (library == nullptr)
        return false;

    auto& slot = slots[indexOf (layer)];

    if (instrumentName.isEmpty())
    {
        publish (layer, nullptr);
        slot.instrumentName = {};
        slot.libraryName = libraryName;
        return true;
    }

    // Checked before the layer is silenced, so that an unknown name leaves the present sound
    // alone.
    if (! library->contains (entryPath (libraryLayout::instrumentsFolder, instrumentName, libraryLayout::instrumentExtension)))
        return false;

    // Silent while it loads; the audio thread never sees a half-built instrument.
    publish (layer, nullptr);
    auto instrument = buildInstrument (*library, instrumentName);
    const bool loaded = instrument != nullptr;
    publish (layer, std::move (instrument));
    // If the build failed, the layer stays silent, and its empty name says so.
    slot.instrumentName = loaded ? instrumentName : juce::String();
    slot.libraryName = libraryName;
    return loaded;
}

std::optional<PreparedPatch> LibraryLoader::preparePatch (const juce::String& patchName, const juce::String& libraryName,
                                                         const Progress& progress)
{
    const auto* found = findLibrary (libraryName);

    if (found == nullptr)
        return std::nullopt;

    const kvl::CPTFile library (*found); // a reader of its own, whichever thread this is
    const auto patchEntry = entryPath (libraryLayout::patchesFolder, patchName, libraryLayout::patchExtension);
    PreparedPatch prepared;
    prepared.patchName = patchName;
    prepared.libraryName = libraryName;

    try
    {
        juce::MemoryBlock bytes;

        if (! library.readEntry (patchEntry, bytes, Patch::maximumSize))
            return std::nullopt;

        prepared.patch = parsePatch (bytes.getData(), bytes.getSize());
    }
    catch (const kvl::Exception& e)
    {
        problems.report (libraryName, patchEntry, e.message);
        return std::nullopt;
    }

    for (const auto layer : layers)
    {
        const auto& name = prepared.patch.instruments[indexOf (layer)];

        // The patch names no instrument for this layer, so the entry stays unset and applyPatch
        // leaves the layer alone.
        if (! name.has_value())
            continue;

        if (name->isEmpty())
        {
            // An empty name is a request for silence: the entry is set but its instrument is null,
            // and applyPatch publishes that null.
            prepared.layers[indexOf (layer)] = PreparedPatch::Layer {};
            continue;
        }

        if (! library.contains (entryPath (libraryLayout::instrumentsFolder, *name, libraryLayout::instrumentExtension)))
            continue;

        // Each layer has half of the progress range: index 0 covers 0 to 0.5, index 1 covers 0.5
        // to 1.
        const auto first = 0.5f * static_cast<float> (indexOf (layer));
        auto instrument = buildInstrument (library, *name, progress, first, 0.5f);

        // A null instrument can mean a damaged map or a stop, and asking again tells them apart.
        // Progress must therefore keep answering false once it has asked to stop.
        if (progress && ! progress (first + 0.5f))
            return std::nullopt;

        // Noted before the pointer is moved away. A failed build still sets the entry, so applying
        // the patch silences the layer.
        const auto built = instrument != nullptr;
        prepared.layers[indexOf (layer)] = PreparedPatch::Layer { built ? *name : juce::String(), std::move (instrument) };
    }

    return prepared;
}

Patch LibraryLoader::applyPatch (PreparedPatch prepared)
{
    for (const auto layer : layers)
    {
        auto& ready = prepared.layers[indexOf (layer)];

        if (! ready.has_value())
            continue;

        publish (layer, std::move (ready->instrument));
        auto& slot = slots[indexOf (layer)];
        slot.instrumentName = ready->instrumentName;
        slot.libraryName = prepared.libraryName;
    }

    // The path has no extension, so getPatchName can take everything after the last slash.
    currentPatchPath = prepared.libraryName + "/" + libraryLayout::patchesFolder + "/" + prepared.patchName;
    // The patch is a member of the parameter, so without the explicit move it would be copied.
    return std::move (prepared.patch);
}

std::optional<Patch> LibraryLoader::loadPatch (const juce::String& patchName, const juce::String& libraryName)
{
    auto prepared = preparePatch (patchName, libraryName);

    if (! prepared.has_value())
        return std::nullopt;

    return applyPatch (std::move (*prepared));
}

juce::String LibraryLoader::getPatchName() const
{
    const auto name = currentPatchPath.fromLastOccurrenceOf ("/", false, false);
    std::cout << name << std::endl;
    return name;
}

juce::String LibraryLoader::getLayerInstrumentName (Layer layer) const { return slots[indexOf (layer)].instrumentName; }
juce::String LibraryLoader::getLayerLibraryName (Layer layer) const    { return slots[indexOf (layer)].libraryName; }

// Only the last dot is cut, so Patches/Soft 1.5.velotone is listed as Soft 1.5. An unknown library
// gives an empty list.
juce::StringArray LibraryLoader::entryNames (const juce::String& libraryName, const char* folder, const char* extension) const
{
    juce::StringArray names;

    if (const auto* library = findLibrary (libraryName))
        for (const auto& entry : library->listFiles (folder))
            if (entry.endsWith (extension))
                names.add (entry.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false));

    return names;
}

juce::StringArray LibraryLoader::getInstrumentNames (const juce::String& libraryName) const
{
    return entryNames (libraryName, libraryLayout::instrumentsFolder, libraryLayout::instrumentExtension);
}

juce::StringArray LibraryLoader::getPatchNames (const juce::String& libraryName) const
{
    return entryNames (libraryName, libraryLayout::patchesFolder, libraryLayout::patchExtension);
}

void LibraryLoader::releaseRetired()
{
    // This acquire load pairs with the engine's release store, so the engine's last use of an
    // instrument comes before its release here.
    const auto done = handOver.acknowledged();
    // Generations only grow; a wrap after four billion loads is not a concern.
    retired.erase (std::remove_if (retired.begin(), retired.end(), [done] (const Retired& r) { return r.generation <= done; }),
                   retired.end());
}

} // namespace velotone
