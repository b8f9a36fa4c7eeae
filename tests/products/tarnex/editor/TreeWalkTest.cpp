#include "EditorRig.h"

#include "core/parameters/ProcessorParameterBase.h"
#include "support/AllocationCounter.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/panels/sequencer/Tarn_Sequencer_Panel.h"
#include "tarnex/panels/xmod/Tarnex_XMod_Panel.h"
#include "tarnex/sequencer/SequencerModes.h"
#include "tarnex/widgets/KVJuce_ImageButton.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using tarnex::test::EditorRig;

namespace
{
struct Control
{
    juce::Component* component;
    juce::Component* panel; // the nearest enclosing Tarnex_GUI_Base
};

/** Every showing knob, fader, switch and button, with its panel. */
void collect (juce::Component& parent, juce::Component* panel, std::vector<Control>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        auto* childPanel = dynamic_cast<Tarnex::Tarnex_GUI_Base*> (child) != nullptr ? child : panel;

        if (child->getWidth() > 0 && child->getHeight() > 0
            && (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr))
            found.push_back ({ child, childPanel });
        else
            collect (*child, childPanel, found);
    }
}

/** The area a player sees as the control: its pixels at least half opaque (a soft shadow or
    halo around it is not its face), in its own coordinates. */
juce::Rectangle<int> paintedFace (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
    }

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> face;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() >= 128)
                face = face.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : face.getUnion ({ x, y, 1, 1 });

    return face;
}

/** The face over a slider's whole travel or a button's two states; the control is put back
    without notifying anyone, so no parameter moves. */
juce::Rectangle<int> faceOf (juce::Component& c)
{
    juce::Rectangle<int> face;
    const auto add = [&] { face = face.getUnion (paintedFace (c)); };

    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
    {
        const auto value = slider->getValue();

        for (auto end : { slider->getMinimum(), slider->getMaximum() })
        {
            slider->setValue (end, juce::dontSendNotification);
            add();
        }

        slider->setValue (value, juce::dontSendNotification);
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&c))
    {
        const auto state = button->getToggleState();

        for (auto on : { false, true })
        {
            button->setToggleState (on, juce::dontSendNotification);
            add();
        }

        button->setToggleState (state, juce::dontSendNotification);
    }

    return face;
}

