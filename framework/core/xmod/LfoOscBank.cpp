/*
 * Builds, replaces and configures the single oscillator that lives inside the bank's storage. The
 * settings are kept in the bank, so a replacement can be given them again, and each setter also
 * recomputes the hold step or smoothing factor that depends on it. The plain-sine flag is
 * refreshed whenever kind, hold or smoothing changes, because stepping and reading take a shortcut
 * on it.
 */
#include "core/xmod/LfoOscBank.h"

#include "core/dsp/LfoOscChaosin.h"
#include "core/dsp/LfoOscMath.h"
#include "core/dsp/LfoOscNPhase.h"
#include "core/dsp/LfoOscNoise.h"
#include "core/dsp/LfoOscPeriodic.h"

#include <cmath>
#include <new>

namespace korvane::ohm::dsp
{

namespace
{
    template <typename... Oscillators>
    constexpr bool allFit (std::size_t size, std::size_t alignment)
    {
        return ((sizeof (Oscillators) <= size && alignof (Oscillators) <= alignment) && ...);
    }

    constexpr double holdOffFraction = 1e-6;
}

LfoOscBank::LfoOscBank()
{
    // The oscillator must exist before refresh, which calls through its pointer.
    constructOscillator (0);
    refresh();
    oscillator->setPhase (0.0);
    holdPhase = 0.0;
    heldValue = oscillator->getValue();
}

LfoOscBank::~LfoOscBank()
{
    destroyOscillator();
}

void LfoOscBank::setOscillatorType (int newType)
{
    // Read before the old oscillator is destroyed; restartAt hands it to the new one.
    const double phase = oscillator->getPhase();

    destroyOscillator();
    constructOscillator (newType);

    // refresh does not pass on the sample rate, so a fresh oscillator needs it here.
    oscillator->setSampleRate (sampleRate);
    refresh();
    // Comes last, so that the held value is read from the new oscillator with its period and
    // variations already set.
    restartAt (phase);
}

void LfoOscBank::restartAt (double phase)
{
    oscillator->setPhase (phase);
    holdPhase = phase;
    heldValue = oscillator->getValue();
}

void LfoOscBank::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    oscillator->setSampleRate (newSampleRate);
    updateSampleHold();
    updateSmoothing();
}

void LfoOscBank::setPeriod (float seconds)
{
    period = seconds;
    oscillator->setPeriod (seconds);
    // Smoothing and hold lengths are fractions of the period, so both change with it.
    updateSmoothing();
    updateSampleHold();
}

void LfoOscBank::setHoldFraction (float fractionOfPeriod)
{
    holdFraction = fractionOfPeriod;
    updateSampleHold();
}

void LfoOscBank::setSmoothing (float fractionOfPeriod)
{
    smoothing = fractionOfPeriod;
    updateSmoothing();
}

void LfoOscBank::setVariation (int index, float value)
{
    if (index == 0)
        variation0 = value;
    else if (index == 1)
        variation1 = value;
    else
        return;

    oscillator->setVariation (index, value);
}

void LfoOscBank::refresh()
{
    oscillator->setPeriod (period);
    updateSmoothing();
    updateSampleHold();
    oscillator->setVariation (0, variation0);
    oscillator->setVariation (1, variation1);
}

void LfoOscBank::updateSampleHold()
{
    const float holdSamples = period * holdFraction * sampleRate;

    // NaN fractions and hold lengths that are no length at all switch the hold off too.
    if (! (holdFraction > holdOffFraction) || ! (holdSamples > 0.0f) || ! std::isfinite (holdSamples))
    {
        holdStep = 0.0;
        holdActive = false;
        updatePlainSine();
        return;
    }

    // Only switching the hold on samples the oscillator; changing the length of a running hold
    // keeps its value.
    if (! holdActive)
        heldValue = oscillator->getValue();

    // The hold counter runs from 0 to 1 over one hold. A period of 1 s, a fraction of 0.25 and
    // 44100 Hz give 11025 samples, so each adds 1/11025.
    holdStep = 1.0 / static_cast<double> (holdSamples);
    holdActive = true;
    updatePlainSine();
}

void LfoOscBank::updateSmoothing()
{
    if (! (smoothing > 0.0f))
    {
        smoothingCoefficient = 0.0f;
        smoothingActive = false;
        updatePlainSine();
        return;
    }

    // Smoothing starts from the value that was being output, so switching it on causes no jump.
    // While it is already active, the smoothed value carries on.
    if (! smoothingActive)
        smoothedValue = holdActive ? heldValue : oscillator->getValue();

    smoothingCoefficient = smoothingCoefficientFor (smoothing, period, sampleRate);
    smoothingActive = true;
    updatePlainSine();
}

float LfoOscBank::smoothingCoefficientFor (float smoothingFraction, float periodSeconds, float rate) noexcept
{
    // The added 0.1 keeps the division finite for very short smoothing: a product of 0 gives an
    // exponent of -57.5. With 0.1 of a 1 s period at 44100 Hz the product is 4410 and the factor
    // about 0.9991.
    const float exponent = -5.75f / (smoothingFraction * periodSeconds * rate + 0.1f);
    return LfoOscMath::exp2Approx (exponent);
}

// Expects the storage to hold no live oscillator; setOscillatorType destroys the old one first.
void LfoOscBank::constructOscillator (int type)
{
    static_assert (allFit<LfoOscSin, LfoOscTriangle, LfoOscSquare, LfoOscSaw, LfoOscHalfCos,
                          LfoOscNoiseWhite, LfoOscNoiseBrown, LfoOscNoiseRed, LfoOscUnipolarSqr,
                          LfoOscNPhase, LfoOscChaosin> (storageSize, storageAlignment),
                   "every oscillator kind must fit the bank's storage");

    void* const place = storage;

    switch (type)
    {
        case 1:  oscillator = new (place) LfoOscTriangle(); break;
        case 2:  oscillator = new (place) LfoOscSquare(); break;
        case 3:  oscillator = new (place) LfoOscSaw(); break;
        case 4:  oscillator = new (place) LfoOscHalfCos(); break;
        case 5:  oscillator = new (place) LfoOscNoiseWhite(); break;
        case 6:  oscillator = new (place) LfoOscNoiseBrown(); break;
        case 7:  oscillator = new (place) LfoOscNoiseRed(); break;
        case 8:  oscillator = new (place) LfoOscUnipolarSqr(); break;
        case 9:  oscillator = new (place) LfoOscNPhase(); break;
        case 10: oscillator = new (place) LfoOscChaosin(); break;
        // The type is set to 0 as well, because a stored type of 0 is what lets the bank cast the
        // oscillator to LfoOscSin.
        default: oscillator = new (place) LfoOscSin(); type = 0; break;
    }

    oscillatorType = type;
    updatePlainSine();
}

void LfoOscBank::destroyOscillator() noexcept
{
    if (oscillatorType < 0 || oscillator == nullptr)
        return;

    // Placement new is paired with an explicit destructor call, not delete, as the memory belongs
    // to the bank. The type of -1 makes a second call return early, and the cleared flag keeps the
    // sine shortcut off the empty storage.
    oscillator->~LfoOscInterface();
    oscillator = nullptr;
    oscillatorType = -1;
    plainSine = false;
}

} // namespace korvane::ohm::dsp
