/*
 * Holds the keyboard and the sequencer in one area and swaps which of them is visible when the
 * property in the shared tree changes. Both are built at once, with the keyboard showing until the
 * first such change.
 */
#include "tarnex/panels/sequencer/Tarn_Keyboard_Sequencer_Panel.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{

Tarn_Keyboard_Sequencer_Panel::Tarn_Keyboard_Sequencer_Panel (juce::AudioProcessorValueTreeState& parameterState,
                                                              TarnexAudioProcessor& processor, juce::Component& reference,
                                                              XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      processorData (processor.getProcessorData()),
      keyboardPanel (parameterState, processor.getKeyboardState(), reference, xmod),
      sequencerPanel (processor, parameterState, processorData, reference, xmod)
{
    processorData.addListener (this);
    addAndMakeVisible (keyboardPanel);
    addChildComponent (sequencerPanel);
}

Tarn_Keyboard_Sequencer_Panel::~Tarn_Keyboard_Sequencer_Panel()
{
    // Listeners are registered on this ValueTree object, so they must be removed through the same
    // member.
    processorData.removeListener (this);
}

void Tarn_Keyboard_Sequencer_Panel::resized()
{
    // The keyboard starts 50 lower and is 50 shorter, so both panels end at the same bottom edge.
    keyboardPanel.setBounds (0, 50, 1828, getHeight() - 50);
    sequencerPanel.setBounds (0, 0, 1828, getHeight());
}

void Tarn_Keyboard_Sequencer_Panel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // A listener also hears changes in child trees, so the tree is checked as well as the key.
    if (tree != processorData || key != IDs::isSequencerVisible)
        return;

    const bool showSequencer = tree.getProperty (key);
    keyboardPanel.setVisible (! showSequencer);
    sequencerPanel.setVisible (showSequencer);
}

} // namespace Tarnex
