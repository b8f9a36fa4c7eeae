/*
 * Runs one synthesiser voice, from key events to panned stereo output. Key events update the
 * voice's keyboard and leave requests and flags behind; the next sub-block carries them out, so a
 * note start does not touch the filter at once. Each sub-block settles parameters and pitch,
 * advances the control signals, then renders oscillators, sample and hold and mixer into a mono
 * buffer that is panned into the output. All stages work in one shared scratch area, which must be
 * set before rendering. At the end of a piece a voice without keys, sound or glide switches itself
 * off, unless a repeating envelope keeps it alive.
 */
#include "tarnex/engine/QuorrelVoice.h"

#include "tarnex/dsp/GainRamps.h"
#include "tarnex/engine/SynthVoice.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/stages/PitchUnits.h"
#include "tarnex/stages/VoiceControls.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarnex
{

namespace
{

namespace ID = Tarnex::ParameterIDs;

constexpr std::array<float, 8> vintageFactors { 1.1022850f, 0.9920730f, 1.1065990f, 1.1311181f,
                                                0.9150880f, 1.1042759f, 0.8949160f, 0.9406700f };
// A centred voice gets 0.2 on both sides and one at the far right 0 and 0.4; the two gains add up
// to 0.4 at every position.
constexpr float panGain = 0.2f;

// Pan positions before "PanSpread" scales them and the pan limits them to -1 .. 1.
constexpr float unisonPanWidth = 3.0f;     // the outer voices of a unison stack
constexpr int keyPanCentre = 60;           // keyboard pan: middle C in the centre,
constexpr float keysPerPanUnit = 12.0f;    // an octave away per unit
// These map seeds 0 to 2^31 - 1 onto -2 to just under 2.
constexpr double randomPanCentre = 1073741824.0, randomPanPerUnit = 536870912.0;   // of the 31-bit seed
constexpr float wheelTop = 16383.0f;
constexpr float silentGain = 0.00001f;
constexpr int largestSubBlock = MixerStage::largestHostBlock;   // the generator renders twice as many samples

/** The adding split of a silent sub-block's signal but for the zeros' +0s: the offsets at its
    first and middle sample times the gains. */
void addSilentOffsets (float* a, float* b, const float* signal, int n, float ga, float gb) noexcept
{
    a[0] += signal[0] * ga;
    b[0] += signal[0] * gb;

    // With n = 1 the middle is the first sample, already added above; adding it again would double
    // it.
    if (const int middle = n / 2; middle != 0)
    {
        a[middle] += signal[middle] * ga;
        b[middle] += signal[middle] * gb;
    }
}

/** The split of a silent sub-block's signal into buffers that hold +0, with positive gains:
    only the offsets at its first and middle sample change them. */
void writeSilentOffsets (float* a, float* b, const float* signal, int n, float ga, float gb) noexcept
{
    // No test for n = 1 is needed here: the same value is then written to sample 0 twice.
    const int middle = n / 2;
    a[0] = signal[0] * ga;
    b[0] = signal[0] * gb;
    a[middle] = signal[middle] * ga;
    b[middle] = signal[middle] * gb;
}

/** The pitch offset of an "OctaveShift" value: whole octaves, rounded. */
float octaveOffsetFor (float shift) noexcept
{
    // Halves round upwards: 1.5 becomes 2 octaves, -1.5 becomes -1 and -1.6 becomes -2.
    return static_cast<float> (static_cast<int> (std::floor (shift + 0.5f)) * Tarnex::Pitch::unitsPerOctave);
}

} // namespace

QuorrelVoice::QuorrelVoice (int index, float* scratch, juce::AudioProcessorValueTreeState& state,
                            std::shared_ptr<juce::ValueTree> settings, float rate, korvane::ohm::mppi::TimeUnit& unit,
                            korvane::ohm::mppi::TimeUnit& lfoUnit, SynthVoice* const& lastStarted)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      voiceIndex (index),
      lastStartedVoice (lastStarted),
      generatorStage (&state, std::move (settings), rate, unit, vintage),
      mixerStage (&state, rate, unit),
      controlStage (&state, rate, lfoUnit),
      sampleHoldStage (&state, rate, unit),
      portamento (&unit, 1, 1, korvane::additiveModulation),
      fmShDepthParam (&unit, 1, 1, korvane::additiveModulation)
{
    // Indices past the table wrap round: voice 9 would share 0.9920730 with voice 1.
    vintage.factor = vintageFactors[static_cast<size_t> (index) % vintageFactors.size()];

    setScratchBuffer (scratch);

    // The stages' bindings join the voice's list, which a voice reset snaps.
    for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &generatorStage, &mixerStage, &controlStage,
                                                                         &sampleHoldStage })
        parameters.insert (parameters.end(), stage->getParameters().begin(), stage->getParameters().end());

    // This and the other callbacks capture the voice itself, so it must stay at its address for as
    // long as the bindings exist.
    initialiseXModParameter (portamento, [this] (float v) { glide.setTime (v); }, ID::Portamento);
    initialiseParameter (bendRange, {}, ID::BendRange);
    initialiseParameter (octaveShift, [this] (float v)
    {
        octaveOffset = octaveOffsetFor (v);
        // Without this flag a new octave would wait until the glide or the bend moves.
        pitchDirty = true;
    }, ID::OctaveShift);
    initialiseXModParameter (fmShDepthParam, [this] (float v)
    {
        fmShDepth = v;
        sampleHoldStage.rearmInput();
    }, ID::VCO1FmShDepth);
    initialiseParameter (polyphony, {}, ID::Polyphony);
    initialiseParameter (unison, {}, ID::Unison);
    initialiseParameter (panSpread, {}, ID::PanSpread);
    initialiseParameter (panMode, {}, ID::PanMode);

    // The ramped octave shift delivers only on changes: start from the host value.
    octaveOffset = octaveOffsetFor (octaveShift.getTarget());

    panSlew.slewTime = 0.01f;
    glide.setRatio (0.01f);
    glide.setTime (0.0f);
    bendRamp.setRampTime (0.02f);

    for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &generatorStage, &controlStage, &mixerStage,
                                                                         &sampleHoldStage })
        stage->releaseNote();

    vintageValue.addListener (&generatorStage);
    controlStage.setRepeatCallback ([this] { updateKeepAlive(); });
}

