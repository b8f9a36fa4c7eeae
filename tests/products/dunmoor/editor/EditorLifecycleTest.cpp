/*
 * Checks what happens around an editor's life: opening and closing it beside a running audio
 * thread, closing it under an open menu, and the binding of its controls while it is open. The
 * editor pointer's deleter tells the processor before it deletes, so resetting the pointer is the
 * moment of closing in these tests. The control test gathers the visible controls by walking the
 * component tree, holds them against a table of known bindings and the parameter list, and then
 * drives each binding from both ends, once in each view.
 */
#include "EditorFixture.h"

#include "support/BackgroundAudio.h"
#include "dunmoor/editor/panels/EffectPanels.h"
#include "dunmoor/editor/panels/XmodPanels.h"
#include "dunmoor/widgets/Slider.h"

namespace
{
using namespace dunmoor_test;

using EditorLifecycle = EditorFixture;

// Opens and closes a hundred editors on the message thread while another thread plays blocks. The
// processor's open flag must follow each of them, and the audio thread must not allocate in the
// meantime.
TEST_F (EditorLifecycle, OpeningAndClosingWhileAudioRunsLeavesTheAudioThreadAlone)
{
    auto& processor = makeInstance();
    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    // Preparation has to be complete before the background thread is started, since that thread
    // plays blocks through this same processor.
    processor.prepareToPlay (48000.0, blockSize);

    korvane::test::BackgroundAudio audio (processor, blockSize, 36, 24);

    // Gathers the result of all rounds in one flag, so a failure is reported once after the audio
    // has stopped and not up to a hundred times.
    bool wasOpenEveryTime = true;

    for (int i = 0; i < 100; ++i)
    {
        auto editor = openEditor (processor);
        wasOpenEveryTime = wasOpenEveryTime && editor != nullptr && processor.editorIsOpen.load();
        korvane::test::pumpMessagesFor (1);
        // Closes the editor through its deleter, so the flag has to be clear again by the next
        // line.
        editor.reset();
        wasOpenEveryTime = wasOpenEveryTime && ! processor.editorIsOpen.load();
    }

    // The editors may come and go faster than the audio thread gets through its blocks; the wait
    // makes sure that it really ran before its allocations are judged.
    korvane::test::pumpMessagesUntil ([&] { return audio.blocksPlayed() > 10; });
    audio.stop();

    EXPECT_TRUE (wasOpenEveryTime) << "each editor sets the flag and clears it when it goes";
    EXPECT_GT (audio.blocksPlayed(), 10);
    EXPECT_EQ (audio.allocations(), 0u) << "the audio thread allocated while editors came and went";
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

// Closing the editor has to take the menu with it, without a choice being reported and without the
// menu keeping the shared look and feel alive.
TEST_F (EditorLifecycle, AMenuStillOpenWhenTheEditorGoesChangesNothing)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "needs a display";

    auto& processor = makeInstance();
    // Has to come before the editor is opened, because it works by changing the settings that
    // decide which views are shown.
    hideGlViewsUnderSanitizer (processor);
    auto editor = openEditor (processor);
    editor->addToDesktop (0); // as the host's window; the editor leaves the desktop when it goes
    editor->setVisible (true);
    auto& target = editor->getPluginPanel().getFrame().getHeader().getSettingsButton();

    // Stays at -1 if the callback never runs and becomes 0 if the menu is dismissed without a
    // choice; 1 or 2 would mean that an item was chosen. Both of the first two outcomes are
    // accepted below.
    int result = -1;
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addItem (2, "Two", true, true);
    // The menu is attached to a button inside the editor, so closing the editor deletes the
    // component that the menu belongs to.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), [&result] (int chosen) { result = chosen; });
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "the menu is open";

    // A display without a window manager takes menus down on its first timer tick: the editor
    // goes before that.
    juce::WeakReference<juce::LookAndFeel> shared (&juce::LookAndFeel::getDefaultLookAndFeel());
    editor.reset();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the menu went with the editor";
    // Gives a late callback time to arrive. It writes to a local variable by reference, so it has
    // to run before the test returns.
    korvane::test::pumpMessagesFor (50);

    EXPECT_LE (result, 0) << "no item was chosen";
    // This was the only editor, so the look and feel that the editors share must be gone with it.
    EXPECT_EQ (shared.get(), nullptr);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu is left open";
}

/** Every control of the editor, with what it is bound to. */
struct BoundControl
{
    // Not owned: the pointer is good only as long as the editor that holds the control is open.
    juce::Component* control;
    juce::ValueTree tree;     // invalid for command buttons
    // The property in the tree that the control reads and writes; empty where the tree is invalid.
    juce::Identifier key;
};

// A visible control has to be either in the table below or named after a parameter. A new control
// that is neither fails here until it is bound or listed.
TEST_F (EditorLifecycle, EveryControlIsBoundInsideTheWindowAndClearOfTheOthers)
{
    ASSERT_TRUE (installBuiltImages());
    auto& processor = makeInstance();
    auto editor = openEditor (processor);
    auto& header = editor->getPluginPanel().getFrame().getHeader();
    auto& footer = editor->getPluginPanel().getFrame().getFooter();
    namespace ids = Dunmoor::SettingsIds;

    // Learn mode shows the footer's further buttons too.
    processor.getMidiCCManager().getMap().setProperty ("learn", true, nullptr);

    // The casts to references throw if a section is of another type, so a wrong section ends the
    // test at once and no null pointer is carried along.
    auto& modulation = dynamic_cast<Dunmoor::Panels::ModulationPanel&> (
        editor->getPluginPanel().getMainPanel().getSection (Dunmoor::Panels::MainPanel::modulation));

    auto& macros = dynamic_cast<Dunmoor::Panels::MacrosPanel&> (
        editor->getPluginPanel().getMainPanel().getSection (Dunmoor::Panels::MainPanel::macros));

    auto& extended = editor->getPluginPanel().getExtendedPanel();
    auto& reverb = dynamic_cast<Dunmoor::Panels::ReverbPanel&> (extended.getSection (Dunmoor::Panels::ExtendedPanel::reverb));

    auto& xmod = dynamic_cast<Dunmoor::Panels::XmodPanel&> (extended.getSection (Dunmoor::Panels::ExtendedPanel::xmod)).getParamPanel();

    // Lists the controls that are not found by a parameter name. Those with a tree are driven
    // further down; those with an empty tree only run a command, and for them the entry just says
    // that they are expected.
    std::vector<BoundControl> known {
        { &header.getExtendButton(), processor.userSettings, ids::extendedMode },
        { &header.getViewButton(), processor.perInstanceSettings, ids::keySeqView },
        { &footer.getTuningSlider(), processor.perInstanceSettings, ids::referenceToneTuning },
        { &footer.getTempoSlider(), processor.perInstanceSettings, ids::globalTempo },
        { &footer.getReferenceToneButton(), processor.perInstanceSettings, ids::referenceToneState },
        { &header.getBrowseButton(), {}, {} }, { &header.getSaveButton(), {}, {} }, { &header.getFavouriteButton(), {}, {} },
        { &header.getPreviousButton(), {}, {} }, { &header.getNextButton(), {}, {} }, { &header.getSettingsButton(), {}, {} },
        { &footer.getUndoButton(), {}, {} }, { &footer.getRedoButton(), {}, {} }, { &footer.getLearnButton(), {}, {} },
        { &footer.getClearButton(), {}, {} }, { &footer.getLayoutsButton(), {}, {} }, { &footer.getSaveLayoutButton(), {}, {} },
        { &editor->getPluginPanel().getMainPanel().getOscilloscopeButton(), {}, {} },
        { &editor->getPluginPanel().getMainPanel().getKeySeqPanel().getViewSwitch(), processor.perInstanceSettings, ids::keySeqView },
        { &modulation.getPadlock(), processor.perInstanceSettings, ids::pitchBendRangeLock },
        // The macro displays show their macro's mappings and offer a menu of them.
        { macros.getMacro (1).getDisplay(), {}, {} }, { macros.getMacro (2).getDisplay(), {}, {} },
        // The reverb preset display loads a preset into the reverb parameters.
        { &reverb.getPresetDisplay(), {}, {} },
        { &xmod.getCopyButton(), {}, {} }, { &xmod.getPasteButton(), {}, {} }, { &xmod.getClearButton(), {}, {} },
    };

    using E = Dunmoor::Panels::ExtendedPanel;
    for (const auto section : { E::hpf, E::distortion, E::chorus, E::delay, E::reverb })
    {
        auto& padlock = dynamic_cast<Dunmoor::Panels::EffectPanel&> (extended.getSection (section)).getPadlock();
        // The padlock's component name doubles as the key of its setting, so renaming the
        // component would break the binding.
        known.push_back ({ &padlock, processor.perInstanceSettings, padlock.getName() });
    }

    // The extended view, then the normal one (the extended panel hidden, the main panel moved up).
    for (const auto& [extendedView, expectedKnobs] : { std::pair { true, 90 }, { false, 55 } })
    {
        SCOPED_TRACE (extendedView ? "extended view" : "normal view");
        processor.userSettings.setProperty (ids::extendedMode, extendedView, nullptr);
        korvane::test::pumpMessagesFor (50);

        // A component can be visible itself and still sit in a hidden panel, so the parents are
        // checked up to the editor. Component::isShowing would not do, as it needs a window on the
        // desktop and this editor has none.
        const auto shownInEditor = [&] (juce::Component* c)
        {
            for (; c != nullptr && c != editor.get(); c = c->getParentComponent())
                if (! c->isVisible())
                    return false;
            return c == editor.get();
        };

        std::vector<juce::Component*> controls;
        // Collects controls depth first and does not look inside one it has found, so the inner
        // buttons of a composite are not counted as controls of their own. It is a std::function
        // because it calls itself.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                    || dynamic_cast<juce::ComboBox*> (child) != nullptr
                    || processor.getValueTreeStateRef().getParameter (child->getName()) != nullptr) // composites such as the octave selector
                {
                    if (shownInEditor (child))
                        controls.push_back (child);
                    continue;
                }
                walk (*child);
            }
        };
        walk (*editor);
        ASSERT_FALSE (controls.empty());

        // Converts to the editor's coordinates, which takes in the panel's scale. Knobs are
        // measured by the area that takes the mouse, other controls by their full bounds.
        const auto windowArea = [&] (juce::Component* c)
        {
            const auto* knob = dynamic_cast<Dunmoor::Components::Slider*> (c);
            return editor->getLocalArea (c, knob != nullptr ? knob->getHitArea() : c->getLocalBounds());
        };

        for (auto* c : controls)
        {
            SCOPED_TRACE (c->getName() + " " + c->getComponentID() + " " + c->getTitle());
            const auto isKnown = std::any_of (known.begin(), known.end(), [c] (const BoundControl& b) { return b.control == c; });
            const auto isParameter = processor.getValueTreeStateRef().getParameter (c->getName()) != nullptr;
            EXPECT_TRUE (isKnown || isParameter) << "a control bound to nothing";
            EXPECT_TRUE (editor->getLocalBounds().contains (windowArea (c)));
            EXPECT_FALSE (windowArea (c).isEmpty());

            // Compares each control with all the others, so an overlap is reported from both
            // sides.
            for (auto* other : controls)
            {
                if (other != c)
                {
                    EXPECT_FALSE (windowArea (c).intersects (windowArea (other))) << "overlaps " << other->getName() << other->getComponentID();
                }
            }
        }

        // Driving a knob moves its parameter; the host moving the parameter moves the knob.
        int knobs = 0;

        for (auto* c : controls)
        {
            auto* slider = dynamic_cast<juce::Slider*> (c);
            auto* parameter = processor.getValueTreeStateRef().getParameter (c->getName());

            if (slider == nullptr || parameter == nullptr)
                continue;

            SCOPED_TRACE (c->getName());
            ++knobs;
            // Picks the maximum, or the minimum if the slider is already at the maximum. The value
            // therefore changes, as setting the same value again would send no notification.
            const auto target = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
            slider->setValue (target, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), (float) target);

            // The host speaks in values from 0 to 1. The expected position comes from the
            // parameter's own conversion, which allows for its range and skew; on a plain range
            // from 0 to 10, 0.5 would be 5.
            parameter->setValueNotifyingHost (0.5f);
            const auto expected = parameter->convertFrom0to1 (0.5f);
            EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return std::abs (slider->getValue() - expected) < 1.0e-4; }));
        }

        // The normal view has 90 - 55 = 35 fewer because the extended panel is hidden. Adding or
        // removing a knob means changing these numbers.
        EXPECT_EQ (knobs, expectedKnobs) << "the knobs, switches and displays of the view's sections";

        // Driving a bound control writes its key; a change of the key from outside moves it.
        for (const auto& bound : known)
        {
            if (! bound.tree.isValid())
                continue;

            SCOPED_TRACE (bound.key.toString());
            // The entry is const, so a copy of the handle is written to; it refers to the same
            // data as the processor's tree.
            auto tree = bound.tree;

            if (auto* slider = dynamic_cast<juce::Slider*> (bound.control))
            {
                const auto target = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
                slider->setValue (target, juce::sendNotificationSync);
                EXPECT_DOUBLE_EQ ((double) tree[bound.key], target);
                // The midpoint differs from both ends, so the slider has to move. It must also be
                // a value the slider can hold, or snapping to a step would spoil the exact
                // comparison.
                const auto outside = (slider->getMinimum() + slider->getMaximum()) / 2.0;
                tree.setProperty (bound.key, outside, nullptr);
                EXPECT_DOUBLE_EQ (slider->getValue(), outside);
            }
            else if (auto* button = dynamic_cast<juce::Button*> (bound.control))
            {
                const auto before = (bool) tree[bound.key];
                button->triggerClick();
                korvane::test::pumpMessagesFor (20);
                EXPECT_EQ ((bool) tree[bound.key], ! before);
                // Puts the old value back as well as testing the way from setting to button. One
                // of these buttons switches the view, which has to stay as it was for the rest of
                // the pass.
                tree.setProperty (bound.key, before, nullptr);
                EXPECT_EQ (button->getToggleState(), before);
            }
        }
    }
}

} // namespace
