#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace velotone::tools
{

/** One playable region of a SoundFont preset, resolved through its instrument: the key and
    velocity ranges, the pitch, and the sample frames (one channel, or two for a linked
    left/right pair) with the loop, relative to the first frame. */
struct SoundFontZone
{
    int lowKey = 0, highKey = 127, lowVelocity = 1, highVelocity = 127;
    int rootKey = 60;
    int tuneCents = 0;
    double sampleRate = 44100.0;
    int numChannels = 1;
    std::vector<std::int16_t> frames; ///< interleaved
    bool looped = false;
    std::uint32_t loopStart = 0, loopEnd = 0;
    juce::String sampleName;
};

/** A SoundFont 2 file read into memory, enough to turn its presets into sample maps.
    Every chunk, record and sample range is checked; a damaged file throws std::runtime_error.
    Tool code: allocates freely, any thread. */
class SoundFont
{
public:
    explicit SoundFont (const juce::File& file);
    SoundFont (const void* data, std::size_t size);

    /** The zones of the preset of this bank and program; empty when there is none. Zones of
        the right half of a stereo pair are folded into their left partner. */
    std::vector<SoundFontZone> zonesOf (int bank, int program) const;

    juce::String presetName (int bank, int program) const;

private:
    struct Generator { std::uint16_t oper; std::uint16_t amount; };
    struct Bag { std::uint16_t generator; };
    struct Preset { juce::String name; int program, bank, bag; };
    struct InstrumentRecord { juce::String name; int bag; };
    struct SampleHeader
    {
        juce::String name;
        std::uint32_t start, end, loopStart, loopEnd, rate;
        int originalPitch, correction, link, type;
    };

    void parse (const std::uint8_t* data, std::size_t size);
    const Preset* findPreset (int bank, int program) const;

    juce::MemoryBlock bytes;
    const std::int16_t* samples = nullptr;
    std::size_t sampleCount = 0;
    std::vector<Preset> presets;
    std::vector<Bag> presetBags, instrumentBags;
    std::vector<Generator> presetGenerators, instrumentGenerators;
    std::vector<InstrumentRecord> instruments;
    std::vector<SampleHeader> sampleHeaders;
};

} // namespace velotone::tools
