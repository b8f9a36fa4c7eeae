/*
 * Opens the full editor on a real processor and checks the component tree and its ties to
 * parameters, keyboard state, audio thread and default look-and-feel. The image container has to
 * be written before an editor opens, because the widgets are made only when the pictures can be
 * read. Changes are followed from widget to processor and back, and the way back may need the
 * message loop to run. Some tests close an editor at a chosen moment and look at what is left.
 */
#include "EditorFixture.h"
#include "GuiTestSupport.h"

#include "support/BackgroundAudio.h"
#include "velotone/editor/EditorSize.h"

#include <set>

namespace
{
using namespace velotone_test;

using EditorTree = EditorFixture;

// Does not look inside a control it has found, so the scroll buttons of a keyboard or the label of
// a combo box are not counted. Anything else is taken as a container and searched in depth.
std::vector<juce::Component*> controlsOf (juce::Component& parent)
{
    std::vector<juce::Component*> controls;

    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
            || dynamic_cast<juce::ComboBox*> (child) != nullptr || dynamic_cast<juce::MidiKeyboardComponent*> (child) != nullptr)
            controls.push_back (child);
        else
            for (auto* inner : controlsOf (*child))
                controls.push_back (inner);
    }

    return controls;
}

TEST_F (EditorTree, EveryControlIsBoundInsideTheWindowAndClearOfTheOthers)
{
    writeImageContainer();

    for (const auto standalone : { false, true })
    {
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        // The type is taken up by the next processor's constructor, so it is set just before
        // makeProcessor and put back right after, or later processors would be standalone too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                 : juce::AudioProcessor::wrapperType_Undefined);
        auto& processor = makeProcessor();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        // The narrowest width allowed on this display, the default (60 % of 1920) and the widest
        // (97 %).
        for (const auto width : { 323, 1152, 1862 })
        {
            SCOPED_TRACE (width);
            auto editor = openEditor (processor);
            editor->setSize (width, velotone::editorSize::heightForWidth (width));

            const auto controls = controlsOf (*editor);

            // A knob's frame is larger than its face: only the faces must keep clear.
            const auto drawnArea = [&] (juce::Component* c)
            {
                // The face is given in the knob's own coordinates and is moved by the knob's
                // position to match getBounds().
                if (auto* knob = dynamic_cast<FilmStripImage*> (c))
                    return knob->getFaceArea().translated (static_cast<float> (knob->getX()), static_cast<float> (knob->getY()));
                return c->getBounds().toFloat();
            };
            std::set<juce::String> bound;
            int commands = 0;

            for (auto* c : controls)
            {
                SCOPED_TRACE (c->getName());
                EXPECT_TRUE (c->isVisible());
                EXPECT_FALSE (c->getBounds().isEmpty());
                EXPECT_TRUE (editor->getLocalBounds().toFloat().contains (drawnArea (c))) << drawnArea (c).toString();

                if (dynamic_cast<juce::Slider*> (c) != nullptr || dynamic_cast<juce::ToggleButton*> (c) != nullptr)
                {
                    // A bound control carries its parameter's ID as its component name.
                    EXPECT_NE (processor.parameters.getParameter (c->getName()), nullptr) << "bound to an existing parameter";
                    EXPECT_TRUE (bound.insert (c->getName()).second) << "one control per parameter";
                }
                else
                {
                    ++commands;
                }

                for (auto* other : controls)
                {
                    if (other != c)
                    {
                        EXPECT_FALSE (drawnArea (c).intersects (drawnArea (other))) << "overlaps " << other->getName() << " "
                                                                                    << drawnArea (other).toString();
                    }
                }
            }

            EXPECT_EQ (bound.size(), 10u) << "two switches and eight knobs";
            EXPECT_EQ (commands, standalone ? 6 : 5) << "arrows, upgrade, (settings,) keyboard, patch selector";
        }
    }
}

