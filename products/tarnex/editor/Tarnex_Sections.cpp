#include "tarnex/editor/Tarnex_Sections.h"

namespace Tarnex
{
namespace
{
/** Selections reach nothing while no cross-modulation panel is built. */
struct NoXModSelection final : XModSelection
{
    void setSelectedParameter (const juce::String&) override {}
};

NoXModSelection noSelection;

template <std::size_t N>
void showPanels (juce::Component& section, std::array<PanelPlace, N>& places)
{
    for (auto& place : places)
        if (place.panel != nullptr)
            section.addAndMakeVisible (*place.panel);
}
} // namespace

Tarnex_FX_XMod_Section::Tarnex_FX_XMod_Section (PanelContext context)
    : Tarnex_GUI_Base (context.state, context.layoutReference),
      places { { { "XMod", { 62, 14, 1290, 342 }, nullptr },
                 { "Distortion", { 1351, 14, 231, 342 }, nullptr },
                 { "Delay/Amp", { 1582, 14, 418, 342 }, nullptr },
                 { "Reverb", { 1999, 14, 518, 342 }, nullptr } } }
{
    showPanels (*this, places);
}

Tarnex_FX_XMod_Section::~Tarnex_FX_XMod_Section() = default;

XModSelection& Tarnex_FX_XMod_Section::getXModSelection() noexcept
{
    return xmodSelection != nullptr ? *xmodSelection : noSelection;
}

void Tarnex_FX_XMod_Section::resized()
{
    for (auto& place : places)
        if (place.panel != nullptr)
            place.panel->setBounds (getReferenceArea (place.area.getX(), place.area.getY(), place.area.getWidth(),
                                                      place.area.getHeight()));
}

Tarnex_Main_Section::Tarnex_Main_Section (PanelContext context, XModSelection& xmod)
    : Tarnex_GUI_Base (context.state, context.layoutReference),
      places { { { "VCO", { 0, 0, 921, 649 }, nullptr },
                 { "S&H/LFO", { 921, 0, 146, 649 }, nullptr },
                 { "Mixer/Filter", { 1067, 0, 1500, 649 }, nullptr },
                 { "Global effects", { 0, 602, 374, 520 }, nullptr },
                 { "Keyboard/Sequencer", { 374, 602, 1830, 520 }, nullptr },
                 { "Perform", { 2204, 602, 375, 520 }, nullptr } } }
{
    juce::ignoreUnused (xmod);
    showPanels (*this, places);
}

Tarnex_Main_Section::~Tarnex_Main_Section() = default;

void Tarnex_Main_Section::resized()
{
    // In the section's own coordinates: it moves as a whole when the view collapses.
    for (auto& place : places)
        if (place.panel != nullptr)
            place.panel->setBounds (place.area);
}

} // namespace Tarnex
