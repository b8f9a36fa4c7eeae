/*
 * Examines the data embedded in the binary: lookup by name, the two parallel name tables, and
 * whether images, icons, fonts, reverb presets and factory patches hold usable content. The tests
 * reach the bytes through the generated lookup, which returns a pointer and sets a size, and then
 * hand both to the JUCE decoder for that kind of data. Expected names, view boxes and values are
 * written out in tables, so replacing a resource means updating its row here.
 */
#include "products/tarnex/parameters/LayoutFixture.h"

#include <TarnexBinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{

// A missing resource gives an empty string, which parseXML turns into a null pointer, so the
// callers need just one null check for both a wrong name and broken XML. The size is passed along
// so that the text does not depend on a terminating zero.
juce::String resourceText (const char* name)
{
    int size = 0;
    const char* data = TarnexBinaryData::getNamedResource (name, size);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

TEST (TarnexResources, LookupComparesNames)
{
    // With the multiply-by-31 hash that JUCE's generated lookups use, "In" gives 73 * 31 + 110 =
    // 2373 and "JO" gives 74 * 31 + 79 = 2373. The remaining letters are the same, so the full
    // hashes are equal too.
    struct Case
    {
        const char* name;
        bool found;
    };

    // "JOit_xml" has the hash of "Init_xml": only a name match may return it.
    const Case cases[] = {
        { "Init_xml", true }, { "Init.xml", false }, { "", false }, { "JOit_xml", false },
        { "downarrow_svg", true }, { "_01_Reverb__Slapback_xml", true }, { "OswaldBold_ttf2", true },
        { "SintonyRegular_ttf2", true }, { "plus_icon_PNG", true }, { "digital7_mono_italic_ttf", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting at -1 shows that the lookup sets the size itself: a found resource has to make
        // it positive.
        int size = -1;
        const char* data = TarnexBinaryData::getNamedResource (c.name, size);
        EXPECT_EQ (data != nullptr, c.found);
        EXPECT_EQ (size > 0, c.found);
    }

    // A null name must be handled before anything reads its characters. The result is a null
    // pointer, and the size changes from -1 to 0.
    int size = -1;
    EXPECT_EQ (TarnexBinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (TarnexResources, TheTablesNameEveryResourceOnceInOrder)
{
    // The first entries are read next, so an empty table has to stop the test here.
    ASSERT_GT (TarnexBinaryData::namedResourceListSize, 0);
    EXPECT_STREQ (TarnexBinaryData::namedResourceList[0], "account_svg");
    EXPECT_STREQ (TarnexBinaryData::originalFilenames[0], "account.svg");

    std::set<std::string> names;

    for (int i = 0; i < TarnexBinaryData::namedResourceListSize; ++i)
    {
        SCOPED_TRACE (TarnexBinaryData::originalFilenames[i]);
        // insert reports false for a name already in the set, which is how a duplicate shows up.
        EXPECT_TRUE (names.insert (TarnexBinaryData::namedResourceList[i]).second);
        // Entry i of one table must belong to entry i of the other. The lookup by name proves it
        // without relying on the index.
        EXPECT_STREQ (TarnexBinaryData::getNamedResourceOriginalFilename (TarnexBinaryData::namedResourceList[i]), TarnexBinaryData::originalFilenames[i]);
    }

    // The factory patches come last, "Init" first among them.
    const auto last = TarnexBinaryData::namedResourceListSize;
    // There are four factory patches, so the first of them sits four places before the end. Adding
    // a patch moves this index.
    EXPECT_STREQ (TarnexBinaryData::originalFilenames[last - 4], "Init.xml");
}

TEST (TarnexResources, ImagesDecodeAndIconsParse)
{
    for (int i = 0; i < TarnexBinaryData::namedResourceListSize; ++i)
    {
        // The kind of resource is taken from the original file name, because the resource name has
        // its dot replaced by an underscore. Letter case is ignored, so an extension in capitals
        // is decoded too. Files of other kinds are passed over.
        const juce::String file (TarnexBinaryData::originalFilenames[i]);
        SCOPED_TRACE (file);
        int size = 0;
        const char* data = TarnexBinaryData::getNamedResource (TarnexBinaryData::namedResourceList[i], size);

        if (file.endsWithIgnoreCase (".png"))
        {
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)).isValid());
        }
        else if (file.endsWithIgnoreCase (".svg"))
        {
            const auto icon = juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
            // This has to end the test on failure, since the next line dereferences the icon.
            ASSERT_NE (icon, nullptr);
            // An SVG can parse and still contain nothing to draw. Empty bounds reveal that.
            EXPECT_FALSE (icon->getDrawableBounds().isEmpty());
        }
    }
}

TEST (TarnexResources, IconsDeclareTheSizesTheEditorLaysOut)
{
    struct Case
    {
        const char* name;
        const char* viewBox;
    };

    // The last two numbers are width and height: "0 0 48 50" is 48 wide and 50 high. The three
    // tune icons share one box, so exchanging one for another keeps the proportions.
    const Case cases[] = {
        { "expand_svg", "0 0 50 50" }, { "retract_svg", "0 0 50 50" },
        { "tuneon_svg", "0 0 48 50" }, { "tuneoff_svg", "0 0 48 50" }, { "tuneoffwide_svg", "0 0 48 50" },
        { "tempo_svg", "0 0 35 50" }, { "undo_svg", "0 0 37 38" }, { "redo_svg", "0 0 37 38" },
        { "kvlogoblack_svg", "0 0 200 76" }, { "settings_svg", "0 0 24 24" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto svg = juce::parseXML (resourceText (c.name));
        ASSERT_NE (svg, nullptr);
        // The attribute is compared as text, so the same box written with other spacing would fail
        // as well.
        EXPECT_EQ (svg->getStringAttribute ("viewBox"), c.viewBox);
    }
}

TEST (TarnexResources, FontsAreTheEmbeddedFaces)
{
    struct Case
    {
        const char* name;
        const char* family;
        const char* style;
    };

    // The resource names do not tell which typeface they hold: the Oswald entries contain Roboto
    // Condensed, the Sintony ones Open Sans and the digital7 ones DSEG7 Classic. Code that looks
    // for a face by family has to use the names in the second column. Several entries expect the
    // same face under different file types or name endings.
    const Case cases[] = {
        { "OswaldBold_ttf", "Roboto Condensed", "Bold" },
        { "OswaldRegular_ttf", "Roboto Condensed", "Regular" },
        { "OswaldSemiBold_ttf", "Roboto Condensed", "Medium" },
        { "SintonyBold_otf", "Open Sans", "Bold" },
        { "SintonyBold_ttf", "Open Sans", "Bold" },
        { "SintonyRegular_otf", "Open Sans", "Regular" },
        { "SintonyRegular_ttf", "Open Sans", "Regular" },
        { "digital7_italic_ttf", "DSEG7 Classic", "Italic" },
        { "digital7_mono_italic_ttf", "DSEG7 Classic", "Italic" },
        { "digital7_mono_ttf", "DSEG7 Classic", "Regular" },
        { "digital7_ttf", "DSEG7 Classic", "Regular" },
        { "OswaldBold_ttf2", "Roboto Condensed", "Bold" },
        { "SintonyRegular_ttf2", "Open Sans", "Regular" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int size = 0;
        const char* data = TarnexBinaryData::getNamedResource (c.name, size);
        ASSERT_NE (data, nullptr);
        // The typeface is built from the embedded bytes, so the result does not depend on the
        // fonts installed on the machine.
        const auto face = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), c.family);
        EXPECT_EQ (face->getStyle(), c.style);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (face).withHeight (20.0f), "08", 0.0f, 0.0f);
        // A count of -1 takes in the glyphs from index 0 to the end.
        EXPECT_FALSE (glyphs.getBoundingBox (0, -1, true).isEmpty()) << "the face draws digits";
    }
}

