/*
 * Describes one product to the tool: its palette, its own recipes, a factory for its parameters
 * and its panel preview. findProduct reaches all of it through dunmoorArt, which builds the
 * description once. The parameters are made only when ValueTexts calls the factory, and find then
 * looks them up by ID in their value tree state.
 */
#include "art/dunmoor/DunmoorArt.h"

#include "art/dunmoor/DunmoorRecipes.h"
#include "core/parameters/SilentProcessor.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/parameters/Parameters.h"

namespace korvane::art
{

namespace
{
    struct DunmoorParameters final : ParameterSource
    {
        juce::RangedAudioParameter* find (const juce::String& id) override
        {
            return parameters.getValueTreeState().getParameter (id);
        }

        korvane::SilentProcessor processor { "Dunmoor art" };
        korvane::ohm::mppi::TimeUnit tempoUnit;
        juce::UndoManager undoManager;
        // Must stay the last member: it is given the three above by pointer or reference, and
        // members are built in order and destroyed in reverse.
        Dunmoor::Parameters parameters { &tempoUnit, processor, &undoManager };
    };

    Palette makePalette()
    {
        Palette p;
        p.background = juce::Colour (0xff1f201f);
        p.outline = juce::Colour (0xff696a69);
        p.accent = juce::Colour (0xff02aaf7);
        p.stepGrey = juce::Colour (0xff6f7982);
        p.stepDark = juce::Colour (0xff4c555c);
        p.stepLight = juce::Colour (0xffd1dfea);
        p.tick = juce::Colour (0xff48f0ef);
        return p;
    }
}

const ProductArt& dunmoorArt()
{
    // Static because art holds a reference to it and usePalette keeps its address.
    static const Palette palette = makePalette();
    static const ProductArt art {
        "dunmoor",
        palette,
        {
            { "background", drawBackground },
            { "filter-overlay", drawFilterOverlay },
            { "scope-panel", drawScopePanel },
            { "scope-screen", drawScopeScreen },
            { "sequencer-mode-plate", drawSequencerModePlate },
            { "sequencer-controls", drawSequencerControls },
            { "sequencer-editor", drawSequencerEditor },
            { "sequencer-glass", drawSequencerGlass },
        },
        [] () -> std::unique_ptr<ParameterSource> { return std::make_unique<DunmoorParameters>(); },
        makeDunmoorPanelPreview,
    };
    return art;
}

} // namespace korvane::art
