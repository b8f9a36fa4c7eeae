/*
 * Turns manifest text into a checked list of images and looks entries up by name. Loading a file
 * hands its text to the parser, which works line by line, stops at the first error and reports the
 * line number. Entries gather in a local manifest that replaces the caller's only after the whole
 * text has passed, so a failed parse leaves the caller's manifest as it was.
 */
#include "art/ArtManifest.h"

namespace korvane::art
{

juce::String ArtEntry::option (const juce::String& key, const juce::String& fallback) const
{
    const auto it = options.find (key);
    return it != options.end() ? it->second : fallback;
}

// The fallback stands in for a missing key only. A value that is present but not a number, such as
// "radius=wide", reads as 0.
float ArtEntry::number (const juce::String& key, float fallback) const
{
    const auto it = options.find (key);
    return it != options.end() ? it->second.getFloatValue() : fallback;
}

namespace
{
    // Digits alone may appear, so "127" passes while "-1", "1.5" and "0" fail.
    bool isPositiveInteger (const juce::String& s)
    {
        return s.isNotEmpty() && s.containsOnly ("0123456789") && s.getIntValue() > 0;
    }

    // Keeps names relative and inside their folder, and free of the manifest's own separators.
    // "Knobs/a.png" passes; "/a.png" and "../a.png" do not.
    bool isSafeName (const juce::String& name)
    {
        return name.endsWithIgnoreCase (".png") && ! name.startsWith ("/") && ! name.contains ("\\")
               && ! name.contains ("..") && ! name.contains ("//") && ! name.containsAnyOf ("|;\"");
    }
}

juce::Result ArtManifest::parse (const juce::String& text, ArtManifest& out)
{
    ArtManifest result;
    juce::StringArray lines;
    lines.addLines (text);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        const auto where = "line " + juce::String (i + 1) + ": ";

        if (line.startsWith ("@product"))
        {
            const auto name = line.fromFirstOccurrenceOf ("@product", false, false).trim();

            if (result.productName.isNotEmpty())
                return juce::Result::fail (where + "the product is named twice");

            if (name.isEmpty() || ! name.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-"))
                return juce::Result::fail (where + "bad product name \"" + name + "\"");

            result.productName = name;
            continue;
        }
        // Empty fields are kept, so a line that ends in "|" after the size has four fields and
        // fails later with "no recipe".
        auto fields = juce::StringArray::fromTokens (line, "|", {});
        fields.trim();

        if (fields.size() < 4 || fields.size() > 5)
            return juce::Result::fail (where + "expected name | frames | width x height | recipe [| options]");

        ArtEntry entry;
        entry.name = fields[0];

        if (! isSafeName (entry.name))
            return juce::Result::fail (where + "bad image name \"" + entry.name + "\"");

        // Searches the entries read so far, comparing names with case.
        if (result.find (entry.name) != nullptr)
            return juce::Result::fail (where + "\"" + entry.name + "\" is listed twice");

        if (! isPositiveInteger (fields[1]))
            return juce::Result::fail (where + "frames must be a positive whole number");

        entry.frames = fields[1].getIntValue();

        auto size = juce::StringArray::fromTokens (fields[2], "x", {});
        size.trim();

        if (size.size() != 2 || ! isPositiveInteger (size[0]) || ! isPositiveInteger (size[1]))
            return juce::Result::fail (where + "size must read <width> x <height>");

        entry.frameWidth = size[0].getIntValue();
        entry.frameHeight = size[1].getIntValue();

        // The container and the PNG coder both hold sizes in 32 bits; keep well inside them.
        if ((juce::int64) entry.frameWidth * entry.frameHeight * entry.frames > 64 * 1024 * 1024)
            return juce::Result::fail (where + "image too large");

        entry.recipe = fields[3];

        if (entry.recipe.isEmpty())
            return juce::Result::fail (where + "no recipe");

        if (fields.size() == 5)
        {
            // A trailing ";" leaves an empty piece, which is skipped. A repeated key keeps its
            // last value, and a value may contain "=" because the split is at the first one.
            for (auto pair : juce::StringArray::fromTokens (fields[4], ";", {}))
            {
                pair = pair.trim();

                if (pair.isEmpty())
                    continue;

                if (! pair.containsChar ('='))
                    return juce::Result::fail (where + "option \"" + pair + "\" has no value");

                entry.options[pair.upToFirstOccurrenceOf ("=", false, false).trim()]
                    = pair.fromFirstOccurrenceOf ("=", false, false).trim();
            }
        }

        result.items.push_back (std::move (entry));
    }

    if (result.items.empty())
        return juce::Result::fail ("the manifest lists no image");

    out = std::move (result);
    return juce::Result::ok();
}

juce::Result ArtManifest::load (const juce::File& file, ArtManifest& out)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("No manifest at " + file.getFullPathName());

    // A file that reads as empty text fails in the parser, as a manifest without images does.
    auto result = parse (file.loadFileAsString(), out);
    return result.wasOk() ? result : juce::Result::fail (file.getFileName() + ", " + result.getErrorMessage());
}

// The pointer leads into this manifest's own list, so it must not be used after the manifest is
// replaced or destroyed.
const ArtEntry* ArtManifest::find (const juce::String& name) const
{
    for (const auto& e : items)
        if (e.name == name)
            return &e;

    return nullptr;
}

} // namespace korvane::art
