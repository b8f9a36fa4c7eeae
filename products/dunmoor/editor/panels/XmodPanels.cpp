/*
 * Edits the modulation of one destination parameter at a time: a panel of LFO controls, a panel of
 * envelope controls, and a middle panel that copies, pastes and clears both. The selected
 * destination's ID lives in the per-instance settings, which the panels listen to; a change there
 * rebinds the controls to parameters whose IDs are the destination plus a fixed suffix. For
 * copying, the LFO panel and then the envelope panel append their values to one fixed-size array
 * through a running count. The middle panel works through the other two, so they must exist before
 * it.
 */
#include "dunmoor/editor/panels/XmodPanels.h"

#include "dunmoor/editor/AlertManager.h"
#include "dunmoor/editor/panels/Placement.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"

#include "gui/alerts/AlertWithButtons.h"

namespace Dunmoor::Panels
{
namespace
{
    namespace extended = Layout::Extended;
    using Components::Slider;

    constexpr int fader = Slider::fader, knob = Slider::smallWhiteKnob;

    juce::ValueTree& settingsOf (juce::AudioProcessorValueTreeState& state)
    {
        // The cast is to a reference, so a state that belongs to another kind of processor throws
        // std::bad_cast instead of giving null.
        return dynamic_cast<DunmoorAudioProcessor&> (state.processor).perInstanceSettings;
    }

    // Takes the layout ID separately, because the sliders are created under full parameter IDs
    // while the layout table knows them by suffix, which is the same for every destination.
    void placeOnExtended (juce::Component& c, const char* id)
    {
        const auto point = Layout::topLeftOf (extended::controls, id);
        Components::setTopLeftInPanel (c, point.x, point.y);
    }

