/*
 * Converts patch trees to and from XML files on disk. A load parses the file under size and depth
 * limits and returns an invalid tree on failure, so callers test isValid(). A save builds the
 * whole text in memory before the target is touched.
 */
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include "core/files/WholeFile.h"
#include "core/files/XmlFile.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace ids = KVJuce_UPB_IDs;

juce::ValueTree KVJuce_UPB_PatchFile::createEmptyPatch()
{
    juce::ValueTree metadata (ids::metadata);

    // Attributes are written in the order in which properties are first set, so this list fixes
    // their order in the file.
    for (const auto* key : { &ids::name, &ids::author, &ids::collection, &ids::notes, &ids::category, &ids::types, &ids::timbres })
        metadata.setProperty (*key, juce::String(), nullptr);

    metadata.setProperty (ids::favourite, "0", nullptr);
    metadata.setProperty (ids::instrument, instrumentName, nullptr);

    juce::ValueTree patch (ids::patch);
    patch.appendChild (metadata, nullptr);
    patch.appendChild (juce::ValueTree (ids::parameter_data), nullptr);
    return patch;
}

juce::MemoryBlock KVJuce_UPB_PatchFile::toBytes (const juce::ValueTree& patch)
{
    juce::MemoryOutputStream text;

    // The default format is the file format: declaration, CR LF, wrap at 60 characters.
    if (const auto xml = patch.createXml())
        xml->writeTo (text, juce::XmlElement::TextFormat());

    return text.getMemoryBlock();
}

juce::ValueTree KVJuce_UPB_PatchFile::read (const juce::File& file)
{
    const auto xml = korvane::readXmlFile (file, maxFileBytes, maxNestingDepth);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

bool KVJuce_UPB_PatchFile::write (const juce::ValueTree& patch, const juce::File& target)
{
    if (! patch.isValid())
        return false;

    const auto bytes = toBytes (patch);
    // Empty bytes mean that no XML was made; stopping here keeps an empty file from replacing the
    // old one.
    return ! bytes.isEmpty() && korvane::writeFileAtomically (target, bytes.getData(), bytes.getSize());
}
