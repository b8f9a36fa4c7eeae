/*
 * Turns pitch words and pulse widths into oscillator and noise samples in the voice's scratch
 * buffers. Each pitch word is the sum of the pitch fields, so a changed field is heard only after
 * one of the update methods or deferPitchUpdates has run. Deferred words wait until render, a
 * sample-rate change or an update needs them, which saves a silent voice the oscillator work.
 * Pulse widths take two steps as well: a request computes the threshold, and a later call applies
 * it when the position in the period allows.
 */
#include "tarnex/stages/GeneratorStage.h"

#include "tarnex/stages/PitchUnits.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

namespace
{
    constexpr double referenceOctavesAbovePitchZero = 5.75;
    constexpr int lowestBelowNyquist = 40 * Tarnex::Pitch::unitsPerOctave;   // oscillator 2's lowest pitch
}

GeneratorStage::GeneratorStage()
{
    setSampleRate (sampleRate);
}

void GeneratorStage::setReference (float hertz) noexcept
{
    // Only stored here: the Nyquist words still follow the old reference until setSampleRate runs
    // again.
    if (std::isfinite (hertz) && hertz > 0.0f)
        reference.store (hertz);
}

void GeneratorStage::setSampleRate (float rate)
{
    if (! (rate > 0.0f))
        return;

    // Deferred pitches were computed at the old rate.
    applyDeferredPitches();
    sampleRate = rate;

    // At a rate of 88200 and a reference of 440 Hz, Nyquist lies about 6.65 octaves above the
    // reference and so about 12.4 octaves above pitch 0.
    const auto octaves = static_cast<float> (std::log2 ((rate / 2.0) / reference.load()) + referenceOctavesAbovePitchZero);
    const int nyquist = static_cast<int> (std::floor (static_cast<double> (octaves) * Tarnex::Pitch::unitsPerOctave + 0.5));
    oscillator1.nyquistPitch = oscillator2.nyquistPitch = nyquist;

    noise.setSampleRate (rate);
    updateOscillator1Pitch();
    updateOscillator2Pitch();
}

int GeneratorStage::oscillator1PitchWord() const noexcept
{
    // Added in 64 bits so that large modulation cannot wrap around before the cap just below
    // Nyquist. In LFO mode the played note has no part in the sum.
    const std::int64_t sum = static_cast<std::int64_t> (globalPitch) + pitchMod + osc1Detune + (lfoMode ? 0 : notePitch);
    return static_cast<int> (std::min<std::int64_t> (sum, oscillator1.nyquistPitch - 1));
}

int GeneratorStage::oscillator2PitchWord() const noexcept
{
    const std::int64_t sum = static_cast<std::int64_t> (globalPitch) + subOffset + pitchMod + notePitch;
    const auto lowest = static_cast<std::int64_t> (oscillator2.nyquistPitch) - lowestBelowNyquist;
    return static_cast<int> (std::clamp<std::int64_t> (sum, lowest, oscillator2.nyquistPitch - 1));
}

void GeneratorStage::updateOscillator1Pitch() noexcept
{
    deferralCurrent = false;
    const int p = oscillator1PitchWord();

    // In LFO mode a pitch at or below 0 keeps the last frequency.
    if (p <= 0)
    {
        // An earlier positive word may still be waiting, and it is the frequency to keep, so it
        // has to reach the oscillator before the new word is recorded.
        applyDeferredPitches();
        oscillator1.clampedPitch = p;
        return;
    }

    // Dropped because the waiting word is older than p and would otherwise overwrite it at the
    // next render.
    pitch1Deferred = false;
    oscillator1.setPitch (p);
}

void GeneratorStage::updateOscillator2Pitch() noexcept
{
    deferralCurrent = false;
    pitch2Deferred = false;
    oscillator2.setPitch (oscillator2PitchWord());
}

