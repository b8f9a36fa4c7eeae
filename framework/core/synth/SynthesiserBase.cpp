/*
 * Assigns notes to voices and keeps a stack of held keys, so that in the monophonic modes
 * releasing a key can return to the one before. handleMidiEvent puts each note-on on the stack,
 * then startNote plays it on one voice or, in unison, on the usable ones; note-offs go to stopNote
 * or, in the monophonic modes, to releaseNote. findSoundAndVoice picks the single voice and falls
 * back on stealing. The methods that change the stack take the inherited lock, which is
 * re-entrant, so they can call each other while holding it.
 */
#include "core/synth/SynthesiserBase.h"

#include <algorithm>

namespace korvane
{

SynthesiserBase::SynthesiserBase()
{
    // Reserve exactly noteStackCapacity entries: JUCE's growth rule would round the request
    // up, and the first removal would then shrink the surplus away on the audio thread.
    noteStack.resize (noteStackCapacity);
    noteStack.minimiseStorageOverheads();
    noteStack.clearQuick();
}

SynthesiserBase::~SynthesiserBase() = default;

void SynthesiserBase::connectVoicesToNoteStack()
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (auto* base = asVoiceBase (voice))
            base->setNoteStack (&noteStack);

    // Voices added afterwards have neither the stack nor a slot in this list until the method is
    // called again.
    stealCandidates.reserve ((size_t) voices.size());
}

void SynthesiserBase::setAllVoicesRetrigger()
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (auto* base = asVoiceBase (voice))
            base->setRetrigger (true);
}

void SynthesiserBase::startNote (int channel, int note, float velocity, bool retrigger)
{
    if (unisonEnabled)
        startUnisonNote (channel, note, velocity, retrigger);
    else
        startPolyNote (channel, note, velocity, retrigger);
}

void SynthesiserBase::startPolyNote (int channel, int note, float velocity, bool retrigger)
{
    if (! isValidNote (channel, note))
        return;

    // Held from the choice of the voice to its start, so that no other thread can take the voice
    // in between.
    const juce::ScopedLock sl (lock);

    const auto [sound, voice] = findSoundAndVoice (channel, note);

    if (sound == nullptr || voice == nullptr)
        return;

    // startVoice calls the voice's own startNote, so a flag set after it would come too late for
    // this note.
    voice->setRetrigger (retrigger);
    startVoice (voice, sound, channel, note, velocity);
    setLastAllocatedVoice (voice);
}

void SynthesiserBase::startUnisonNote (int channel, int note, float velocity, bool retrigger)
{
    if (! isValidNote (channel, note) || voices.isEmpty())
        return;

    const juce::ScopedLock sl (lock);
    const auto numUsable = getNumUsableVoices();

    for (auto* sound : sounds)
    {
        // There is no search and no stealing: each usable voice is taken over whatever it is
        // playing, and voices beyond the limit are left alone.
        for (int i = 0; i < numUsable; ++i)
        {
            auto* voice = voices.getUnchecked (i);

            if (auto* base = asVoiceBase (voice))
                base->setRetrigger (retrigger);

            startVoice (voice, sound, channel, note, velocity);
        }

        // With reuseLastVoice set, the next note started without unison goes to the first voice,
        // unless another voice already plays that note.
        setLastAllocatedVoice (asVoiceBase (voices.getFirst()));
    }
}

void SynthesiserBase::stopNote (int channel, int note)
{
    const juce::ScopedLock sl (lock);
    stopVoicesPlayingNote (channel, note);
    removeFromNoteStack (note);
}

void SynthesiserBase::releaseNote (int channel, int note)
{
    const juce::ScopedLock sl (lock);

    stopVoicesPlayingNote (channel, note);

    // The stack is read before the key is removed, so the newest key is last and the one to return
    // to sits just before it. With 60 and then 64 held, releasing 64 replays 60; releasing 60
    // leaves 64 sounding and only shortens the stack.
    if (noteStack.size() >= 2 && noteStack.getLast().getNoteNumber() == note)
    {
        // Last-note priority: the previous held key sounds again.
        const auto& previous = noteStack.getReference (noteStack.size() - 2);
        // Copied out before startNote: the voices have a pointer to the stack, and a change to it
        // during the start could leave the reference on another entry.
        const auto previousChannel = previous.getChannel();
        const auto previousNote = previous.getNoteNumber();
        const auto previousVelocity = previous.isNoteOnOrOff() ? (float) previous.getVelocity() / 127.0f
                                                                : 0.0f;

        startNote (previousChannel, previousNote, previousVelocity, keyboardMode != monoLegato);
    }

    removeFromNoteStack (note);
}

