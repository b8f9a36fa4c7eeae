#pragma once

#include "tarnex/stages/ControlStage.h"

namespace Tarnex
{

/** The control data of one voice sub-block, gathered once by the voice; each stage turns it
    into its own modulation with its own depths. The control stage is passed whole so its LFO
    cosine is computed only when a stage reads it. Audio thread. */
struct VoiceControls
{
    const ControlStage& control;
    float envelope;               // the control envelope at the sub-block's last sample
    float notePitch;              // the voice's pitch word, 1/65536 octave
    float sampleHold;             // the sample-and-hold output held since the last clock
    float sampleHoldPitchDepth;   // "VCO1FmShDepth": how far the held value bends the pitch
    bool renders;                 // the sub-block renders audio
};

} // namespace Tarnex
