/*
 * Builds the sequencer view from the processor's parameters, its per-instance settings and the
 * address of its synthesiser's sequencer stage, and hands the caller sole ownership of it as a
 * plain component.
 */
#include "dunmoor/editor/panels/SequencerView.h"

#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/sequencer-view/SequencerPanel.h"

namespace Dunmoor::Panels
{

std::unique_ptr<juce::Component> makeSequencerView (DunmoorAudioProcessor& processor)
{
    return std::make_unique<Dunmoor::Components::Sequencer> (processor.parameters, processor.perInstanceSettings,
                                                             &processor.getSynthesiser().getSequencerStage());
}

} // namespace Dunmoor::Panels
