#pragma once

#include "dunmoor/browser/PatchBrowser.h"
#include "dunmoor/editor/PresetDisplay.h"
#include "gui/plugin/PluginHeaderComponent.h"

namespace Dunmoor::Components
{

/** The framework header with Dunmoor's two buttons at its right: extend/collapse ("extendedMode"
    of the user settings) and keyboard/sequencer ("keySeqView" of the instance). Both toggle
    through the parameter state's undo manager, so the footer's undo takes a view change back.
    Message thread. */
class PluginHeader : public korvane::gui::PluginHeaderComponent<PresetDisplay, PatchBrowser>
{
public:
    using Base = korvane::gui::PluginHeaderComponent<PresetDisplay, PatchBrowser>;
    static constexpr juce::uint32 iconColour = 0xffe8e2d8;

    explicit PluginHeader (juce::AudioProcessorValueTreeState& parameterState);

    juce::Button& getExtendButton() noexcept { return *extendButton; }
    juce::Button& getViewButton() noexcept   { return *viewButton; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void resized() override;

private:
    void toggle (juce::ValueTree& tree, const juce::Identifier& property);

    std::unique_ptr<korvane::gui::DrawableButton> extendButton, viewButton;

    JUCE_DECLARE_NON_COPYABLE (PluginHeader)
};

} // namespace Dunmoor::Components
