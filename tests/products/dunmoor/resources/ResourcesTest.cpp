/*
 * Compares the embedded binary data with a fixed table of resources and with the source files on
 * disk. The first test matches names, order and bytes, the second tries names that must fail,
 * including one made from each real name to have an equal hash, and the third checks the content
 * by file type. The table drives all three, so adding, removing or reordering a resource means
 * changing it too.
 */
#include <BinaryData.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

// The files the instrument uses, with the names their constants carry.
struct Resource { const char* file; const char* folder; const char* name; };
// The order matters: entry i is compared with entry i of the generated name and file name lists.
const Resource resources[] = {
    { "01 Reverb - Slapback.xml", "presets", "_01_Reverb__Slapback_xml" },
    { "02 Reverb - Small.xml", "presets", "_02_Reverb__Small_xml" },
    { "03 Reverb - Medium.xml", "presets", "_03_Reverb__Medium_xml" },
    { "04 Reverb - Large.xml", "presets", "_04_Reverb__Large_xml" },
    { "05 Reverb - Largest.xml", "presets", "_05_Reverb__Largest_xml" },
    { "brellin-logo.svg", "icons", "brellinlogo_svg" },
    { "heart-outline.svg", "icons", "heartoutline_svg" },
    { "heart-filled.svg", "icons", "heartfilled_svg" },
    { "alpha.svg", "icons", "alpha_svg" },
    { "menu-dots.svg", "icons", "menudots_svg" },
    { "bin.svg", "icons", "bin_svg" },
    { "refresh-clockwise.svg", "icons", "refreshclockwise_svg" },
    { "folder.svg", "icons", "folder_svg" },
    { "sort.svg", "icons", "sort_svg" },
    { "add.svg", "icons", "add_svg" },
    { "remove.svg", "icons", "remove_svg" },
    { "close.svg", "icons", "close_svg" },
    { "hamburger.svg", "icons", "hamburger_svg" },
    { "keyboard-square.svg", "icons", "keyboardsquare_svg" },
    { "retract.svg", "icons", "retract_svg" },
    { "expand.svg", "icons", "expand_svg" },
    { "sequencer.svg", "icons", "sequencer_svg" },
    { "browse.svg", "icons", "browse_svg" },
    { "down-filled.svg", "icons", "downfilled_svg" },
    { "up-filled.svg", "icons", "upfilled_svg" },
    { "save.svg", "icons", "save_svg" },
    { "settings.svg", "icons", "settings_svg" },
    { "KV-grey.png", "images", "KVgrey_png" },
    { "tempo.svg", "icons", "tempo_svg" },
    { "undo.svg", "icons", "undo_svg" },
    { "redo.svg", "icons", "redo_svg" },
    { "tune-on.svg", "icons", "tuneon_svg" },
    { "tune-off-wide.svg", "icons", "tuneoffwide_svg" },
    { "KV-logo-white-orange-dot.png", "images", "KVlogowhiteorangedot_png" },
};

// Builds the path as source directory, folder, file, so the folder column has to match the layout
// on disk.
juce::File sourceFile (const Resource& r)
{
    return juce::File (DUNMOOR_RESOURCE_SOURCE_DIR).getChildFile (r.folder).getChildFile (r.file);
}

// Computes h = 31 h + c over the characters, wrapping at 32 bits. Each character is sign-extended
// first, so the result doesn't depend on whether plain char is signed. For "ab" it is 31 * 97 + 98
// = 3105.
std::uint32_t nameHash (const char* name)
{
    std::uint32_t h = 0;

    for (; *name != 0; ++name)
        h = 31u * h + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));

    return h;
}

/** Another text with the same hash: raising one character by 1 and lowering the next by 31
    leaves 31 h + c unchanged. */
std::string collidingName (const std::string& name)
{
    // Takes the first neighbouring pair whose changed characters both stay within 33 to 126,
    // printable and not a space. In "_01_Reverb__Slapback_xml" the pairs "_0" and "01" fail
    // because the lowered digit drops below 33. Then "1_" becomes "2@", and 31 * 49 + 95 equals 31
    // * 50 + 64, both 1614.
    for (size_t i = 0; i + 1 < name.size(); ++i)
    {
        const int raised = name[i] + 1, lowered = name[i + 1] - 31;

        if (raised > 32 && raised < 127 && lowered > 32 && lowered < 127)
        {
            auto other = name;
            other[i] = static_cast<char> (raised);
            other[i + 1] = static_cast<char> (lowered);
            return other;
        }
    }

    // An empty result means that no pair fits, which the caller treats as a failure.
    return {};
}