/** Where its own hit test takes the mouse, in its own coordinates. */
juce::Rectangle<int> hitAreaOf (juce::Component& c)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < c.getHeight(); ++y)
        for (int x = 0; x < c.getWidth(); ++x)
            if (c.hitTest (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    return area;
}

/** What the checks call a control: its parameter ID, or what it is. */
juce::String labelOf (const juce::Component& c, const std::map<const juce::Component*, juce::String>& labels)
{
    if (auto known = labels.find (&c); known != labels.end())
        return known->second;

    if (dynamic_cast<const Tarnex::KVJuce_Tarn_LED*> (&c) != nullptr)
        return "step lamp";

    if (dynamic_cast<const Tarnex::Tarn_Sequencer_Panel::ClickableArea*> (&c) != nullptr)
        return "view label";

    return c.getName();
}

/** Neighbours the layout sets over each other: the few units where they meet go to the
    control drawn above (the lower one first). */
bool shareAreaByDesign (const juce::String& lower, const juce::String& upper)
{
    static const std::pair<const char*, const char*> pairs[] = {
        // The switch beside a knob is nearer to it (72, 75) than their hit areas reach (52 + 40).
        { "PanSpread", "PanMode" },
        { "Unison", "DetuneAmount" },
        // A step's fader box reaches over the top of the lamp below it; the lamp has no action.
        { "step lamp", "Step*Note" },
        { "step lamp", "Step*Velocity" },
        // The note and velocity labels' click areas reach 10 and 12 units over the view switch.
        { "SequencerSliderView", "view label" },
    };

    for (auto& [a, b] : pairs)
        if (lower == a && upper.matchesWildcard (b, false))
            return true;

    return false;
}

/** Faces never overlap, and a click on a control's face, where its own hit test takes the
    mouse, reaches that control and no other (the window's routing, overlays and neighbours
    included). A control that draws nothing is a click area over a label of the background:
    its face is where it takes clicks. Faces are compared in design units: the window's scale
    rounds neighbours into each other. */
void checkFacesAndClicks (Tarnex::Tarnex_GUI& panel, const std::vector<juce::Component*>& members,
                          const std::map<const juce::Component*, juce::String>& labels)
{
    std::vector<juce::Rectangle<int>> localFaces, faces;

    for (auto* c : members)
    {
        auto face = faceOf (*c);

        if (face.isEmpty())
            face = hitAreaOf (*c);

        EXPECT_FALSE (face.isEmpty()) << labelOf (*c, labels) << " neither draws nor takes clicks";
        localFaces.push_back (face);
        faces.push_back (panel.getLocalArea (c, face));
    }

    for (std::size_t i = 0; i < members.size(); ++i)
    {
        auto& c = *members[i];
        const auto label = labelOf (c, labels);

        for (std::size_t j = i + 1; j < members.size(); ++j)
        {
            const auto other = labelOf (*members[j], labels);

            if (! shareAreaByDesign (label, other) && ! shareAreaByDesign (other, label))
            {
                EXPECT_FALSE (faces[i].intersects (faces[j])) << "faces drawn over each other: " << label << " " << faces[i].toString()
                                                              << " / " << other << " " << faces[j].toString();
            }
        }

        bool wantsClicks = false, ignoresChildren = false;
        c.getInterceptsMouseClicks (wantsClicks, ignoresChildren);

        if (! wantsClicks)
            continue; // a display the mouse passes through

        const auto& localFace = localFaces[i];
        auto stolen = 0;
        juce::Component* thief = nullptr;

        for (int y = localFace.getY(); y < localFace.getBottom(); ++y)
            for (int x = localFace.getX(); x < localFace.getRight(); ++x)
            {
                if (! c.hitTest (x, y))
                    continue;

                auto* reached = panel.getComponentAt (panel.getLocalPoint (&c, juce::Point<int> (x, y)));

                if (reached != &c && ! c.isParentOf (reached)
                    && ! (reached != nullptr && shareAreaByDesign (label, labelOf (*reached, labels))))
                {
                    ++stolen;
                    thief = reached;
                }
            }

        EXPECT_EQ (stolen, 0) << "clicks on the face of " << label << " " << faces[i].toString() << " reach "
                              << (thief != nullptr ? labelOf (*thief, labels) + " " + panel.getLocalArea (thief, thief->getLocalBounds()).toString()
                                                   : juce::String ("nothing"));
    }
}

/** The first descendant of this type. */
template <typename Type>
Type* findIn (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;

        if (auto* found = findIn<Type> (*child))
            return found;
    }

    return nullptr;
}

void walk (EditorRig& rig, const char* view, bool checkOverlaps)
{
    SCOPED_TRACE (view);
    auto& editor = *rig.editor;
    auto& state = rig.processor->getValueTreeState();
    std::vector<Control> controls;
    collect (rig.panel(), nullptr, controls);
    ASSERT_FALSE (controls.empty());
    ASSERT_FALSE (Tarnex::KV_DataContainer::getInstance().hasFailed()) << "the editor draws without its images";

    std::map<juce::Component*, std::vector<juce::Component*>> byPanel;
    const auto window = editor.getLocalBounds();
    auto bound = 0;

    for (auto& control : controls)
    {
        auto* c = control.component;
        const auto name = c->getName();
        SCOPED_TRACE (name.toStdString());

        const auto inWindow = editor.getLocalArea (c, c->getLocalBounds());
        EXPECT_TRUE (window.contains (inWindow)) << inWindow.toString();
        byPanel[control.panel].push_back (c);

        auto* parameter = state.getParameter (name);

        if (name.isEmpty() || (dynamic_cast<juce::Slider*> (c) == nullptr && parameter == nullptr))
            continue; // a button of its own (copy, paste, clear...)

        if (parameter == nullptr && rig.data().hasProperty (name))
            continue; // bound to a key of processor data ("SequencerPlayMode")

        ASSERT_NE (parameter, nullptr) << "a control names no parameter";
        ++bound;

        auto* slider = dynamic_cast<juce::Slider*> (c);
        auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (parameter);

        if (slider == nullptr || (base != nullptr && base->locked) || ! slider->isEnabled())
            continue;

        // Moving the control moves the parameter, and back.
        const auto before = parameter->getValue();
        const auto target = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
        slider->setValue (target, juce::sendNotificationSync);
        EXPECT_NE (parameter->getValue(), before);
        parameter->setValueNotifyingHost (before);
        korvane::test::pumpMessagesFor (2);
        EXPECT_NEAR (parameter->getValue(), before, 1.0e-4f);
        EXPECT_NEAR (parameter->convertTo0to1 ((float) slider->getValue()), before, 1.0e-3f);
    }

    EXPECT_GT (bound, 30); // a view with its panels filled, not an empty one

    if (! checkOverlaps)
        return;

    std::map<const juce::Component*, juce::String> labels;

    if (auto* xmod = findIn<Tarnex::Tarnex_XMod_Panel> (rig.panel()))
    {
        labels[xmod->copyButton.button.get()] = "Copy";
        labels[xmod->pasteButton.button.get()] = "Paste";
        labels[xmod->clearButton.button.get()] = "Clear";
    }

    for (auto& [panel, members] : byPanel)
        checkFacesAndClicks (rig.panel(), members, labels);
}
} // namespace

