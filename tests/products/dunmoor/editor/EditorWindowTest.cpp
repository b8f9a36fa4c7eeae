/*
 * Checks the window itself: its size and limits, the stored scale, the background image, the
 * shared look and feel, and the default patch under AAX. The panel is laid out at a fixed 2600
 * units across and scaled to the window, so window sizes here are those units times the scale.
 * Settings and the image container have to be in place before an editor opens; changes of the view
 * are then followed live. A processor has one editor at a time, so a test closes the first before
 * it opens another on the same instance.
 */
#include "EditorFixture.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;

using EditorWindow = EditorFixture;

// With nothing stored, the scale is 0.5: 2600 x 1396 gives a window of 1300 x 698, while the panel
// keeps its full size and is only drawn smaller.
TEST_F (EditorWindow, FirstOpenIsTheExtendedViewAtHalfScale)
{
    auto& processor = makeInstance();
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), 1300);
    EXPECT_EQ (editor->getHeight(), 698);
    auto& panel = editor->getPluginPanel();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 2600, 1396));
    EXPECT_TRUE (panel.getExtendedPanel().isVisible());
    EXPECT_EQ (panel.getMainPanel().getBounds(), juce::Rectangle<int> (0, 297, 2600, 1059));
    EXPECT_TRUE (panel.getFrame().getHeader().getExtendButton().getToggleState());
    EXPECT_EQ (panel.getFrame().getHeader().getExtendButton().getTooltip(), "Collapse");
    EXPECT_TRUE (processor.editorIsOpen.load());

    editor.reset();
    EXPECT_FALSE (processor.editorIsOpen.load());
}

TEST_F (EditorWindow, TheViewSwitchKeepsTheWidthAndMovesTheMainPanel)
{
    auto& processor = makeInstance();
    user (processor).setProperty (ids::extendedMode, false, nullptr);
    {
        // The scope closes this editor before the next is opened. createEditorIfNeeded hands back
        // an editor that is still open, and two owning pointers to it would delete it twice.
        auto editor = openEditor (processor);
        EXPECT_EQ (editor->getBounds().getWidth(), 1300);
        EXPECT_EQ (editor->getHeight(), 586);
    }

    // At 0.75 the width is 2600 * 0.75 = 1950, and the height is 1172 * 0.75 = 879 in the normal
    // view and 1396 * 0.75 = 1047 in the extended one.
    user (processor).setProperty (ids::scaleFactor, 0.75, nullptr);
    auto editor = openEditor (processor);
    auto& panel = editor->getPluginPanel();
    EXPECT_EQ (editor->getWidth(), 1950);
    EXPECT_EQ (editor->getHeight(), 879);
    EXPECT_FALSE (panel.getExtendedPanel().isVisible());
    const auto normalTop = panel.getMainPanel().getY();
    EXPECT_EQ (normalTop, 73);

    user (processor).setProperty (ids::extendedMode, true, nullptr);
    EXPECT_EQ (editor->getWidth(), 1950);
    EXPECT_EQ (editor->getHeight(), 1047);
    EXPECT_TRUE (panel.getExtendedPanel().isVisible());
    // The main panel moves down by the difference between the views, 1396 - 1172 = 224, and keeps
    // its own height.
    EXPECT_EQ (panel.getMainPanel().getY(), normalTop + 224);
    EXPECT_EQ (panel.getMainPanel().getHeight(), 1059);
    EXPECT_EQ (panel.getBackground().getBounds(), juce::Rectangle<int> (0, 73, 2600, 1283));

    user (processor).setProperty (ids::extendedMode, false, nullptr);
    EXPECT_EQ (editor->getHeight(), 879);
    EXPECT_EQ (panel.getMainPanel().getY(), normalTop);
}

TEST_F (EditorWindow, TheBackgroundFollowsTheView)
{
    korvane::test::ScopedContainer container;
    // Written before the editor opens, with a different colour for each view, so the colour at the
    // centre tells which of the two images is in use.
    writeBackgrounds (container, juce::Colours::red, juce::Colours::blue);
    auto& processor = makeInstance();
    auto editor = openEditor (processor);
    EXPECT_EQ (backgroundColour (*editor), juce::Colours::blue);

    user (processor).setProperty (ids::extendedMode, false, nullptr);
    EXPECT_EQ (backgroundColour (*editor), juce::Colours::red);
}

