/*
 * Builds and lays out the bottom strip and keeps its learn buttons in step with the manager's
 * mapping tree. A click on the learn button only writes the "learn" property; the tree's callback
 * then updates both buttons and repaints the parent, so a click, an undo and a change made
 * elsewhere take the same path. setMidiCCManager supplies the tree and makes the learn button
 * visible, while the undo and redo buttons exist only if the parameter state has an undo manager.
 */
#include "tarnex/framework/gui/PluginFooterComponent.h"

#include "tarnex/midi/MidiCCManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
const juce::Identifier learnId { "learn" };
const juce::Colour iconColour { HeaderComponent_LookAndFeel::stripText };

std::unique_ptr<DrawableButton> makeIconButton (const ResourceLookup& resources, const char* name)
{
    // Without a lookup function the button is built from an empty Resource.
    const auto icon = resources ? resources (name) : Resource {};
    return std::make_unique<DrawableButton> (icon.data, icon.size, iconColour);
}
} // namespace

PluginFooterComponent::PluginFooterComponent (juce::AudioProcessorValueTreeState& parameterState, ResourceLookup resources)
    : state (&parameterState)
{
    setLookAndFeel (&lookAndFeel);

    for (auto* slider : { &tuningSlider, &tempoSlider })
    {
        slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (slider);
    }
    tuningSlider.setTooltip ("Tuning");
    tempoSlider.setTooltip ("Tempo");

    // Outside the standalone program the host's tempo rules.
    if (state->processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
    {
        tempoSlider.setInterceptsMouseClicks (false, false);
        tempoSlider.setEnabled (false);
    }

    tempoIcon = loadDrawable (resources, "tempo_svg");
    if (tempoIcon != nullptr)
        tempoIcon->replaceColour (juce::Colours::black, iconColour);

    tuningIcon = makeIconButton (resources, "tuneon_svg");
    // The tuning icon is a picture only, so clicks pass through it.
    tuningIcon->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*tuningIcon);

    // The lambdas hold the bare pointer, so the undo manager must outlive clicks on these buttons.
    // Without one, both buttons stay null, which resized allows for.
    if (auto* undoManager = state->undoManager)
    {
        undoButton = makeIconButton (resources, "undo_svg");
        redoButton = makeIconButton (resources, "redo_svg");
        undoButton->setTooltip ("Undo");
        redoButton->setTooltip ("Redo");
        undoButton->onClick = [undoManager] { undoManager->undo(); };
        redoButton->onClick = [undoManager] { undoManager->redo(); };
        addAndMakeVisible (*undoButton);
        addAndMakeVisible (*redoButton);
    }
}

PluginFooterComponent::~PluginFooterComponent()
{
    if (map.isValid())
        map.removeListener (this);

    // The look is a member and is destroyed before the Component base, so the component must let
    // go of it here.
    setLookAndFeel (nullptr);
}

void PluginFooterComponent::setMidiCCManager (MidiCCManager* manager)
{
    // Leaves the old tree before map is reassigned, so the strip can be moved to another manager
    // or, with null, to none.
    if (map.isValid())
        map.removeListener (this);

    ccManager = manager;
    map = manager != nullptr ? manager->getMappingTree() : juce::ValueTree();

    learnButton.onClick = [this]
    {
        if (! map.isValid())
            return;

        auto* undoManager = state->undoManager;
        // Opens a new transaction so that undoing the learn switch does not also undo the edits
        // before it.
        if (undoManager != nullptr)
            undoManager->beginNewTransaction();

        // The button has already flipped when onClick runs, so its toggle state is the new value
        // to store.
        map.setProperty (learnId, learnButton.getToggleState(), undoManager);
    };

    clearButton.onClick = [this]
    {
        if (ccManager != nullptr)
            ccManager->clearAllMappings();
    };

    if (map.isValid())
        map.addListener (this);

    learnButton.setClickingTogglesState (true);
    // An invalid tree yields the default false, so with no manager the learn button shows as off
    // and the clear button stays hidden.
    learnButton.setToggleState ((bool) map.getProperty (learnId, false), juce::dontSendNotification);
    addAndMakeVisible (learnButton);
    addChildComponent (clearButton);
    clearButton.setVisible (learnButton.getToggleState());
}

void PluginFooterComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in child trees, so anything but the map's own
    // "learn" is ignored.
    if (tree != map || property != learnId)
        return;

    const auto learning = (bool) tree.getProperty (learnId, false);
    learnButton.setToggleState (learning, juce::dontSendNotification);
    clearButton.setVisible (learning);

    // Repainting the parent redraws its other children too, so controls that show a learn overlay
    // follow the change.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

juce::Rectangle<int> PluginFooterComponent::getTuningIconBounds() const
{
    return tuningIcon->getBounds();
}

void PluginFooterComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xff333335));

    // The fade runs downwards and is complete at 80 % of its length: with a height of 50 it spans
    // y 5 to 45 and reaches the darker colour at y 37.
    juce::ColourGradient band (juce::Colour (0xff454546), 2.0f, 5.0f, juce::Colour (0xff333334), 2.0f, (float) (h - 5), false);
    band.addColour (0.8, juce::Colour (0xff333334));
    g.setGradientFill (band);
    g.fillRect (1, 4, juce::jmax (0, w - 2), juce::jmax (0, h - 8));

    if (tempoIcon != nullptr)
        tempoIcon->drawWithin (g, tempoIconArea.withTrimmedTop (8).withHeight (juce::jmax (0, tempoIconArea.getHeight() - 16)).toFloat(),
                               juce::RectanglePlacement::centred, 1.0f);
}

void PluginFooterComponent::resized()
{
    const auto h = getHeight();
    auto area = getLocalBounds();

    // Each piece is cut from what is left and never exceeds it.
    const auto take = [] (juce::Rectangle<int>& from, int width, bool fromRight)
    {
        width = juce::jlimit (0, from.getWidth(), width);
        return fromRight ? from.removeFromRight (width) : from.removeFromLeft (width);
    };
    const auto inset = [h] (juce::Rectangle<int> column, int top, int trimmed)
    {
        return column.withY (top).withHeight (juce::jmax (0, h - trimmed));
    };

    // For a strip of 1000 by 40 the left side becomes: gap 0 to 20, tuning icon to 60, tuning knob
    // to 140, gap to 160, tempo icon to 200, tempo knob to 280.
    take (area, (int) (0.5 * h), false);
    tuningIcon->setBounds (inset (take (area, h, false), 5, 10));
    tuningSlider.setBounds (inset (take (area, (int) (2.0 * h), false), 2, 4));
    take (area, (int) (0.5 * h), false);
    tempoIconArea = take (area, h, false).withY (0).withHeight (h);
    tempoSlider.setBounds (inset (take (area, (int) (2.0 * h), false), 2, 4));

    // The button group is filled from the right. At 1000 by 40 it starts at x 700: a blank 40 at
    // the edge, redo from 920, undo from 880, learn from 800, clear from 720. In a narrower strip
    // the last pieces cut shrink first.
    auto buttons = take (area, juce::roundToInt (0.3 * getWidth()), true);
    take (buttons, h, true);
    const auto redo = inset (take (buttons, h, true), 9, 12);
    const auto undo = inset (take (buttons, h, true), 6, 12);
    // The space is taken even when the buttons do not exist, so the learn and clear buttons keep
    // their places.
    if (redoButton != nullptr)
        redoButton->setBounds (redo);
    if (undoButton != nullptr)
        undoButton->setBounds (undo);
    learnButton.setBounds (take (buttons, (int) (2.0 * h), true));
    clearButton.setBounds (take (buttons, (int) (2.0 * h), true));
}

} // namespace tarnex_forms
} // namespace korvane::gui
