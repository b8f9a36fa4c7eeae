#pragma once

#include "tarnex/widgets/KV_FilmStripComponentWrapper.h"

#include <array>

namespace Tarnex
{

/** A note shown as a frame of the note strip. A drag snaps to the C notes 24 .. 120 (the
    upper one when halfway) unless Shift is held. The sequencer's step displays only show:
    their owner turns their mouse off. Message thread. */
class Tarnex_NoteDisplay : public KV_FilmStripComponentWrapper
{
public:
    static constexpr std::array<int, 9> cNotes { 24, 36, 48, 60, 72, 84, 96, 108, 120 };

    Tarnex_NoteDisplay();

    double snapValue (double attemptedValue, DragMode) override;

    /** The C note nearest to the value; halfway goes up. */
    static double nearestC (double value);
};

/** A step's velocity shown as a frame of the velocity strip; it only shows. */
class Tarnex_VelocityDisplay : public KV_FilmStripComponentWrapper
{
public:
    Tarnex_VelocityDisplay();
};

} // namespace Tarnex
