/*
 * Turns MIDI keys into voice starts and stops according to keyboard mode, unison and the step
 * sequencer. A note-on enters noteStack before anything else, because the retrigger, fall-back and
 * Duo decisions read that list. The sequencer, when on, hears of each key, and while it captures
 * keys no voice is started from them here. The modes other than Poly go back to lastStartedVoice,
 * whereas Poly looks for a free voice and then steals one. The takeover and legato marks must be
 * set on a voice before it is started, since its start depends on them.
 */
#include "tarnex/engine/KV_Synthesiser_Base.h"

#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

namespace
{

float floatVelocity (const juce::MidiMessage& message) noexcept
{
    return static_cast<float> (message.getVelocity()) / 127.0f;
}

} // namespace

// Either pointer may be null: setUnison and sequencerIsOn check before they use them.
KV_Synthesiser_Base::KV_Synthesiser_Base (juce::AudioProcessorValueTreeState* state, SequencerKeys* keys)
    : valueTreeState (state), sequencer (keys)
{
    // Notes start at their own sample, not at the start of a 32-sample stretch.
    setMinimumRenderingSubdivisionSize (1, true);
}

// JUCE's array takes ownership of the voice; synthVoices holds a plain pointer to the same object,
// which saves a cast in every loop. The voice gets the current mode here, so voices added after a
// mode change start out right. At most maximumVoices may be added.
SynthVoice* KV_Synthesiser_Base::addSynthVoice (SynthVoice* voice)
{
    jassert (numSynthVoices < maximumVoices);
    addVoice (voice);
    synthVoices[static_cast<size_t> (numSynthVoices++)] = voice;
    voice->setKeyboardMode (keyboardMode);
    voice->getEngine().setModeFlags (keyboardMode == QuorrelVoice::poly, keyboardMode == QuorrelVoice::legato);
    return voice;
}

// Returns the first sound that accepts both note and channel. On null the callers start nothing.
juce::SynthesiserSound* KV_Synthesiser_Base::soundFor (int channel, int note) const
{
    for (int i = 0; i < getNumSounds(); ++i)
    {
        auto* sound = getSound (i).get();

        if (sound != nullptr && sound->appliesToNote (note) && sound->appliesToChannel (channel))
            return sound;
    }

    return nullptr;
}

