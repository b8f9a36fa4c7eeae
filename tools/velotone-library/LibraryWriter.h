#pragma once

#include "velotone/engine/Instrument.h"
#include "velotone/engine/PatchFile.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velotone::tools
{

/** Gathers samples, instrument maps and patches and writes them as a library container in
    the earlier form, laid out as the engine reads it ("Samples/", "Instruments/", "Patches/"). */
class LibraryWriter
{
public:
    void setInfo (const juce::String& text) { info = text; }

    /** Adds an AIFF file; returns its entry name ("Samples/<name>.aif"). */
    juce::String addSample (const juce::String& name, const juce::MemoryBlock& aiff);
    void addInstrument (const juce::String& name, const std::vector<MapZone>& zones);
    void addPatch (const juce::String& name, const Patch& patch);

    /** Adds an entry as it stands (tests use this for damaged files). */
    void addRaw (const juce::String& folder, const juce::String& entryName, const juce::MemoryBlock& data);

    juce::Result writeTo (const juce::File& file) const;

private:
    struct Item
    {
        juce::String folder;
        juce::String name;
        juce::MemoryBlock data;
    };

    juce::String info { "Korvane Velotone library" };
    std::vector<Item> items;
};

} // namespace velotone::tools
