#pragma once

#include "core/dsp/PredelayLine.h"
#include "core/dsp/ReverbTank.h"
#include "dunmoor/effects/TableLfo.h"

#include <memory>

namespace Dunmoor::DSP
{

using korvane::dsp::PredelayLine;
using korvane::dsp::ReverbTank;

/** The stereo reverb network: per channel a predelay and a tank, both tanks swept by one sine
    and offset by opposite 0.5 ms so that the channels differ. */
class Reverb
{
public:
    static constexpr int scratchCapacity = 16384;

    Reverb();

    /** Sizes every ring and scratch array for the rate and clears the network; not for the
        audio thread. */
    void setSampleRate (float sampleRate);

    /** Silences the network; the sweep keeps its phase. */
    void reset() noexcept;

    /** Renders the wet signal of inL/inR into outL/outR. inR and outR are null for mono. Any
        length is rendered, in pieces of the scratch capacity. */
    void process (const float* inL, const float* inR, float predelaySeconds, float size, float decay,
                  float modFrequency, float modDepth, float damping, float* outL, float* outR,
                  int numSamples) noexcept;

    const ReverbTank& getLeftTank() const noexcept  { return leftTank; }
    const ReverbTank& getRightTank() const noexcept { return rightTank; }

    std::size_t getBufferBytes() const noexcept
    {
        const auto scratchBytes = static_cast<std::size_t> (scratchCapacity) * sizeof (float);

        return leftTank.getBufferBytes() + rightTank.getBufferBytes()
             + leftPredelay.getBufferBytes() + rightPredelay.getBufferBytes()
             + (gainScratch != nullptr ? scratchBytes : 0) + (modulationScratch != nullptr ? scratchBytes : 0);
    }

private:
    void processPiece (const float* inL, const float* inR, int predelaySamples, float gain,
                       float modFrequency, float modDepth, float size, float damping,
                       float* outL, float* outR, int numSamples) noexcept;

    ReverbTank leftTank;
    ReverbTank rightTank;
    TableLfo modulation;
    PredelayLine leftPredelay;
    PredelayLine rightPredelay;
    float sampleRate = 44100.0f;
    std::unique_ptr<float[]> gainScratch;
    std::unique_ptr<float[]> modulationScratch;
};

} // namespace Dunmoor::DSP