    // Both calls use the normalised 0..1 range, so the default needs no conversion. A null
    // parameter, from an ID the state does not know, is passed over.
    void resetToDefault (juce::RangedAudioParameter* parameter)
    {
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
} // namespace

// The steps rise from 0 to 256, and every timed slider of both panels gets this one list.
const std::vector<float> xmodTimeSteps {
    0.0f, 1.0f / 256.0f, 1.0f / 192.0f, 1.0f / 128.0f, 1.0f / 92.0f, 1.0f / 64.0f, 1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f,
    1.0f / 12.0f, 1.0f / 8.0f, 1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.375f, 0.5f, 2.0f / 3.0f, 0.75f, 1.0f, 4.0f / 3.0f, 1.5f,
    2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f,
};

//==============================================================================
XmodModulatorPanel::XmodModulatorPanel (Dunmoor::Parameters& params, const juce::String& destination,
                                        korvane::gui::XMod_Parameter_Display::XModType type, const juce::Identifier& key,
                                        juce::Rectangle<int> bounds, std::initializer_list<SliderPlace> places)
    : parameters (params),
      state (params.getValueTreeState()),
      perInstanceSettings (settingsOf (state)),
      selectionKey (key),
      displayBounds (bounds),
      display (state, type)
{
    // This ID has no destination in front: one sync switch serves every destination and the timed
    // sliders of both panels.
    auto* sync = state.getParameter ("XmodSync");

    for (const auto& place : places)
    {
        // Destination and suffix join without a separator: "OscsMixerLevel" and "LfoDepth" give
        // "OscsMixerLevelLfoDepth".
        auto slider = std::make_unique<Slider> (destination + place.suffix, state, place.knobType);
        if (place.timed)
            slider->setIsTimebaseSlider (true, xmodTimeSteps, sync);
        // The suffix is kept beside its slider so that the ID can be rebuilt for any destination,
        // and the layout point found.
        sliders.emplace_back (place.suffix, std::move (slider));
    }
}

XmodModulatorPanel::~XmodModulatorPanel()
{
    // Undoes the registrations of addControls() while the sliders and the display both still
    // exist. The cast picks the listener base that was registered there.
    for (auto& [suffix, slider] : sliders)
        slider->removeListener (static_cast<korvane::gui::Slider::Listener*> (&display));
    // The settings belong to the processor and outlive the panel, so they must not keep a pointer
    // to it.
    perInstanceSettings.removeListener (this);
}

// To be called at the end of a derived constructor, not from the base one: it finishes with
// rebind(), which calls rebindExtras(), and that reaches the derived class only once its own
// construction has begun. The extra controls must exist by then, since they are dereferenced here.
void XmodModulatorPanel::addControls (std::initializer_list<juce::Component*> extra)
{
    perInstanceSettings.addListener (this);
    addAndMakeVisible (display);
    for (auto* c : extra)
        addAndMakeVisible (*c);
    for (auto& [suffix, slider] : sliders)
    {
        addAndMakeVisible (*slider);
        slider->addListener (static_cast<korvane::gui::Slider::Listener*> (&display));
    }
    rebind();
}

juce::String XmodModulatorPanel::getDestination() const
{
    return perInstanceSettings.getProperty (SettingsIds::selectedParamId).toString();
}

// Gives null for a suffix that has no slider. That includes "LfoShape" and "LfoRetrigger", which
// are shown by buttons.
Components::Slider* XmodModulatorPanel::findSlider (const juce::String& suffix) noexcept
{
    for (auto& [s, slider] : sliders)
        if (s == suffix)
            return slider.get();
    return nullptr;
}

// Looks up the copied extras and the sliders' suffixes, so that callers may then use those
// parameters without a null check of their own.
bool XmodModulatorPanel::hasAllSubParameters (const juce::String& destination) const
{
    for (const auto& suffix : copiedExtras)
        if (state.getParameter (destination + suffix) == nullptr)
            return false;
    for (const auto& [suffix, slider] : sliders)
        if (state.getParameter (destination + suffix) == nullptr)
            return false;
    return true;
}

bool XmodModulatorPanel::collectValues (Pairs& pairs, int& count) const
{
    const auto destination = getDestination();
    // Everything is checked before the first write, so a failure leaves both the array and the
    // count as they were. With fifteen slots, the LFO panel needs 0 + 2 + 6 = 8 and the envelope
    // panel 8 + 0 + 7 = 15, which just fits.
    if (! hasAllSubParameters (destination) || count + copiedExtras.size() + (int) sliders.size() > (int) pairs.size())
        return false;

    // The lookup cannot give null after the check above. The values are stored normalised and
    // under the bare suffix, so they are not tied to the destination they came from.
    const auto add = [&] (const juce::String& suffix) { pairs[(size_t) count++] = { suffix, state.getParameter (destination + suffix)->getValue() }; };
    for (const auto& suffix : copiedExtras)
        add (suffix);
    for (const auto& [suffix, slider] : sliders)
        add (suffix);
    return true;
}

void XmodModulatorPanel::clearModulation()
{
    // By ID, not through the controls: a control may still be bound to an earlier destination.
    const auto destination = getDestination();
    // The extras reset here are a list apart from the copied ones: "LfoRetrigger" is copied but
    // not reset, so clearing leaves the retrigger switch as it is.
    for (const auto& suffix : clearedExtras)
        resetToDefault (state.getParameter (destination + suffix));
    for (const auto& [suffix, slider] : sliders)
        resetToDefault (state.getParameter (destination + suffix));
    display.clearText();
}

// Points all controls at the selected destination, then has the display show the sub-parameter
// remembered under this panel's settings key. Runs once during construction and again whenever the
// selection or that key changes.
void XmodModulatorPanel::rebind()
{
    const auto destination = getDestination();
    rebindExtras (destination);
    for (auto& [suffix, slider] : sliders)
        slider->setParameter (destination + suffix);

    // This is a suffix such as "LfoRate", not a full ID, so the same sub-parameter stays on show
    // when the destination changes.
    const auto shown = perInstanceSettings.getProperty (selectionKey).toString();
    // Shown only if the slider really is bound to the new destination's parameter; otherwise the
    // display would give a value the slider does not have.
    if (auto* slider = findSlider (shown))
        if (auto* parameter = state.getParameter (destination + shown); parameter != nullptr && slider->getParameter() == parameter)
        {
            // The parameter is set before the update is triggered, because the update runs later
            // and reads what is pending then.
            display.setPending (parameter, parameter->getValue());
            display.triggerAsyncUpdate();
        }
}

void XmodModulatorPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A listener also hears of changes in child trees, so the tree itself is compared as well as
    // the property.
    if (tree == perInstanceSettings && (property == SettingsIds::selectedParamId || property == selectionKey))
        rebind();
}

void XmodModulatorPanel::mouseEnter (const juce::MouseEvent&)
{
    display.setTextHighlighted();
    // Entering again restarts the countdown, so the text stays bright for the full time after the
    // latest entry.
    startTimer (korvane::gui::Parameter_Display::displayTimeMs);
}

void XmodModulatorPanel::timerCallback()
{
    // Stopped at once, so that each entry of the mouse dims the text a single time.
    stopTimer();
    display.setTextDimmed();
}

void XmodModulatorPanel::resized()
{
    // The bounds are design coordinates of the whole main panel, not local ones: the envelope
    // display has x = 940, although its own panel is only 394 wide.
    Components::setTopLeftInPanel (display, displayBounds.getX(), displayBounds.getY());
    display.setSize (displayBounds.getWidth(), displayBounds.getHeight());
    for (auto& [suffix, slider] : sliders)
        placeOnExtended (*slider, suffix.toRawUTF8());
    placeExtras();
}

//==============================================================================
XlfoPanel::XlfoPanel (Dunmoor::Parameters& params, const juce::String& destination)
    : XmodModulatorPanel (params, destination, korvane::gui::XMod_Parameter_Display::lfo, SettingsIds::selectedXlfoParamId,
                          { 204, 78, 324, 36 },
                          { { "LfoDepth", fader, false }, { "LfoRate", fader, true }, { "LfoFadeIn", fader, true },
                            { "LfoSnH", fader, false }, { "LfoSmooth", fader, false }, { "LfoResync", fader, false } }),
      retrigger ("LfoRetrigger", state, "Buttons/button-retrig.png"),
      sync ("XmodSync", state, "Buttons/button-sync.png")
{
    setName ("XlfoPanel");
    // These two and the six sliders are the LFO's eight copied values; the envelope's seven make
    // up the fifteen that copy() asks for.
    copiedExtras = { "LfoRetrigger", "LfoShape" };
    clearedExtras = { "LfoShape" };

    // All eight buttons share one parameter and differ by the index 0 to 7 they are given. Image
    // names count from 1, so index 0 takes button-waveform-1.png.
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i] = std::make_unique<Components::ToggleButton> ("LfoShape", state, "Buttons/button-waveform-" + juce::String (i + 1) + ".png",
                                                                 (int) i, true);

