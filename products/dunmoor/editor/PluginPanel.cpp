/*
 * Assembles the interface at a fixed design size and keeps it in step with two settings trees. The
 * constructor adds the children back to front, then walks the finished component tree to hand out
 * what the controls need, so a control added later would miss those steps. Afterwards property
 * changes drive the panel: valueTreePropertyChanged() passes a view change to setExtendedMode(),
 * which updates the panel first and the enclosing editor second. resized() relies on extendedView,
 * which must therefore be set before any layout runs.
 */
#include "dunmoor/editor/PluginPanel.h"
#include "dunmoor/editor/panels/SequencerView.h"

#include "core/macros/MacroProcessorParameter.h"
#include "dunmoor/editor/EditorSizing.h"
#include "dunmoor/layout/PanelLayout.h"
#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/ImageLoader.h"
#include "dunmoor/widgets/PopupHandler.h"
#include "dunmoor/widgets/Slider.h"
#include "gui/forms/MidiMappable_GUI_Base.h"
#include "gui/forms/Slider.h"
#include "gui/shared/VisitChildren.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace ids = SettingsIds;
    namespace sizing = EditorSizing;

    // Indexed by the stored macroAmountAdjustmentModifier: 0 is Ctrl, 1 is Right, 2 is Alt.
    constexpr const char* modifierNames[] { "Ctrl", "Right", "Alt" };
    constexpr int coronasOfAllMacros = 5;
    constexpr int tooltipDelayMs = 700;

    // Empty when the desktop reports no primary display; computeLimits() is then given no area.
    std::optional<juce::Rectangle<int>> mainDisplayUserArea()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;

        return std::nullopt;
    }

    // Collects the macros in the order 1 to 4. An ID that is unknown or belongs to another
    // parameter type gives null from the cast and is skipped, so the array may hold fewer than
    // four and has no null entries.
    juce::Array<korvane::MacroProcessorParameter*> findMacros (juce::AudioProcessorValueTreeState& state)
    {
        juce::Array<korvane::MacroProcessorParameter*> macros;

        for (auto id : { "macro1", "macro2", "macro3", "macro4" })
            if (auto* macro = dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter (id)))
                macros.add (macro);

        return macros;
    }
} // namespace

// Members are built in the order the header declares them, so alertManager exists before frame and
// extendedPanel are handed it. The two settings members are handles to the processor's own trees,
// not copies of their data.
PluginPanel::PluginPanel (DunmoorAudioProcessor& owner)
    : processor (owner),
      userSettings (owner.userSettings),
      perInstanceSettings (owner.perInstanceSettings),
      frame (owner, alertManager),
      patchBrowser (owner.patchManager),
      mainPanel (owner, makeSequencerView),
      extendedPanel (owner, alertManager),
      imageLoader (std::make_unique<Dunmoor::ImageLoader> (Dunmoor::getDataContainerFile())),
      tooltipWindow (this, tooltipDelayMs),
      tooltipHandler (this, &owner.getValueTreeStateRef())
{
    alertManager.setParentComponent (this);

    // Registering does not replay the current values; only later changes reach
    // valueTreePropertyChanged().
    perInstanceSettings.addListener (this);
    userSettings.addListener (this);
    processor.patchManager.addListener (this);

    background.setImagePlacement (juce::RectanglePlacement::centred);
    background.setInterceptsMouseClicks (false, false);

    // Later children lie in front. The overlay therefore dims the background and both panels but
    // not the browser or the frame, and it starts hidden.
    addAndMakeVisible (background);
    addAndMakeVisible (mainPanel);
    addAndMakeVisible (extendedPanel);
    addChildComponent (overlay);
    addAndMakeVisible (patchBrowser);
    addAndMakeVisible (frame);

    auto& header = frame.getHeader();
    header.setPatchBrowser (&patchBrowser);
    header.setPatchManager (&processor.patchManager);

    // Runs once all panels are children, because the walk reaches only controls already in the
    // tree.
    korvane::gui::visitChildrenOfType<korvane::gui::MidiMappable_GUI_Base> (this, [this] (auto& control)
    {
        control.setMidiCCManager (processor.getMidiCCManager());
    });

    processor.patchManager.addListener (&tooltipHandler);
    tooltipHandler.setMacroParameters (findMacros (processor.getValueTreeStateRef()));
    tooltipHandler.registerAllClients();

    korvane::gui::visitChildrenOfType<Components::Slider> (this, [this] (Components::Slider& slider)
    {
        slider.onMacroDropped = [this] { showMacroHelperMessage(); };
    });
}

// The patch manager belongs to the processor, so it would otherwise keep pointers to this panel
// and to tooltipHandler after both are gone.
PluginPanel::~PluginPanel()
{
    perInstanceSettings.removeListener (this);
    userSettings.removeListener (this);
    processor.patchManager.removeListener (this);
    processor.patchManager.removeListener (&tooltipHandler);
}

