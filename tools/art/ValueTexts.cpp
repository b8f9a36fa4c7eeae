/*
 * Turns a manifest's texts option into the list of strings a display shows. The word before the
 * spec's first colon picks a branch of get, which fills the output after it was cleared. The param
 * branch alone needs the product's parameters, so they are built there on first use and kept in a
 * mutable member for later calls.
 */
#include "art/ValueTexts.h"

namespace korvane::art
{

namespace
{
    juce::String scaleText (int value)
    {
        // Starts at B because the key is value % 12: 1 is C and 12 is B. Value 13 gives C with
        // types[12 / 12], so "C MIN".
        static const char* const keys[] { "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#" };

        if (value <= 0)
            return "OFF";

        // 1 + root + 12 x type, the types in the sequencer's order.
        static const char* const types[] { "MAJ", "MIN", "HARM", "MEL" };
        const char* word = types[juce::jmin (3, (value - 1) / 12)];
        return juce::String (keys[value % 12]) + " " + word;
    }
}

ValueTexts::ValueTexts (MakeParameters makeParameters) : make (makeParameters) {}
ValueTexts::~ValueTexts() = default;

juce::Result ValueTexts::get (const juce::String& spec, juce::StringArray& out) const
{
    out.clear();
    const auto kind = spec.upToFirstOccurrenceOf (":", false, false);
    auto args = juce::StringArray::fromTokens (spec.fromFirstOccurrenceOf (":", false, false), ":", {});

    if (kind == "param")
    {
        if (parameters == nullptr && make != nullptr)
            parameters = make();

        auto* p = parameters != nullptr ? parameters->find (args[0]) : nullptr;

        if (p == nullptr)
            return juce::Result::fail ("no parameter \"" + args[0] + "\"");

        const auto& range = p->getNormalisableRange();

        // Both ends count, so a range of 0 to 3 gives four texts; the small margin keeps float
        // rounding from losing the last one.
        for (auto v = range.start; v <= range.end + 1.0e-3f; v += 1.0f)
            out.add (p->getText (p->convertTo0to1 (v), 64));
    }
    else if (kind == "numbers" && args.size() >= 2)
    {
        // The suffix is a third field of the spec: numbers:0:2:% gives 0%, 1% and 2%.
        const auto suffix = args.size() > 2 ? args[2] : juce::String();

        for (int v = args[0].getIntValue(); v <= args[1].getIntValue(); ++v)
            out.add (juce::String (v) + suffix);
    }
    else if (kind == "list")
    {
        // Takes the text after the first colon rather than args, so words may hold colons:
        // list:1:2,1:4 gives 1:2 and 1:4.
        out = juce::StringArray::fromTokens (spec.fromFirstOccurrenceOf (":", false, false), ",", {});
        out.trim();
    }
    else if (kind == "notes" && (args.size() == 1 || args.size() == 2))
    {
        // Past note 127 too: a strip may show a range that ends one above the MIDI notes.
        static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        const int middleCOctave = args.size() == 2 ? args[1].getIntValue() : 3;

        // With the default octave, note 60 gives 60 / 12 + 3 - 5 = 3, so C3.
        for (int n = juce::jmax (0, args[0].getIntValue()); n < 132; ++n)
            out.add (juce::String (names[n % 12]) + juce::String (n / 12 + middleCOctave - 5));
    }
    else if (kind == "keys" && args.size() == 1)
    {
        out.add ("OFF");

        for (const auto& word : juce::StringArray::fromTokens (args[0], ",", {}))
            for (const auto* key : { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" })
                out.add (juce::String (key) + " " + word.trim());
    }
    else if (kind == "octaves" && args.size() == 1)
    {
        for (int n = args[0].getIntValue(); n < args[0].getIntValue() + 16; ++n)
            out.add ("OCT " + juce::String (n));
    }
    else if (kind == "scales")
    {
        for (int v = 0; v <= 48; ++v)
            out.add (scaleText (v));
    }
    else
    {
        return juce::Result::fail ("unknown texts \"" + spec + "\"");
    }

    return juce::Result::ok();
}

} // namespace korvane::art
