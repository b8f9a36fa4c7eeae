/*
 * Pins down the patch file format from three sides: the tree an empty patch starts as, the bytes a
 * save writes, and the way a user's metadata is folded into the file's attributes. Hand-built
 * metadata trees go in through savePatch or parseUserInputtedMetadata, and the outcome is read
 * back as raw text or with KVJuce_UPB_PatchFile::read. Attribute order counts as part of the
 * format, so the nine leading names are compared by position and not just looked up.
 */
#include "EarlierPatchTestSupport.h"

#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::test
{
namespace
{

// Collects the names by index, which keeps their order, so a comparison with a StringArray fails
// on two swapped attributes as well as on a missing one.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));

    return names;
}

// Sets the properties in list order, and the tree keeps that order. A key given twice would
// overwrite the first value rather than appear twice.
juce::ValueTree userMetadata (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree metadata (ids::metadata);

    for (const auto& [key, value] : properties)
        metadata.setProperty (key, value, nullptr);

    return metadata;
}

TEST (EarlierPatchFile, EmptyPatchHasTheNineAttributesInFileOrder)
{
    const auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
    const auto xml = patch.createXml();

    ASSERT_TRUE (xml->hasTagName ("patch"));
    // The test stops here on a wrong count, because the lines below dereference children 0 and 1
    // and would crash on a null pointer.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    const auto* metadata = xml->getChildElement (0);
    EXPECT_EQ (metadata->getTagName(), "metadata");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "parameter_data");
    EXPECT_EQ (xml->getChildElement (1)->getNumChildElements(), 0);
    EXPECT_EQ (xml->getNumAttributes(), 0);

    EXPECT_EQ (attributeNames (*metadata),
               juce::StringArray ({ "name", "author", "collection", "notes", "category", "types", "timbres", "favourite", "instrument" }));

    // The fallback "unset" tells an attribute that is there but empty from one that is missing; a
    // plain lookup gives an empty string for both.
    for (const auto* key : { "name", "author", "collection", "notes", "category", "types", "timbres" })
        EXPECT_EQ (metadata->getStringAttribute (key, "unset"), "") << key;

    EXPECT_EQ (metadata->getStringAttribute ("favourite"), "0");
    EXPECT_EQ (metadata->getStringAttribute ("instrument"), "Tarnex");
}

// The saved bytes are JUCE's default XML text of the element the format describes, built
// here by hand: declaration, empty line, two-space indents, wrapped attributes, CR LF.
TEST (EarlierPatchFile, SavedFileIsTheFormatsTextByteForByte)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();
    env.processor.state.getParameter ("Drive")->setValueNotifyingHost (0.25f);

    // types1 is skipped on purpose: the tags must join to "Poly,Wide," with a comma after each and
    // no blank for the gap. notes is left out too, so its empty default has to show up in its
    // usual place, and macro_label1 has to follow the nine fixed attributes.
    auto metadata = userMetadata ({ { "name", "Bright Lead" }, { "author", "K" }, { "collection", "Factory" },
                                    { "category", "Lead" }, { "types0", "Poly" }, { "types2", "Wide" },
                                    { "timbres0", "Bright" }, { "favourite", "1" }, { "macro_label1", "Cut" } });
    ASSERT_TRUE (manager.savePatch (metadata, env.user, false));

    const auto file = env.user.getChildFile ("Bright Lead.xml");
    const auto text = fileBytes (file).toString();

    juce::XmlElement expected ("patch");
    auto* meta = expected.createNewChildElement ("metadata");

    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>> {
             { "name", "Bright Lead" }, { "author", "K" }, { "collection", "Factory" }, { "notes", "" },
             { "category", "Lead" }, { "types", "Poly,Wide," }, { "timbres", "Bright," }, { "favourite", "1" },
             { "instrument", "Tarnex" }, { "macro_label1", "Cut" } })
        meta->setAttribute (key, value);

    auto* params = expected.createNewChildElement ("parameter_data");
    // copyState first flushes the parameters' current values into the tree, so the expected text
    // includes the Drive change made above.
    const auto stateXml = env.processor.state.copyState().createXml();

    for (auto* param : stateXml->getChildIterator())
    {
        auto* p = params->createNewChildElement ("PARAM");
        // The id goes in before the value, since the order of the calls decides the order of the
        // attributes in the text.
        p->setAttribute ("id", param->getStringAttribute ("id"));
        p->setAttribute ("value", param->getStringAttribute ("value"));
    }

    juce::MemoryOutputStream expectedText;
    expected.writeTo (expectedText, juce::XmlElement::TextFormat());
    EXPECT_EQ (text, expectedText.toString());

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<patch>\r\n  <metadata name=\"Bright Lead\" author=\"K\""));
    // Once the CR LF pairs are taken out, a CR or LF that remains must have stood alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\r'));
    // The twelve spaces are the two of the indent plus the ten characters of "<metadata ".
    EXPECT_TRUE (text.contains ("\r\n            types=\"Poly,Wide,\"")) << "wrapped past 60 characters, aligned under the first attribute";
    EXPECT_TRUE (text.contains ("<PARAM id=\"Cutoff\" value=\""));
    EXPECT_TRUE (text.endsWith ("  </parameter_data>\r\n</patch>\r\n"));

    // Every value reads back as the float the parameter held.
    const auto reread = KVJuce_UPB_PatchFile::read (file).getChildWithName (ids::parameter_data);
    // The loop below checks just the entries it finds, so a parameter lost from the file would go
    // unnoticed without this count.
    ASSERT_EQ (reread.getNumChildren(), static_cast<int> (env.processor.getParameters().size()));

    for (const auto& param : reread)
    {
        SCOPED_TRACE (param[ids::id].toString());
        // The comparison is exact, not approximate: the decimal text must carry enough digits for
        // the double read from it to narrow to the very same float.
        EXPECT_EQ (static_cast<float> (static_cast<double> (param[ids::value])), env.processor.plain (param[ids::id].toString()));
    }
}

