/*
 * Stacks the two sections over a background image and switches between the extended and the
 * collapsed view. State drives the display: commands write properties to the processor's tree, and
 * valueTreePropertyChanged() turns each change it knows into a new layout, background, font scale
 * or dimming. resized() sets the extended layout first and then applies the current view through
 * toggleExtendCollapseView(). Code that wants to switch the view should therefore set the
 * property, so that layout, painting and stored state agree.
 */
#include "tarnex/editor/Tarnex_GUI.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/editor/EditorSizing.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"
#include "tarnex/widgets/KVJuce_Slider.h"

namespace Tarnex
{
namespace
{
const juce::Identifier isExtendedId { "isExtended" }, isBrowserVisibleId { "isBrowserVisible" },
    isSequencerVisibleId { "isSequencerVisible" }, upbFontSizeId { "upbFontSize" }, learnId { "learn" };

// Rows cut from the top of the background image when the view is collapsed; see paint().
constexpr int collapsedSourceRows = 370;

// Goes depth first through all descendants, hidden ones included. The visitor must not add or
// remove children, because the loop runs over the parent's live child list.
template <typename Visit>
void visitSliders (juce::Component& parent, Visit&& visit)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<KVJuce_Slider*> (child))
            visit (*slider);

        visitSliders (*child, visit);
    }
}
} // namespace

// The effects section has to be declared and built before the main section, whose panels take a
// reference to its cross-modulation selection. Being destroyed in reverse order, the main section
// also goes first.
Tarnex_GUI::Tarnex_GUI (juce::AudioProcessorValueTreeState& state, TarnexAudioProcessor& owner,
                        std::shared_ptr<juce::ValueTree> settings, korvane::gui::KVJuce_UPB_AlertManager* alerts)
    : Tarnex_GUI_Base (state, *this),
      processor (owner),
      processorData (owner.getProcessorData()),
      userSettings (std::move (settings)),
      effectsSection ({ state, owner, owner.getProcessorData(), *this, alerts }),
      mainSection ({ state, owner, owner.getProcessorData(), *this, alerts }, effectsSection.getXModSelection()),
      patchBrowser (owner),
      alertManager (alerts)
{
    browserShadow.setFollowedComponent (&patchBrowser);
    loadBackground (false);

    addChildComponent (dimmingOverlay);
    addAndMakeVisible (effectsSection);
    addAndMakeVisible (mainSection);
    addChildComponent (browserShadow);
    // Added last so that the browser lies in front of the sections and its shadow. It starts
    // hidden, and the isBrowserVisible handler below switches the dimming alone.
    addChildComponent (patchBrowser);

    // A ValueTree keeps its listeners per object, not per shared data, so the destructor must
    // remove this one through the same reference.
    processorData.addListener (this);

    if (userSettings != nullptr)
    {
        userSettings->addListener (this);
        // Each step adds a tenth: a stored 5 gives a scale of 1.5, and a missing value counts as 0
        // and gives 1.0.
        patchBrowser.setFontScale ((float) userSettings->getProperty (upbFontSizeId) * 0.1f + 1.0f);
    }

    // JUCE skips painting what lies behind an opaque component, so the browser has to fill its
    // whole area.
    patchBrowser.setOpaque (true);
}

Tarnex_GUI::~Tarnex_GUI()
{
    processorData.removeListener (this);

    if (userSettings != nullptr)
        userSettings->removeListener (this);

    browserShadow.setFollowedComponent (nullptr);
}

void Tarnex_GUI::loadBackground (bool sequencerVisible)
{
    backgroundImage = KV_DataContainer::getInstance().getImage (sequencerVisible
                                                                    ? "3D/tarnex-backgrounds/tarnex-faders-background.png"
                                                                    : "3D/tarnex-backgrounds/tarnex-keyboard-background.png");
}

void Tarnex_GUI::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Tree callbacks run on the thread that made the change, and the component calls below need
    // the message thread.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const auto value = tree[property];

    if (property == upbFontSizeId)
        patchBrowser.setFontScale ((float) value * 0.1f + 1.0f);
    else if (property == isBrowserVisibleId)
        dimmingOverlay.setVisible ((bool) value);
    else if (property == isExtendedId)
    {
        // Painting happens later on the message thread, so paint() already sees the new flag set
        // after this call.
        toggleExtendCollapseView ((bool) value);
        extended = (bool) value;
    }
    else if (property == isSequencerVisibleId)
    {
        loadBackground ((bool) value);
        repaint();
    }
}