void SynthesiserBase::setKeyboardMode (int mode)
{
    // Under a value outside the three modes, handleMidiEvent still fills the stack but starts and
    // stops no notes. Voices already sounding are not touched by a change of mode.
    keyboardMode = mode;

    if (mode == polyphonic)
        reuseLastVoice = false;
    else if (mode == monoLegato || mode == monoRetrigger)
        reuseLastVoice = true;
}

void SynthesiserBase::setLastAllocatedVoice (SynthesiserVoiceBase* voice)
{
    // The pointer is not owned, and findSoundAndVoice uses it without looking it up in the voice
    // list, so it must not outlive the voice.
    lastAllocatedVoice.store (voice);
}

SynthesiserBase::SoundAndVoice SynthesiserBase::findSoundAndVoice (int channel, int note)
{
    const juce::ScopedLock sl (lock);

    SoundAndVoice result;

    for (auto* sound : sounds)
    {
        if (sound->appliesToNote (note) && sound->appliesToChannel (channel))
        {
            result.sound = sound;
            break;
        }
    }

    if (result.sound == nullptr)
        return result;

    // A voice already playing the note restarts it rather than doubling it; every voice is
    // searched, the inactive tail of the list included.
    for (auto* voice : voices)
        if (voice->getCurrentlyPlayingNote() == note && voice->isPlayingChannel (channel))
            if (auto* base = asVoiceBase (voice))
                result.voice = base;

    // The last voice is taken even while it still sounds, which keeps these modes to one voice.
    // Before the first note the pointer is null and the search for a free voice follows.
    if (result.voice == nullptr && reuseLastVoice)
        result.voice = lastAllocatedVoice.load();

    if (result.voice != nullptr)
    {
        result.voice->setReused (true);
        return result;
    }

    if ((result.voice = asVoiceBase (findFreeVoice (result.sound, channel, note, false))) != nullptr)
        return result;

    if ((result.voice = asVoiceBase (findVoiceToSteal (result.sound, channel, note))) != nullptr)
        result.voice->setReused (true);

    return result;
}

void SynthesiserBase::stopVoicesPlayingNote (int channel, int note)
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (voice->getCurrentlyPlayingNote() == note && voice->isPlayingChannel (channel))
        {
            voice->setKeyDown (false);
            voice->stopNote (0.0f, true);
        }
    }
}

// The note stack is left as it is. Unless clearNoteStack is called too, a later releaseNote can
// return to a key from before the stop.
void SynthesiserBase::stopAllVoices (bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        voice->setKeyDown (false);
        voice->stopNote (0.0f, allowTailOff);
    }
}

// Entries match on the note number alone, whatever their channel. From 60, 64, 64, removing 64
// takes out index 1, moves on to index 2 and ends, leaving 60, 64.
void SynthesiserBase::removeFromNoteStack (int note)
{
    const juce::ScopedLock sl (lock);

    // The index moves on after a removal too: the monophonic replay appends a second copy
    // of the newest note and relies on only the first of two adjacent copies going.
    for (int i = 0; i < noteStack.size(); ++i)
        if (noteStack.getReference (i).getNoteNumber() == note)
            noteStack.remove (i);
}

void SynthesiserBase::clearNoteStack() noexcept
{
    const juce::ScopedLock sl (lock);
    noteStack.clearQuick();
}

