/*
 * Shows two macro knobs with labels. The knobs follow the processor's parameters once
 * attachToParameters has run, while the labels follow the patch that the library reports as
 * selected, so the two are updated independently.
 */
#include "gui/browser/MacroSection.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{
namespace
{
    constexpr int numKnobs = 2;
} // namespace

MacroSection::MacroSection (MDL_Manager& library)
    : mdlManager (library)
{
    // Paired with the removal in the destructor, so that the library does not call a deleted
    // section.
    mdlManager.addListener (this);

    for (int n = 1; n <= numKnobs; ++n)
    {
        auto& knob = knobs.emplace_back();
        knob.slider.setName ("Macro" + juce::String (n));
        knob.slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.slider.setRange (0.0, 1.0);
        knob.slider.setComponentID (juce::String (n));
        addAndMakeVisible (knob.slider);

        knob.label.setText ("MACRO " + juce::String (n), juce::dontSendNotification);
        knob.label.setJustificationType (juce::Justification::centred);
        knob.label.setComponentID (juce::String (n));
        addAndMakeVisible (knob.label);
    }
}

MacroSection::~MacroSection()
{
    mdlManager.removeListener (this);

    // An attachment refers to its slider, so it is released while the sliders still exist.
    for (auto& knob : knobs)
        knob.attachment.reset();
}

void MacroSection::attachToParameters (juce::AudioProcessorValueTreeState& parameters)
{
    for (int n = 1; n <= numKnobs; ++n)
    {
        auto& knob = knobs[(size_t) n - 1];
        // The old attachment goes first, so two never drive the slider at once; if the parameter
        // is missing, the knob stays unattached.
        knob.attachment.reset();
        auto* parameter = parameters.getParameter ("macro" + juce::String (n));

        if (parameter != nullptr)
            knob.attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, knob.slider, parameters.undoManager);

        knob.slider.setParameter (parameter);
    }
}

void MacroSection::patchSelected (juce::ValueTree& entry)
{
    // Entries that are not marked as selected leave the labels as they are.
    if ((bool) entry[ids::selected])
        updateMacroLabels (entry);
}

void MacroSection::updateMacroLabels (const juce::ValueTree& entry)
{
    for (int n = 1; n <= numKnobs; ++n)
    {
        const auto name = entry[ids::macroLabels[(size_t) n - 1]].toString();
        // A patch without a name for the macro gets "Macro 1" or "Macro 2", so the previous
        // patch's name does not linger.
        knobs[(size_t) n - 1].label.setText (name.isNotEmpty() ? name : "Macro " + juce::String (n), juce::dontSendNotification);
    }
}

void MacroSection::applyLookAndFeel()
{
    if (lookAndFeel == nullptr)
        return;

    for (auto& knob : knobs)
        knob.label.setFont (lookAndFeel->getHeadingFont());
}

void MacroSection::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto d = static_cast<int> (0.125f * (float) w);
    const auto k = static_cast<int> (knobs.size());
    const auto side = static_cast<int> (0.8f * (float) h);

    for (int i = 0; i < k; ++i)
    {
        auto& knob = knobs[(size_t) i];
        // Counted back from the last knob, whose centre is at 7d + 1 for any number of knobs: at
        // width 800, d is 100 and the two centres are 501 and 701.
        const auto x = (2 * (i - k) + 9) * d + 1;
        knob.slider.setSize (side, side);
        knob.slider.setCentrePosition (x, static_cast<int> (0.4f * (float) h));
        knob.label.setSize (side, static_cast<int> (0.2f * (float) h));
        knob.label.setCentrePosition (x, static_cast<int> (0.875f * (float) h));
    }
}

} // namespace korvane::upb
