/*
 * Renders each audio block by splitting it into chunks of at most busSize samples and, inside a
 * chunk, rendering the voices up to each MIDI event before that event is handled. process() first
 * calls beginBlock(), which reads the present instruments and turns the parameter values into
 * smoother, filter and delay targets. Voices add into one bus per layer; finishChunk() then mixes
 * the buses, runs the filter and the delay and applies the master gain. The idle time counted
 * there lets silent chunks skip the effects. A generation of instruments is acknowledged only once
 * no active voice plays an older one.
 */
#include "velotone/engine/PlaybackEngine.h"

#include <algorithm>
#include <cmath>

namespace velotone
{
namespace
{
    // The buses have this fixed length whatever block size the host announces, because process()
    // cuts longer blocks into chunks.
    constexpr int busSize = 512;
    constexpr double smoothingSeconds = 0.02;
} // namespace

PlaybackEngine::PlaybackEngine (InstrumentHandOver& instrumentHandOver) : handOver (instrumentHandOver)
{
    prepare (44100.0, busSize);
}

void PlaybackEngine::prepare (double newSampleRate, int)
{
    // A zero or negative rate falls back to 44100, since the rate later divides sample counts and
    // sets the pitch of new voices.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    for (auto& bus : buses)
        bus.setSize (busChannelCount, busSize, false, true, false);

    // The voices must stop before the hand-over is acknowledged below, as they may still point
    // into instruments that it then gives up.
    for (auto& voice : voices)
        voice.stop();

    for (auto& mix : mixes)
        for (auto* smoothed : { &mix.monoLeft, &mix.monoRight, &mix.stereoLeft, &mix.stereoRight })
            smoothed->reset (sampleRate, smoothingSeconds);

    masterGain.reset (sampleRate, smoothingSeconds);
    filter.prepare (sampleRate);
    delay.prepare (sampleRate);
    // Far longer than any tail, so the engine starts at rest and skips the effects until a note
    // sounds.
    idleSeconds = 1.0e9;
    sustainDown = false;

    // No audio runs now: nothing plays a retired instrument.
    generationInUse = handOver.read (current);
    handOver.acknowledge (generationInUse);

    // Sets the smoothers' targets from the present values; the loop after it jumps to them, so
    // playback does not open with a 20 ms glide.
    beginBlock();

    for (auto& mix : mixes)
        for (auto* smoothed : { &mix.monoLeft, &mix.monoRight, &mix.stereoLeft, &mix.stereoRight })
            smoothed->setCurrentAndTargetValue (smoothed->getTargetValue());

    masterGain.setCurrentAndTargetValue (masterGain.getTargetValue());
}

void PlaybackEngine::setValue (EngineParameter parameter, float newValue) noexcept
{
    const auto& row = rowOf (parameter);

    // Text rows have no numeric value, and a NaN or infinity is dropped so that it cannot reach
    // the filter or the gains. Smoothed values are picked up by the next beginBlock().
    if (row.kind != ParameterKind::text && std::isfinite (newValue))
        values[static_cast<std::size_t> (parameter)] = juce::jlimit (row.minimum, row.maximum, newValue);
}

int PlaybackEngine::getActiveVoiceCount() const noexcept
{
    int count = 0;

    for (const auto& voice : voices)
        count += voice.isActive() ? 1 : 0;

    return count;
}

bool PlaybackEngine::isResting() const noexcept
{
    // A newer generation counts as work: a block has to run to read and acknowledge it, even in
    // silence.
    if (getActiveVoiceCount() > 0 || idleSeconds < tailSeconds() || handOver.latest() != generationInUse)
        return false;

    for (const auto& mix : mixes)
        for (const auto* smoothed : { &mix.monoLeft, &mix.monoRight, &mix.stereoLeft, &mix.stereoRight })
            if (smoothed->isSmoothing())
                return false;

    return ! masterGain.isSmoothing();
}

void PlaybackEngine::beginBlock() noexcept
{
    generationInUse = handOver.read (current);

    // Voices of a replaced instrument fade out; its data stays until they are done.
    for (auto& voice : voices)
        if (voice.isActive() && voice.getInstrument() != current[indexOf (voice.getLayer())])
            voice.fade();

    const auto balance = value (EngineParameter::layerBalance);
    // The balance only ever turns one layer down. At 0 both gains are 1; at 0.5 layer A gets 0.5
    // and B stays at 1; at -1 B is silent.
    const float layerGains[2] { balance <= 0.0f ? 1.0f : 1.0f - balance, balance >= 0.0f ? 1.0f : 1.0f + balance };
    const EngineParameter pans[2] { EngineParameter::layerAPan, EngineParameter::layerBPan };
    const EngineParameter tunes[2] { EngineParameter::layerATune, EngineParameter::layerBTune };

    for (std::size_t l = 0; l < 2; ++l)
    {
        const auto pan = value (pans[l]);
        // Mono samples use an equal-power pan: the range -1 to 1 becomes an angle from 0 to a
        // quarter turn, so the centre gives about 0.707 on each side.
        const auto angle = (pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
        mixes[l].monoLeft.setTargetValue (layerGains[l] * std::cos (angle));
        mixes[l].monoRight.setTargetValue (layerGains[l] * std::sin (angle));
        // Stereo samples keep their own sides and only the far side is lowered: a pan of 0.5 gives
        // 0.5 on the left and 1 on the right.
        mixes[l].stereoLeft.setTargetValue (layerGains[l] * std::min (1.0f, 1.0f - pan));
        mixes[l].stereoRight.setTargetValue (layerGains[l] * std::min (1.0f, 1.0f + pan));
        // Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5.
        tuneFactors[l] = std::exp2 (value (tunes[l]) / 12.0f);
    }

    const auto ensemble = value (EngineParameter::ensembleAmount);

    for (auto& voice : voices)
        if (voice.isActive())
            voice.setPitch (tuneFactors[indexOf (voice.getLayer())], ensemble);

    // At -60 dB or below the gain is exactly zero, so the lowest settings are true silence.
    masterGain.setTargetValue (juce::Decibels::decibelsToGain (value (EngineParameter::masterGain), -60.0f));
    filter.setTarget (value (EngineParameter::filterCutoff), value (EngineParameter::filterResonance));
    delay.setTarget (value (EngineParameter::delayTime), value (EngineParameter::delayFeedback), value (EngineParameter::delayMix));
}

void PlaybackEngine::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    const int total = buffer.getNumSamples();

    for (int c = 2; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, total);

    if (buffer.getNumChannels() == 0)
        return;

    beginBlock();

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    // Shared by all chunks, so that each event is handled once and the next chunk goes on where
    // the last one stopped.
    auto event = midi.cbegin();

    // At least one chunk, so that the MIDI of an empty block is still played.
    const int chunks = std::max (1, (total + busSize - 1) / busSize);

    for (int chunk = 0; chunk < chunks; ++chunk)
    {
        // For example, a block of 1000 samples gives two chunks, of 512 and 488 samples.
        const int chunkStart = chunk * busSize;
        const int length = std::max (0, std::min (busSize, total - chunkStart));
        const bool lastChunk = chunk == chunks - 1;

        for (auto& bus : buses)
            bus.clear (0, length);

        // Checked again after each event, so that a voice which starts or ends within the chunk
        // still sends it through the mix and the effects.
        bool voicesWereActive = getActiveVoiceCount() > 0;
        int position = 0;

        // Events at or past the block's end are played at its end.
        for (; event != midi.cend() && (lastChunk || (*event).samplePosition < chunkStart + length); ++event)
        {
            const auto metadata = *event;
            // The lower limit is the position already rendered, so time never runs backwards and a
            // late or negative event is played at once.
            const int at = juce::jlimit (position, length, metadata.samplePosition - chunkStart);
            renderVoices (position, at);
            position = at;
            handleMidi (metadata.data, metadata.numBytes);
            voicesWereActive = voicesWereActive || getActiveVoiceCount() > 0;
        }

        if (length == 0)
            break;

        renderVoices (position, length);

        // With a mono output the right side still needs somewhere to go; it is worked out here and
        // dropped.
        float scratch[busSize];
        finishChunk (left + chunkStart, right != nullptr ? right + chunkStart : scratch, length, voicesWereActive);
    }

    // Nothing plays an instrument older than the ones read at the start of this block.
    bool onlyCurrent = true;

    for (const auto& voice : voices)
        if (voice.isActive() && voice.getInstrument() != current[indexOf (voice.getLayer())])
            onlyCurrent = false;

    // While a replaced instrument's voices are still fading this is held back, and a later block
    // tries again.
    if (onlyCurrent)
        handOver.acknowledge (generationInUse);
}

void PlaybackEngine::renderVoices (int from, int to) noexcept
{
    if (to <= from)
        return;

    for (auto& voice : voices)
        if (voice.isActive())
            voice.render (buses[indexOf (voice.getLayer())].getArrayOfWritePointers(), from, to - from);
}

void PlaybackEngine::handleMidi (const juce::uint8* data, int size) noexcept
{
    if (size < 1)
        return;

    // The channel bits are masked off, so notes and controllers act alike on every MIDI channel.
    const int status = data[0] & 0xf0;
    const int first = size > 1 ? data[1] & 0x7f : 0;
    const int second = size > 2 ? data[2] & 0x7f : 0;

    // A note-on with velocity 0 is a note-off by MIDI convention and falls through to the next
    // branch.
    if (status == 0x90 && size >= 3 && second > 0)
        noteOn (first, second);
    else if ((status == 0x80 && size >= 3) || (status == 0x90 && size >= 3))
        noteOff (first);
    else if (status == 0xb0 && size >= 3)
    {
        if (first == 64)
            setSustain (second >= 64);
        else if (first == 120) // all sound off
            for (auto& voice : voices)
                voice.fade();
        else if (first == 123) // all notes off
        {
            sustainDown = false;
            for (auto& voice : voices)
                voice.release (value (EngineParameter::ampEnvRelease));
        }
    }
}

void PlaybackEngine::noteOn (int note, int velocity) noexcept
{
    const EngineParameter reverses[2] { EngineParameter::layerASampleReverse, EngineParameter::layerBSampleReverse };
    // One age for the whole stroke, so the voices of both layers count as equally old when a voice
    // has to be stolen.
    const auto age = ++noteCounter;

    for (const auto layer : layers)
    {
        const auto* instrument = current[indexOf (layer)];
        // A layer without an instrument, or without a zone for this key and velocity, stays silent
        // while the other one still plays.
        const auto* zone = instrument != nullptr ? instrument->find (note, velocity) : nullptr;

        if (zone == nullptr)
            continue;

        // A repeated key lets the earlier stroke ring out through its release.
        for (auto& voice : voices)
            if (voice.isActive() && voice.getNote() == note && voice.getLayer() == layer)
            {
                // Cleared so that lifting the pedal later does not release this stroke a second
                // time.
                voice.sustained = false;
                voice.release (value (EngineParameter::ampEnvRelease));
            }

        Voice::StartInfo info;
        info.instrument = instrument;
        info.zone = zone;
        info.layer = layer;
        info.note = note;
        info.velocity = static_cast<float> (velocity) / 127.0f;
        info.reverse = value (reverses[indexOf (layer)]) >= 0.5f;
        info.ensembleAmount = value (EngineParameter::ensembleAmount);
        info.attackSeconds = value (EngineParameter::ampEnvAttack);
        info.outputRate = sampleRate;
        info.age = age;

        auto& voice = allocateVoice();
        voice.start (info);
        // start() assumes a tune factor of 1, and beginBlock() has already run for this block;
        // without this call the note would sound untuned until the next one.
        voice.setPitch (tuneFactors[indexOf (layer)], info.ensembleAmount);
    }
}

Voice& PlaybackEngine::allocateVoice() noexcept
{
    int sounding = 0;

    for (const auto& voice : voices)
        sounding += voice.isActive() && ! voice.isFading() ? 1 : 0;

    // Above the limit the oldest note fades out quickly; released notes go before held ones.
    if (sounding >= voiceCount - stealReserve)
    {
        Voice* oldest = nullptr;

        for (auto& voice : voices)
        {
            if (! voice.isActive() || voice.isFading())
                continue;

            // Releasing voices rank before held ones whatever their age; within either group the
            // lower age, meaning the earlier stroke, goes first.
            const auto better = [] (const Voice& a, const Voice& b) {
                if (a.isReleasing() != b.isReleasing())
                    return a.isReleasing();
                return a.getAge() < b.getAge();
            };

            if (oldest == nullptr || better (voice, *oldest))
                oldest = &voice;
        }

        // The stolen voice stays active while it fades, so the new note takes another, free voice
        // from the reserve.
        if (oldest != nullptr)
            oldest->fade();
    }

    for (auto& voice : voices)
        if (! voice.isActive())
            return voice;

    // Every voice is busy fading: cut the quietest.
    auto* quietest = &voices[0];

    for (auto& voice : voices)
        if (voice.getGain() < quietest->getGain())
            quietest = &voice;

    quietest->stop();
    return *quietest;
}

void PlaybackEngine::noteOff (int note) noexcept
{
    for (auto& voice : voices)
    {
        // Voices already releasing or fading are passed over, so a repeated key's earlier stroke
        // keeps the release it has begun.
        if (! voice.isActive() || voice.getNote() != note || voice.isReleasing() || voice.isFading())
            continue;

        // With the pedal down the voice is only marked; setSustain() releases it when the pedal
        // comes up.
        if (sustainDown)
            voice.sustained = true;
        else
            voice.release (value (EngineParameter::ampEnvRelease));
    }
}

void PlaybackEngine::setSustain (bool down) noexcept
{
    sustainDown = down;

    if (down)
        return;

    for (auto& voice : voices)
        if (voice.sustained)
        {
            voice.sustained = false;
            voice.release (value (EngineParameter::ampEnvRelease));
        }
}

double PlaybackEngine::tailSeconds() const noexcept
{
    constexpr double filterTail = 0.05;

    if (delay.getMix() <= 0.0f)
        return filterTail;

    const auto feedback = static_cast<double> (value (EngineParameter::delayFeedback));
    // Counts the echoes until the feedback has brought them down to 1e-5 of the start, plus one. A
    // feedback of 0.5 gives 17 + 1 = 18; 0.95 would give 226 and is capped at 200. Each is taken
    // at the longest delay time, so the estimate does not depend on the time set.
    const auto echoes = feedback < 1.0e-3 ? 1.0 : std::min (200.0, std::ceil (std::log (1.0e-5) / std::log (feedback)) + 1.0);
    return filterTail + StereoDelay::maximumSeconds * echoes;
}

void PlaybackEngine::mixLayers (float* left, float* right, int n) noexcept
{
    const float* a[3] { buses[0].getReadPointer (0), buses[0].getReadPointer (1), buses[0].getReadPointer (2) };
    const float* b[3] { buses[1].getReadPointer (0), buses[1].getReadPointer (1), buses[1].getReadPointer (2) };
    auto& ma = mixes[0];
    auto& mb = mixes[1];
    // When no gain moves, the values are read once and the plain loop below does the mix;
    // otherwise every smoother must advance exactly once per sample.
    const bool smoothing = ma.monoLeft.isSmoothing() || ma.monoRight.isSmoothing() || ma.stereoLeft.isSmoothing()
                        || ma.stereoRight.isSmoothing() || mb.monoLeft.isSmoothing() || mb.monoRight.isSmoothing()
                        || mb.stereoLeft.isSmoothing() || mb.stereoRight.isSmoothing();

    if (! smoothing)
    {
        const float aml = ma.monoLeft.getCurrentValue(), amr = ma.monoRight.getCurrentValue();
        const float asl = ma.stereoLeft.getCurrentValue(), asr = ma.stereoRight.getCurrentValue();
        const float bml = mb.monoLeft.getCurrentValue(), bmr = mb.monoRight.getCurrentValue();
        const float bsl = mb.stereoLeft.getCurrentValue(), bsr = mb.stereoRight.getCurrentValue();

        for (int i = 0; i < n; ++i)
        {
            // Bus channel 0 holds mono material and feeds both sides; channels 1 and 2 hold the
            // left and right of stereo samples.
            left[i] = a[0][i] * aml + a[1][i] * asl + b[0][i] * bml + b[1][i] * bsl;
            right[i] = a[0][i] * amr + a[2][i] * asr + b[0][i] * bmr + b[2][i] * bsr;
        }

        return;
    }

    for (int i = 0; i < n; ++i)
    {
        left[i] = a[0][i] * ma.monoLeft.getNextValue() + a[1][i] * ma.stereoLeft.getNextValue()
                + b[0][i] * mb.monoLeft.getNextValue() + b[1][i] * mb.stereoLeft.getNextValue();
        right[i] = a[0][i] * ma.monoRight.getNextValue() + a[2][i] * ma.stereoRight.getNextValue()
                 + b[0][i] * mb.monoRight.getNextValue() + b[2][i] * mb.stereoRight.getNextValue();
    }
}

void PlaybackEngine::finishChunk (float* left, float* right, int n, bool voicesWereActive) noexcept
{
    const double seconds = n / sampleRate;

    if (! voicesWereActive && idleSeconds >= tailSeconds())
    {
        // Nothing sounds and the effects have rung out: skip them, keeping the smoothers moving.
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);

        for (auto& mix : mixes)
            for (auto* smoothed : { &mix.monoLeft, &mix.monoRight, &mix.stereoLeft, &mix.stereoRight })
                smoothed->skip (n);

        masterGain.skip (n);
        return;
    }

    // Any voice activity restarts the count, so the tail is measured from the last chunk in which
    // a voice sounded.
    idleSeconds = voicesWereActive ? 0.0 : idleSeconds + seconds;

    mixLayers (left, right, n);
    filter.process (left, right, n);
    delay.process (left, right, n);

    if (masterGain.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto g = masterGain.getNextValue();
            left[i] *= g;
            right[i] *= g;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (left, masterGain.getCurrentValue(), n);
        juce::FloatVectorOperations::multiply (right, masterGain.getCurrentValue(), n);
    }

    // Reached once, as the tail runs out: later silent chunks return early above. Clearing the
    // state here keeps remnants of the old sound out of the next note.
    if (idleSeconds >= tailSeconds())
    {
        filter.reset();
        delay.reset();
    }
}

} // namespace velotone
