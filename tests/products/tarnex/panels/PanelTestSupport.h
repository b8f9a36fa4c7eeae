#pragma once

#include "tarnex/panels/XModSelection.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace tarnex::test
{

/** Stands for the cross-modulation panel: remembers every destination the panels select. */
struct RecordingSelection : Tarnex::XModSelection
{
    void setSelectedParameter (const juce::String& id) override { selected.add (id); }
    juce::StringArray selected;
};

/** The controls of a panel, wherever they are nested: every visible descendant that is a
    slider, a button, or a named component of its own (such as a pad). */
inline juce::Array<juce::Component*> controlsOf (juce::Component& panel)
{
    juce::Array<juce::Component*> found;

    std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
                || (child->getNumChildComponents() == 0 && child->getName().isNotEmpty()))
                found.add (child);
            else
                walk (*child);
        }
    };

    walk (panel);
    return found;
}

/** Every named control names a parameter (or one of the other targets given), lies inside the panel, and no control's centre lies
    inside another's box: the boxes are drawn with transparent margins that may touch their
    neighbours', so the check is that no two controls sit on one place. */
inline void expectBoundInsideAndApart (juce::Component& panel, juce::AudioProcessorValueTreeState& state,
                                       const juce::StringArray& namesOfOtherTargets = {})
{
    const auto controls = controlsOf (panel);
    ASSERT_FALSE (controls.isEmpty());

    for (auto* control : controls)
    {
        SCOPED_TRACE (control->getName().toStdString());
        const auto area = panel.getLocalArea (control->getParentComponent(), control->getBounds());
        EXPECT_FALSE (area.isEmpty());
        EXPECT_TRUE (panel.getLocalBounds().contains (area)) << area.toString() << " in " << panel.getLocalBounds().toString();

        if (control->getName().isNotEmpty() && ! namesOfOtherTargets.contains (control->getName()))
        {
            EXPECT_NE (state.getParameter (control->getName()), nullptr);
        }

        for (auto* other : controls)
        {
            if (other == control)
                continue;

            const auto otherArea = panel.getLocalArea (other->getParentComponent(), other->getBounds());
            EXPECT_FALSE (otherArea.contains (area.getCentre())) << "on top of " << other->getName() << " " << otherArea.toString();
        }
    }
}

/** Each slider named after a parameter follows it, and moving the slider moves the parameter. */
inline void expectSlidersMoveTheirParameters (juce::Component& panel, juce::AudioProcessorValueTreeState& state)
{
    int checked = 0;

    for (auto* control : controlsOf (panel))
    {
        auto* slider = dynamic_cast<juce::Slider*> (control);
        auto* parameter = state.getParameter (control->getName());

        if (slider == nullptr || parameter == nullptr)
            continue;

        SCOPED_TRACE (control->getName().toStdString());
        ++checked;
        const auto& range = parameter->getNormalisableRange();

        for (const auto position : { 0.0f, 1.0f })
        {
            parameter->setValueNotifyingHost (position);
            EXPECT_NEAR (slider->getValue(), range.convertFrom0to1 (parameter->getValue()), 1e-3 * (range.end - range.start))
                << "the slider follows its parameter";
        }

        slider->setValue (slider->getMinimum(), juce::sendNotificationSync);
        EXPECT_NEAR (parameter->getValue(), 0.0f, 1e-3f) << "and the parameter follows the slider";
    }

    EXPECT_GT (checked, 0) << "the panel has sliders bound to parameters";
}

} // namespace tarnex::test
