#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/widgets/TopLevelPanel.h"

#include <array>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class AlertManager;
}

namespace Dunmoor::Panels
{

/** The extended view's strip above the main panel (2600 x 332): cross-modulation and the
    effects, each at y 34 and 282 high. Message thread. */
class ExtendedPanel : public Components::TopLevelPanel
{
public:
    enum Section { xmod, hpf, distortion, chorus, delay, reverb, numSections };

    ExtendedPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts);

    SectionPanel& getSection (Section section) noexcept { return *sections[static_cast<size_t> (section)]; }

    void resized() override;

private:
    std::array<std::unique_ptr<SectionPanel>, numSections> sections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedPanel)
};

} // namespace Dunmoor::Panels