void GeneratorStage::deferPitchUpdates() noexcept
{
    const int p1 = oscillator1PitchWord();
    oscillator1.clampedPitch = p1;

    // A word at or below 0 leaves an earlier positive one waiting, just as an immediate update
    // would have left the frequency alone.
    if (p1 > 0)
    {
        deferredPitch1 = p1;
        pitch1Deferred = true;
    }

    deferredPitch2 = oscillator2PitchWord();
    oscillator2.clampedPitch = deferredPitch2;
    pitch2Deferred = true;
    deferralCurrent = true;
}

void GeneratorStage::applyDeferredPitches() noexcept
{
    deferralCurrent = false;

    if (pitch1Deferred)
    {
        const int clamped = oscillator1.clampedPitch;
        oscillator1.setPitch (deferredPitch1);
        // The recorded word may be newer than the deferred one: after deferrals of 500 and then
        // -20, the oscillator gets the frequency of 500 but has to go on showing -20.
        oscillator1.clampedPitch = clamped;
        pitch1Deferred = false;
    }

    if (pitch2Deferred)
    {
        oscillator2.setPitch (deferredPitch2);
        pitch2Deferred = false;
    }
}

void GeneratorStage::requestPulseWidth (double width) noexcept
{
    pulseWidthPending = true;
    const double scaled = width * 4294967296.0;

    // llround without the library call for the widths a pass gives: truncate, then round a
    // half or more up (the difference is exact). Anything else (negative, huge, NaN) keeps it.
    if (scaled >= 0.0 && scaled < 4294967296.0)
    {
        const auto whole = static_cast<std::int64_t> (scaled);
        requestedThreshold = static_cast<std::uint32_t> (whole + (scaled - static_cast<double> (whole) >= 0.5 ? 1u : 0u));
    }
    else
    {
        requestedThreshold = static_cast<std::uint32_t> (std::llround (scaled));
    }

    // The top 15 bits of the threshold set the offset: a width of 0.5 gives 16384 - 16384 = 0, and
    // a width of 0.25 gives 16384 - 8192 = 8192.
    requestedOffset = static_cast<std::int16_t> (16384 - static_cast<int> (requestedThreshold >> 17));
}

void GeneratorStage::applyPendingPulseWidth() noexcept
{
    // The time since oscillator 1's drop, which sits 1/64 period before the table end.
    const std::uint32_t position = static_cast<std::uint32_t> (oscillator1.phase1 >> 12) + 0x4000000u;

    // With 0.3 of a period applied, 0.5 requested and the position at 0.4, the pulse has already
    // dropped and would drop again at 0.5. The request stays pending, so a later call can apply
    // it.
    if (oscillator1.appliedThreshold < position && position < requestedThreshold)
        return;

    oscillator1.applyPulse (requestedThreshold, requestedOffset);
    pulseWidthPending = false;
}

void GeneratorStage::setScratchBuffer (float* base) noexcept
{
    const auto buffer = [base] (int index) { return base + index * bufferSize; };

    // Slots are counted in floats, so the 8192 16-bit samples of an oscillator buffer fill only
    // the first half of their slot.
    noiseBuffer = buffer (8);
    saw1 = reinterpret_cast<std::int16_t*> (buffer (2));
    pulse1 = reinterpret_cast<std::int16_t*> (buffer (3));
    saw2 = reinterpret_cast<std::int16_t*> (buffer (6));
    square2 = reinterpret_cast<std::int16_t*> (buffer (7));
}

void GeneratorStage::render (int n) noexcept
{
    n = std::min (n, bufferSize);

    if (n <= 0 || noiseBuffer == nullptr)
        return;

    // Has to come before the oscillators run, or they would render at the pitch they had before
    // the deferral.
    applyDeferredPitches();
    oscillator1.process (saw1, pulse1, n);
    oscillator2.process (saw2, square2, n);
    noise.process (noiseBuffer, n);
}

void GeneratorStage::reset() noexcept
{
    if (noiseBuffer != nullptr)
    {
        std::fill (noiseBuffer, noiseBuffer + bufferSize, 0.0f);

        for (auto* samples : { saw1, pulse1, saw2, square2 })
            std::fill (samples, samples + bufferSize, std::int16_t (0));
    }

    // The oscillators are left out: their phases and pitches carry on over a reset.
    noise.resetFilters();
}

} // namespace Tarnex
