#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DunmoorAudioProcessor;

namespace Dunmoor::Panels
{

/** The sequencer view the keyboard/sequencer strip shows in its sequencer state; null while
    the editor has none. */
std::unique_ptr<juce::Component> makeSequencerView (DunmoorAudioProcessor& processor);

} // namespace Dunmoor::Panels
