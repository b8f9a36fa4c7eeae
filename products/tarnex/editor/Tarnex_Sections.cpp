#include "tarnex/editor/Tarnex_Sections.h"

#include "tarnex/panels/effects/EffectPanels.h"
#include "tarnex/panels/effects/Tarnex_Global_Effect_Panel.h"
#include "tarnex/panels/perform/Tarn_Perform_Panel.h"
#include "tarnex/panels/sequencer/Tarn_Keyboard_Sequencer_Panel.h"
#include "tarnex/panels/voice/Tarnex_Mixer_Filter_Panel.h"
#include "tarnex/panels/voice/Tarnex_SampleHold_LFO_Panel.h"
#include "tarnex/panels/voice/Tarnex_VCO_Panel.h"
#include "tarnex/panels/xmod/Tarnex_XMod_Panel.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{
namespace
{
/** Selections reach nothing while no cross-modulation panel is built. */
struct NoXModSelection final : XModSelection
{
    void setSelectedParameter (const juce::String&) override {}
};

// Shared by all editors, which is harmless because it holds no state, and it outlives every
// section that refers to it.
NoXModSelection noSelection;

// Panels are added in table order, so a later one lies in front where areas overlap. In the main
// section the bottom row therefore covers the lower edge of the top row.
template <std::size_t N>
void showPanels (juce::Component& section, std::array<PanelPlace, N>& places)
{
    for (auto& place : places)
        if (place.panel != nullptr)
            section.addAndMakeVisible (*place.panel);
}
} // namespace

// The order of the table is tied to the indices used below, so moving a row means changing both.
// Neighbouring areas may share a unit: XMod ends at 62 + 1290 = 1352, while Distortion starts at
// 1351.
Tarnex_FX_XMod_Section::Tarnex_FX_XMod_Section (PanelContext context)
    : Tarnex_GUI_Base (context.state, context.layoutReference),
      places { { { "XMod", { 62, 14, 1290, 342 }, nullptr },
                 { "Distortion", { 1351, 14, 231, 342 }, nullptr },
                 { "Delay/Amp", { 1582, 14, 418, 342 }, nullptr },
                 { "Reverb", { 1999, 14, 518, 342 }, nullptr } } }
{
    // The panel needs an alert manager by reference, so without one its place stays empty.
    if (context.alertManager != nullptr)
    {
        auto xmod = std::make_unique<Tarnex_XMod_Panel> (context.state, context.processorData, &context.processor.getPatchManager(),
                                                         context.layoutReference, context.processor.getXModClipboard(),
                                                         *context.alertManager);
        // The pointer is taken before the move empties xmod. It does not own the panel; places[0]
        // does.
        xmodSelection = xmod.get();
        places[0].panel = std::move (xmod);
    }

    auto& xmod = getXModSelection();
    places[1].panel = std::make_unique<Tarnex_Distortion_Panel> (context.state, context.processorData, context.layoutReference, xmod);
    places[2].panel = std::make_unique<Tarnex_Delay_Amp_Panel> (context.state, context.processorData, context.layoutReference, xmod);
    places[3].panel = std::make_unique<Tarnex_Reverb_Panel> (context.state, context.processorData, context.layoutReference, xmod);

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

// Both rows are gapless across: the bottom one runs 374 + 1830 = 2204 and 2204 + 375 = 2579. A
// change to one width has to be carried over to its neighbours.
Tarnex_Main_Section::Tarnex_Main_Section (PanelContext context, XModSelection& xmod)
    : Tarnex_GUI_Base (context.state, context.layoutReference),
      places { { { "VCO", { 0, 0, 921, 649 }, nullptr },
                 { "S&H/LFO", { 921, 0, 146, 649 }, nullptr },
                 { "Mixer/Filter", { 1067, 0, 1500, 649 }, nullptr },
                 { "Global effects", { 0, 602, 374, 520 }, nullptr },
                 { "Keyboard/Sequencer", { 374, 602, 1830, 520 }, nullptr },
                 { "Perform", { 2204, 602, 375, 520 }, nullptr } } }
{
    auto& state = context.state;
    auto& reference = context.layoutReference;
    places[0].panel = std::make_unique<Tarnex_VCO_Panel> (state, reference, xmod);
    places[1].panel = std::make_unique<Tarnex_SampleHold_LFO_Panel> (state, reference, xmod);
    places[2].panel = std::make_unique<Tarnex_Mixer_Filter_Panel> (state, reference, xmod);
    auto& processor = context.processor;
    places[3].panel = std::make_unique<Tarnex_Global_Effect_Panel> (
        state, context.processorData, processor.getUserState(),
        Tarnex_Global_Effect_Panel::PerformanceValues { processor.getPitchBendValue(), processor.getModWheelValue(),
                                                        processor.getKeyboardHoldValue() },
        reference, xmod);
    places[4].panel = std::make_unique<Tarn_Keyboard_Sequencer_Panel> (state, context.processor, reference, xmod);
    places[5].panel = std::make_unique<Tarn_Perform_Panel> (state, context.processorData, reference, xmod);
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
