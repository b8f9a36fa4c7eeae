#include "dunmoor/editor/panels/SequencerView.h"

namespace Dunmoor::Panels
{

std::unique_ptr<juce::Component> makeSequencerView (DunmoorAudioProcessor&)
{
    return nullptr;
}

} // namespace Dunmoor::Panels
