#pragma once

#include "velotone/engine/Instrument.h"
#include "velotone/engine/InstrumentHandOver.h"
#include "velotone/engine/LibraryProblems.h"
#include "velotone/engine/PatchFile.h"
#include "velotone/kvl/CPTFile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace velotone
{

/** The message-thread half of Velotone's engine: the libraries, the instruments it builds
    from them whole and hands to the audio thread, and the patches.

    Message thread only: it reads containers, decodes samples and allocates. A replaced
    instrument is kept until the audio thread acknowledges that no voice plays it any more,
    then freed by releaseRetired(). */
class LibraryLoader final
{
public:
    LibraryLoader (std::vector<kvl::CPTFile> libraries, InstrumentHandOver& handOver);

    /** Loads the patch "Patches/<patchName>.velotone" of the library: its layers' instruments
        (an unknown instrument leaves that layer as it was) and returns its values for the
        caller to set. Nothing happens and nothing is returned when the library or the patch
        is unknown or the patch is damaged. */
    std::optional<Patch> loadPatch (const juce::String& patchName, const juce::String& libraryName);

    /** Loads an instrument into a layer; an empty name empties the layer. False, leaving the
        layer as it was, when the library or the instrument is unknown. */
    bool loadInstrument (Layer layer, const juce::String& instrumentName, const juce::String& libraryName);

    /** The current patch's name (the last component of its path); also printed. */
    juce::String getPatchName() const;

    juce::String getLayerInstrumentName (Layer layer) const;
    juce::String getLayerLibraryName (Layer layer) const;
    juce::StringArray getInstrumentNames (const juce::String& libraryName) const;
    juce::StringArray getPatchNames (const juce::String& libraryName) const;
    const std::vector<kvl::CPTFile>& getLibraries() const noexcept { return libraries; }

    /** Frees the instruments the audio thread no longer plays. */
    void releaseRetired();

private:
    struct LayerSlot
    {
        std::shared_ptr<const Instrument> owned;
        juce::String instrumentName;
        juce::String libraryName;
    };

    struct Retired
    {
        std::uint32_t generation;
        std::shared_ptr<const Instrument> instrument;
    };

    const kvl::CPTFile* findLibrary (const juce::String& name) const;
    /** The names, without folder and extension, of a library folder's entries of one kind. */
    juce::StringArray entryNames (const juce::String& libraryName, const char* folder, const char* extension) const;
    std::shared_ptr<const Instrument> buildInstrument (const kvl::CPTFile& library, const juce::String& name);
    void publish (Layer layer, std::shared_ptr<const Instrument> instrument);

    std::vector<kvl::CPTFile> libraries;
    InstrumentHandOver::LoaderEnd handOver;
    LibraryProblems problems;
    std::array<LayerSlot, 2> slots;
    std::vector<Retired> retired;
    juce::String currentPatchPath;
};

} // namespace velotone
