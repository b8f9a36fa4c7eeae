/*
 * Builds the extended view's sections and sets each at its fixed design position. The constructor
 * fills one slot per Section value, then adds the sections as children; resized only copies the
 * bounds each section carries, so the panel's own size has no effect on the layout.
 */
#include "dunmoor/editor/ExtendedPanel.h"

#include "dunmoor/editor/panels/EffectPanels.h"
#include "dunmoor/editor/panels/XmodPanels.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace extended = Layout::Extended;

    // The cross-modulation panel spans the LFO, destination and envelope sections.
    constexpr Layout::Rect xmodBounds { extended::sections[0].bounds.x, extended::sections[0].bounds.y,
                                        extended::sections[2].bounds.right() - extended::sections[0].bounds.x,
                                        extended::sections[0].bounds.height };

    // The rows follow the order of the Section enum, which indexes this table. The first row's
    // width runs from the left edge of section 0 to the right edge of section 2.
    constexpr SectionPlace places[ExtendedPanel::numSections] {
        { "XmodPanel", xmodBounds },
        { "HpfPanel", extended::sections[3].bounds },
        { "DistortionPanel", extended::sections[4].bounds },
        { "ChorusPanel", extended::sections[5].bounds },
        { "DelayPanel", extended::sections[6].bounds },
        { "ReverbPanel", extended::sections[7].bounds },
    };
} // namespace

ExtendedPanel::ExtendedPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts)
{
    // The strip itself takes no clicks, so those in the gaps between sections reach whatever lies
    // behind it; the sections still receive theirs.
    setInterceptsMouseClicks (false, true);

    auto& parameters = processor.parameters;
    auto& settings = processor.perInstanceSettings;
    // Every slot has to be filled before the loop below, which dereferences them without a null
    // check, as getSection does later. A new Section value needs its own line here.
    sections[xmod] = std::make_unique<XmodPanel> (processor, alerts, places[xmod].bounds);
    sections[hpf] = std::make_unique<HpfPanel> (parameters, settings);
    sections[distortion] = std::make_unique<DistortionPanel> (parameters, settings);
    sections[chorus] = std::make_unique<ChorusPanel> (parameters, settings);
    sections[delay] = std::make_unique<DelayPanel> (parameters, settings);
    sections[reverb] = std::make_unique<ReverbPanel> (parameters, settings, processor);

    for (auto& section : sections)
        addAndMakeVisible (*section);
}

void ExtendedPanel::resized()
{
    for (auto& section : sections)
        section->setBounds (section->bounds);
}

} // namespace Dunmoor::Panels
