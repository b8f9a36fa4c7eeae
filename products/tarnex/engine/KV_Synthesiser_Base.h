#pragma once

#include "tarnex/engine/HeldKeys.h"
#include "tarnex/engine/SequencerKeys.h"
#include "tarnex/engine/SynthVoice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace Tarnex
{

/** The voice manager under Tarnex's synthesiser: the held keys, the keyboard modes (Mono,
    Legato, Duo, Poly), unison, the voice-count limit, voice choice and stealing among the
    counted voices, the last started voice, and the hand-off of keys to the step sequencer.

    Duo: every key goes to the one reused voice, whose own keyboard holds all of them and
    sounds the lowest; only the first key retriggers, and the last key up releases it.

    Voices are added on the message thread; everything else runs on the audio thread inside
    JUCE's block rendering and allocates nothing.
*/
class KV_Synthesiser_Base : public juce::Synthesiser
{
public:
    static constexpr int maximumVoices = 6;

    KV_Synthesiser_Base (juce::AudioProcessorValueTreeState* state, SequencerKeys* sequencer);

    /** Adds a voice to JUCE's array and to the voice list, in index order. */
    SynthVoice* addSynthVoice (SynthVoice* voice);

    void handleMidiEvent (const juce::MidiMessage& message) override;

    /** The first free voice among the counted ones; never steals. */
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int channel, int note,
                                           bool stealIfNoneAvailable) const override;

    /** JUCE's stealing order (oldest on this note, oldest released, oldest without a key, oldest
        unprotected, then the protected top or bottom) among the counted voices only. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int channel, int note) const override;

    virtual void setKeyboardMode (int mode);
    void setUnison (bool on);

    /** The step sequencer's note start: always retriggers. */
    void triggerNote (int channel, int note, float velocity);

    /** Stops every voice that plays this note on this channel or still holds it. */
    void releaseNote (int channel, int note);

    SynthVoice* const& getLastStartedVoiceReference() const noexcept { return lastStartedVoice; }
    int getKeyboardMode() const noexcept { return keyboardMode; }
    bool isUnison() const noexcept { return unison; }
    const HeldKeys& getHeldKeys() const noexcept { return noteStack; }
    int getNumSynthVoices() const noexcept { return numSynthVoices; }
    SynthVoice* getSynthVoice (int i) const noexcept { return synthVoices[static_cast<size_t> (i)]; }

protected:
    bool sequencerIsOn() const noexcept { return sequencer != nullptr && sequencer->isOn(); }
    bool sequencerTakesKeys() const noexcept { return sequencerIsOn() && sequencer->isCapturingKeys(); }

    void startMonoNote (int channel, int note, float velocity, bool retrigger);
    void startUnisonNote (int channel, int note, float velocity, bool retrigger);
    void releaseMonoNote (int channel, int note, bool inUnison);
    void startDuoNote (int channel, int note, float velocity);
    void releaseDuoNote (int channel, int note);
    SynthVoice* findVoiceForNote (int channel, int note);
    juce::SynthesiserSound* soundFor (int channel, int note) const;
    void startSynthVoice (SynthVoice* voice, juce::SynthesiserSound* sound, int channel, int note, float velocity);
    void keyUp (int note) noexcept;

    juce::AudioProcessorValueTreeState* valueTreeState;
    SequencerKeys* sequencer;
    HeldKeys noteStack;
    SynthVoice* lastStartedVoice = nullptr;
    bool reuseLastVoice = true;
    int keyboardMode = QuorrelVoice::mono;
    int voiceCount = maximumVoices;
    std::array<SynthVoice*, maximumVoices> synthVoices {};
    int numSynthVoices = 0;
    bool unison = false;
};

} // namespace Tarnex