TEST (TarnexResources, ReverbPresetsHoldTheirValues)
{
    struct Case
    {
        const char* name;
        float predelay, size, decay, damping, mix;
    };

    const Case cases[] = {
        { "_01_Reverb__Slapback_xml", 0.08f, 0.0f, 0.43f, 0.28f, 0.5f },
        { "_02_Reverb__Small_xml", 0.0f, 0.2f, 0.36f, -0.28f, 0.5f },
        { "_03_Reverb__Medium_xml", 0.08f, 0.61f, 0.45f, -0.48f, 0.49f },
        { "_04_Reverb__Large_xml", 0.1f, 0.7f, 0.59f, 0.21f, 0.48f },
        { "_05_Reverb__Fucking_Large_xml", 0.02f, 0.35f, 0.98f, -0.21f, 0.51f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = resourceText (c.name);
        // The line endings are checked on the raw text because an XML parser normalises them and
        // the difference would be gone afterwards.
        EXPECT_TRUE (text.contains ("\r\n")) << "lines end in CR LF";
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        ASSERT_TRUE (xml->hasTagName ("savedParams"));

        // Values are gathered by id, so the order of the PARAM elements in the preset is free.
        std::map<juce::String, float> values;
        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = static_cast<float> (param->getDoubleAttribute ("value"));

        // The count comes before the lookups because operator[] on a map inserts a zero for a
        // missing id and would change it. Five of the seven values are compared below.
        EXPECT_EQ (values.size(), 7u);
        EXPECT_NEAR (values["ReverbPredelay"], c.predelay, 1.0e-6f);
        EXPECT_NEAR (values["ReverbSize"], c.size, 1.0e-6f);
        EXPECT_NEAR (values["ReverbDecay"], c.decay, 1.0e-6f);
        EXPECT_NEAR (values["ReverbDamping"], c.damping, 1.0e-6f);
        EXPECT_NEAR (values["ReverbMix"], c.mix, 1.0e-6f);
    }
}

TEST (TarnexResources, FactoryPatchesSetEveryParameterOfTheLayout)
{
    tarnex::test::LayoutFixture layout;
    // The expected count comes from the layout itself, so a new parameter makes this test fail
    // until the factory patches contain it.
    const int parameterCount = layout.processor.getParameters().size();

    for (const char* name : { "Init_xml", "Round_Bass_xml", "Hollow_Lead_xml", "Slow_Strings_xml" })
    {
        SCOPED_TRACE (name);
        const auto xml = juce::parseXML (resourceText (name));
        ASSERT_NE (xml, nullptr);
        const auto* data = xml->getChildByName ("parameter_data");
        ASSERT_NE (data, nullptr);

        // Two checks together give exact coverage: each id must exist in the layout, and the
        // number of distinct ids must equal the number of parameters. Using a set keeps a repeated
        // id from making up for a missing one.
        std::set<juce::String> ids;
        for (const auto* param : data->getChildWithTagNameIterator ("PARAM"))
        {
            EXPECT_NE (layout.processor.state.getParameter (param->getStringAttribute ("id")), nullptr) << param->getStringAttribute ("id");
            ids.insert (param->getStringAttribute ("id"));
        }

        EXPECT_EQ (static_cast<int> (ids.size()), parameterCount);
        EXPECT_EQ (xml->getChildByName ("metadata")->getStringAttribute ("instrument"), "Tarnex");
    }
}

} // namespace
