/*
 * Shows a row of macro knobs whose captions follow the patch selected in the library. The
 * constructor registers the section as a listener, and patchSelected passes a selected entry to
 * updateLabels, which changes only the captions. Knob repaints take a separate path through the
 * async updater.
 */
#include "gui/browser-earlier/KVJuce_UPB_MacroSection.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace ids = KVJuce_UPB_IDs;

KVJuce_UPB_MacroSection::KVJuce_UPB_MacroSection (KVJuce_UPB_MDL_Manager& lib) : library (&lib)
{
    library->addListener (this);

    // Names and component ids count from 1, array slots from 0, so "Macro1" is in macros[0].
    for (int n = 1; n <= numMacros; ++n)
    {
        auto& [knob, label] = macros[(size_t) (n - 1)];
        const auto id = juce::String (n);

        addAndMakeVisible (knob);
        knob.setName ("Macro" + id);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange (0.0, 1.0, 0.0);
        knob.setComponentID (id);

        addAndMakeVisible (label);
        label.setText ("MACRO " + id, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setFont (KVJuce_UPB_getOswaldFont());
        label.setComponentID (id);
    }
}

KVJuce_UPB_MacroSection::~KVJuce_UPB_MacroSection()
{
    cancelPendingUpdate();
    // The library is held by raw pointer and used again here, so it must outlive this section.
    library->removeListener (this);
}

void KVJuce_UPB_MacroSection::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

void KVJuce_UPB_MacroSection::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto step = (int) ((float) w * 0.125f);
    const auto knobSize = (int) (0.8f * (float) h);

    for (int i = 0; i < numMacros; ++i)
    {
        auto& [knob, label] = macros[(size_t) i];
        // Centres fall at odd eighths of the width: at 800 pixels, step is 100 and the knobs sit
        // at 100, 300, 500 and 700.
        const auto centreX = step + 2 * step * i;

        knob.setSize (knobSize, knobSize);
        knob.setCentrePosition (centreX, (int) (0.4f * (float) h));

        // The name sits under the knob, not over its lower edge.
        label.setSize (knob.getWidth(), (int) (0.2f * (float) h));
        // At height 100 the knob ends at 80 and the label is 20 high, so 90 wins over 87 and the
        // label spans 80 to 100.
        label.setCentrePosition (centreX, juce::jmax ((int) (0.875f * (float) h), knob.getBottom() + label.getHeight() / 2));
    }
}

void KVJuce_UPB_MacroSection::handleAsyncUpdate()
{
    for (auto& macro : macros)
        macro.knob.repaint();
}

void KVJuce_UPB_MacroSection::patchSelected (juce::ValueTree& entry)
{
    // An entry whose selected flag is off or absent leaves the captions as they were.
    if ((bool) entry[ids::selected])
        updateLabels (entry);
}

void KVJuce_UPB_MacroSection::updateLabels (const juce::ValueTree& entry)
{
    for (int n = 1; n <= numMacros; ++n)
    {
        // A missing property reads as empty text, so it also gets the fallback name.
        const auto text = entry[ids::numbered ("macro_label", n)].toString();
        macros[(size_t) (n - 1)].label.setText (text.isNotEmpty() ? text : "Macro " + juce::String (n), juce::dontSendNotification);
    }
}

} // namespace tarnex_forms
} // namespace korvane::gui
