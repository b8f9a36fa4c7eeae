#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace korvane::upb
{

/** Plays a short test note each time a patch is loaded while audition is on.

    The message thread sends note-on and note-off into the keyboard state; the processor's
    block code merges that state into each block's MIDI. The note always goes out on channel 1
    with velocity 0.5 and stops after getNoteLength() milliseconds, at the next load, or when
    audition is switched off.
*/
class AuditionProcessor : private juce::Timer
{
public:
    static constexpr int channel = 1;
    static constexpr float velocity = 0.5f;

    AuditionProcessor() = default;
    ~AuditionProcessor() override;

    /** Switching off ends a sounding note at once. Message thread. */
    void setAuditionActive (bool shouldBeActive);
    bool isAuditionActive() const noexcept { return active.load(); }
    bool isNotePlaying() const noexcept { return notePlaying.load(); }

    /** Called after every patch load: ends a sounding note and, while audition is on, starts a
        new one of `note`. Message thread. */
    void restartNote();

    /** The length of the test note in milliseconds. */
    virtual int getNoteLength() const { return 1000; }

    /** Merged into the block's MIDI on the audio thread. */
    juce::MidiKeyboardState keyboardState;

    /** The test note's number; written on the message thread. A change reaches only the next
        note: the sounding one still gets its own note-off. */
    int note = 60;

private:
    void timerCallback() override;
    void stopSoundingNote();

    std::atomic<bool> active { false };
    std::atomic<bool> notePlaying { false };
    int soundingNote = -1;

    JUCE_DECLARE_NON_COPYABLE (AuditionProcessor)
};

} // namespace korvane::upb