QuorrelVoice::~QuorrelVoice()
{
    vintageValue.removeListener (&generatorStage);
}

bool QuorrelVoice::isLastStarted() const noexcept
{
    return owner != nullptr && owner == lastStartedVoice;
}

void QuorrelVoice::updateKeepAlive() noexcept
{
    // A repeating envelope can sound without keys. Just the last started voice is switched on for
    // it, so the others do not join in.
    keepAlive = controlStage.getStage().repeatsWithoutKeys();

    if (keepAlive && isLastStarted())
        active = true;
}

void QuorrelVoice::setSampleRate (float rate)
{
    sampleRate = rate;
    controlStage.setSampleRate (rate);
    // The generator renders two samples for each output sample, matching the 2 * n in
    // processSubBlock.
    generatorStage.setSampleRate (2.0f * rate);
    mixerStage.setSampleRate (rate);
    sampleHoldStage.setSampleRate (rate);
    glide.setSampleRate (rate);
    panSlew.setSampleRate (rate);
    bendRamp.setSampleRate (rate);
}

void QuorrelVoice::setScratchBuffer (float* scratch)
{
    Tarnex_XModdedProcessor::setScratchBuffer (scratch);
    // While this is null, renderPieces returns at once and leaves the output untouched.
    scratchArea = scratch;

    for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &controlStage, &generatorStage, &mixerStage,
                                                                         &sampleHoldStage })
        stage->setScratchBuffer (scratch);

    controlStage.getStage().reset();
    generatorStage.reset();
    mixerStage.reset();
    sampleHoldStage.reset();
    // Must follow the resets above, so that an LFO reset request pending after them is withdrawn
    // too.
    controlStage.getStage().withdrawLfoReset();
}

