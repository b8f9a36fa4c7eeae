/*
 * Tests the text in the patch display's header through its whole course: a welcome, the name of
 * the loaded patch, a passing note after a quick save, and the name again. Patches are loaded from
 * files through a real manager, and messages are pumped before the name is read. The save, timer
 * and parameter callbacks are called directly.
 */
#include "framework/upb-earlier/EarlierPatchTestSupport.h"

#include "tarnex/panels/displays/Tarnex_Parameter_Display.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using Tarnex::Tarnex_Parameter_Display;

TEST (TarnexHeaderDisplay, ShowsThePatchNameTheWelcomeAndTheQuickSave)
{
    korvane::test::EarlierPatchEnvironment<> env;
    // The two patches differ in name, so a header that missed a load would show the wrong one.
    const auto file = korvane::test::writeFixturePatch (env.factory, { "Warm", { { "Cutoff", "440" } } });
    const auto second = korvane::test::writeFixturePatch (env.factory, { "Cold", { { "Cutoff", "200" } } });
    auto& manager = env.makeManager();

    Tarnex_Parameter_Display display (env.processor.state, &manager);
    EXPECT_EQ (display.getNameLabel().getText(), "Welcome to Tarnex") << "no patch yet";

    manager.loadPatchFile (file.getFullPathName());
    korvane::test::pumpMessagesFor (30);
    EXPECT_EQ (display.getNameLabel().getText(), "Warm");

    display.patchSaved (&manager);
    EXPECT_EQ (display.getNameLabel().getText(), "Patch Quick Saved");
    EXPECT_TRUE (display.isTimerRunning());
    // The note stays for 4000 ms. The test checks the interval and calls the callback itself, so
    // it need not wait.
    EXPECT_EQ (display.getTimerInterval(), 4000);
    display.timerCallback();
    EXPECT_EQ (display.getNameLabel().getText(), "Warm") << "then the name again";

    // A later load reaches the display through the current patch's tree as well.
    manager.loadPatchFile (second.getFullPathName());
    korvane::test::pumpMessagesFor (50);
    EXPECT_EQ (display.getNameLabel().getText(), "Cold");
    // Going back to the first patch shows that the display still follows after the current patch
    // has been replaced.
    manager.loadPatchFile (file.getFullPathName());
    korvane::test::pumpMessagesFor (50);
    EXPECT_EQ (display.getNameLabel().getText(), "Warm");

    auto* cutoff = env.processor.state.getParameter ("Cutoff");
    cutoff->setValueNotifyingHost (0.9f);
    // Called directly as well, so the display is certain to be told of the change. The header and
    // the hidden value label must both stay as they are.
    display.parameterChanged ("Cutoff", 1000.0f);
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (display.getNameLabel().getText(), "Warm") << "a moved control leaves the header alone";
    EXPECT_FALSE (display.getValueLabel().isVisible());
}

} // namespace
} // namespace tarnex::test