TEST (EarlierPatchFile, UserMetadataIsFoldedIntoTheFilesAttributes)
{
    struct Case
    {
        const char* label;
        juce::ValueTree input;
        std::map<juce::String, juce::String> expected;  // attribute -> text; "-" means absent
    };

    // timbres9 is the last tag slot, so it is folded into "Air," while timbres10 stays a separate
    // attribute under its own key.
    const std::vector<Case> cases {
        { "first and third types", userMetadata ({ { "name", "A" }, { "types0", "Poly" }, { "types2", "Wide" } }),
          { { "types", "Poly,Wide," }, { "types0", "-" }, { "types2", "-" } } },
        { "no tags", userMetadata ({ { "name", "A" } }), { { "types", "" }, { "timbres", "" } } },
        { "empty author keeps the default", userMetadata ({ { "name", "A" }, { "author", "" } }), { { "author", "" } } },
        { "path never reaches the file", userMetadata ({ { "name", "A" }, { "path", "/somewhere/A.xml" } }), { { "path", "-" } } },
        { "keys past timbres9 are no tags", userMetadata ({ { "name", "A" }, { "timbres9", "Air" }, { "timbres10", "Lost" } }),
          { { "timbres", "Air," }, { "timbres10", "Lost" } } },
        { "extra values follow in order", userMetadata ({ { "name", "A" }, { "macro_label2", "Sweep" }, { "alpha", 3 } }),
          { { "macro_label2", "Sweep" } } },
    };

    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
        // A ValueTree is a handle to shared data, so the copy keeps the table's input intact
        // whatever the parsing does to its argument.
        manager.parseUserInputtedMetadata (patch, c.input.createCopy());
        const auto metadata = patch.getChildWithName (ids::metadata);

        for (const auto& [key, value] : c.expected)
        {
            if (value == "-")
                EXPECT_FALSE (metadata.hasProperty (key)) << key;
            else
                EXPECT_EQ (metadata[juce::Identifier (key)].toString(), value) << key;
        }

        // The nine file attributes always lead, in order.
        const juce::StringArray leading { "name", "author", "collection", "notes", "category", "types", "timbres", "favourite", "instrument" };

        // Checking by index also proves that an extra such as macro_label2 sits at index 9 or
        // later and not between the fixed ones.
        for (int i = 0; i < leading.size(); ++i)
            EXPECT_EQ (metadata.getPropertyName (i).toString(), leading[i]);
    }
}

// alpha 7 is dropped from a new file but kept when the save overwrites.
TEST (EarlierPatchFile, FactoryOrderSurvivesOnlyAQuickSave)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    // The order matters: the first pass creates Ordered.xml, so the second one has a file to
    // overwrite.
    for (const bool overwrite : { false, true })
    {
        SCOPED_TRACE (overwrite ? "quick save" : "new file");
        // Built anew in each pass, so that the second save starts with alpha even if the first one
        // changed its tree.
        auto metadata = userMetadata ({ { "name", "Ordered" }, { "collection", "Factory" }, { "alpha", 7 } });
        ASSERT_TRUE (manager.savePatch (metadata, env.user, overwrite));

        const auto saved = KVJuce_UPB_PatchFile::read (env.user.getChildFile ("Ordered.xml")).getChildWithName (ids::metadata);
        EXPECT_EQ (saved.hasProperty (ids::alpha), overwrite);
    }
}

} // namespace
} // namespace korvane::test