void QuorrelVoice::tempoChanged (float bpm)
{
    controlStage.tempoChanged (bpm);
    generatorStage.tempoChanged (bpm);
    sampleHoldStage.tempoChanged (bpm);
    mixerStage.tempoChanged (bpm);
}

void QuorrelVoice::startNote (int note, float velocity)
{
    currentNote = note;

    // A voice starts fresh unless it was taken over while sounding; a takeover of a silent voice
    // still counts as fresh. This has to be read before active is set below. A legato note leaves
    // the flag as it stands.
    if (! legatoNote)
        freshStart = ! (takenOver && active);

    const bool wasActive = active;
    active = true;
    // The note start may set modulator triggers, so the next reset has to clear them again.
    modulatorTriggersClear = false;

    fmShDepthParam.startNote (note, velocity);
    portamento.startNote (note, velocity);

    for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &generatorStage, &controlStage, &mixerStage,
                                                                         &sampleHoldStage })
        stage->startNote (note, velocity);

    // In Poly a voice holds one key. In the other modes a voice taken over while sounding keeps
    // its earlier keys, so it can fall back to them.
    if (freshStart || polyMode)
        keyboard.clear();

    // Marks the reset instead of doing it here: the next sub-block snaps the parameters and clears
    // the filter. A sounding voice is left alone, as a sudden jump would be heard.
    if (freshStart || ! wasActive)
    {
        panSlew.current = panSlew.target;
        panSlew.step = 0.0;
        resetPending = true;
    }

    // Has to be read before noteOn, which adds the new key; in Legato a key joining held ones does
    // not retrigger.
    const bool held = keyboard.anyHeld();

    if (keyboard.noteOn (note))
        onKeyboardEvent (! (legatoMode && held));

    if (panMode.getTarget() == 1.0f)
    {
        if (unison.getTarget() == 0.0f)
        {
            // The voice's own random sequence: unsigned arithmetic wraps and the mask keeps 31
            // bits. A seed of 0 gives 12345 next, which lies close to -2, the left end.
            panSeed = (12345u - 1043968403u * panSeed) & 0x7fffffffu;
            panPosition = static_cast<float> ((static_cast<double> (panSeed) - randomPanCentre) / randomPanPerUnit);
        }
        else
        {
            // With polyphony 4, voices 0 to 3 land on -3, -1, 1 and 3 before scaling and limiting.
            // Polyphony 1 divides by zero; the test for a finite value puts such a voice in the
            // centre.
            const float spread = static_cast<float> (voiceIndex) * 2.0f / (polyphony.getTarget() - 1.0f) - 1.0f;
            const float position = unisonPanWidth * spread;
            panPosition = std::isfinite (position) ? position : 0.0f;
        }
    }
    else
    {
        // Note 72 gives 1 and note 36 gives -2, before spread and limiting.
        panPosition = static_cast<float> (note - keyPanCentre) / keysPerPanUnit;
    }

    updatePan();
}

void QuorrelVoice::updateKeyboardPitch() noexcept
{
    glide.setTarget (static_cast<float> (keyboard.getLowNote()) * unitsPerKey);
    // Makes the next sub-block pass the pitch on even if the glide has no distance to cover.
    pitchDirty = true;
}

void QuorrelVoice::onKeyboardEvent (bool retrigger) noexcept
{
    auto& control = controlStage.getStage();

    // The keyboard's event code describes the last press or release. A key change starts the
    // envelope only if the caller allows it, but the last key up asks for the release whatever
    // retrigger says. The pitch follows in both cases.
    if (keyboard.getEventCode() == korvane::ohm::mppi::Keyboard::keyChange && retrigger)
        control.requestNoteOn();
    else if (keyboard.getEventCode() == korvane::ohm::mppi::Keyboard::lastKeyUp)
        control.requestNoteOff();

    updateKeyboardPitch();
}

