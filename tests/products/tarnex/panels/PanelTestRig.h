#pragma once

#include "support/ScopedDataRoot.h"
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnex::test
{

/** A left-button mouse event on a component at a position, as JUCE would deliver it. */
inline juce::MouseEvent leftMouseOn (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             modifiers.withFlags (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, 1, false);
}

/** Records what the panels ask the cross-modulation panel to show. */
struct RecordingSelection : Tarnex::XModSelection
{
    void setSelectedParameter (const juce::String& id) override { selected.add (id); }
    juce::StringArray selected;
};

/** A processor and the editor's design surface (2579 x 1495 units) that panels are laid out
    on, placed where the main section puts them. */
struct PanelTestRig
{
    korvane::test::ScopedDataRoot root;
    Tarnex::TarnexAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state { processor.getValueTreeState() };
    juce::Component reference;
    RecordingSelection selection;

    /** The main section's top in the extended view. */
    static constexpr int mainTop = 375;

    PanelTestRig() { reference.setBounds (0, 0, 2579, 1495); }

    /** Puts the panel on the surface at these bounds of the main section. */
    void place (juce::Component& panel, juce::Rectangle<int> inMainSection)
    {
        reference.addAndMakeVisible (panel);
        panel.setBounds (inMainSection.translated (0, mainTop));
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = state.getParameter (id);

        if (found == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());

        return *found;
    }

    float plain (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    void setPlain (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** The first descendant of `root` with that component name. */
    template <typename Type = juce::Component>
    static Type* find (juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name)
                if (auto* typed = dynamic_cast<Type*> (child))
                    return typed;

            if (auto* below = find<Type> (*child, name))
                return below;
        }

        return nullptr;
    }
};

/** Every visible control of the panel (a slider or a button, with a size) in the panel's own
    coordinates. */
inline void forEachControl (juce::Component& panel, const std::function<void (juce::Component&)>& visit)
{
    std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;

            if ((dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr)
                && ! child->getBounds().isEmpty())
                visit (*child);
            else
                walk (*child);
        }
    };

    walk (panel);
}

/** Checks each control of the panel: named after an existing parameter (or one of the tree
    keys it is allowed), inside the panel, reachable by the mouse at its centre, and, when bound
    to a parameter, moving it and following it. `overhang` is how far a box may reach past the
    panel's left and right edges (a few boxes of the fixed layout do, by their pictures' margins). */
inline void checkControls (PanelTestRig& rig, juce::Component& panel, const juce::StringArray& treeKeys = {},
                           const juce::StringArray& unnamed = {}, int overhang = 0)
{
    int checked = 0;

    forEachControl (panel, [&] (juce::Component& control)
    {
        const auto name = control.getName();
        SCOPED_TRACE (name.toStdString());
        ++checked;

        const auto inPanel = panel.getLocalArea (control.getParentComponent(), control.getBounds());
        EXPECT_TRUE (panel.getLocalBounds().expanded (overhang, 0).contains (inPanel)) << inPanel.toString() << " outside " << panel.getLocalBounds().toString();

        bool takesClicks = true, childrenTakeClicks = true;
        control.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);

        if (takesClicks)
        {
            auto* hit = panel.getComponentAt (inPanel.getCentre());
            EXPECT_TRUE (hit == &control || control.isParentOf (hit)) << "covered at its centre";
        }

        if (unnamed.contains (name) || treeKeys.contains (name))
            return;

        auto* parameter = rig.state.getParameter (name);
        ASSERT_NE (parameter, nullptr) << "names no parameter";

        if (! control.isEnabled())
            return;

        if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        {
            const auto target = slider->proportionOfLengthToValue (slider->getValue() > slider->proportionOfLengthToValue (0.5) ? 0.1 : 0.9);
            const auto before = parameter->getValue();
            slider->setValue (target, juce::sendNotificationSync);
            EXPECT_NE (parameter->getValue(), before) << "the control moves its parameter";

            parameter->setValueNotifyingHost (parameter->getDefaultValue());
            EXPECT_NEAR (parameter->convertTo0to1 ((float) slider->getValue()), parameter->getValue(), 1e-3) << "and follows it";
        }
    });

    EXPECT_GT (checked, 0);
}

} // namespace tarnex::test
