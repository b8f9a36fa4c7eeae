/*
 * Gives interface tests a colour check, a ready-made mouse event and a fixture that owns a full
 * parameter state. Tests reach the state by parameter id in plain units, and the fixture converts
 * to the 0 to 1 range. Its members depend on those declared above them, so their order matters.
 */
#pragma once

#include "core/parameters/ProcessorParameterBase.h"
#include "support/ScopedDataRoot.h"
#include "support/TestProcessor.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/parameters/ParameterLayout.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tarnex::test
{

/** One colour a look-and-feel must hold. */
struct ColourCase
{
    int id;
    juce::uint32 argb;
};

inline void expectColours (const juce::LookAndFeel& lookAndFeel, std::initializer_list<ColourCase> colours)
{
    for (const auto& c : colours)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id));
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb);
    }
}

/** A left-button mouse event on a component at a position, as JUCE would deliver it. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position = { 5.0f, 5.0f },
                                      juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    // The left button is added to the modifiers passed in, so a shift-click keeps its shift. Press
    // and current position are equal and the last argument is false, so this is a click without a
    // drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             modifiers.withFlags (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, clicks, false);
}

/** Tarnex's whole parameter set on a state with an undo manager, and its controller manager
    over a properties file that does not exist (an empty map). */
struct TarnexGuiRig
{
    // The units come before textState, which takes them, and textState before the processor, whose
    // layout is built from it.
    korvane::ohm::mppi::TimeUnit ppcLfoUnit, lfoUnit, xmodUnit, delayUnit;
    Tarnex::ParameterTextState textState { ppcLfoUnit, xmodUnit, delayUnit };
    juce::UndoManager undoManager;
    korvane::test::TestProcessor processor { Tarnex::createParameterLayout (textState), &undoManager };
    korvane::test::ScopedDataRoot root;
    std::unique_ptr<korvane::MidiCCManager> ccManager;

    TarnexGuiRig()
    {
        // The state exists only once the processor is built from textState, so the link back is
        // made here.
        textState.valueTreeState = &processor.state;
        ccManager = std::make_unique<korvane::MidiCCManager> (processor.state, root.root().getChildFile ("props.xml"), "VCFFreq");
    }

    // Throws on an unknown id, so a misspelt one ends the test here and not at a null pointer.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor.state.getParameter (id);

        if (found == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());

        return *found;
    }

    float plain (const juce::String& id) { return processor.plain (id); }

    void setPlain (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // Casting to a reference throws std::bad_cast if the parameter is of another kind.
    static void setLocked (juce::RangedAudioParameter& p, bool locked)
    {
        dynamic_cast<korvane::ProcessorParameterBase&> (p).locked = locked;
    }
};

} // namespace tarnex::test
