/*
 * Builds the patch trees and files that the library tests work on. A PatchSpec goes through
 * makePatch to become a ValueTree; writePatch turns that into XML text and passes it to writeText,
 * which returns the file so a test can keep its path. bytesOf reads a file back raw, to compare
 * two states of it byte by byte.
 */
#pragma once

#include "support/JucePrinters.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "upb/Identifiers.h"
#include "TestProduct.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb::test
{

// Tests fill this by position, so the field order matters: { "Foreign", "User", "Tarnex" } sets
// name, collection and instrument and leaves the tags at their defaults.
struct PatchSpec
{
    juce::String name;
    juce::String collection = "User";
    juce::String instrument = "Dunmoor";
    // Comma-separated with a trailing comma; "Bass," stands for one tag, not two.
    juce::String types = "Bass,";
    juce::String timbres = "Dark,";
};

/** A patch tree of the file format: metadata, parameters and two named macros. */
inline juce::ValueTree makePatch (const PatchSpec& spec)
{
    juce::ValueTree patch (ids::patchRoot);

    juce::ValueTree metadata (ids::metadata);
    metadata.setProperty (ids::name, spec.name, nullptr);
    metadata.setProperty (ids::author, "Tester", nullptr);
    metadata.setProperty (ids::collection, spec.collection, nullptr);
    metadata.setProperty (ids::notes, "", nullptr);
    metadata.setProperty (ids::category, "Bass", nullptr);
    metadata.setProperty (ids::types, spec.types, nullptr);
    metadata.setProperty (ids::timbres, spec.timbres, nullptr);
    metadata.setProperty (ids::favourite, "0", nullptr);
    metadata.setProperty (ids::instrument, spec.instrument, nullptr);
    patch.appendChild (metadata, nullptr);

    juce::ValueTree parameters (ids::parameterData);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "Volume", nullptr);
    param.setProperty ("value", 0.5, nullptr);
    parameters.appendChild (param, nullptr);
    patch.appendChild (parameters, nullptr);

    // Two macros are fewer than the four labels an entry carries, so tests can also see how the
    // unfilled labels come out.
    juce::ValueTree macros (ids::macroData);
    juce::ValueTree macro1 ("macro1");
    macro1.setProperty (ids::name, "Cutoff", nullptr);
    juce::ValueTree macro2 ("macro2");
    macro2.setProperty (ids::name, "Drive", nullptr);
    macros.appendChild (macro1, nullptr);
    macros.appendChild (macro2, nullptr);
    patch.appendChild (macros, nullptr);

    return patch;
}

inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    // Lets a relative path such as sub/Deep.xml be written before its folder exists.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

inline juce::File writePatch (const juce::File& file, const juce::ValueTree& patch)
{
    return writeText (file, patch.toXmlString());
}

inline juce::File writePatch (const juce::File& folder, const juce::String& relativePath, const PatchSpec& spec)
{
    return writePatch (folder.getChildFile (relativePath), makePatch (spec));
}

// A missing file gives an empty block.
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

} // namespace korvane::upb::test