void QuorrelVoice::releaseKey (int note) noexcept
{
    if (keyboard.noteOff (note))
    {
        // In Poly there is no other key to fall back to, so the envelope is released directly.
        if (polyMode)
            controlStage.getStage().requestNoteOff();
        else
            onKeyboardEvent (! legatoMode);   // a fall-back retriggers in Mono, glides in Legato
    }

    // The stages hear of the release just once all keys are up; a fall-back to another held key
    // keeps them in their held state.
    if (keyboard.getEventCode() == korvane::ohm::mppi::Keyboard::lastKeyUp)
    {
        Tarnex_XModdedProcessor::releaseNote();

        for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &generatorStage, &controlStage, &mixerStage,
                                                                             &sampleHoldStage })
            stage->releaseNote();
    }

    if (polyMode)
    {
        keyboard.clear();
        currentNote = -1;
    }
    else if (keyboard.anyHeld())
    {
        // This is the note repressCurrentNote would press again; -1 stands for none.
        currentNote = lastNotePriority ? keyboard.getHighNote() : keyboard.getLowNote();
    }
    else
    {
        currentNote = -1;
    }
}

void QuorrelVoice::releaseVoice() noexcept
{
    // Drops all keys at once, whichever are held. The voice stays active, so the envelope's
    // release can still sound; rendering switches it off later.
    keyboard.clear();
    controlStage.getStage().requestNoteOff();
    updateKeyboardPitch();

    for (auto* stage : std::initializer_list<Tarnex_XModdedProcessor*> { &generatorStage, &controlStage, &mixerStage,
                                                                         &sampleHoldStage })
        stage->releaseNote();

    currentNote = -1;
}

void QuorrelVoice::reset() noexcept
{
    keyboard.clear();
    // From here on processSubBlock writes the silent offsets instead of running oscillators and
    // mixer.
    active = false;
    currentNote = -1;

    // A silent voice resets after every block; only a note start or a wake-up sets triggers.
    if (! modulatorTriggersClear)
        setModulatorsAwake (false);
}

void QuorrelVoice::setModulatorsAwake (bool wake) noexcept
{
    for (auto* block : std::initializer_list<Tarnex_XModdedProcessor*> { this, &controlStage, &generatorStage,
                                                                         &sampleHoldStage, &mixerStage })
    {
        if (wake)
            block->wakeModulators();
        else
            block->clearModulatorTriggers();
    }

    // After a wake-up the flag is false, so the next reset clears the triggers; after a clearing,
    // further resets of a silent voice skip this pass.
    modulatorTriggersClear = ! wake;
}

void QuorrelVoice::repressCurrentNote() noexcept
{
    if (currentNote >= 0)
    {
        // Rebuilds the keyboard with the current note as its one key. No event is passed on, so
        // neither envelope nor pitch is touched.
        keyboard.clear();
        keyboard.noteOn (currentNote);
    }
}

void QuorrelVoice::pressKey (int note) noexcept
{
    // False means no new attack: a joining Duo key can only move the pitch.
    if (keyboard.noteOn (note))
        onKeyboardEvent (false);

    currentNote = keyboard.getLowNote();
}

void QuorrelVoice::letGoOfKey (int note) noexcept
{
    // If this was the last key, onKeyboardEvent still asks for the envelope's release, as that
    // does not depend on the false passed here.
    if (keyboard.noteOff (note))
        onKeyboardEvent (false);

    currentNote = keyboard.anyHeld() ? keyboard.getLowNote() : -1;
}

bool QuorrelVoice::holdsKey (int note) const noexcept
{
    const auto& stack = keyboard.getStack();

    for (int i = 0; i < stack.size(); ++i)
        if (stack.at (i) == note)
            return true;

    return false;
}

