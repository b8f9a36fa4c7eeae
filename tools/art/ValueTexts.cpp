#include "art/ValueTexts.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvane::art
{

namespace
{
    juce::String scaleText (int value)
    {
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

        for (auto v = range.start; v <= range.end + 1.0e-3f; v += 1.0f)
            out.add (p->getText (p->convertTo0to1 (v), 64));
    }
    else if (kind == "numbers" && args.size() >= 2)
    {
        const auto suffix = args.size() > 2 ? args[2] : juce::String();

        for (int v = args[0].getIntValue(); v <= args[1].getIntValue(); ++v)
            out.add (juce::String (v) + suffix);
    }
    else if (kind == "list")
    {
        out = juce::StringArray::fromTokens (spec.fromFirstOccurrenceOf (":", false, false), ",", {});
        out.trim();
    }
    else if (kind == "notes" && args.size() == 1)
    {
        for (int n = args[0].getIntValue(); n < 128; ++n)
            out.add (juce::MidiMessage::getMidiNoteName (n, true, true, 3));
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