    retrigger.setTooltip ("Retrigger");
    sync.setTooltip ("Sync");
    // Has to follow the loop above, since the shape pointers are null until it has run.
    addControls ({ &retrigger, &sync, shapes[0].get(), shapes[1].get(), shapes[2].get(), shapes[3].get(),
                   shapes[4].get(), shapes[5].get(), shapes[6].get(), shapes[7].get() });
}

void XlfoPanel::rebindExtras (const juce::String& destination)
{
    // The buttons were created under the bare suffix and get their full ID here. The sync button
    // is left out because its parameter belongs to no destination.
    for (auto& shape : shapes)
        shape->setParameter (destination + "LfoShape");
    retrigger.setParameter (destination + "LfoRetrigger");
}

void XlfoPanel::placeExtras()
{
    placeOnExtended (retrigger, "LfoRetrigger");
    placeOnExtended (sync, "XmodSync");
    // Layout IDs count from 1, so index 0 is placed at "LfoShape1". The temporary string lives
    // until the call returns, which keeps the raw pointer valid.
    for (size_t i = 0; i < shapes.size(); ++i)
        placeOnExtended (*shapes[i], ("LfoShape" + juce::String (i + 1)).toRawUTF8());
}

XadsrPanel::XadsrPanel (Dunmoor::Parameters& params, const juce::String& destination)
    : XmodModulatorPanel (params, destination, korvane::gui::XMod_Parameter_Display::envelope, SettingsIds::selectedXadsrParamId,
                          { 940, 78, 268, 36 },
                          { { "EnvAmp", knob, false }, { "EnvVelo", knob, false }, { "EnvAttack", fader, true }, { "EnvDecay", fader, true },
                            { "EnvSusLvl", fader, false }, { "EnvSusTime", fader, true }, { "EnvRelease", fader, true } })
{
    setName ("XadsrPanel");
    addControls ({});
}

//==============================================================================
XmodParamPanel::XmodParamPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alertManager, XlfoPanel& lfoPanel, XadsrPanel& envelopePanel)
    : parameters (processor.parameters),
      perInstanceSettings (processor.perInstanceSettings),
      alerts (alertManager),
      lfo (lfoPanel),
      envelope (envelopePanel),
      display (processor.getValueTreeStateRef())
{
    setName ("XmodParamPanel");
    clipboard.state = &processor.getValueTreeStateRef();
    perInstanceSettings.addListener (this);
    addAndMakeVisible (copyButton);
    addAndMakeVisible (pasteButton);
    addAndMakeVisible (clearButton);
    addAndMakeVisible (display);
    addAndMakeVisible (scope);
    scope.setRing (&processor.modStreamRing);
    scope.setWindowSize (16384);
    // Read once here because the listener reports only later changes: an editor opened with the
    // browser showing must start with the scope hidden.
    scope.setVisible (! static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::isBrowserVisible)));

    copyButton.onClick = [this] { copy(); };
    pasteButton.onClick = [this] { paste(); };
    // Ctrl is read at the moment of the click and selects clearing for every destination instead
    // of the selected one.
    clearButton.onClick = [this] { clear (juce::ModifierKeys::currentModifiers.isCtrlDown()); };
    // Gives the clipboard and the display their first destination, since no change of the
    // selection has been reported yet.
    followSelection();
}