void QuorrelVoice::pitchWheelMoved (int value) noexcept
{
    // Wheel 0 gives -1 and 16383 gives 1; the middle position 8192 lies about 0.00006 above zero.
    // The range is read at this moment, so a new bend range takes effect with the next wheel move.
    const float bend = static_cast<float> (value) / wheelTop * 2.0f - 1.0f;
    bendRamp.setTarget (bendRange.getTarget() * bend);
}

void QuorrelVoice::setKeyboardMode (int mode) noexcept
{
    const bool priority = mode != duo;

    // A change of priority may let another held key sound, so the pitch is set again. Modes with
    // the same priority leave a running glide alone.
    if (priority != lastNotePriority)
    {
        lastNotePriority = priority;
        keyboard.setLastNotePriority (priority);
        updateKeyboardPitch();
    }
}

void QuorrelVoice::setVintage (float amount)
{
    // Amount 1 on voice 0 gives 0.1102285, so voices drift by slightly different amounts.
    const float x = amount * vintage.factor * 0.1f;

    if (x != vintageValue.get())
    {
        // Stored before the value is set, so a listener called by the change finds the new amount.
        vintage.vintage.store (amount);
        vintageValue.set (x);
    }
}

void QuorrelVoice::setDetune (double detuneSemitones) noexcept
{
    generatorStage.updateDetune (detuneSemitones, static_cast<float> (detuneSemitones));
}

void QuorrelVoice::setPpcOffset (int units) noexcept
{
    generatorStage.setGlobalPitch (units);
}

void QuorrelVoice::setTuning (const Tuning& tuning)
{
    glide.setRatio (static_cast<float> (tuning.glideRatio()));
}

void QuorrelVoice::updateParameters (int numSamples)
{
    // Callers from outside note the thread here. The render does it once per piece and then calls
    // the sub-block version directly.
    noteProcessingThread();
    updateSubBlockParameters (numSamples);
}

void QuorrelVoice::updateSubBlockParameters (int numSamples)
{
    // First half of a fresh start: the bindings jump to their targets, so the note does not ramp
    // away from the last one's settings. The flag stays set for the second half below.
    if (resetPending)
    {
        for (auto* binding : parameters)
            binding->snapToTarget();

        controlStage.getStage().requestLfoReset();
    }

    drainQueuedParameters (numSamples);

    // With glide and bend at rest and nothing marked dirty, the pitch is left as it is, which
    // spares most sub-blocks this work.
    if (glide.isMoving() || bendRamp.isMoving() || pitchDirty)
    {
        glide.advance (numSamples);
        bendRamp.advance (numSamples);
        // The bend is rounded to whole pitch units and the sum below is cut to a whole unit: a
        // bend of 12.4 units counts as 12, and a sum of 6000.9 gives 6000.
        const float bendUnits = static_cast<float> (
            static_cast<int> (std::floor (static_cast<float> (bendRamp.getValue()) * unitsPerBendSemitone + 0.5f)));
        const float sum = glide.getValue() + bendUnits + octaveOffset;
        generatorStage.setNotePitch (static_cast<float> (static_cast<int> (sum)));
        pitchDirty = false;
    }

    if (resetPending)
    {
        // A fresh note starts on its cutoff instead of gliding from the last note's. The voice
        // was silent, so the filter's cleared memories are not heard.
        resetPending = false;
        mixerStage.clearFilter();
        panSlew.current = panSlew.target;
        panSlew.step = 0.0;
    }

    // Both flags describe the latest note start and expire once the first sub-block has dealt with
    // it.
    freshStart = false;
    takenOver = false;
}

void QuorrelVoice::renderVoice (int n, float* left, float* right) noexcept
{
    renderPieces (n, left, right, Target::write, nullptr);
}

bool QuorrelVoice::renderVoiceOverZeros (int n, float* left, float* right) noexcept
{
    // The buffers must hold +0 on entry, since silent stretches write just two samples. True means
    // nothing but such offsets was written.
    return renderPieces (n, left, right, Target::writeOverZeros, nullptr);
}

