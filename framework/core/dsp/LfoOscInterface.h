#pragma once

namespace korvane::ohm::dsp
{

/** The waveform source of a modulation LFO: a phase in 0..1 that advances by whole blocks
    of samples, and a value computed from it on demand.

    Every operation runs on the audio thread and must not allocate, lock or throw.
*/
class LfoOscInterface
{
public:
    virtual ~LfoOscInterface() = default;

    virtual void setSampleRate (float rate) noexcept = 0;
    virtual void setPeriod (float seconds) noexcept = 0;
    virtual void setPhase (double phase) noexcept = 0;
    virtual void setVariation (int index, double value) noexcept;
    virtual bool isUsingVariation (int index) const noexcept;
    virtual void tick (int numSamples) noexcept = 0;
    virtual float getValue() const noexcept = 0;
    virtual double getPhase() const noexcept = 0;
    virtual void clear() noexcept;
};

} // namespace korvane::ohm::dsp
