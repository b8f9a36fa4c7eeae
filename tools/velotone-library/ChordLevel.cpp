/*
 * Plays a held chord through the engine block by block and gathers its peak and the RMS of its
 * first part. The patch's values go in before the engine is prepared, and the layers have to be
 * loaded beforehand, since nothing here loads one. A second prepare ends the chord, which gets no
 * note-offs.
 */
#include "velotone-library/ChordLevel.h"

#include <cmath>

namespace velotone::tools
{

ChordLevel measureChord (Lyrebank& engine, const Patch& values)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;
    constexpr int bodySamples = static_cast<int> (rate);
    constexpr int totalSamples = static_cast<int> (2 * rate);

    for (const auto& row : engineParameters)
        if (row.kind != ParameterKind::text)
            engine.playback().setValue (row.parameter, values.get (row.parameter).value_or (row.defaultValue));

    engine.prepare (rate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (const int note : { 60, 64, 67, 72 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);

    ChordLevel level;
    double bodySquares = 0.0;
    int bodyCount = 0;

    for (int position = 0; position < totalSamples; position += blockSize)
    {
        engine.playback().process (buffer, midi);
        // The note-ons belong to the first block; left in the buffer they would be sent again with
        // each later one.
        midi.clear();

        for (int c = 0; c < 2; ++c)
        {
            level.peak = std::max (level.peak, buffer.getMagnitude (c, 0, blockSize));

            // Whole blocks are counted: 87 of them start before sample 44100, so the body covers
            // 44544 samples per channel.
            if (position < bodySamples)
            {
                const float* x = buffer.getReadPointer (c);

                for (int i = 0; i < blockSize; ++i)
                    bodySquares += static_cast<double> (x[i]) * x[i];

                bodyCount += blockSize;
            }
        }
    }

    level.bodyRms = static_cast<float> (std::sqrt (bodySquares / bodyCount));
    engine.prepare (rate, blockSize); // silent again
    return level;
}

} // namespace velotone::tools
