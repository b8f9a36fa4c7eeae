#include "DunmoorEditorPages.h"
#include "GallerySupport.h"

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/resources/ResourceLookup.h"
#include "core/macros/MacroProcessorParameter.h"
#include "gui/plugin/PluginSettingsWindow.h"

#include <iostream>

namespace
{
int renderView (DunmoorAudioProcessor& processor, bool extended, const juce::File& file, const SavePage& save,
                const std::function<void (DunmoorAudioProcessorEditor&)>& arrange = {})
{
    processor.userSettings.setProperty (Dunmoor::SettingsIds::extendedMode, extended, nullptr);
    processor.userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, 0.5, nullptr);

    DunmoorAudioProcessorEditor editor (processor);

    // A small screen limits the window; the pages show the default size whatever the screen.
    const auto height = extended ? 698 : 586;
    if (editor.getWidth() != 1300 || editor.getHeight() != height)
        editor.setSize (1300, height);

    if (arrange)
        arrange (editor);

    gallery::pumpMessages (200);
    return save (editor, file) ? 0 : 1;
}
} // namespace

int renderDunmoorEditorPages (const juce::File& folder, const SavePage& save)
{
    const gallery::DataRoot dataRoot (true);

    if (! dataRoot.installed)
        std::cerr << "dunmoor pages: no data container at " << DUNMOOR_DATA_CONTAINER << ", images will be missing\n";

    int failures = 0;
    {
        // As the VST3 wrapper makes it, so the dialogue's title names the format.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        DunmoorAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        gallery::pumpMessages (200);
        failures += renderView (processor, true, folder.getChildFile ("dunmoor-editor.png"), save);
        // The normal view with the modulation section in place of the oscilloscope.
        const auto showModulation = [&processor] (DunmoorAudioProcessorEditor&)
        {
            processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::oscilloscopeVisible, false, nullptr);
        };
        failures += renderView (processor, false, folder.getChildFile ("dunmoor-editor-normal.png"), save, showModulation);

        // Macro 1 moving three knobs, its rings shown after a press on its knob.
        failures += renderView (processor, false, folder.getChildFile ("dunmoor-editor-macros.png"), save, [&processor, showModulation] (DunmoorAudioProcessorEditor& editor)
        {
            showModulation (editor);
            auto* macro = dynamic_cast<korvane::MacroProcessorParameter*> (processor.getValueTreeStateRef().getParameter ("macro1"));
            if (macro == nullptr)
                return;
            for (const auto& [id, amount] : { std::pair { "FilterFrequency", 0.6f }, { "FilterResonance", -0.4f }, { "Osc2Detune", 0.3f } })
            {
                if (! macro->getMapping (id).isValid())
                    macro->addMapping (id);
                macro->setMappingAmount (id, amount);
            }
            processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::coronasAreVisible, 1, nullptr);
        });

        // The settings button's dialogue, as its window shows it.
        const DunmoorAudioProcessorEditor editor (processor);
        korvane::gui::PluginSettingsWindow dialogue (std::make_shared<juce::ValueTree> (processor.userSettings),
                                                     Dunmoor::Components::PluginFrame::buildSettingsList(), processor,
                                                     Dunmoor::getResourceLookup());
        failures += save (dialogue, folder.getChildFile ("dunmoor-editor-settings.png")) ? 0 : 1;
    }
    return failures;
}
