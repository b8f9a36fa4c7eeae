/*
 * Tests the editor window from the outside: its size arithmetic first, then a real editor opened
 * through a rig. Changes go in as window sizes, key presses or properties of the processor data,
 * and the results are read from the component bounds, the user state and the patch manager.
 * Property changes are checked straight after they are made, while key presses are followed by a
 * short message pump. Each test builds its own rig, so sizes and patch selections start afresh.
 */
#include "EditorRig.h"

#include "fonts/EmbeddedFonts.h"
#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "tarnex/editor/EditorSizing.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/patches/PatchManager.h"

#include <gtest/gtest.h>

using namespace Tarnex;
using tarnex::test::EditorRig;

namespace
{
// Scales the design height by the same factor as the width: for a design of 2579 by 1608, a width
// of 1185 gives 738.84, so 739.
int expectedHeight (int width, double designWidth, double designHeight)
{
    return juce::roundToInt (width * designHeight / designWidth);
}
} // namespace

TEST (TarnexEditorSizing, AMissingOrEmptyBackgroundKeepsTheDesignSize)
{
    // A null image gives the fixed size 2579 by 1608. An image that was read sets the width
    // itself, and the height comes out 113 above its own: 1000 becomes 1113.
    const struct { const char* name; juce::Image image; float width, height; } cases[] = {
        { "missing", juce::Image(), 2579.0f, 1608.0f },
        { "read", juce::Image (juce::Image::RGB, 2000, 1000, true), 2000.0f, 1113.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto size = EditorSizing::designSizeFor (c.image);
        EXPECT_EQ (size.x, c.width);
        EXPECT_EQ (size.y, c.height);
    }

    // A zero on either side gives a scale of 1, so there is no division by zero and no editor
    // shrunk to nothing.
    EXPECT_EQ (EditorSizing::scaleFor (1185.0f, 0.0f), 1.0f);
    EXPECT_EQ (EditorSizing::scaleFor (0.0f, 2579.0f), 1.0f);
    EXPECT_FLOAT_EQ (EditorSizing::scaleFor (1289.5f, 2579.0f), 0.5f);
}

TEST (TarnexEditorSizing, LimitsAreAShareOfTheDisplayNeverBelowTheMinimum)
{
    // The expected numbers fit 97% of the display without the flag and 92% with it, cut down
    // rather than rounded: 1080 gives 1047.6 and 993.6, hence 1047 and 993. An empty display area
    // would give zero, so the minimum of 515 by 224 takes over.
    EXPECT_EQ (EditorSizing::maximumSizeFor ({ 0, 0, 1920, 1080 }, false), juce::Point<int> (1862, 1047));
    EXPECT_EQ (EditorSizing::maximumSizeFor ({ 0, 0, 1920, 1080 }, true), juce::Point<int> (1766, 993));
    EXPECT_EQ (EditorSizing::maximumSizeFor ({}, false), juce::Point<int> (515, 224));
}

TEST (TarnexEditorWindow, FirstOpenIsDefaultWidthAtTheDesignAspectAndWrittenBack)
{
    EditorRig rig;
    auto& editor = rig.openEditor();
    const auto design = editor.getDesignSize();

    EXPECT_EQ (editor.getWidth(), 1185);
    EXPECT_NEAR (editor.getHeight(), expectedHeight (1185, design.x, design.y), 1);
    EXPECT_EQ ((int) rig.user()["width"], editor.getWidth());
    EXPECT_EQ ((int) rig.user()["height"], editor.getHeight());
    // The window is fitted by a transform and not by a new layout: the scale is the window width
    // over the design width, and the container inside stays at its full design width.
    EXPECT_FLOAT_EQ (editor.getEditorTransform().mat00, 1185.0f / design.x);
    EXPECT_EQ (rig.container().getWidth(), (int) design.x); // the container keeps design size
}

TEST (TarnexEditorWindow, WhileOpenFontsNamedAfterTheEmbeddedFacesDrawWithThem)
{
    EditorRig rig;
    rig.openEditor();

    for (const auto* name : { korvane::fonts::oswald, korvane::fonts::sintony, korvane::fonts::digital7Italic })
    {
        SCOPED_TRACE (name);
        const juce::Font font (name, 30.0f, juce::Font::plain);
        const auto embedded = korvane::fonts::findEmbeddedTypeface (font);
        ASSERT_NE (embedded, nullptr);
        // Comparing the typeface pointers rules out a fallback or an installed font of the same
        // name, which a check for a non-null typeface would let through.
        EXPECT_EQ (font.getTypefacePtr(), embedded);
    }
}

TEST (TarnexEditorWindow, CollapsingTwiceRestoresTheSize)
{
    EditorRig rig;
    auto& editor = rig.openEditor();
    const auto width = editor.getWidth(), height = editor.getHeight();

    rig.data().setProperty ("isExtended", false, nullptr);
    EXPECT_EQ (editor.getWidth(), width);
    // Collapsing takes 375 of the 1608 design units off the height and leaves 1233, so a window
    // 739 high becomes about 567. The same 375 is where the main section starts in the extended
    // view. The tolerance covers rounding to whole pixels.
    EXPECT_NEAR (editor.getHeight(), height * 1233.0 / 1608.0, 1.5);
    EXPECT_FALSE (rig.panel().getEffectsSection().isVisible());
    EXPECT_EQ (rig.panel().getMainSection().getY(), 0);

    rig.data().setProperty ("isExtended", true, nullptr);
    EXPECT_EQ (editor.getWidth(), width);
    EXPECT_NEAR (editor.getHeight(), height, 1);
    EXPECT_TRUE (rig.panel().getEffectsSection().isVisible());
    EXPECT_EQ (rig.panel().getMainSection().getY(), 375);
}

TEST (TarnexEditorWindow, ResizingStopsAtTheLimits)
{
    EditorRig rig;
    auto& editor = rig.openEditor();
    rig.data().setProperty ("isExtended", false, nullptr);
    rig.data().setProperty ("isExtended", true, nullptr);
    // Read after a trip through the collapsed view, so the limits tested are the ones in force
    // once the view has switched back.
    const auto maximum = rig.container().getMaximumSize();

    editor.setSize (20000, 20000);
    EXPECT_LE (editor.getWidth(), maximum.x);
    EXPECT_LE (editor.getHeight(), maximum.y);

    editor.setSize (10, 10);
    EXPECT_GE (editor.getWidth(), 515);
    EXPECT_GE (editor.getHeight(), 224);
    EXPECT_EQ ((int) rig.user()["width"], editor.getWidth());
}

TEST (TarnexEditorWindow, ASecondEditorOpensAtTheSizeTheFirstWasLeftAt)
{
    EditorRig rig;
    rig.openEditor().setSize (1400, 900);
    // The width is read back because the window may settle on another size than the one asked for.
    // The second editor belongs to the same processor and is compared with what the first really
    // had.
    const auto width = rig.editor->getWidth();
    rig.closeEditor();

    EXPECT_EQ (rig.openEditor().getWidth(), width);
}

TEST (TarnexEditorWindow, CtrlKeysRunTheirCommands)
{
    EditorRig rig;
    auto& editor = rig.openEditor();
    auto* keys = editor.getCommandManager().getKeyMappings();
    auto map = rig.processor->getControllerManager().getMappingTree();
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    auto settingsOpened = 0;
    // Counts the requests in place of the panel's own action, so Ctrl and comma can be tested
    // without a settings window.
    rig.panel().openSettingsAction = [&] { ++settingsOpened; };

    const auto press = [&] (int key)
    {
        // The key goes straight to the mappings with the panel as its origin, so no keyboard focus
        // is needed. The pump lets anything the command posts finish before the next check.
        keys->keyPressed (juce::KeyPress (key, ctrl, 0), &rig.panel());
        korvane::test::pumpMessagesFor (20);
    };

    press ('x');
    EXPECT_FALSE ((bool) rig.data()["isExtended"]);
    press ('x');
    EXPECT_TRUE ((bool) rig.data()["isExtended"]);

    press ('c');
    EXPECT_TRUE ((bool) map["learn"]);
    press ('c');
    EXPECT_FALSE ((bool) map["learn"]);

    press (',');
    EXPECT_EQ (settingsOpened, 1);

    // Up and down step through the browser's patch list, whose rows are typed by name.
    auto& manager = rig.processor->getPatchManager();
    const auto& rows = rig.panel().getPatchBrowser().patchLibrary.patchList.items;
    // Starting at row 1 leaves a row on either side: down goes to row 2, then up twice goes
    // through row 1 to row 0.
    ASSERT_GE (rows.getNumChildren(), 3);
    const auto row = [&rows] (int index) { return rows.getChild (index).getType().toString(); };
    manager.setSelectedPatch (row (1));
    ASSERT_EQ (manager.getCurrentPatchName(), row (1));

    press (juce::KeyPress::downKey);
    EXPECT_EQ (manager.getCurrentPatchName(), row (2));
    press (juce::KeyPress::upKey);
    press (juce::KeyPress::upKey);
    EXPECT_EQ (manager.getCurrentPatchName(), row (0));
}

TEST (TarnexEditorWindow, UnderAaxTheDefaultPatchIsSelectedWhenNoneIsCurrent)
{
    // Both values have to be set before the rig is built: the first is what PluginHostType
    // reports, the second is taken by the AudioProcessor constructor as its wrapperType.
    const auto before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    {
        // The inner block destroys the rig before the earlier wrapper type is put back, so the
        // editor also closes under AAX.
        EditorRig rig;
        ASSERT_EQ (rig.processor->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_FALSE (rig.processor->getPatchManager().getCurrentPatch().isValid());

        rig.openEditor();
        EXPECT_EQ (rig.processor->getPatchManager().getCurrentPatchName(), TarnexAudioProcessor::defaultPatchName);
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = before;
}

TEST (TarnexEditorWindow, AnOpenAlertCoversTheMiddleOfThePanelsAndFollowsResizingAndCollapsing)
{
    EditorRig rig;
    auto& editor = rig.openEditor();
    auto& container = rig.container();
    auto& panel = rig.panel();
    container.getAlertManager().createAndShowAlert ({}, "Title", "Message", "OK", {}, {}, false, false);
    auto* alert = container.getAlertManager().getNewestAlert();
    ASSERT_NE (alert, nullptr);

    // The middle of what shows of the panels: the whole instrument panel less a fifth at top
    // and bottom, or the main section alone less a tenth.
    const auto expectBand = [&] (const char* view, juce::Component& shown, double share)
    {
        SCOPED_TRACE (view);
        const auto area = container.getLocalArea (&shown, shown.getLocalBounds());
        // With a share of 0.2, an area 1000 high loses 200 at the top and 200 at the bottom,
        // leaving a band of 600; with 0.1 the band is 800.
        const auto d = juce::roundToInt (share * area.getHeight());
        const auto band = area.withTrimmedTop (d).withTrimmedBottom (d);
        EXPECT_EQ (alert->getBounds(), band) << alert->getBounds().toString() << " instead of " << band.toString();
        EXPECT_TRUE (container.getLocalArea (&panel, panel.getLocalBounds()).contains (alert->getBounds())) << "not over header or footer";
    };

    expectBand ("extended", panel, 0.2);

    // The same alert stays open from here on, so these checks show that it is moved with the
    // layout, not just placed well when created.
    editor.setSize (1500, 935);
    expectBand ("resized", panel, 0.2);

    rig.data().setProperty ("isExtended", false, nullptr);
    expectBand ("collapsed", panel.getMainSection(), 0.1);

    rig.data().setProperty ("isExtended", true, nullptr);
    expectBand ("extended again", panel, 0.2);
}
