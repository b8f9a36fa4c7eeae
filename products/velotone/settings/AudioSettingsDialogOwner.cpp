/*
 * Asks the standalone hook for the processor's holder; a holder of another type gives null.
 */
#include "velotone/settings/AudioSettingsDialogOwner.h"

#include "gui/plugin/StandaloneHook.h"

AudioSettingsDialogOwner* AudioSettingsDialogOwner::find (const juce::AudioProcessor& processor)
{
    return dynamic_cast<AudioSettingsDialogOwner*> (korvane::gui::StandaloneHook::findHolder (processor));
}
