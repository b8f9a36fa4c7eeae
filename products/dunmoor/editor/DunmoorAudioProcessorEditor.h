#pragma once

#include "dunmoor/editor/PluginPanel.h"
#include "dunmoor/editor/SharedLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class DunmoorAudioProcessor;

/** The plug-in's editor window: the plug-in panel, laid out once at its design size and scaled
    to the window, and a corner resizer. It owns GUI objects only; everything it shows lives in
    the processor, so closing it loses nothing.

    Opening replays every stored setting to the settings' listeners (the view's replay sizes the
    window), loads the default patch in the AAX build when none is current, and sets the
    processor's editor-open flag; closing clears the flag. Every resize stores the scale in the
    user settings. Message thread. */
class DunmoorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::DragAndDropContainer
{
public:
    explicit DunmoorAudioProcessorEditor (DunmoorAudioProcessor& processor);
    ~DunmoorAudioProcessorEditor() override;

    Dunmoor::Panels::PluginPanel& getPluginPanel() noexcept { return pluginPanel; }
    juce::ResizableCornerComponent& getCornerResizer() noexcept { return cornerResizer; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // First in, last out: the panel's components are built and destroyed while the product's
    // look-and-feel is the desktop default.
    Dunmoor::LookAndFeel::SharedLookAndFeel lookAndFeel;
    DunmoorAudioProcessor& dunmoorProcessor;
    juce::ValueTree userSettings;
    Dunmoor::Panels::PluginPanel pluginPanel;
    juce::ResizableCornerComponent cornerResizer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DunmoorAudioProcessorEditor)
};