// Looks only for an idle voice and ignores the request to steal; findSoundAndVoice calls
// findVoiceToSteal itself when this gives null.
juce::SynthesiserVoice* SynthesiserBase::findFreeVoice (juce::SynthesiserSound* sound, int, int, bool) const
{
    const juce::ScopedLock sl (lock);
    const auto numUsable = getNumUsableVoices();

    for (int i = 0; i < numUsable; ++i)
    {
        auto* voice = voices.getUnchecked (i);

        if (! voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;
    }

    return nullptr;
}

// Goes through the usable voices in passes, oldest first in each: a voice on the same note, a
// released one, one held only by a pedal, then any other that is not guarded. With 40, 52 and 67
// held by keys and 70 arriving, 40 and 67 are guarded, so 52 goes.
juce::SynthesiserVoice* SynthesiserBase::findVoiceToSteal (juce::SynthesiserSound* sound, int, int note) const
{
    const juce::ScopedLock sl (lock);
    const auto numUsable = getNumUsableVoices();

    // Stealing must not allocate: connectVoicesToNoteStack reserves one slot per voice.
    jassert (stealCandidates.capacity() >= (size_t) numUsable);

    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    stealCandidates.clear();

    for (int i = 0; i < numUsable; ++i)
    {
        auto* voice = voices.getUnchecked (i);

        if (! voice->canPlaySound (sound))
            continue;

        // An insertion sort: the voice goes in front of the first one that started after it, which
        // keeps the oldest at the front.
        const auto position = std::find_if (stealCandidates.begin(), stealCandidates.end(),
                                            [voice] (const juce::SynthesiserVoice* other)
                                            { return voice->wasStartedBefore (*other); });
        stealCandidates.insert (position, voice);

        // The lowest and highest notes that are still held (by key or pedal) are kept
        // as long as anything else can go.
        if (! voice->isPlayingButReleased())
        {
            const auto voiceNote = voice->getCurrentlyPlayingNote();

            if (low == nullptr || voiceNote < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || voiceNote > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // A single held voice is both lowest and highest; it stays guarded as low, and the last line
    // then returns it if nothing else can go.
    if (top == low)
        top = nullptr;

    const auto unguarded = [&] (const juce::SynthesiserVoice* voice) { return voice != low && voice != top; };

    for (auto* voice : stealCandidates)
        if (voice->getCurrentlyPlayingNote() == note)
            return voice;

    for (auto* voice : stealCandidates)
        if (unguarded (voice) && voice->isPlayingButReleased())
            return voice;

    for (auto* voice : stealCandidates)
        if (unguarded (voice) && ! voice->isKeyDown())
            return voice;

    for (auto* voice : stealCandidates)
        if (unguarded (voice))
            return voice;

    // Reached when only guarded voices remain: with 40 and 67 held on two voices, 67 goes and the
    // bass note stays. The result is null when no usable voice can play the sound.
    return top != nullptr ? top : low;
}

void SynthesiserBase::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();

    if (message.isNoteOn())
    {
        // Comes before startNote so that the legato test below counts the new key: a size of 1
        // means no other key is held and the note retriggers, while 2 or more continues without a
        // retrigger.
        appendToNoteStack (message);

        const auto note = message.getNoteNumber();
        const auto velocity = (float) message.getVelocity() / 127.0f;

        if (keyboardMode == polyphonic || keyboardMode == monoRetrigger)
            startNote (channel, note, velocity, true);
        else if (keyboardMode == monoLegato)
            startNote (channel, note, velocity, noteStack.size() == 1);
    }
    else if (message.isNoteOff())
    {
        // JUCE reports a note-on with velocity 0 as a note-off, so it arrives here as well.
        if (keyboardMode == polyphonic)
            stopNote (channel, message.getNoteNumber());
        else if (keyboardMode == monoLegato || keyboardMode == monoRetrigger)
            releaseNote (channel, message.getNoteNumber());
    }
    else
    {
        juce::Synthesiser::handleMidiEvent (message);
    }
}

void SynthesiserBase::appendToNoteStack (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (lock);

    // Making room before the add keeps the size at 192 at most. A key dropped here can no longer
    // be returned to by releaseNote.
    if (noteStack.size() >= noteStackCapacity)
        noteStack.remove (0);

    noteStack.add (message);
}

int SynthesiserBase::getNumUsableVoices() const noexcept
{
    // With 8 voices a limit of 16 gives 8, and a limit of 0 still gives 1. An empty voice list
    // gives 0, so the loops that use this count do nothing.
    return juce::jmin (voices.size(), juce::jmax (1, numActiveVoices));
}

SynthesiserVoiceBase* SynthesiserBase::asVoiceBase (juce::SynthesiserVoice* voice) noexcept
{
    // A null pointer stays null and a voice of another type becomes null, so the results of
    // findFreeVoice and findVoiceToSteal can be passed in unchecked.
    return dynamic_cast<SynthesiserVoiceBase*> (voice);
}

bool SynthesiserBase::isValidNote (int channel, int note) noexcept
{
    // A note number is never folded into range: 128 must not come out as note 0.
    return juce::isPositiveAndBelow (note, 128) && channel >= 1 && channel <= 16;
}

} // namespace korvane