void QuorrelVoice::renderVoiceAdding (int n, float* left, float* right) noexcept
{
    Tarnex::Gains::DeferredZeroAdds zeros;
    renderVoiceAdding (n, left, right, zeros);

    // For one voice on its own, the deferred additions have to be settled before returning.
    if (! zeros.isEmpty())
        zeros.apply (left, right);
}

void QuorrelVoice::renderVoiceAdding (int n, float* left, float* right, Tarnex::Gains::DeferredZeroAdds& zeros) noexcept
{
    // The deferred zeros belong to the caller, which can pass them from voice to voice and must
    // apply what is left at the end. Adding is the one target that reads this pointer; the others
    // pass null.
    renderPieces (n, left, right, Target::add, &zeros);
}

bool QuorrelVoice::renderPieces (int n, float* left, float* right, Target target, Tarnex::Gains::DeferredZeroAdds* zeros) noexcept
{
    if (scratchArea == nullptr)
        return false;

    bool onlyOffsets = true;

    // The call stands before the && on purpose: the other way round, the first piece with sound
    // would stop all later pieces from being rendered.
    for (int done = 0; done < n; done += bufferSize)
        onlyOffsets = renderPiece (done, std::min (bufferSize, n - done), left, right, target, zeros) && onlyOffsets;

    return onlyOffsets;
}

bool QuorrelVoice::renderPiece (int first, int n, float* left, float* right, Target target,
                                Tarnex::Gains::DeferredZeroAdds* zeros) noexcept
{
    bool onlyOffsets = true;
    int limit = std::min (subBlockSize.load(), largestSubBlock);
    auto& control = controlStage.getStage();
    float* const monoSignal = buffer (monoBuffer);

    // One thread renders the piece: the blocks note it here, not in every sub-block's pass.
    for (auto* block : std::initializer_list<Tarnex_XModdedProcessor*> { this, &controlStage, &generatorStage,
                                                                         &sampleHoldStage, &mixerStage })
        block->noteProcessingThread();

    for (int pos = 0; pos < n;)
    {
        control.prepareSubBlock (keyboard.anyHeld());
        // Sub-blocks end at the next control event, so it falls on a boundary. The 1 keeps the
        // loop moving if the distance is 0. Within a piece the limit can shrink but not grow: an
        // event 10 samples away turns steps of 32 into steps of 10.
        limit = std::min (limit, std::max (1, control.nextEventDistance()));
        const int step = std::min (limit, n - pos);

        if (onSubBlock)
            onSubBlock (step);

        updateSubBlockParameters (step);
        const bool rendered = processSubBlock (pos, step);

        // The pan is taken before and after its slew, so the gains ramp across the sub-block and
        // the next one continues from the same value.
        updatePan();
        const auto before = static_cast<float> (panSlew.current);
        panSlew.advance (step);
        const auto after = static_cast<float> (panSlew.current);

        // Straight into the output: the same products, without a pass through scratch buffers.
        const float a0 = panGain * (1.0f - before), b0 = panGain * (1.0f + before);
        const float a1 = panGain * (1.0f - after), b1 = panGain * (1.0f + after);

        float* const a = left + first + pos;
        float* const b = right + first + pos;
        const float* const signal = monoSignal + pos;

        // Silence at steady positive gains: the zeros' products are +0, which a sum takes at
        // its end and buffers of +0 hold already.
        const bool steadySilence = ! rendered && a0 == a1 && b0 == b1 && a0 > 0.0f && b0 > 0.0f;

        // The pointer is read just for the adding target. If take declines the stretch, the full
        // addition further down handles it.
        if (steadySilence && target == Target::add && zeros->take (first + pos, step))
        {
            addSilentOffsets (a, b, signal, step, a0, b0);
        }
        else if (steadySilence && target == Target::writeOverZeros)
        {
            writeSilentOffsets (a, b, signal, step, a0, b0);
        }
        else if (target == Target::add)
        {
            // Adding silence makes no negative zero where there was none; sound can.
            if (rendered)
            {
                // Zeros deferred from earlier stretches must go in before this sound: adding +0
                // later would turn a negative zero it leaves into a positive one.
                if (! zeros->isEmpty())
                    zeros->apply (left, right);

                zeros->mayHoldNegativeZeros = true;
            }

            Tarnex::Gains::addSplitWithGainRamps (a, b, signal, step, a0, b0, a1, b1);
            onlyOffsets = false;
        }
        else
        {
            Tarnex::Gains::splitWithGainRamps (a, b, signal, step, a0, b0, a1, b1);
            onlyOffsets = false;
        }

        pos += step;
    }

    // All three must hold: no key down, the mixer below its threshold and the glide at rest.
    const bool releasing = ! keyboard.anyHeld() && mixerStage.isSilent (silentGain) && ! glide.isMoving();

    // A repeating envelope keeps the voice going, but in Poly this applies to the last started
    // voice alone; the others still switch off.
    if (releasing && (! keepAlive || (polyMode && ! isLastStarted())))
        reset();

    return onlyOffsets;
}

