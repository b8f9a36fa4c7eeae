/*
 * Provides the sequencer's two strip displays and the rule that pulls a dragged note to a C.
 */
#include "tarnex/panels/sequencer/SequencerDisplays.h"

#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

Tarnex_NoteDisplay::Tarnex_NoteDisplay() : KV_FilmStripComponentWrapper (loadWidgetImage ("3D/tarnex-displays/note-mode.png"), 108) {}

// Values outside the list go to its nearest end. Between two Cs the distances decide: 29 is 5
// above 24 and 7 below 36, so it gives 24, while 30 is halfway and gives 36.
double Tarnex_NoteDisplay::nearestC (double value)
{
    if (value <= cNotes.front())
        return cNotes.front();

    for (size_t i = 1; i < cNotes.size(); ++i)
        if (value <= cNotes[i])
            return value - cNotes[i - 1] < cNotes[i] - value ? cNotes[i - 1] : cNotes[i];

    return cNotes.back();
}

double Tarnex_NoteDisplay::snapValue (double attemptedValue, DragMode)
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
        return attemptedValue;

    return nearestC (attemptedValue);
}

Tarnex_VelocityDisplay::Tarnex_VelocityDisplay()
    : KV_FilmStripComponentWrapper (loadWidgetImage ("3D/tarnex-displays/velo-mode.png"), 128)
{
    setInterceptsMouseClicks (false, false);
}

} // namespace Tarnex