void Tarnex_GUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    dimmingOverlay.setBounds (0, 0, w, h);
    effectsSection.setBounds (0, 0, w, EditorSizing::effectsHeight);
    mainSection.setBounds (0, EditorSizing::effectsHeight, w, EditorSizing::mainSectionHeight);
    browserShadow.setBounds (0, 0, w, h);
    // Leaves 65 units at each side, 29 above and 85 below: a panel of 1000 by 800 gives a browser
    // of 870 by 686. Smaller panels stop at zero instead of going negative.
    patchBrowser.setBounds (65, 29, juce::jmax (0, w - 130), juce::jmax (0, h - 114));
    // The bounds above are those of the extended view, so the current view is applied last. A
    // missing property counts as extended.
    toggleExtendCollapseView (processorData.getProperty (isExtendedId, true));
}

void Tarnex_GUI::toggleExtendCollapseView (bool isExtended)
{
    effectsSection.setVisible (isExtended);

    visitSliders (*this, [isExtended] (KVJuce_Slider& slider)
    {
        slider.setXModView (isExtended);
        slider.repaint();
    });

    if (isExtended)
    {
        effectsSection.setBounds (0, 0, getWidth(), juce::jmin (getHeight(), EditorSizing::effectsHeight));
        mainSection.setBounds (0, EditorSizing::effectsHeight, getWidth(), EditorSizing::mainSectionHeight);
    }
    else
    {
        // The main section keeps its size and moves up into the hidden strip's place.
        mainSection.setTopLeftPosition (0, 0);
    }

    // Comes after the switch because getAlertBounds() depends on the strip's visibility.
    if (alertManager != nullptr)
        alertManager->updateAlertBounds();
}

// Leaves an equal margin above and below, a fifth of the height when extended and a tenth when
// collapsed. With a height of 1000 that is y 200 and height 600, or y 100 and height 800.
juce::Rectangle<int> Tarnex_GUI::getAlertBounds() const
{
    const auto withStrip = effectsSection.isVisible();
    const auto w = withStrip ? getWidth() : mainSection.getWidth();
    const auto h = withStrip ? getHeight() : mainSection.getHeight();
    const auto d = juce::roundToInt ((withStrip ? 0.2 : 0.1) * h);
    return { 0, d, w, juce::jmax (h - 2 * d, 0) };
}

void Tarnex_GUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (! backgroundImage.isValid())
        return;

    // The collapsed view stretches the rest of the image over the whole panel: of 1000 rows, the
    // 630 from row 370 down are used.
    if (extended)
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.drawImage (backgroundImage, 0, 0, getWidth(), getHeight(), 0, collapsedSourceRows, backgroundImage.getWidth(),
                     juce::jmax (0, backgroundImage.getHeight() - collapsedSourceRows));
}

void Tarnex_GUI::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ openSettings, previousPatch, nextPatch, showExtendedPanel, showCCMap });
}

void Tarnex_GUI::getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& result)
{
    const auto set = [&result] (const char* name, int keyCode)
    {
        result.setInfo (name, name, "Edit", 0);
        result.addDefaultKeypress (keyCode, juce::ModifierKeys::ctrlModifier);
    };

    switch (command)
    {
        case openSettings:      set ("Open settings", ','); break;
        case previousPatch:     set ("Previous patch", juce::KeyPress::upKey); break;
        case nextPatch:         set ("Next patch", juce::KeyPress::downKey); break;
        case showExtendedPanel: set ("Show extended panel", 'x'); break;
        case showCCMap:         set ("Show CC Map", 'c'); break;
        default: break;
    }
}

bool Tarnex_GUI::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case openSettings:
            if (openSettingsAction)
                openSettingsAction();
            break;
        case previousPatch: patchBrowser.previousPatch(); break;
        case nextPatch:     patchBrowser.nextPatch(); break;
        case showExtendedPanel:
            // Only the property is written; the listener then switches the view. A missing value
            // counts as extended, so the first press collapses. No undo manager is passed, so this
            // change is not undoable.
            processorData.setProperty (isExtendedId, ! (bool) processorData.getProperty (isExtendedId, true), nullptr);
            break;
        case showCCMap:
        {
            // The copy is a handle to the same shared data, so setting the property on it changes
            // the manager's mapping too.
            auto map = processor.getControllerManager().getMappingTree();
            map.setProperty (learnId, ! (bool) map[learnId], nullptr);
            break;
        }
        default: break;
    }

    // Reports every command as handled, including unknown ones.
    return true;
}

} // namespace Tarnex
