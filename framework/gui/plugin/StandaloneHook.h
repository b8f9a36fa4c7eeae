#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace korvane::gui
{

/** What the settings windows need of the standalone program's plug-in holder. */
class StandaloneHolder
{
public:
    virtual ~StandaloneHolder() = default;

    virtual juce::AudioDeviceManager& getDeviceManager() = 0;
    virtual juce::AudioProcessor* getProcessor() = 0;

    /** The channel layouts the program was built with; may be empty. */
    virtual juce::Array<juce::AudioProcessor::BusesLayout> getChannelLayouts() const { return {}; }

    /** The input may feed back into the output (a microphone next to the speakers). */
    virtual bool hasFeedbackRisk() const = 0;

    /** The "Mute audio input" state; the holder stores it when it is destroyed. */
    virtual juce::Value& getMuteInputValue() = 0;
};

/** The hook the standalone host installs so that the framework's windows find its holder
    (in practice: the first of the desktop's windows that is the host's main window). Plug-ins
    never install it. Message thread. */
struct StandaloneHook
{
    using Finder = std::function<StandaloneHolder*()>;

    static void install (Finder finder);
    static void remove();

    /** The holder, when this process is the standalone program and its host installed the
        hook; otherwise null. */
    static StandaloneHolder* findHolder (const juce::AudioProcessor& processor);
};

} // namespace korvane::gui