TEST (EmbeddedResources, EveryResourceIsFoundByNameWithItsFileBytes)
{
    // Has to stop the test on a mismatch, because the loop below indexes the table with the
    // generated list's count.
    ASSERT_EQ (BinaryData::namedResourceListSize, static_cast<int> (std::size (resources)));

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto& r = resources[i];
        SCOPED_TRACE (r.file);
        EXPECT_STREQ (BinaryData::namedResourceList[i], r.name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], r.file);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (r.name), r.file);

        // Starts at a value no resource can have, so the call has to set it.
        int size = -1;
        const char* data = BinaryData::getNamedResource (r.name, size);
        ASSERT_NE (data, nullptr);

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (sourceFile (r).loadFileAsData (onDisk));
        // Equal sizes must be settled first, or the memcmp could read past the end of the embedded
        // data.
        ASSERT_EQ (static_cast<size_t> (size), onDisk.getSize());
        EXPECT_EQ (std::memcmp (data, onDisk.getData(), onDisk.getSize()), 0);
    }

    int size = 0;
    // Compares addresses, so the lookup has to return the embedded array itself and not a copy.
    EXPECT_EQ (BinaryData::getNamedResource ("tempo_svg", size), BinaryData::tempo_svg);
    EXPECT_EQ (size, BinaryData::tempo_svgSize);
}

TEST (EmbeddedResources, OtherNamesAreNotFound)
{
    // Near misses: the file name, an empty name, a trailing space, a changed capital and a missing
    // suffix.
    std::vector<std::string> unknown = { "tempo.svg", "", "tempo_svg ", "Tempo_svg", "_01_Reverb__Slapback" };

    // A twin shares the hash of a real name but not its text, so a lookup that trusted the hash
    // alone would return data here.
    for (const auto& r : resources)
    {
        const auto twin = collidingName (r.name);
        ASSERT_FALSE (twin.empty()) << r.name;
        ASSERT_EQ (nameHash (twin.c_str()), nameHash (r.name));
        unknown.push_back (twin);
    }

    for (const auto& name : unknown)
    {
        // The nonzero start shows that a failed lookup resets the size to 0.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name.c_str(), size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, ImagesAndPresetsAreWellFormed)
{
    const char* presetIds[] = { "ReverbPredelay", "ReverbSize", "ReverbDecay", "ReverbModFreq",
                                "ReverbModDepth", "ReverbDamping", "ReverbMix" };

    for (const auto& r : resources)
    {
        SCOPED_TRACE (r.file);
        int size = 0;
        const char* data = BinaryData::getNamedResource (r.name, size);
        ASSERT_NE (data, nullptr);
        const juce::String file (r.file);

        if (file.endsWith (".png"))
        {
            // The size check comes first because the signature comparison reads 8 bytes.
            ASSERT_GT (size, 8);
            EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
            continue;
        }

        auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (xml, nullptr);

        if (file.endsWith (".svg"))
        {
            EXPECT_TRUE (xml->hasTagName ("svg"));
            continue;
        }

        // Looks at the raw bytes, so nothing may come before the XML declaration, not even white
        // space.
        EXPECT_TRUE (juce::String (data, 5) == "<?xml");
        ASSERT_TRUE (xml->hasTagName ("savedParams"));
        ASSERT_EQ (xml->getNumChildElements(), 7);

        // Position counts as well as presence: child k must carry the k-th ID of the list.
        for (int k = 0; k < 7; ++k)
        {
            const auto* param = xml->getChildElement (k);
            EXPECT_TRUE (param->hasTagName ("PARAM"));
            EXPECT_EQ (param->getStringAttribute ("id"), presetIds[k]);
            // The permitted characters leave out exponents and decimal commas.
            EXPECT_TRUE (param->getStringAttribute ("value").containsOnly ("-.0123456789"));
        }
    }
}

} // namespace