void PluginPanel::setExtendedMode (bool extended)
{
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
        return;

    // Set before the size changes below, since resized() reads it to place the main panel.
    extendedView = extended;
    extendedPanel.setVisible (extended);
    background.setImage (imageLoader->getImage (extended ? "Backgrounds/background-extended.png" : "Backgrounds/background-main.png"));

    const auto h = sizing::designHeight (extended);

    // The ratio has to follow the view: 2600 x 1172 is about 2.22 and 2600 x 1396 about 1.86. The
    // cast keeps the division in floating point.
    if (auto* constrainer = editor->getConstrainer())
        constrainer->setFixedAspectRatio (static_cast<double> (sizing::designWidth) / h);

    const auto limits = sizing::computeLimits (extended, mainDisplayUserArea(), juce::PluginHostType().isReaper());
    const auto scale = sizing::sanitiseScale (userSettings.getProperty (ids::scaleFactor), extended, limits);

    // setSize() calls resized() only when the size really changes, so at an unchanged height the
    // layout is run by hand.
    if (getHeight() == h)
        resized(); // the main panel's place depends on the view, not only on the size
    else
        setSize (sizing::designWidth, h);
    // The new view's limits go in before its size, so the old view's limits no longer apply when
    // the editor is resized. Fractions of a pixel are cut off: a scale of 0.5 turns 2600 x 1396
    // into 1300 x 698.
    editor->setResizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
    editor->setSize (static_cast<int> (scale * sizing::designWidth), static_cast<int> (scale * static_cast<float> (h)));
}

void PluginPanel::onTransformChanged (const juce::AffineTransform& transform)
{
    patchBrowser.setEditorTransform (transform);

    // Pop-up rows are 50 design units high, carried through the transform: a plain scale of 0.5
    // gives 25.
    const auto itemHeight = static_cast<int> (juce::Point<float> (50.0f, 50.0f).transformedBy (transform).y);
    korvane::gui::visitChildrenOfType<Components::PopupHandler> (this, [itemHeight] (Components::PopupHandler& handler)
    {
        handler.itemHeight = itemHeight;
    });
}

void PluginPanel::showMacroHelperMessage()
{
    // A missing setting reads as false and shows nothing. With the initial modifier name the text
    // is "Right-Click and drag to adjust macro amount".
    if (static_cast<bool> (userSettings.getProperty (ids::showMacroHelperMessage)))
        alertManager.showNotification ("MACRO", macroModifierName + macroHelpText);
}

void PluginPanel::paint (juce::Graphics& g)
{
    // The background image keeps its proportions, so any margin it leaves shows this black.
    g.fillAll (juce::Colours::black);
}

void PluginPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    frame.setBounds (0, 0, w, h);

    // The header takes its height first and the footer only what remains, so the content height
    // cannot go below zero in a very small panel.
    const auto headerHeight = juce::jmin (sizing::headerHeight, h);
    const auto footerHeight = juce::jmin (sizing::footerHeight, h - headerHeight);
    const juce::Rectangle<int> content (0, headerHeight, w, h - headerHeight - footerHeight);

    background.setBounds (content);
    // Placed even while hidden, and at its fixed design height rather than the content's.
    extendedPanel.setBounds (0, content.getY(), w, Layout::Extended::height);

    if (extendedView)
        mainPanel.setBounds (0, content.getY() + Layout::Extended::mainPanelTop, w,
                             juce::jmax (0, content.getHeight() - Layout::Extended::mainPanelTop));
    else
        mainPanel.setBounds (content);

    // The browser takes nine tenths of the content each way and is centred: a width of 2600 gives
    // 2340, with 130 free at either side.
    const auto browserWidth = static_cast<int> (w * 0.9f);
    const auto browserHeight = static_cast<int> (content.getHeight() * 0.9f);
    patchBrowser.setBounds ((w - browserWidth) / 2, content.getY() + (content.getHeight() - browserHeight) / 2, browserWidth, browserHeight);
    overlay.setBounds (content);
}

void PluginPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == userSettings)
    {
        if (property == ids::extendedMode)
        {
            setExtendedMode (static_cast<bool> (tree.getProperty (property)));
        }
        else if (property == ids::steppedVcoTuneModifier)
        {
            const auto modifier = static_cast<int> (tree.getProperty (property));
            korvane::gui::visitChildrenOfType<korvane::gui::Slider> (this, [modifier] (korvane::gui::Slider& slider)
            {
                korvane::gui::Slider::setModifier (modifier, slider.steppedTuningTest);
            });
        }
        else if (property == ids::timeoutLength)
        {
            tooltipHandler.timeout = sizing::tooltipTimeoutMs (tree.getProperty (property));
        }
        else if (property == ids::macroAmountAdjustmentModifier)
        {
            const auto modifier = static_cast<int> (tree.getProperty (property));

            // An index outside 0 to 2 leaves the previous name in place.
            if (juce::isPositiveAndBelow (modifier, (int) std::size (modifierNames)))
                macroModifierName = modifierNames[modifier];
        }
    }
    else if (tree == perInstanceSettings && property == ids::isBrowserVisible)
    {
        overlay.setVisible (static_cast<bool> (tree.getProperty (property)));
    }
}

void PluginPanel::patchLoaded()
{
    // The null undo manager keeps this write out of the undo history, so undo does not step
    // through it after a patch load.
    perInstanceSettings.setProperty (ids::coronasAreVisible, coronasOfAllMacros, nullptr);
}

} // namespace Dunmoor::Panels
