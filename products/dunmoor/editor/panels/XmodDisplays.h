#pragma once

#include "gui/forms/Parameter_Display.h"
#include "gui/forms/XMod_Parameter_Display.h"

namespace Dunmoor::Components
{

/** Names the selected destination, centred, and keeps the name. Message thread. */
class ParameterDisplay : public korvane::gui::Parameter_Display
{
public:
    explicit ParameterDisplay (juce::AudioProcessorValueTreeState& parameterState) : Parameter_Display (parameterState, nullptr) {}

    void handleAsyncUpdate() override;
    void resized() override;
};

/** The sub-parameter last touched with its value: highlighted, then dimmed with both texts
    kept. Message thread. */
class XmodParameterDisplay : public korvane::gui::XMod_Parameter_Display
{
public:
    using XMod_Parameter_Display::XMod_Parameter_Display;

    void timerCallback() override;
    void resized() override;
};

} // namespace Dunmoor::Components
