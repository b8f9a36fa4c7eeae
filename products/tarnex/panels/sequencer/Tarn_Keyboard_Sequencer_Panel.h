#pragma once

#include "tarnex/panels/perform/Tarnex_Keyboard_Panel.h"
#include "tarnex/panels/sequencer/Tarn_Sequencer_Panel.h"

namespace Tarnex
{

/** One area of the editor that shows the on-screen keyboard or the step sequencer, as
    processor_data's "isSequencerVisible" says; both live as long as the panel. Message thread. */
class Tarn_Keyboard_Sequencer_Panel : public Tarnex_Panel_With_Modded_Params,
                                      private juce::ValueTree::Listener
{
public:
    Tarn_Keyboard_Sequencer_Panel (juce::AudioProcessorValueTreeState& state, TarnexAudioProcessor& processor,
                                   juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarn_Keyboard_Sequencer_Panel() override;

    void resized() override;

    Tarnex_Keyboard_Panel& getKeyboardPanel() noexcept  { return keyboardPanel; }
    Tarn_Sequencer_Panel& getSequencerPanel() noexcept { return sequencerPanel; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::ValueTree processorData;
    Tarnex_Keyboard_Panel keyboardPanel;
    Tarn_Sequencer_Panel sequencerPanel;

    JUCE_DECLARE_NON_COPYABLE (Tarn_Keyboard_Sequencer_Panel)
};

} // namespace Tarnex
