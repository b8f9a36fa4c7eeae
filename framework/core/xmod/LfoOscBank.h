#pragma once

#include "core/dsp/LfoOscInterface.h"
#include "core/dsp/LfoOscPeriodic.h"

#include <cmath>
#include <cstddef>
#include <new>

namespace korvane::ohm::dsp
{

/** One LFO oscillator of any of the eleven kinds, built in place, with sample-and-hold and
    output smoothing around it.

    Replacing the oscillator never allocates: every kind fits the bank's own storage. The
    type numbers are the oscillator kinds: 0 sine, 1 triangle, 2 square, 3 saw, 4 half cosine,
    5 white, 6 brown and 7 red noise, 8 unipolar square, 9 n-phase, 10 chaotic sine.
*/
class LfoOscBank
{
public:
    static constexpr int numOscillatorTypes = 11;

    LfoOscBank();
    ~LfoOscBank();

    /** Replaces the oscillator by a fresh one of this type that carries on from the old
        phase; the smoothed value is kept. An unknown type gives the sine. */
    void setOscillatorType (int newType);
    int getOscillatorType() const noexcept { return oscillatorType; }

    LfoOscInterface& getOscillator() noexcept             { return *oscillator; }
    const LfoOscInterface& getOscillator() const noexcept { return *oscillator; }

    /** Puts oscillator and hold counter at this phase and holds the oscillator's value there. */
    void restartAt (double phase);

    void setSampleRate (float newSampleRate);
    void setPeriod (float seconds);
    void setHoldFraction (float fractionOfPeriod);
    void setSmoothing (float fractionOfPeriod);

    /** Stores shape variation 0 or 1 and hands it to the oscillator; a new kind gets it too. */
    void setVariation (int index, float value);

    /** Period, smoothing, sample-and-hold and variations handed to the oscillator again. */
    void refresh();
    void updateSampleHold();
    void updateSmoothing();

    /** Advances the oscillator by n samples, then the smoothing and the hold counter. */
    void advance (int numSamples) noexcept
    {
        if (plainSine)
        {
            sineInStorage().tick (numSamples);
            return;
        }

        tickOscillator (numSamples);

        if (smoothingActive)
        {
            const float target = holdActive ? heldValue : oscillatorValue();
            const float decay = integerPower (smoothingCoefficient, numSamples);
            smoothedValue += (1.0f - decay) * (target - smoothedValue);
        }

        if (holdActive)
        {
            holdPhase += numSamples * holdStep;

            if (holdPhase >= 1.0)
            {
                holdPhase -= std::floor (holdPhase);
                heldValue = oscillatorValue();
            }
        }
    }

    /** Smoothed value when smoothing, else the held value when holding, else the oscillator's. */
    float getOutput() const noexcept
    {
        if (plainSine)
            return sineInStorage().getValue();

        if (smoothingActive)
            return smoothedValue;

        return holdActive ? heldValue : oscillatorValue();
    }

    float getSampleRate() const noexcept     { return sampleRate; }
    float getPeriod() const noexcept         { return period; }
    float getHoldFraction() const noexcept   { return holdFraction; }
    float getSmoothing() const noexcept      { return smoothing; }
    double getHoldPhase() const noexcept     { return holdPhase; }
    double getHoldStep() const noexcept      { return holdStep; }
    float getHeldValue() const noexcept      { return heldValue; }
    float getSmoothedValue() const noexcept  { return smoothedValue; }
    float getSmoothingCoefficient() const noexcept { return smoothingCoefficient; }
    bool isHoldActive() const noexcept       { return holdActive; }
    bool isSmoothingActive() const noexcept  { return smoothingActive; }
    /** The sine with neither hold nor smoothing: the state nearly every LFO is in, stepped and
        read without the other tests. */
    bool isPlainSine() const noexcept        { return plainSine; }

    /** base^exponent by repeated squaring; 1 for exponents of 0 or less. */
    template <typename Type>
    static Type integerPower (Type base, int exponent) noexcept
    {
        Type result = 1;

        for (; exponent > 0; exponent >>= 1, base *= base)
            if ((exponent & 1) != 0)
                result *= base;

        return result;
    }

    /** The per-sample smoothing factor: after smoothing x period seconds the distance to the
        target has shrunk to about 2^-5.75 (1.9 %). */
    static float smoothingCoefficientFor (float smoothingFraction, float periodSeconds, float rate) noexcept;

private:
    // Every destination steps and reads its LFO once per pass, mostly a sine: that kind is
    // called directly, the others through the interface.
    void tickOscillator (int numSamples) noexcept
    {
        if (oscillatorType == 0)
            static_cast<LfoOscSin*> (oscillator)->tick (numSamples);
        else
            oscillator->tick (numSamples);
    }

    float oscillatorValue() const noexcept
    {
        return oscillatorType == 0 ? static_cast<const LfoOscSin*> (oscillator)->getValue() : oscillator->getValue();
    }

    // The sine built in the storage, reached without loading the oscillator pointer first.
    LfoOscSin& sineInStorage() noexcept             { return *std::launder (reinterpret_cast<LfoOscSin*> (storage)); }
    const LfoOscSin& sineInStorage() const noexcept { return *std::launder (reinterpret_cast<const LfoOscSin*> (storage)); }

    void constructOscillator (int type);
    void updatePlainSine() noexcept { plainSine = oscillatorType == 0 && ! holdActive && ! smoothingActive; }
    void destroyOscillator() noexcept;

    // Large enough for every oscillator kind; checked where the kinds are built.
    // Just the largest kind (72 bytes today; the build checks they all fit): every
    // destination of every voice holds a bank.
    static constexpr std::size_t storageSize = 80;
    static constexpr std::size_t storageAlignment = 16;

    // What every step reads comes first, next to the oscillator's own phase at the start of
    // the storage, so that a step touches as few cache lines as it can.
    LfoOscInterface* oscillator = nullptr;
    int oscillatorType = 0;
    bool holdActive = false;
    bool smoothingActive = false;
    bool plainSine = false;

    alignas (storageAlignment) unsigned char storage[storageSize];

    float sampleRate = 44100.0f;
    float period = 1.0f;
    float variation0 = 0.0f;
    float variation1 = 0.0f;
    float holdFraction = 0.0f;
    float smoothing = 0.0f;
    double holdPhase = 0.0;
    double holdStep = 0.0;
    float heldValue = 0.0f;
    float smoothedValue = 0.0f;
    float smoothingCoefficient = 0.0f;

    LfoOscBank (const LfoOscBank&) = delete;
    LfoOscBank& operator= (const LfoOscBank&) = delete;
};

} // namespace korvane::ohm::dsp