// Ignores the request to steal, as findVoiceForNote does that in a step of its own. With
// voiceCount 4 and six voices, voices 0 to 3 are candidates.
juce::SynthesiserVoice* KV_Synthesiser_Base::findFreeVoice (juce::SynthesiserSound* sound, int, int, bool) const
{
    const juce::ScopedLock sl (lock);

    for (int i = 0; i < juce::jmin (voiceCount, numSynthVoices); ++i)
    {
        auto* voice = synthVoices[static_cast<size_t> (i)];

        if (! voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;
    }

    return nullptr;
}

juce::SynthesiserVoice* KV_Synthesiser_Base::findVoiceToSteal (juce::SynthesiserSound* sound, int, int note) const
{
    std::array<juce::SynthesiserVoice*, maximumVoices> byAge {};
    int usable = 0;
    juce::SynthesiserVoice* low = nullptr;   // lowest and highest held notes are protected
    juce::SynthesiserVoice* top = nullptr;

    for (int i = 0; i < juce::jmin (voiceCount, numSynthVoices); ++i)
    {
        auto* voice = synthVoices[static_cast<size_t> (i)];

        if (! voice->canPlaySound (sound))
            continue;

        // Insertion sort, oldest first: younger voices move up one place until the new one fits.
        // The array is on the stack, so nothing allocates on the audio thread.
        int k = usable++;

        for (; k > 0 && voice->wasStartedBefore (*byAge[static_cast<size_t> (k - 1)]); --k)
            byAge[static_cast<size_t> (k)] = byAge[static_cast<size_t> (k - 1)];

        byAge[static_cast<size_t> (k)] = voice;

        // Released voices do not compete for protection, so a fading bass note cannot take the
        // place of one still held.
        if (! voice->isPlayingButReleased())
        {
            const int playing = voice->getCurrentlyPlayingNote();

            if (low == nullptr || playing < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || playing > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // With a single held note both pointers meet on it; keeping just low leaves one protected
    // voice.
    if (top == low)
        top = nullptr;

    const auto first = [&] (auto&& accept) -> juce::SynthesiserVoice*
    {
        for (int i = 0; i < usable; ++i)
            if (accept (byAge[static_cast<size_t> (i)]))
                return byAge[static_cast<size_t> (i)];

        return nullptr;
    };

    // With 40, 52, 64 and 76 held in that order of age and 60 arriving, 40 and 76 are protected,
    // no voice plays 60 and none is released, so the voice on 52 is taken.
    const auto unprotected = [&] (juce::SynthesiserVoice* v) { return v != low && v != top; };

    // This test comes before protection: a repeated note takes over its own voice even if that is
    // the lowest or highest.
    if (auto* found = first ([&] (auto* v) { return v->getCurrentlyPlayingNote() == note; }))
        return found;

    if (auto* found = first ([&] (auto* v) { return unprotected (v) && v->isPlayingButReleased(); }))
        return found;

    if (auto* found = first ([&] (auto* v) { return unprotected (v) && ! v->isKeyDown(); }))
        return found;

    if (auto* found = first (unprotected))
        return found;

    // Reached when just protected voices are left, or none at all. The top goes first, so the bass
    // survives longest; without a usable voice the result is null.
    return top != nullptr ? top : low;
}

void KV_Synthesiser_Base::setKeyboardMode (int mode)
{
    keyboardMode = mode;
    // In every mode but Poly, findVoiceForNote returns to the last started voice instead of
    // looking for a free one.
    reuseLastVoice = mode != QuorrelVoice::poly;
}

void KV_Synthesiser_Base::setUnison (bool on)
{
    unison = on;

    // Unison puts the counted voices on one note, which Poly cannot share, so the mode falls to
    // Mono. The host parameter is moved too, to its plain value 0 in normalised form, so it agrees
    // with the engine. Switching unison off does not bring Poly back.
    if (on && keyboardMode == QuorrelVoice::poly)
    {
        setKeyboardMode (QuorrelVoice::mono);

        if (valueTreeState != nullptr)
            if (auto* mode = valueTreeState->getParameter (Tarnex::ParameterIDs::KeyboardMode))
                mode->setValueNotifyingHost (mode->convertTo0to1 (0.0f));
    }
}

SynthVoice* KV_Synthesiser_Base::findVoiceForNote (int channel, int note)
{
    auto* sound = soundFor (channel, note);

    if (sound == nullptr)
        return nullptr;

    // The last voice is reused whether or not it still sounds. The mark alone does not make a
    // takeover: the voice weighs it against its own activity when it starts.
    if (reuseLastVoice && lastStartedVoice != nullptr)
    {
        lastStartedVoice->getEngine().setTakenOver();
        return lastStartedVoice;
    }

    // A free voice gets no takeover mark and so begins as a fresh note.
    if (auto* free = findFreeVoice (sound, channel, note, false))
        return static_cast<SynthVoice*> (free);

    auto* stolen = static_cast<SynthVoice*> (findVoiceToSteal (sound, channel, note));

    if (stolen != nullptr)
        stolen->getEngine().setTakenOver();

    return stolen;
}

void KV_Synthesiser_Base::startSynthVoice (SynthVoice* voice, juce::SynthesiserSound* sound, int channel, int note,
                                           float velocity)
{
    // Voices receive twice the velocity: 0.5 arrives as 1 and full velocity as 2. Callers pass the
    // plain 0 to 1 value and must not double it themselves.
    startVoice (voice, sound, channel, note, 2.0f * velocity);
}

void KV_Synthesiser_Base::keyUp (int note) noexcept
{
    // Callers take the note off the list first, so the count tells the sequencer how many keys are
    // still down.
    if (sequencerIsOn())
        sequencer->keyUp (note, noteStack.size());
}

void KV_Synthesiser_Base::startMonoNote (int channel, int note, float velocity, bool retrigger)
{
    if (sequencerIsOn())
    {
        // The key is already on the list, so a count of 1 means it is the only one held.
        sequencer->keyDown (note, static_cast<int> (velocity * 127.0f), channel, noteStack.size());

        if (sequencer->isCapturingKeys())
            return;
    }

    auto* voice = findVoiceForNote (channel, note);

    if (voice == nullptr)
        return;

    voice->getEngine().setLegatoNote (! retrigger);
    startSynthVoice (voice, soundFor (channel, note), channel, note, velocity);
    lastStartedVoice = voice;
}

void KV_Synthesiser_Base::startUnisonNote (int channel, int note, float velocity, bool retrigger)
{
    if (sequencerIsOn())
    {
        sequencer->keyDown (note, static_cast<int> (velocity * 127.0f), channel, noteStack.size());

        if (sequencer->isCapturingKeys())
            return;
    }

    auto* sound = soundFor (channel, note);

    if (sound == nullptr)
        return;

    // The counted voices all start on the same note. Marking them as taken over lets those still
    // sounding carry on without a fresh start.
    for (int i = 0; i < juce::jmin (voiceCount, numSynthVoices); ++i)
    {
        auto* voice = synthVoices[static_cast<size_t> (i)];
        voice->getEngine().setTakenOver();
        voice->getEngine().setLegatoNote (! retrigger);
        startSynthVoice (voice, sound, channel, note, velocity);
    }

    if (numSynthVoices > 0)
        lastStartedVoice = synthVoices[static_cast<size_t> (numSynthVoices - 1)];
}

void KV_Synthesiser_Base::releaseMonoNote (int channel, int note, bool inUnison)
{
    // The release comes before any fall-back below, so an older key starts after the newest has
    // been let go.
    if (! sequencerTakesKeys())
        releaseNote (channel, note);

    if (noteStack.size() < 2)
    {
        noteStack.remove (note);
        keyUp (note);
        return;
    }

    // Only the newest key leads to a fall-back. With 60, 64 and 67 held, letting go of 67 starts
    // 64 again, while letting go of 60 starts nothing.
    if (noteStack.newest().note == note)
    {
        noteStack.remove (note);
        keyUp (note);

        // The list can be empty even though it had two entries: a note pressed twice is removed
        // twice over.
        if (noteStack.isEmpty() || (sequencerIsOn() && sequencer->getPlayMode() == SequencerKeys::noRestartPlayMode))
            return;

        // The older key comes back with its own channel and velocity; Legato returns to it without
        // a retrigger.
        const auto older = noteStack.newest();
        const float v = static_cast<float> (older.velocity) / 127.0f;
        const bool retrigger = keyboardMode != QuorrelVoice::legato;

        if (inUnison)
            startUnisonNote (older.channel, older.note, v, retrigger);
        else
            startMonoNote (older.channel, older.note, v, retrigger);
    }
    else
    {
        noteStack.remove (note);
        keyUp (note);
    }
}

void KV_Synthesiser_Base::startDuoNote (int channel, int note, float velocity)
{
    if (sequencerIsOn())
    {
        sequencer->keyDown (note, static_cast<int> (velocity * 127.0f), channel, noteStack.size());

        if (sequencer->isCapturingKeys())
            return;
    }

    // The first key starts the reused voice; later ones join its keyboard, which sounds the
    // lowest held key without a retrigger.
    if (noteStack.size() == 1 || lastStartedVoice == nullptr || ! lastStartedVoice->isVoiceActive())
    {
        startMonoNote (channel, note, velocity, true);
        return;
    }

    // A joining key does not restart the voice. It enters the voice's own keyboard, which moves
    // the pitch if the lowest key has changed.
    lastStartedVoice->setKeyDown (true);
    lastStartedVoice->getEngine().pressKey (note);
}

void KV_Synthesiser_Base::releaseDuoNote (int channel, int note)
{
    noteStack.remove (note);
    keyUp (note);

    if (sequencerTakesKeys() || lastStartedVoice == nullptr)
        return;

    // With 60 and 55 held, letting go of 55 moves the pitch back to 60 without a new attack;
    // letting go of the last key releases the voice.
    if (noteStack.isEmpty())
        releaseNote (channel, note);
    else
        lastStartedVoice->getEngine().letGoOfKey (note);
}

void KV_Synthesiser_Base::handleMidiEvent (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();

    // JUCE does not count a note-on of velocity 0 as a note-on but as a note-off, so such messages
    // reach the release branch.
    if (message.isNoteOn())
    {
        const int note = message.getNoteNumber();
        noteStack.add ({ channel, note, message.getVelocity() });
        const float v = floatVelocity (message);

        switch (keyboardMode)
        {
            case QuorrelVoice::mono:
                unison ? startUnisonNote (channel, note, v, true) : startMonoNote (channel, note, v, true);
                break;

            case QuorrelVoice::legato:
            {
                // The new key is on the list already, so size 1 means no other key was down and
                // the envelope may start afresh.
                const bool retrigger = noteStack.size() == 1;
                unison ? startUnisonNote (channel, note, v, retrigger) : startMonoNote (channel, note, v, retrigger);
                break;
            }

            case QuorrelVoice::duo:
                startDuoNote (channel, note, v);
                break;

            default:
                startMonoNote (channel, note, v, true);
                break;
        }
    }
    else if (message.isNoteOff())
    {
        const int note = message.getNoteNumber();

        switch (keyboardMode)
        {
            case QuorrelVoice::mono:
            case QuorrelVoice::legato:
                releaseMonoNote (channel, note, unison);
                break;

            case QuorrelVoice::duo:
                releaseDuoNote (channel, note);
                break;

            default:
                if (sequencerIsOn())
                {
                    noteStack.remove (note);
                    keyUp (note);

                    if (sequencer->isCapturingKeys())
                        return;
                }

                // If the sequencer branch has removed the note already, this second removal finds
                // nothing and changes nothing.
                noteStack.remove (note);
                releaseNote (channel, note);
                break;
        }
    }
}

void KV_Synthesiser_Base::triggerNote (int channel, int note, float velocity)
{
    // Sequencer notes bypass noteStack and the key hand-off, so they are not fed back to the
    // sequencer as pressed keys.
    if (unison)
    {
        if (auto* sound = soundFor (channel, note))
        {
            for (int i = 0; i < juce::jmin (voiceCount, numSynthVoices); ++i)
            {
                auto* voice = synthVoices[static_cast<size_t> (i)];
                voice->getEngine().setTakenOver();
                voice->getEngine().setLegatoNote (false);
                startSynthVoice (voice, sound, channel, note, velocity);
            }

            if (numSynthVoices > 0)
                lastStartedVoice = synthVoices[static_cast<size_t> (numSynthVoices - 1)];
        }

        return;
    }

    if (auto* voice = findVoiceForNote (channel, note))
    {
        voice->getEngine().setLegatoNote (false);
        startSynthVoice (voice, soundFor (channel, note), channel, note, velocity);
        lastStartedVoice = voice;
    }
}

void KV_Synthesiser_Base::releaseNote (int channel, int note)
{
    // Goes through all voices, not just the counted ones, so notes started before voiceCount was
    // lowered can still end.
    for (int i = 0; i < numSynthVoices; ++i)
    {
        auto* voice = synthVoices[static_cast<size_t> (i)];

        if (voice->getCurrentlyPlayingNote() == note && voice->isPlayingChannel (channel))
        {
            voice->setKeyDown (false);
            // JUCE's stop call carries no note number, so the voice must be told beforehand which
            // key went up.
            voice->setReleasedNote (note);
            stopVoice (voice, 0.0f, true);
        }
        else if (voice->getEngine().holdsKey (note))
        {
            // This voice sounds another note but has the key on its own keyboard. Its key-down
            // flag stays set, as a different key still holds it.
            voice->setReleasedNote (note);
            stopVoice (voice, 0.0f, true);
        }
    }
}

} // namespace Tarnex
