#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace tarnex::test
{

/** The controls of a panel, wherever they are nested: every descendant that is a slider or a
    button and is visible. */
inline juce::Array<juce::Component*> controlsOf (juce::Component& panel)
{
    juce::Array<juce::Component*> found;

    std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr)
                found.add (child);
            else
                walk (*child);
        }
    };

    walk (panel);
    return found;
}

/** Every named control names a parameter, lies inside the panel, and no control's centre lies
    inside another's box: the boxes are drawn with transparent margins that may touch their
    neighbours', so the check is that no two controls sit on one place. */
inline void expectBoundInsideAndApart (juce::Component& panel, juce::AudioProcessorValueTreeState& state)
{
    const auto controls = controlsOf (panel);
    ASSERT_FALSE (controls.isEmpty());

    for (auto* control : controls)
    {
        SCOPED_TRACE (control->getName().toStdString());
        const auto area = panel.getLocalArea (control->getParentComponent(), control->getBounds());
        EXPECT_FALSE (area.isEmpty());
        EXPECT_TRUE (panel.getLocalBounds().contains (area)) << area.toString() << " in " << panel.getLocalBounds().toString();

        if (control->getName().isNotEmpty())
            EXPECT_NE (state.getParameter (control->getName()), nullptr);

        for (auto* other : controls)
        {
            if (other == control)
                continue;

            const auto otherArea = panel.getLocalArea (other->getParentComponent(), other->getBounds());
            EXPECT_FALSE (otherArea.contains (area.getCentre())) << "on top of " << other->getName() << " " << otherArea.toString();
        }
    }
}

} // namespace tarnex::test
