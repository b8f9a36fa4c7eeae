/*
 * Builds the editor window and keeps its panel in step with the window's size. The constructor
 * gives the panel its design size, shows it, then replays both settings trees so that listeners
 * already registered pick up the stored values. From then on a change of size goes through
 * resized, which derives one scale from the width, applies it to the panel and stores it.
 */
#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"

#include "dunmoor/editor/EditorSizing.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"

namespace
{
namespace sizing = Dunmoor::EditorSizing;

void resendAllProperties (juce::ValueTree& tree)
{
    // Sends the messages without touching the values, because setting a property to the value it
    // already holds notifies nobody. The count is read again on each pass, since a listener may
    // add properties meanwhile.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        tree.sendPropertyChangeMessage (tree.getPropertyName (i));
}
} // namespace

DunmoorAudioProcessorEditor::DunmoorAudioProcessorEditor (DunmoorAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      dunmoorProcessor (owner),
      userSettings (owner.userSettings),
      pluginPanel (owner),
      cornerResizer (this, getConstrainer())
{
    setResizable (false, false);

    pluginPanel.setBounds (0, 0, sizing::designWidth, sizing::normalHeight);
    addAndMakeVisible (pluginPanel);
    addAndMakeVisible (cornerResizer);
    sendLookAndFeelChange();

    // Every listener catches up with the stored settings; the view's message sizes the window.
    resendAllProperties (userSettings);
    resendAllProperties (owner.perInstanceSettings);

    // A settings tree without a view still gets a window.
    if (! userSettings.hasProperty (Dunmoor::SettingsIds::extendedMode))
        pluginPanel.setExtendedMode (sizing::defaultExtendedMode);

    // The other wrappers load the default patch when the processor is made.
    if (owner.wrapperType == juce::AudioProcessor::wrapperType_AAX && ! owner.patchManager.getCurrentPatch().isValid())
        owner.patchManager.setSelectedPatch (owner.getDefaultPatchFile());

    owner.editorIsOpen = true;
}

DunmoorAudioProcessorEditor::~DunmoorAudioProcessorEditor()
{
    // Drops the window's own look-and-feel reference before the members are destroyed.
    setLookAndFeel (nullptr);
    dunmoorProcessor.editorIsOpen = false;
}

void DunmoorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void DunmoorAudioProcessorEditor::resized()
{
    // The width alone sets the scale, so the panel fills the window only while the window keeps
    // the view's proportions. A width of 1300 gives 0.5 and a 12-pixel resizer.
    const auto scale = static_cast<float> (getWidth()) / static_cast<float> (sizing::designWidth);
    const auto corner = static_cast<int> (scale * sizing::resizerSide);
    cornerResizer.setBounds (getWidth() - corner, getHeight() - corner, corner, corner);

    const auto transform = juce::AffineTransform::scale (scale);
    pluginPanel.setTransform (transform);
    pluginPanel.onTransformChanged (transform);
    userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, static_cast<double> (scale), nullptr);
}
