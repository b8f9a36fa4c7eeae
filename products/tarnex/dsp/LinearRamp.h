#pragma once

#include <atomic>

namespace Tarnex
{

/** A linear move to a target over a fixed time, whatever the distance: the voice's pitch-wheel
    smoothing. Each field is stored atomically so a reader on another thread never sees a torn
    value; advance runs on the audio thread. Nothing allocates.
*/
class LinearRamp final
{
public:
    LinearRamp() = default;

    void setRampTime (float seconds) noexcept { rampTime.store (seconds); }
    void setSampleRate (float newSampleRate) noexcept;

    /** Starts a move from the present value; with ramp time 0 it jumps. */
    void setTarget (float x) noexcept;

    /** Moves n samples on; reaching or passing the target stops there exactly. */
    void advance (int numSamples) noexcept;

    double getValue() const noexcept { return value.load(); }
    float getTarget() const noexcept { return target.load(); }
    double getStep() const noexcept { return step.load(); }
    bool isMoving() const noexcept { return step.load() != 0.0; }

private:
    std::atomic<float> rampTime { 0.1f };
    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> start { 0.0f };
    std::atomic<float> target { 0.0f };
    std::atomic<double> value { 0.0 };
    std::atomic<double> step { 0.0 };
};

/** The tuning constants the processor hands to every voice; the first sets the glide curve
    (ratio 10^-first). */
struct Tuning
{
    virtual ~Tuning() = default;

    double values[4] { 2.0, -1.85, -5.5, 1.0 };
    const void* spare[2] { nullptr, nullptr };

    double glideRatio() const noexcept;
};

} // namespace Tarnex
