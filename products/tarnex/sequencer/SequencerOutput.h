#pragma once

namespace Tarnex
{

/** Where the step sequencer's notes go: the processor, which starts and releases them on the
    synthesiser. Called on the audio thread; implementations must not allocate or block. */
class Tarn_SequencerOutput
{
public:
    virtual ~Tarn_SequencerOutput() = default;

    /** note 0..127, velocity 1..127. */
    virtual void sequencerNoteOn (int channel, int note, int velocity) = 0;
    virtual void sequencerNoteOff (int channel, int note) = 0;

    /** Releases every sounding voice (a key released in "Key" play or the arpeggiator). */
    virtual void releaseAllVoices() = 0;
};

} // namespace Tarnex
