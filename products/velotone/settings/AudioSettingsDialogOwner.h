#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** What Velotone's editor needs of the standalone program to open its "Audio/MIDI Settings"
    dialog: the program's plug-in holder implements it. In a plug-in there is none. Message
    thread. */
class AudioSettingsDialogOwner
{
public:
    /** Gets the channel row's item id (1 = all channels, 2 ... 17 = channels 1 to 16) each
        time the user changes it in the dialog it was given to. */
    using ChannelCallback = std::function<void (int itemId)>;

    virtual ~AudioSettingsDialogOwner() = default;

    /** Opens the dialog asynchronously and returns at once. The channel row starts at
        midiChannel (0 = all, 1 ... 16); an empty callback makes the row change nothing. */
    virtual void showAudioSettingsDialog (int midiChannel, ChannelCallback channelChosen) = 0;

    /** The standalone program's holder, reached through its main window, when the processor
        runs in the standalone program; otherwise null. */
    static AudioSettingsDialogOwner* find (const juce::AudioProcessor& processor);
};
