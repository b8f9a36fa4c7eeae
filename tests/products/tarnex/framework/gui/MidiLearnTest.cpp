/*
 * Tests how a control takes part in MIDI learning through the manager's mapping tree. The tree's
 * "learn" property switches learning on and "param" names the target; addMapping then binds a
 * controller to that target. The control finds its own binding by its component name, and its
 * overlay label shows the bound number, or dashes when there is none.
 */
#include "TarnexGuiRig.h"

#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using korvane::gui::LearnOverlay;
using korvane::gui::MidiMappable_GUI_Base;

// Component is the first base, so it is fully built before its reference goes to the second one.
// The name is set to a parameter's ID because that is what ties the control to its binding.
struct MappableKnob : juce::Component, MidiMappable_GUI_Base
{
    MappableKnob() : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)) { setName ("VCFFreq"); }
};

struct LearnRig : TarnexGuiRig
{
    LearnRig() { knob.setMidiCCManager (*ccManager); }

    // A ValueTree is a handle to shared data, so setting a property on the returned copy changes
    // the manager's own map.
    juce::ValueTree map() { return ccManager->getMappingTree(); }

    MappableKnob knob;
};

TEST (TarnexMidiMappable, FollowsLearningTheTargetAndTheBoundController)
{
    LearnRig rig;
    EXPECT_FALSE (rig.knob.isLearning());
    EXPECT_FALSE (rig.knob.makeLearnTarget()) << "not while learning is off";

    rig.map().setProperty ("learn", true, nullptr);
    // Another parameter is made the target first, so the knob is seen learning without being the
    // target before it claims that role itself.
    rig.map().setProperty ("param", "Portamento", nullptr);
    EXPECT_TRUE (rig.knob.isLearning());
    EXPECT_FALSE (rig.knob.isLearnTarget());
    EXPECT_EQ (rig.knob.getOverlayLabel (100.0f, 20.0f).text, "--");
    EXPECT_EQ (rig.knob.getOverlayLabel (100.0f, 20.0f).colour, juce::Colour (LearnOverlay::otherTextColour));

    EXPECT_TRUE (rig.knob.makeLearnTarget());
    EXPECT_TRUE (rig.knob.isLearning()) << "choosing a target keeps learning on";
    EXPECT_TRUE (rig.knob.isLearnTarget());
    EXPECT_EQ (rig.knob.getOverlayLabel (100.0f, 20.0f).colour, juce::Colour (LearnOverlay::learnTargetColour));

    // No setLearnParameter call is needed here: makeLearnTarget has already made the knob's
    // parameter the target.
    rig.ccManager->addMapping (74);
    EXPECT_EQ (rig.knob.getMappedController(), 74);
    EXPECT_EQ (rig.knob.getOverlayLabel (100.0f, 20.0f).text, "74");
}

TEST (TarnexMidiMappable, ClearingRemovesOnlyThisControlsBindingAsOneUndoableStep)
{
    LearnRig rig;
    // Two bindings are made, so that clearing the knob's can be seen to leave the other alone. The
    // value -1 below stands for no binding.
    rig.ccManager->setLearnParameter ("VCFFreq");
    rig.ccManager->addMapping (74);
    rig.ccManager->setLearnParameter ("Portamento");
    rig.ccManager->addMapping (5);
    ASSERT_EQ (rig.knob.getMappedController(), 74);

    rig.knob.clearMidiMapping();
    EXPECT_EQ (rig.knob.getMappedController(), -1);
    EXPECT_EQ (rig.ccManager->getMappedController ("Portamento"), 5) << "the other binding stays";

    rig.undoManager.undo();
    EXPECT_EQ (rig.knob.getMappedController(), 74) << "one undo brings it back";
    EXPECT_EQ (rig.ccManager->getMappedController ("Portamento"), 5);

    // A control with no binding clears nothing.
    MappableKnob other;
    other.setName ("Unison");
    other.setMidiCCManager (*rig.ccManager);
    other.clearMidiMapping();
    EXPECT_EQ (rig.map().getNumChildren(), 2);
}

TEST (TarnexMidiMappable, TheLabelShrinksUntilItFitsAndTheOverlayDimsTheArea)
{
    LearnRig rig;
    rig.ccManager->setLearnParameter ("VCFFreq");
    rig.ccManager->addMapping (127);

    EXPECT_FLOAT_EQ (rig.knob.getOverlayLabel (200.0f, 40.0f).fontHeight, 40.0f) << "wide enough: no shrinking";

    // Checked from both sides: the chosen height fits the width, and a height one step larger does
    // not. A label that shrank too far would pass the first check but fail the second.
    for (const float width : { 30.0f, 12.0f })
    {
        SCOPED_TRACE (width);
        const auto label = rig.knob.getOverlayLabel (width, 40.0f);
        EXPECT_LE (LearnOverlay::getFont (label.fontHeight).getStringWidthFloat ("127"), width);
        EXPECT_GT (LearnOverlay::getFont (label.fontHeight + LearnOverlay::fontStep).getStringWidthFloat ("127"), width)
            << "the largest height in steps of 0.1 that fits";
    }

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        // The inner scope ends the drawing before the pixel is read. The area starts white,
        // brightness 1, so a result below 0.6 can only come from the overlay.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        rig.knob.drawMidiLearnOverlay (g, { 0.0f, 0.0f, 100.0f, 100.0f }, 20.0f);
    }
    EXPECT_LT (image.getPixelAt (50, 10).getBrightness(), 0.6f) << "the control is dimmed under the overlay";
}

} // namespace
} // namespace tarnex::test
