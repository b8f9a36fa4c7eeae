#pragma once

#include "core/synth/SynthesiserVoiceBase.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace korvane
{

/** A juce::Synthesiser with a note stack for last-note priority, a limit on the voices that
    may be allocated, polyphonic and monophonic keyboard modes, and unison.

    Every voice added must be a SynthesiserVoiceBase. Add the voices and sounds, then call
    connectVoicesToNoteStack once.
*/
class SynthesiserBase : public juce::Synthesiser
{
public:
    enum KeyboardMode
    {
        polyphonic = 0,
        monoLegato = 1,
        monoRetrigger = 2
    };

    /** Room the note stack is given at construction; it never grows past it. */
    static constexpr int noteStackCapacity = 192;

    SynthesiserBase();
    ~SynthesiserBase() override;

    /** Hands every voice the note stack and sizes the stealing scratch list to the voices. */
    virtual void connectVoicesToNoteStack();

    /** Makes the next note of every voice a fresh one. */
    virtual void setAllVoicesRetrigger();

    /** Starts a note on all active voices when unison is on, else on one voice.
        Channel 1-16, note 0-127, velocity 0-1; a note or channel out of range is ignored. */
    virtual void startNote (int channel, int note, float velocity, bool retrigger);
    virtual void startPolyNote (int channel, int note, float velocity, bool retrigger);
    virtual void startUnisonNote (int channel, int note, float velocity, bool retrigger);

    /** Releases the voices playing the note and forgets the key. */
    virtual void stopNote (int channel, int note);

    /** Releases the note and, when it was the newest held key, returns to the previous one. */
    virtual void releaseNote (int channel, int note);

    /** 0 polyphonic, 1 monophonic legato, 2 monophonic retrigger; other values are stored
        without changing whether the last voice is reused. */
    virtual void setKeyboardMode (int mode);

    virtual void setLastAllocatedVoice (SynthesiserVoiceBase* voice);

    struct SoundAndVoice
    {
        juce::SynthesiserSound* sound = nullptr;
        SynthesiserVoiceBase* voice = nullptr;
    };

    /** The first sound for the note and the voice to play it: one already playing the note,
        else the last allocated voice when it is reused, else a free active voice, else a
        stolen one. No sound gives no voice. */
    SoundAndVoice findSoundAndVoice (int channel, int note);

    /** Key up and a release with tail-off for every voice playing the note on the channel;
        the sustain pedal is not consulted. */
    void stopVoicesPlayingNote (int channel, int note);

    void stopAllVoices (bool allowTailOff);

    /** Removes the stack entries with the note, oldest first; an entry directly after a
        removed one is skipped, so of two adjacent copies only the first goes per call. */
    void removeFromNoteStack (int note);

    /** Empties the note stack but keeps its storage. */
    void clearNoteStack() noexcept;

protected:
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int channel, int note,
                                           bool stealIfNoneAvailable) const override;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int channel,
                                              int note) const override;
    void handleMidiEvent (const juce::MidiMessage& message) override;

    /** Appends a note-on; when the stack is full the oldest entry makes room, so the stack
        never reallocates. */
    void appendToNoteStack (const juce::MidiMessage& message);

    /** The number of voices, from the start of the list, that may be allocated. */
    int getNumUsableVoices() const noexcept;

    int numActiveVoices = 16;
    int keyboardMode = polyphonic;
    NoteStack noteStack;
    std::atomic<SynthesiserVoiceBase*> lastAllocatedVoice { nullptr };
    mutable std::vector<juce::SynthesiserVoice*> stealCandidates;
    bool reuseLastVoice = false;
    bool unisonEnabled = false;

private:
    static SynthesiserVoiceBase* asVoiceBase (juce::SynthesiserVoice* voice) noexcept;
    static bool isValidNote (int channel, int note) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthesiserBase)
};

} // namespace korvane
