#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/xmod/LfoOscBank.h"

namespace korvane::ohm::dsp
{
inline namespace tarnex_family
{

/** The low-frequency oscillator of Tarnex's modulators (each destination's LFO and the
    mod-wheel vibrato): one oscillator of a selectable kind built in place, with period,
    sample-and-hold and output smoothing (the framework's LfoOscBank), plus the table from
    shapes to oscillator kinds and a block step that takes the held value at its own sample.

    Audio thread only (built on the message thread); changing the kind never allocates.
*/
class Lfo final : public LfoOscBank
{
public:
    enum WfType : int
    {
        sine = 0,
        triangle = 1,
        square = 2,
        rampUp = 3,
        cosUp = 4,
        rampDown = 5,
        cosDown = 6,
        random = 7,
        brownNoise = 8,
        redNoise = 9,
        pinkNoise = 10,
        unipolarSquare = 11
    };

    /** The oscillator kind a shape plays and the sign its output takes. */
    struct Voicing
    {
        int kind;
        float polarity;
    };

    /** The sine for any number that names no shape. */
    static Voicing kindForShape (int shape) noexcept;

    /** Builds an oscillator of this kind (0..10) that carries on from the current phase; the
        current kind is kept untouched (noise state and phase too). */
    void setType (int kind);
    int getType() const noexcept { return getOscillatorType(); }

    /** Puts the oscillator and the hold counter at this phase and holds the value there. */
    void setPhase (double phase) { restartAt (phase); }

    /** Advances n samples; with sample-and-hold on, the step is split at the last hold point
        inside it, so the held value is the oscillator's at that sample. */
    void process (int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        if (isHoldActive())
            processHeld (numSamples);
        else
            advance (numSamples);
    }

    float getValue() const noexcept { return getOutput(); }

    /** Noise back to its seed and phase 0; the hold counter and held value are kept. */
    void restart();

private:
    void processHeld (int numSamples) noexcept;
};

} // inline namespace tarnex_family
} // namespace korvane::ohm::dsp
