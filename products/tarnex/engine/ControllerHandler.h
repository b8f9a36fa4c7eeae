#pragma once

namespace Tarnex
{

/** Where the synthesiser hands MIDI controllers: the processor's controller manager. */
class ControllerHandler
{
public:
    virtual ~ControllerHandler() = default;

    /** While a controller is being learnt the synthesiser passes nothing on. */
    virtual bool isLearning() const noexcept = 0;
    virtual void handleControllerMessage (int channel, int number, int value) noexcept = 0;
};

} // namespace Tarnex