XmodParamPanel::~XmodParamPanel()
{
    perInstanceSettings.removeListener (this);
}

// Collects into a local array first, so that an incomplete destination leaves the earlier
// clipboard content untouched. The count runs from 0 to 8 in the LFO panel and on to 15 in the
// envelope panel.
void XmodParamPanel::copy()
{
    XmodModulatorPanel::Pairs pairs;
    int count = 0;

    // Only a destination with all fifteen sub-parameters is copied.
    if (lfo.collectValues (pairs, count) && envelope.collectValues (pairs, count) && count == (int) pairs.size())
    {
        clipboard.entries = pairs;
        clipboard.hasContent = true;
    }
}

void XmodParamPanel::paste()
{
    // The target is the destination that followSelection() last stored in the clipboard.
    clipboard.paste();
}

void XmodParamPanel::clear (bool all)
{
    auto* undo = parameters.getValueTreeState().undoManager;

    if (! all)
    {
        // Starts a new undo step, so that the resets of both panels are undone together and apart
        // from earlier edits. The state may have no undo manager.
        if (undo != nullptr)
            undo->beginNewTransaction();
        lfo.clearModulation();
        envelope.clearModulation();
        return;
    }

    alerts.showAlertWithButtons ("Clear All X-Modulation",
                                 "Pressing Yes will clear all X-Modulation for every parameter. \n\nAre you sure you want to do this?",
                                 [this, undo] (korvane::gui::AlertWithButtons&, juce::TextButton* button)
                                 {
                                     // Nothing is reset unless the button is Yes; a null button
                                     // counts as a refusal. The undo step is begun only here, so a
                                     // refusal leaves no trace in the history.
                                     if (button != nullptr && (button->getName() == "Yes" || button->getButtonText() == "Yes"))
                                     {
                                         if (undo != nullptr)
                                             undo->beginNewTransaction();
                                         parameters.resetModulatorParameters();
                                     }
                                 },
                                 { "Yes", "No" });
}

// Takes over the selected parameter as paste target and shown name. If it is unknown or lacks a
// sub-parameter, both keep the previous destination.
void XmodParamPanel::followSelection()
{
    const auto id = perInstanceSettings.getProperty (SettingsIds::selectedParamId).toString();
    auto* destination = parameters.getValueTreeState().getParameter (id);

    // The clipboard takes only a destination that has every sub-parameter it writes.
    if (destination == nullptr || ! lfo.hasAllSubParameters (id) || ! envelope.hasAllSubParameters (id))
        return;

    clipboard.destination = destination;
    display.setPending (destination, destination->getValue());
    display.triggerAsyncUpdate();
}

void XmodParamPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != perInstanceSettings)
        return;

    // The modulator panels listen for the selection themselves, so only the clipboard, the name
    // display and the scope are handled here.
    if (property == SettingsIds::selectedParamId)
        followSelection();
    else if (property == SettingsIds::isBrowserVisible)
        scope.setVisible (! static_cast<bool> (tree.getProperty (property)));
}

void XmodParamPanel::resized()
{
    // Places and sizes a component from a rectangle in the main panel's design coordinates; the
    // buttons below keep their size and are only moved.
    const auto well = [this] (juce::Component& c, juce::Rectangle<int> r)
    {
        Components::setTopLeftInPanel (c, r.getX(), r.getY());
        c.setSize (r.getWidth(), r.getHeight());
    };
    well (display, { 586, 78, 212, 36 });
    well (scope, { 589, 192, 206, 95 });
    placeOnExtended (copyButton, "XmodCopy");
    placeOnExtended (pasteButton, "XmodPaste");
    placeOnExtended (clearButton, "XmodClear");
}

//==============================================================================
XmodPanel::XmodPanel (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts, Layout::Rect designBounds)
    : SectionPanel ("XmodPanel", designBounds),
      lfo (processor.parameters, "OscsMixerLevel"),
      envelope (processor.parameters, "OscsMixerLevel"),
      param (processor, alerts, lfo, envelope)
{
    // The middle panel's constructor already queries both modulator panels, so they have to be
    // built before it. The destination they are created with is only a start: their constructors
    // rebind to the selected one.
    addAndMakeVisible (lfo);
    addAndMakeVisible (param);
    addAndMakeVisible (envelope);
}

void XmodPanel::resized()
{
    const auto h = getHeight();
    // The three panels adjoin without gaps, at 0 to 470, 470 to 760 and 760 to 1154; changing one
    // width means moving its neighbours too.
    lfo.setBounds (0, 0, 470, h);
    param.setBounds (470, 0, 290, h);
    envelope.setBounds (760, 0, 394, h);
}

} // namespace Dunmoor::Panels