// Sends the corner a drag of 700 to the right: 1300 + 700 = 2000 wide, which is a scale of 2000 /
// 2600, about 0.77.
TEST_F (EditorWindow, ACornerDragStoresTheScaleForTheNextEditor)
{
    auto& first = makeInstance();
    auto& second = makeInstance();
    auto editor = openEditor (first);
    auto& resizer = editor->getCornerResizer();
    // The mouse handlers are called through the base class, where they are public.
    auto& corner = static_cast<juce::Component&> (resizer);
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (1288, 686, 12, 12));

    const juce::Point<float> down (5.0f, 5.0f);
    corner.mouseDown (korvane::test::makeMouseEvent (corner, down, juce::ModifierKeys::leftButtonModifier, down));
    // Only the horizontal position changes. The height has to follow by the aspect ratio, 2000 *
    // 1396 / 2600 = 1073.8, so one pixel of rounding is allowed.
    corner.mouseDrag (korvane::test::makeMouseEvent (corner, down + juce::Point<float> (700.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, down));
    corner.mouseUp (korvane::test::makeMouseEvent (corner, down + juce::Point<float> (700.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, down));

    EXPECT_EQ (editor->getWidth(), 2000);
    EXPECT_NEAR (editor->getHeight(), 2000.0 * 1396.0 / 2600.0, 1.0) << "the aspect ratio is kept";
    EXPECT_FLOAT_EQ ((float) (double) user (first).getProperty (ids::scaleFactor), 2000.0f / 2600.0f);
    EXPECT_EQ (editor->getPluginPanel().getTransform(), juce::AffineTransform::scale (2000.0f / 2600.0f));

    // The user settings are shared through the props file; the next instance reads them.
    first.saveUserSettings();
    // The second instance was made before the drag, so it has to read the saved settings again
    // before its editor is opened.
    second.loadUserSettings();
    auto next = openEditor (second);
    EXPECT_EQ (next->getWidth(), 2000);
}

// The smaller display replaces the fixture's for this test and has to be set before the editor
// opens.
TEST_F (EditorWindow, LimitsComeFromTheMainDisplay)
{
    ScopedMainDisplay small ({ 0, 0, 1920, 1040 });
    auto& processor = makeInstance();
    auto editor = openEditor (processor);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1862);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1008);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 2600.0 / 1396.0);

    // The same constrainer is kept and updated when the view changes: the ratio goes from 2600 :
    // 1396 to 2600 : 1172 and the least height to 1172 / 4 = 293.
    user (processor).setProperty (ids::extendedMode, false, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 650);
    EXPECT_EQ (constrainer->getMinimumHeight(), 293);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 2600.0 / 1172.0);
}

