#include "dunmoor/editor/ExtendedPanel.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace extended = Layout::Extended;

    // The cross-modulation panel spans the LFO, destination and envelope sections.
    constexpr Layout::Rect xmodBounds { extended::sections[0].bounds.x, extended::sections[0].bounds.y,
                                        extended::sections[2].bounds.right() - extended::sections[0].bounds.x,
                                        extended::sections[0].bounds.height };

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
    juce::ignoreUnused (processor, alerts); // the sections' controls will bind to them
    setInterceptsMouseClicks (false, true);

    for (size_t i = 0; i < sections.size(); ++i)
    {
        sections[i] = std::make_unique<SectionPanel> (places[i].name, places[i].bounds);
        addAndMakeVisible (*sections[i]);
    }
}

void ExtendedPanel::resized()
{
    for (auto& section : sections)
        section->setBounds (section->bounds);
}

} // namespace Dunmoor::Panels
