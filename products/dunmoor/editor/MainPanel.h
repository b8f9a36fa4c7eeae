#pragma once

#include "dunmoor/editor/SectionPanel.h"

#include <array>

class DunmoorAudioProcessor;

namespace Dunmoor::Panels
{

/** The synthesiser's sections in the normal view's content area (2600 x 1059): the voice
    sections along the top, the key controls, the keyboard/sequencer strip and the macros
    below; the oscilloscope takes the modulation section's place while "oscilloscopeVisible"
    is on. Message thread. */
class MainPanel : public juce::Component,
                  private juce::ValueTree::Listener
{
public:
    enum Section { lfo, osc1, osc2, noise, oscMod, filter, env, modulation, oscilloscope, keyControls, keySeq, macros, numSections };

    explicit MainPanel (DunmoorAudioProcessor& processor);
    ~MainPanel() override;

    SectionPanel& getSection (Section section) noexcept { return *sections[static_cast<size_t> (section)]; }

    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void showOscilloscope();

    juce::ValueTree perInstanceSettings;
    std::array<std::unique_ptr<SectionPanel>, numSections> sections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};

} // namespace Dunmoor::Panels