TEST_F (EditorWindow, UnusableStoredSizesStillGiveAWindow)
{
    struct Case
    {
        const char* what;
        bool removeView;
        juce::var scale;
        int width, height;
    };

    // On the fixture's 3840 wide display an infinite scale ends at 3840 * 0.97 = 3724, with a
    // height of 3724 * 1396 / 2600 = 1999. The tiny scale ends at a quarter, 650 x 349, and values
    // that are no number give one half.
    const Case cases[] {
        { "no view stored", true, 0.5, 1300, 698 },
        { "a word for the scale", false, "big", 1300, 698 },
        { "NaN", false, std::numeric_limits<double>::quiet_NaN(), 1300, 698 },
        { "infinite", false, std::numeric_limits<double>::infinity(), 3724, 1999 },
        { "tiny", false, 0.001, 650, 349 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& processor = makeInstance();

        if (c.removeView)
            user (processor).removeProperty (ids::extendedMode, nullptr);

        user (processor).setProperty (ids::scaleFactor, c.scale, nullptr);
        auto editor = openEditor (processor);
        EXPECT_NEAR (editor->getWidth(), c.width, 1);
        EXPECT_NEAR (editor->getHeight(), c.height, 1);
        // For NaN and infinity this shows that opening the editor replaced the stored value with a
        // usable one.
        EXPECT_TRUE (std::isfinite ((double) user (processor).getProperty (ids::scaleFactor)));
    }
}

// The look and feel lives as long as any editor is open. The weak reference turns null when it is
// freed, so the test can watch for that without keeping it alive.
TEST_F (EditorWindow, EditorsShareOneLookAndFeelFreedWithTheLast)
{
    auto& a = makeInstance();
    auto& b = makeInstance();
    auto first = openEditor (a);
    juce::WeakReference<juce::LookAndFeel> shared (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (dynamic_cast<Dunmoor::LookAndFeel::Global*> (shared.get()), nullptr);

    auto second = openEditor (b);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared.get());
    EXPECT_EQ (&second->getPluginPanel().getLookAndFeel(), shared.get());

    first.reset();
    EXPECT_NE (shared.get(), nullptr) << "one editor is still open";
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared.get());

    second.reset();
    EXPECT_EQ (shared.get(), nullptr) << "the last editor frees it";
    EXPECT_EQ (dynamic_cast<Dunmoor::LookAndFeel::Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the desktop no longer draws with it";

    // Freeing it must not be final: a later editor has to install a new one.
    auto third = openEditor (a);
    EXPECT_NE (dynamic_cast<Dunmoor::LookAndFeel::Global*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (EditorWindow, OpensImagelessWithoutAUsableContainer)
{
    const auto file = Dunmoor::getDataContainerFile();
    // No file, an empty file, and well-formed XML of another kind. The order counts: the second
    // setup makes the folder that the third one writes into.
    const std::function<void()> setups[] {
        [&] { file.deleteFile(); },
        [&] { file.getParentDirectory().createDirectory(); file.replaceWithText (""); },
        [&] { file.replaceWithText ("<?xml version=\"1.0\"?><notAContainer/>"); },
    };

    for (const auto& setup : setups)
    {
        setup();
        auto& processor = makeInstance();
        // The snapshot forces a full paint, so painting without an image is covered as well as
        // opening.
        EXPECT_NO_THROW ({
            auto editor = openEditor (processor);
            EXPECT_EQ (editor->getWidth(), 1300);
            EXPECT_FALSE (editor->getPluginPanel().getBackground().getImage().isValid());
            EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());
        });
    }

    file.deleteFile();
}

// The container is deleted between two snapshots of one editor. The second must still show the
// green background, so the editor has to paint from what it already holds.
TEST_F (EditorWindow, PaintingNeverReadsTheContainerAndANewOneShowsInTheNextEditor)
{
    auto& processor = makeInstance();
    {
        korvane::test::ScopedContainer container;
        writeBackgrounds (container, juce::Colours::red, juce::Colours::green);
        auto editor = openEditor (processor);
        const auto before = editor->createComponentSnapshot (editor->getLocalBounds());
        Dunmoor::getDataContainerFile().deleteFile();
        const auto after = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (after.getPixelAt (650, 400), before.getPixelAt (650, 400));
        EXPECT_EQ (after.getPixelAt (650, 400), juce::Colours::green);
    }

    korvane::test::ScopedContainer replacement;
    // The modification time, 5 seconds ahead, sets this container apart from the one written to
    // the same place moments before.
    writeBackgrounds (replacement, juce::Colours::red, juce::Colours::yellow, juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    auto editor = openEditor (processor);
    EXPECT_EQ (backgroundColour (*editor), juce::Colours::yellow);
}

TEST_F (EditorWindow, TheAaxBuildLoadsTheDefaultPatchOnceWhenNoneIsCurrent)
{
    // Made by hand because makeInstance gives no choice of wrapper type; it still goes into the
    // fixture's list, which owns it.
    processors.push_back (makeProcessor (juce::AudioProcessor::wrapperType_AAX));
    auto& processor = *processors.back();
    ASSERT_FALSE (processor.patchManager.getCurrentPatch().isValid());

    {
        auto editor = openEditor (processor);
        korvane::test::pumpMessagesUntil ([&] { return processor.patchManager.getCurrentPatchName() == "Spider Bytes"; });
        EXPECT_EQ (processor.patchManager.getCurrentPatchName(), "Spider Bytes");
    }

    // The listener is added after the first load, so it counts only what the second editor causes.
    // The pump gives a queued load time to show up.
    int loads = 0;
    struct Counter : korvane::upb::PatchManager::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void patchLoaded() override { ++count; }
        int& count;
    } counter (loads);
    processor.patchManager.addListener (&counter);
    auto again = openEditor (processor);
    korvane::test::pumpMessagesFor (50);
    EXPECT_EQ (loads, 0) << "a second editor of the instance does not reload it";
    // The counter is a local variable, so it has to be taken off the list before it goes out of
    // scope.
    processor.patchManager.removeListener (&counter);
}

} // namespace
