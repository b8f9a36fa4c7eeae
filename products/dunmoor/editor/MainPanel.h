#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/editor/panels/KeySeqPanel.h"
#include "dunmoor/editor/panels/Macros.h"
#include "dunmoor/editor/panels/ModulationPanel.h"
#include "dunmoor/editor/panels/Oscilloscope.h"
#include "dunmoor/editor/panels/VoicePanels.h"
#include "dunmoor/widgets/Button.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/TopLevelPanel.h"

#include <array>

class DunmoorAudioProcessor;

namespace Dunmoor::Panels
{

/** The noise section: the sub oscillator's FM and the noise level. Message thread. */
class NoisePanel : public SectionPanel
{
public:
    NoisePanel (juce::AudioProcessorValueTreeState& state, Layout::Rect designBounds);

    void resized() override;

private:
    Components::Slider subFm, noiseLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoisePanel)
};

/** The synthesiser's sections in the normal view's content area (2600 x 1059): the voice
    sections along the top, the key controls, the keyboard/sequencer strip and the macros
    below; the "Oscilloscope" button swaps the modulation section for the oscilloscope
    ("oscilloscopeVisible" of the instance). Message thread. */
class MainPanel : public Components::TopLevelPanel,
                  private juce::ValueTree::Listener
{
public:
    enum Section { lfo, osc1, osc2, noise, oscMod, filter, env, modulation, oscilloscope, keyControls, keySeq, macros, numSections };

    /** makeSequencer builds the sequencer view that the keyboard/sequencer strip holds. */
    MainPanel (DunmoorAudioProcessor& processor, const SequencerViewFactory& makeSequencer);
    ~MainPanel() override;

    SectionPanel& getSection (Section section) noexcept { return *sections[static_cast<size_t> (section)]; }
    Components::Button& getOscilloscopeButton() noexcept { return oscilloscopeButton; }
    KeySeqPanel& getKeySeqPanel() noexcept { return static_cast<KeySeqPanel&> (getSection (keySeq)); }

    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void showOscilloscope();
    static std::unique_ptr<SectionPanel> makeSection (Section, DunmoorAudioProcessor&, const SequencerViewFactory&);

    juce::ValueTree perInstanceSettings;
    std::array<std::unique_ptr<SectionPanel>, numSections> sections;
    Components::Button oscilloscopeButton { "Oscilloscope", Components::Button::scopeMod };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};

} // namespace Dunmoor::Panels