bool QuorrelVoice::processSubBlock (int position, int n) noexcept
{
    // Called on the stages themselves (final classes), not through base pointers: every voice
    // does this every sub-block, mostly to find the queues empty. The render noted the thread.
    controlStage.drainQueuedParameters (n);
    generatorStage.drainQueuedParameters (n);
    sampleHoldStage.drainQueuedParameters (n);
    mixerStage.drainQueuedParameters (n);

    auto& control = controlStage.getStage();

    if (control.lfoClock())
        shTrigger = true;

    // An idle envelope stays idle through the sub-block, and only a rendering one (which an
    // open amplifier gain makes of an active voice) reads its zeros.
    const bool envelopeWritten = control.envelope.getStage() != Envelope::idle
                                 || (active && mixerStage.getStage().isGainActive());
    // With envelopeWritten false the envelope buffer is not to be read, which is why envelopeEnd
    // falls back to 0.
    control.advance (n, envelopeWritten);
    const bool audible = mixerStage.isAudible (control.isEnvelopeActive());
    const bool renders = audible && active;
    const float envelopeEnd = envelopeWritten ? buffer (envelopeBuffer)[n - 1] : 0.0f;

    // shHeld still has the value from the last rendered sub-block, as sample and hold runs further
    // down. Its modulation therefore arrives one sub-block late.
    const VoiceControls controls { control, envelopeEnd, generatorStage.getNotePitch(), shHeld, fmShDepth, renders };
    generatorStage.updateModulation (controls);
    mixerStage.updateModulation (controls);

    if (renders)
    {
        // Wakes the modulators just on the step from silence to sound, before the pulse width and
        // the oscillators are worked out.
        if (! wasAudible)
            setModulatorsAwake (true);

        generatorStage.applyPulseWidth();
        // The order follows the signal: 32 output samples need 64 oscillator samples, which sample
        // and hold and then the mixer work from.
        generatorStage.renderOscillators (2 * n);
        sampleHoldStage.process (2 * n, shTrigger);
        mixerStage.process (position, n);
        shHeld = sampleHoldStage.getOutput();
        wasAudible = true;
    }
    else
    {
        // Tiny offsets instead of exact zeros keep the filters downstream out of denormals.
        float* const signal = buffer (monoBuffer) + position;
        std::fill (signal, signal + n, 0.0f);
        signal[0] = silentStart;
        signal[n / 2] = silentMiddle;
        // An inactive voice can still count as audible, so this keeps that result instead of
        // false; such a voice does not wake its modulators again on becoming active.
        wasAudible = audible;
    }

    // A trigger lasts for one sub-block; one that arrives during silence is dropped, not saved for
    // the next sound.
    shTrigger = false;
    return renders;
}

} // namespace Tarnex
