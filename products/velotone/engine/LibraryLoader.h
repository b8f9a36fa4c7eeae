#pragma once

#include "velotone/engine/Instrument.h"
#include "velotone/engine/InstrumentHandOver.h"
#include "velotone/engine/LibraryProblems.h"
#include "velotone/engine/PatchFile.h"
#include "velotone/kvl/CPTFile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velotone
{

/** A patch read and its instruments built, not yet played: what preparePatch gives and
    applyPatch hands to the audio thread. */
struct PreparedPatch
{
    struct Layer
    {
        juce::String instrumentName; ///< empty when the instrument could not be built
        std::shared_ptr<const Instrument> instrument;
    };

    juce::String patchName;
    juce::String libraryName;
    Patch patch;
    std::array<std::optional<Layer>, 2> layers; ///< nothing: the layer stays as it is
};

/** The message-thread half of Velotone's engine: the libraries, the instruments it builds
    from them whole and hands to the audio thread, and the patches.

    Message thread, except preparePatch, which one loader thread may run meanwhile: it reads
    containers, decodes samples and allocates. A replaced instrument is kept until the audio
    thread acknowledges that no voice plays it any more, then freed by releaseRetired(). */
class LibraryLoader final
{
public:
    /** Told how far a preparation has come (0 to 1); answers false to stop it early. */
    using Progress = std::function<bool (float done)>;

    LibraryLoader (std::vector<kvl::CPTFile> libraries, InstrumentHandOver& handOver);

    /** Reads the patch "Patches/<patchName>.velotone" of the library and builds its layers'
        instruments, touching no layer: the present sound plays on meanwhile. Nothing when
        the library or the patch is unknown or damaged, or when progress asked to stop.
        Message thread or one loader thread; the libraries never change, so both may read. */
    std::optional<PreparedPatch> preparePatch (const juce::String& patchName, const juce::String& libraryName,
                                               const Progress& progress = {});

    /** Hands a prepared patch's instruments to the audio thread at once (an instrument the
        library lacks leaves its layer as it was) and returns the patch's values for the
        caller to set. Message thread. */
    Patch applyPatch (PreparedPatch prepared);

    /** Prepares and applies a patch in one step. */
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
    /** Builds an instrument; progress hears of each zone (first and count say where this
        instrument's zones lie among all being built) and may stop it, giving nothing. */
    std::shared_ptr<const Instrument> buildInstrument (const kvl::CPTFile& library, const juce::String& name,
                                                       const Progress& progress = {}, float first = 0.0f, float share = 1.0f);
    void publish (Layer layer, std::shared_ptr<const Instrument> instrument);

    std::vector<kvl::CPTFile> libraries;
    InstrumentHandOver::LoaderEnd handOver;
    LibraryProblems problems;
    std::array<LayerSlot, 2> slots;
    std::vector<Retired> retired;
    juce::String currentPatchPath;
};

} // namespace velotone
