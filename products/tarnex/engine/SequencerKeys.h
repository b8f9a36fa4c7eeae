#pragma once

namespace Tarnex
{

/** What the synthesiser uses of the step sequencer: whether it takes the played keys, and
    where it hears them. No sequencer (a null pointer) is the sequencer switched off. Audio
    thread. */
class SequencerKeys
{
public:
    /** In this play mode a released newest key does not restart the older held one. */
    static constexpr int noRestartPlayMode = 3;

    virtual ~SequencerKeys() = default;

    /** False while the sequencer's mode is "Off". */
    virtual bool isOn() const noexcept = 0;

    /** The sequencer plays the keys itself instead of the voices. */
    virtual bool isCapturingKeys() const noexcept = 0;

    virtual int getPlayMode() const noexcept = 0;
    virtual void keyDown (int note, int velocity, int channel, int heldKeys) noexcept = 0;
    virtual void keyUp (int note, int heldKeys) noexcept = 0;
    virtual void resetPosition() noexcept = 0;
};

} // namespace Tarnex
