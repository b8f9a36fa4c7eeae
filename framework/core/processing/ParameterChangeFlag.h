#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvane
{

/** A flag that any change of a processor's parameters raises, from whichever thread makes it;
    the audio thread takes it at the start of a block (a sleeping instrument wakes on it).
    Build and destroy it on the message thread, after the processor's parameters exist and
    before they go. */
class ParameterChangeFlag final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterChangeFlag (juce::AudioProcessor& processor);
    ~ParameterChangeFlag() override;

    /** For a change that reaches the sound by another way than a parameter (a loaded state). */
    void raise() noexcept { raised.store (true, std::memory_order_release); }

    /** True once for every run of changes since the last call. */
    bool take() noexcept
    {
        return raised.load (std::memory_order_acquire) && raised.exchange (false, std::memory_order_acq_rel);
    }

private:
    void parameterValueChanged (int, float) override { raise(); }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& owner;
    std::atomic<bool> raised { true };

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeFlag)
};

} // namespace korvane
