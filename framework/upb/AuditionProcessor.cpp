/*
 * Sounds one test note per restart: the note-on starts a timer, and that timer, the next restart
 * or switching off sends the matching note-off.
 */
#include "upb/AuditionProcessor.h"

namespace korvane::upb
{

AuditionProcessor::~AuditionProcessor()
{
    stopTimer();
}

void AuditionProcessor::setAuditionActive (bool shouldBeActive)
{
    active = shouldBeActive;

    if (! shouldBeActive && notePlaying)
        stopSoundingNote();
}

void AuditionProcessor::restartNote()
{
    if (! active)
        return;

    if (notePlaying)
        stopSoundingNote();

    // Kept apart from note, so that the later note-off names the key that was pressed; a note of
    // 130 sounds as 127.
    soundingNote = juce::jlimit (0, 127, note);
    keyboardState.noteOn (channel, soundingNote, velocity);
    startTimer (getNoteLength());
    notePlaying = true;
}

void AuditionProcessor::timerCallback()
{
    if (active)
        stopSoundingNote();
}

void AuditionProcessor::stopSoundingNote()
{
    if (soundingNote >= 0)
        keyboardState.noteOff (channel, soundingNote, velocity);

    soundingNote = -1;
    notePlaying = false;
    stopTimer();
}

} // namespace korvane::upb