TEST_F (EditorTree, MovingAKnobSetsItsParameterAndTheHostMovesTheKnob)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);

    for (auto* c : controlsOf (*editor))
    {
        auto* parameter = processor.parameters.getParameter (c->getName());

        // Arrows, patch selector and keyboard are bound to no parameter and are passed over.
        if (parameter == nullptr)
            continue;

        SCOPED_TRACE (c->getName());

        if (auto* knob = dynamic_cast<juce::Slider*> (c))
        {
            knob->setValue (knob->proportionOfLengthToValue (0.75), juce::sendNotificationSync);
            EXPECT_NEAR (parameter->getValue(), 0.75f, 0.01f);

            parameter->setValueNotifyingHost (0.25f);
            // The change may reach the knob at once or through the message queue. The pump only
            // waits; the expectation after it decides.
            korvane::test::pumpMessagesUntil ([&] { return std::abs (knob->valueToProportionOfLength (knob->getValue()) - 0.25) < 0.01; });
            EXPECT_NEAR (knob->valueToProportionOfLength (knob->getValue()), 0.25, 0.01);

            // Read while the knob stands at 0.25, so that going to 1.0 must lead to a later frame.
            // The cast to a reference throws if a bound slider is not a film strip.
            const auto before = dynamic_cast<FilmStripImage&> (*knob).getFrameIndex();
            parameter->setValueNotifyingHost (1.0f);
            korvane::test::pumpMessagesUntil ([&] { return dynamic_cast<FilmStripImage&> (*knob).getFrameIndex() != before; });
            EXPECT_GT (dynamic_cast<FilmStripImage&> (*knob).getFrameIndex(), before) << "the face follows";
        }
        else if (auto* button = dynamic_cast<juce::Button*> (c))
        {
            button->setToggleState (true, juce::sendNotificationSync);
            EXPECT_EQ (parameter->getValue(), 1.0f);
            parameter->setValueNotifyingHost (0.0f);
            korvane::test::pumpMessagesUntil ([&] { return ! button->getToggleState(); });
            EXPECT_FALSE (button->getToggleState());
        }
    }
}

TEST_F (EditorTree, TheKeyboardPlaysThroughTheProcessorsKeyboardState)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "the keyboard finds its keys by hit tests, which need a window";

    writeImageContainer();
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);
    const korvane::test::ScopedDesktopComponent window (*editor);
    KVJuce_VLP_Keyboard* keyboard = nullptr;

    for (auto* c : controlsOf (*editor))
        if (auto* k = dynamic_cast<KVJuce_VLP_Keyboard*> (c))
            keyboard = k;

    ASSERT_NE (keyboard, nullptr);
    // Key 60 is a white key. The point lies in its middle but 90 % of the way down, where a black
    // key beside it does not take the hit.
    const auto key = keyboard->getRectangleForKey (60).getCentre().withY (keyboard->getHeight() * 0.9f);
    keyboard->mouseDown (korvane::test::makeMouseEvent (*keyboard, key));
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 60));
    keyboard->mouseUp (korvane::test::makeMouseEvent (*keyboard, key));
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
}

TEST_F (EditorTree, OpeningAndClosingWhileAudioRunsLeavesTheAudioThreadAlone)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    // Has to be done before BackgroundAudio starts to call the processor.
    processor.prepareToPlay (48000.0, blockSize);

    korvane::test::BackgroundAudio audio (processor, blockSize, 43, 24);

    for (int i = 0; i < 40; ++i)
    {
        auto editor = openEditor (processor);
        // getPatchBox() gives null without images, so this must hold before the patch is changed.
        ASSERT_TRUE (editor->hasImages());
        editor->getPatchBox()->selectNextPatch(); // loads a patch while the audio plays
        korvane::test::pumpMessagesFor (2);
        processor.keyboardState.noteOn (1, 60, 1.0f);
        processor.keyboardState.noteOff (1, 60, 0.0f);
        editor.reset();
    }

    // The loop can end before the audio has played enough blocks, so wait for more than 10;
    // otherwise an allocation count of 0 would prove little.
    korvane::test::pumpMessagesUntil ([&] { return audio.blocksPlayed() > 10; });
    audio.stop();

    EXPECT_GT (audio.blocksPlayed(), 10);
    EXPECT_EQ (audio.allocations(), 0u) << "the audio thread allocated while editors came and went";
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST_F (EditorTree, TheLastEditorToOpenKeepsTheDefaultLookUntilItGoes)
{
    writeImageContainer();
    // Two processors, because one processor has one active editor at a time.
    auto& first = makeProcessor();
    auto& second = makeProcessor();
    auto one = openEditor (first);
    auto* look = &juce::Desktop::getInstance().getDefaultLookAndFeel();
    EXPECT_NE (dynamic_cast<KVJuce_VLP_DefaultLookAndFeel*> (look), nullptr);

    auto two = openEditor (second);
    auto* secondLook = &juce::Desktop::getInstance().getDefaultLookAndFeel();
    // Both editors are alive here, so two different addresses mean that each brought its own look.
    EXPECT_NE (secondLook, look);
    // The first editor goes while the second's look is installed, so it must leave the default
    // alone: taking it away would strip the look from an open editor.
    one.reset();
    EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), secondLook);
    two.reset();
    EXPECT_EQ (dynamic_cast<KVJuce_VLP_DefaultLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel()), nullptr);
}

} // namespace
