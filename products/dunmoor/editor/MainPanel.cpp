/*
 * Builds the normal view's sections from one table of places and ties the oscilloscope's
 * visibility to a per-instance setting. The constructor runs through the Section enum, and
 * makeSection picks the class for each value, so the enum, the table and the child order have to
 * agree. The button only flips the stored setting; the change comes back through the tree
 * listener, which shows or hides the oscilloscope. A restored setting therefore takes the same
 * path as a click.
 */
#include "dunmoor/editor/MainPanel.h"

#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace main = Layout::Main;

    // In the order the sections are built and stacked; the oscilloscope lies over the
    // modulation section.
    constexpr SectionPlace places[MainPanel::numSections] {
        { "LfoPanel", main::sections[0].bounds },
        { "Osc1Panel", main::sections[1].bounds },
        { "Osc2Panel", main::sections[2].bounds },
        { "NoisePanel", main::sections[3].bounds },
        { "OscModPanel", main::sections[4].bounds },
        { "FilterPanel", main::sections[5].bounds },
        { "EnvPanel", main::sections[6].bounds },
        { "ModulationPanel", main::sections[7].bounds },
        { "OscilloscopePanel", main::sections[7].bounds },
        { "KeyControlsPanel", main::sections[8].bounds },
        { "KeySeqPanel", main::sections[9].bounds },
        { "MacrosPanel", main::sections[10].bounds },
    };
} // namespace

NoisePanel::NoisePanel (juce::AudioProcessorValueTreeState& state, Layout::Rect designBounds)
    : SectionPanel ("NoisePanel", designBounds),
      subFm ("SubFm", state, Components::Slider::blueKnob),
      noiseLevel ("NoiseLevel", state, Components::Slider::blueKnob)
{
    addAndMakeVisible (subFm);
    addAndMakeVisible (noiseLevel);
}

void NoisePanel::resized()
{
    // Both knobs are placed by looking up their component names in the layout's control table, so
    // a renamed knob needs a matching entry there.
    for (auto* knob : { &subFm, &noiseLevel })
    {
        const auto point = Layout::topLeftOf (main::controls, knob->getName().toRawUTF8());
        Components::setTopLeftInPanel (*knob, point.x, point.y);
    }
}

std::unique_ptr<SectionPanel> MainPanel::makeSection (Section section, DunmoorAudioProcessor& owner, const SequencerViewFactory& makeSequencer)
{
    auto& state = owner.getValueTreeStateRef();
    // The table is read before the switch, so section has to be below numSections.
    const auto bounds = places[section].bounds;

    switch (section)
    {
        case lfo:         return std::make_unique<LfoPanel> (state, owner.getSynthesiser(), bounds);
        case osc1:        return std::make_unique<Osc1Panel> (state, bounds);
        case osc2:        return std::make_unique<Osc2Panel> (state, bounds);
        case noise:       return std::make_unique<NoisePanel> (state, bounds);
        case oscMod:      return std::make_unique<OscModPanel> (state, bounds);
        case filter:      return std::make_unique<FilterPanel> (state, bounds);
        case env:         return std::make_unique<EnvPanel> (state, bounds);
        case keyControls: return std::make_unique<KeyControlsPanel> (state, bounds);
        // getKeySeqPanel casts this slot to KeySeqPanel without a check, so no other class may be
        // built here.
        case keySeq:      return std::make_unique<KeySeqPanel> (owner, bounds, makeSequencer);
        case modulation:  return std::make_unique<ModulationPanel> (owner.parameters, owner.perInstanceSettings, bounds);
        case macros:      return std::make_unique<MacrosPanel> (state, owner.perInstanceSettings, bounds);
        case oscilloscope: return std::make_unique<OscilloscopePanel> (owner, bounds);
        // This value is a count and has no panel. Listing it instead of a default case lets a
        // compiler warn when a new section is left out of the switch.
        case numSections:
            break;
    }

    return std::make_unique<SectionPanel> (places[section].name, bounds);
}

MainPanel::MainPanel (DunmoorAudioProcessor& owner, const SequencerViewFactory& makeSequencer)
    : perInstanceSettings (owner.perInstanceSettings)
{
    // Clicks between the sections pass through this panel; its children still get theirs.
    setInterceptsMouseClicks (false, true);

    for (size_t i = 0; i < sections.size(); ++i)
    {
        sections[i] = makeSection (static_cast<Section> (i), owner, makeSequencer);

        // Children added later lie in front, which puts the oscilloscope over the modulation
        // section built just before it. It is added hidden, and showOscilloscope decides at the
        // end of the constructor whether it appears.
        if (i == oscilloscope)
            addChildComponent (*sections[i]);
        else
            addAndMakeVisible (*sections[i]);
    }

    oscilloscopeButton.onClick = [this]
    {
        // A property that was never set reads as false, so the first click then shows the
        // oscilloscope. The write carries no undo manager and stays out of the undo history.
        const auto shown = static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::oscilloscopeVisible));
        perInstanceSettings.setProperty (SettingsIds::oscilloscopeVisible, ! shown, nullptr);
    };
    addAndMakeVisible (oscilloscopeButton);

    // The listener is added once all sections exist, because its callback dereferences the
    // oscilloscope's slot. Adding it reports no existing values, hence the direct call that
    // follows.
    perInstanceSettings.addListener (this);
    showOscilloscope();
}

MainPanel::~MainPanel()
{
    perInstanceSettings.removeListener (this);
}

void MainPanel::resized()
{
    for (auto& section : sections)
        section->setBounds (section->bounds);

    const auto button = Layout::topLeftOf (main::controls, "Oscilloscope");
    Components::setTopLeftInPanel (oscilloscopeButton, button.x, button.y);
}

void MainPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree's listener also hears changes in its child trees; the comparison lets through only
    // the settings tree itself.
    if (tree == perInstanceSettings && property == SettingsIds::oscilloscopeVisible)
        showOscilloscope();
}

void MainPanel::showOscilloscope()
{
    // Only the oscilloscope changes visibility. The modulation section stays visible underneath,
    // in the same bounds, so nothing has to bring it back when the oscilloscope is hidden.
    getSection (oscilloscope).setVisible (static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::oscilloscopeVisible)));
}

} // namespace Dunmoor::Panels