void walkAllViews (bool checkOverlaps)
{
    EditorRig rig;
    rig.openEditor();
    walk (rig, "keyboard", checkOverlaps);

    rig.data().setProperty ("isSequencerVisible", true, nullptr);
    korvane::test::pumpMessagesFor (10);
    walk (rig, "sequencer", checkOverlaps);

    rig.data().setProperty ("isExtended", false, nullptr);
    walk (rig, "collapsed", checkOverlaps);
}

TEST (TarnexEditorTree, EveryControlIsBoundInsideTheWindowAndMovesItsParameter)
{
    walkAllViews (false);
}

// The boxes overlap by design (a knob's box is wider than its face); what a player sees and
// clicks must not.
TEST (TarnexEditorTree, NoTwoControlsOfAPanelOverlapAsDrawnOrClicked)
{
    walkAllViews (true);
}

TEST (TarnexEditorTree, OpeningAndClosingWhileTheAudioThreadRunsLeavesNothing)
{
    EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (running)
        {
            midi.clear();
            rig.processor->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 100; ++i)
    {
        rig.openEditor();
        korvane::test::pumpMessagesFor (1);
        rig.closeEditor();
    }

    running = false;
    audio.join();
    EXPECT_EQ (rig.editor, nullptr);
}

TEST (TarnexEditorTree, WithTheSequencerShowingTheAudioThreadAllocatesNothingAndTheLampsFollow)
{
    EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 256);
    rig.openEditor();
    rig.data().setProperty ("isSequencerVisible", true, nullptr);
    rig.data().setProperty ("SequencerPlayMode", Tarnex::Sequencing::cyclePlay, nullptr);

    auto& state = rig.processor->getValueTreeState();
    const auto set = [&] (const char* id, float value)
    {
        auto* parameter = state.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    set ("SeqArpMode", (float) Tarnex::Sequencing::sequencerMode);
    set ("SequencerRate", 13.0f); // 1/64: a step every few blocks

    auto* sequencer = findIn<Tarnex::Tarn_Sequencer_Panel> (rig.panel());
    ASSERT_NE (sequencer, nullptr);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    rig.processor->processBlock (buffer, midi); // takes the settings in
    korvane::test::pumpMessagesFor (2);

    std::size_t allocations = 0;
    std::set<int> litSteps;

    for (int block = 0; block < 400; ++block)
    {
        {
            korvane::test::AllocationCounter counter; // this thread's audio work only, not the editor's
            rig.processor->processBlock (buffer, midi);
            allocations += counter.allocations();
        }

        midi.clear();
        korvane::test::pumpMessagesFor (1);

        for (int step = 0; step < Tarnex::Sequencing::numSteps; ++step)
            if (sequencer->isStepLit (step))
                litSteps.insert (step);
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_GE (litSteps.size(), 8u) << "the lamps followed the running steps";
}
