#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/xmod/LfoOscBank.h"
#include "core/xmod/LfoShapes.h"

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
class Lfo final : public LfoOscBank,
                  public LfoShapes
{
public:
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

        if (! isPlainSine() && isHoldActive())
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
