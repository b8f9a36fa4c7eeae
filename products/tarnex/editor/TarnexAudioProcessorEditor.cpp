/*
 * Keeps the container at a fixed design size and fits it to the window with one scale transform,
 * so the parts inside can be laid out in design units. The constructor sets the limits and the
 * stored size, connects commands and tips, then replays the stored properties to the listeners.
 * Later size changes go through resized(), which corrects the size, rescales the container and
 * stores the result. The destructor undoes the registrations before the members are destroyed.
 */
#include "tarnex/editor/TarnexAudioProcessorEditor.h"

#include "tarnex/container/DataContainer.h"
#include "tarnex/editor/EditorSizing.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{
namespace
{
const juce::Identifier widthId { "width" }, heightId { "height" }, timeoutLengthId { "TimeoutLength" },
    reverbPresetId { "ReverbPreset" };
} // namespace

Tarnex_LookAndFeel::Tarnex_LookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1f201f));
    setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::PopupMenu::headerTextColourId, juce::Colours::white);
}

TarnexAudioProcessorEditor::TarnexAudioProcessorEditor (TarnexAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      tarnex (processor),
      parameterState (processor.getValueTreeState()),
      userSettings (processor.getUserState()),
      backgroundImage (KV_DataContainer::getInstance().getImage ("3D/tarnex-backgrounds/tarnex-keyboard-background.png")),
      designSize (EditorSizing::defaultDesignWidth, EditorSizing::defaultDesignHeight),
      container (processor, *this),
      tooltipLookAndFeel (&tooltipHandler),
      tooltipHandler (this, &parameterState, std::make_unique<Tarnex_TooltipLookAndFeel>())
{
    if (userSettings != nullptr)
        userSettings->addListener (this);

    tooltipWindow.setLookAndFeel (&tooltipLookAndFeel);

    designSize = EditorSizing::designSizeFor (backgroundImage);
    const auto designWidth = (int) designSize.x, designHeight = (int) designSize.y;

    setResizable (true, true);
    // This already runs resized(), but nothing is stored because initialised is still false.
    setSize (designWidth, designHeight);
    addAndMakeVisible (container);
    container.setBounds (0, 0, designWidth, designHeight);

    // The lower limit is a fifth of the design size, cut to whole pixels: 2579 by 1608 gives 515
    // by 321.
    setResizeLimits ((int) (designSize.x * 0.2f), (int) (designSize.y * 0.2f), container.getMaximumSize().x,
                     container.getMaximumSize().y);

    // Comes after the limits are set, so that resized() can pull a stored size outside them back
    // into range.
    if (userSettings != nullptr)
        setSize ((int) userSettings->getProperty (widthId), (int) userSettings->getProperty (heightId));

    commandManager.registerAllCommandsForTarget (&container.getInstrumentPanel());
    commandManager.setFirstCommandTarget (&container.getInstrumentPanel());
    // The editor has no parent during construction, so this is the editor itself and the pointer
    // still holds in the destructor.
    keyListenerOwner = getTopLevelComponent();
    keyListenerOwner->addKeyListener (commandManager.getKeyMappings());

    selectDefaultPatchInAax();
    // From here on resized() writes to the user settings; the sizes passed through during set-up
    // must not replace the stored one.
    initialised = true;
    selectDefaultPatchInAax();

    tarnex.getPatchManager().addListener (&tooltipHandler);
    tooltipHandler.registerAllClients();

    // Every listener built above catches up with the stored state.
    auto& data = tarnex.getProcessorData();

    for (int i = 0; i < data.getNumProperties(); ++i)
        if (data.getPropertyName (i) != reverbPresetId)
            data.sendPropertyChangeMessage (data.getPropertyName (i));

    // The editor listens to this tree too, so a stored TimeoutLength sets the tip timeout here.
    if (userSettings != nullptr)
        for (int i = 0; i < userSettings->getNumProperties(); ++i)
            userSettings->sendPropertyChangeMessage (userSettings->getPropertyName (i));
}

TarnexAudioProcessorEditor::~TarnexAudioProcessorEditor()
{
    // The default look is a member of this editor, so the global pointer to it must be cleared
    // before the members go.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (keyListenerOwner != nullptr)
        keyListenerOwner->removeKeyListener (commandManager.getKeyMappings());

    tarnex.getPatchManager().removeListener (&tooltipHandler);
    tooltipWindow.setLookAndFeel (nullptr);

    if (userSettings != nullptr)
        userSettings->removeListener (this);
}

// Leaves a patch that is already current alone, so calling it again does not replace the user's
// choice.
void TarnexAudioProcessorEditor::selectDefaultPatchInAax()
{
    auto& manager = tarnex.getPatchManager();

    if (tarnex.wrapperType == juce::AudioProcessor::wrapperType_AAX && ! manager.getCurrentPatch().isValid())
        manager.setSelectedPatch (TarnexAudioProcessor::defaultPatchName);
}

void TarnexAudioProcessorEditor::resized()
{
    if (auto* limits = getConstrainer())
    {
        const auto bounds = getBounds();
        auto limited = bounds;
        limits->checkBounds (limited, bounds, juce::Desktop::getInstance().getDisplays().getTotalBounds (true), false,
                                  false, false, false);

        if (limited != bounds)
        {
            setBounds (limited);
            return; // resized() runs again with the limited size
        }
    }

    // The scale is taken from the width alone; the height does not enter into it.
    const auto scale = EditorSizing::scaleFor ((float) getWidth(), designSize.x);
    editorTransform = juce::AffineTransform::scale (scale);
    container.setTransform (editorTransform);
    container.getInstrumentPanel().getPatchBrowser().setEditorTransform (container.getTransform());

    if (initialised && userSettings != nullptr)
    {
        userSettings->setProperty (widthId, getWidth(), nullptr);
        userSettings->setProperty (heightId, getHeight(), nullptr);
    }

    tooltipHandler.hideTip();
}

void TarnexAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The stored value counts from zero: 0 gives 1000 and 4 gives 5000. Changes made on another
    // thread are dropped.
    if (property == timeoutLengthId && juce::MessageManager::existsAndIsCurrentThread())
        tooltipHandler.timeout = ((int) tree[property] + 1) * 1000;
}

} // namespace Tarnex
