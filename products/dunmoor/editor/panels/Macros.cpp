/*
 * Wires two macro knobs with their drag handles and mapping displays into a panel, and times out
 * the macro rings. A press on a knob writes the macro's number into coronasAreVisible; the panel
 * listens to the settings, starts its timer on that change, and the timer writes 0 back. Macro
 * owns its widgets but makes them children of the panel through addToParent, so setPositions works
 * in the panel's coordinates. The settings tree must outlive the widgets that point to it.
 */
#include "dunmoor/editor/panels/Macros.h"

#include "dunmoor/editor/panels/Placement.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/ImageLoader.h"

#include "core/macros/MacroProcessorParameter.h"

namespace Dunmoor::Components
{
namespace
{
    // Gives null when the state belongs to another kind of processor; Macro then builds no display
    // and ignores presses.
    juce::ValueTree* settingsOf (juce::AudioProcessorValueTreeState& state)
    {
        auto* processor = dynamic_cast<DunmoorAudioProcessor*> (&state.processor);
        return processor != nullptr ? &processor->perInstanceSettings : nullptr;
    }
} // namespace

MacroDraggable::MacroDraggable (juce::ValueTree* settings, const juce::String& imageName)
    : korvane::gui::MacroDraggable ({}, 0, settings, {}),
      image (Dunmoor::loadImage (imageName))
{
    setSize (image.getWidth(), image.getHeight());
}

void MacroDraggable::paint (juce::Graphics& g)
{
    g.drawImageAt (image, 0, 0);
}

MacroDisplay::MacroDisplay (juce::AudioProcessorValueTreeState& state, korvane::MacroProcessorParameter& macro, juce::ValueTree& settings)
    : korvane::gui::Macro_Display (state, macro, settings),
      strip (this, "Displays/display-macro.png", frames, false)
{
    // Whole steps from 0 to 32, one for each of the 33 frames.
    setRange (0.0, frames - 1.0, 1.0);
    strip.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (strip);
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
}

// The number is the last character of the ID, so "macro2" gives 2. IDs must end in a digit other
// than 0, because 0 is the value that the panel's timer writes to hide the rings.
Macro::Macro (const juce::String& paramID, juce::AudioProcessorValueTreeState& state)
    : juce::Component (paramID + "Macro"),
      perInstanceSettings (settingsOf (state)),
      number (paramID.getLastCharacters (1).getIntValue()),
      knob (paramID, state, Slider::whiteKnob),
      handle (perInstanceSettings, "Misc/macro.png")
{
    handle.setName (paramID + "Handle");

    if (auto* macro = dynamic_cast<korvane::MacroProcessorParameter*> (state.getParameter (paramID)); macro != nullptr && perInstanceSettings != nullptr)
    {
        display = std::make_unique<MacroDisplay> (state, *macro, *perInstanceSettings);
        display->setName (paramID + "Display");
    }

    knob.macroMappingEnabled = false;
    // Passing true also reports presses on the knob's child components.
    knob.addMouseListener (this, true);
    handle.description = paramID;
    handle.index = number;
    setSize (width, height);
}

Macro::~Macro()
{
    knob.removeMouseListener (this);
}

void Macro::addToParent (juce::Component& parent)
{
    parent.addAndMakeVisible (knob);
    if (display != nullptr)
        parent.addAndMakeVisible (*display);
    parent.addAndMakeVisible (handle);
}

void Macro::setPositions (Layout::Point knobPoint, Layout::Point handlePoint, Layout::Point displayPoint)
{
    setTopLeftInPanel (*this, knobPoint.x, knobPoint.y);
    setTopLeftInPanel (knob, knobPoint.x, knobPoint.y);
    setTopLeftInPanel (handle, handlePoint.x, handlePoint.y);
    if (display != nullptr)
        setTopLeftInPanel (*display, displayPoint.x, displayPoint.y);
}

void Macro::mouseDown (const juce::MouseEvent&)
{
    if (perInstanceSettings != nullptr)
        perInstanceSettings->setProperty (SettingsIds::coronasAreVisible, number, nullptr);
}

} // namespace Dunmoor::Components

namespace Dunmoor::Panels
{

MacrosPanel::MacrosPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& settings, Layout::Rect designBounds)
    : SectionPanel ("MacrosPanel", designBounds),
      perInstanceSettings (&settings),
      volume ("Volume", state, Components::Slider::blueKnobLightShadow),
      spread ("PanSpreadType", state, Components::Slider::blueKnobLightShadow),
      macro1 ("macro1", state),
      macro2 ("macro2", state)
{
    // ValueTree listeners belong to the tree object, not to the data it shares, so this pointer
    // must lead to the same object here and in the destructor.
    perInstanceSettings->addListener (this);
    addAllVisible (*this, { &volume, &spread, &macro1, &macro2 });
    // Comes after the macros are added, so that knobs, handles and displays lie above the macro
    // components, which sit at the knobs' positions and would otherwise cover them.
    macro1.addToParent (*this);
    macro2.addToParent (*this);
}

MacrosPanel::~MacrosPanel()
{
    perInstanceSettings->removeListener (this);
}

// Each matching change starts the full timeout again. Changes in child trees arrive here too, so
// an "amount" set anywhere below the settings counts.
void MacrosPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    static const juce::Identifier amount { "amount" };

    if (property == SettingsIds::coronasAreVisible || property == amount)
        startTimer (ringTimeoutMs);
}

void MacrosPanel::timerCallback()
{
    // The write comes first because a changed value calls valueTreePropertyChanged at once, which
    // starts the timer again; stopTimer then ends it. In the reverse order the timer would run for
    // another round.
    perInstanceSettings->setProperty (SettingsIds::coronasAreVisible, 0, nullptr);
    stopTimer();
}

void MacrosPanel::resized()
{
    placeOnMain ({ &volume, &spread });
    const auto at = [] (const char* id) { return Layout::topLeftOf (Layout::Main::controls, id); };
    macro1.setPositions (at ("macro1"), at ("macro1Handle"), at ("macro1Display"));
    macro2.setPositions (at ("macro2"), at ("macro2Handle"), at ("macro2Display"));
}

} // namespace Dunmoor::Panels
