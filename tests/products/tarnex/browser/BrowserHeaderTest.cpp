/*
 * Works the header buttons of an open editor and checks what they do to the patch browser and the
 * patch manager. The tests call onClick directly, which runs the handler at once but, unlike a
 * real click, does not flip the button's toggle state. Loading a patch finishes later, through
 * messages, so tests pump until the manager reports the new name before they go on. Browser
 * visibility is read both from the shared data tree and from the component, as the two can differ.
 */
#include "products/tarnex/editor/EditorRig.h"
#include "tarnex/patches/PatchManager.h"

#include "support/MouseEvents.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <gtest/gtest.h>

namespace
{

using tarnex::test::EditorRig;
namespace ids = KVJuce_UPB_IDs;

struct HeaderRig : EditorRig
{
    // The editor is opened here because the accessors below reach through its components.
    HeaderRig() { openEditor(); }

    Tarnex::Tarn_PatchBrowser& browser() { return panel().getPatchBrowser(); }
    Tarnex::Tarn_PluginHeaderComponent& header() { return container().getFrame().getHeader(); }
    bool shown() { return (bool) data()[ids::isBrowserVisible]; }
};

TEST (TarnexBrowserHeader, BrowseAndSaveOpenTheBrowserOnItsPanelsAndCloseIt)
{
    HeaderRig rig;
    auto& header = rig.header();

    struct Step
    {
        const char* click;
        juce::Button* button;
        bool shown, saving;
    };

    // The steps build on each other and must stay in this order. Save, for example, switches
    // panels while the library is open, but closes the browser when the save panel is already
    // showing.
    const std::vector<Step> steps {
        { "Browse opens the library", &header.getBrowseButton(), true, false },
        { "Save turns to the save panel", &header.getSaveButton(), true, true },
        { "Browse goes back to the library, still open", &header.getBrowseButton(), true, false },
        { "Browse closes", &header.getBrowseButton(), false, false },
        { "Save opens on the save panel", &header.getSaveButton(), true, true },
        { "Save closes", &header.getSaveButton(), false, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.click);
        step.button->onClick();
        EXPECT_EQ (rig.shown(), step.shown);
        EXPECT_EQ (rig.browser().isVisible(), step.shown);
        EXPECT_EQ (rig.browser().isSaveMenuVisible(), step.saving);
        // The save panel stays selected after the browser closes, as in the last step, so each
        // button's light depends on both flags.
        EXPECT_EQ (header.getBrowseButton().getToggleState(), step.shown && ! step.saving);
        EXPECT_EQ (header.getSaveButton().getToggleState(), step.shown && step.saving);
    }

    EXPECT_EQ (header.getBrowseButton().getTooltip(), "Browse");
    EXPECT_EQ (header.getSaveButton().getTooltip(), "Save");
}

TEST (TarnexBrowserHeader, CtrlAndSaveQuickSavesWithoutOpeningTheBrowser)
{
    HeaderRig rig;
    auto& manager = rig.processor->getPatchManager();
    manager.setSelectedPatch ("Warm Pad");
    korvane::test::pumpMessagesUntil ([&] { return manager.getCurrentPatchName() == "Warm Pad"; });

    {
        // The modifier is held only within this block, so Ctrl is up again when the alert is
        // answered.
        korvane::test::ScopedModifiers ctrl (juce::ModifierKeys::ctrlModifier);
        rig.header().getSaveButton().onClick();
    }

    // The data tree still says closed while the component is visible: the browser appears just to
    // carry its question, without counting as opened.
    EXPECT_FALSE (rig.shown());
    ASSERT_EQ (rig.browser().alertManager.getNumAlerts(), 1);
    EXPECT_TRUE (rig.browser().alertManager.getNewestAlert()->getMessage().startsWith ("This action will overwrite the currently selected patch."));
    EXPECT_TRUE (rig.browser().isVisible()) << "shown while its question is open";
    rig.browser().alertManager.getNewestAlert()->button3.onClick();
    korvane::test::pumpMessagesFor (30);
    EXPECT_FALSE (rig.browser().isVisible()) << "and hidden again once it is answered";
}

TEST (TarnexBrowserHeader, CloseAndInitPatchCloseTheBrowserThroughTheHeader)
{
    HeaderRig rig;
    rig.header().getBrowseButton().onClick();
    auto& bar = rig.browser().bottomBar;

    bar.closeButton.onClick();
    EXPECT_FALSE (rig.shown());
    EXPECT_FALSE (rig.browser().isVisible());

    rig.header().getBrowseButton().onClick();
    rig.processor->getPatchManager().setSelectedPatch ("Warm Pad");
    korvane::test::pumpMessagesUntil ([&] { return rig.processor->getPatchManager().getCurrentPatchName() == "Warm Pad"; });

    bar.initPatchButton.onClick();
    korvane::test::pumpMessagesUntil ([&] { return rig.processor->getPatchManager().getCurrentPatchName() == "Init"; });
    EXPECT_EQ (rig.processor->getPatchManager().getCurrentPatchName(), "Init");
    EXPECT_FALSE (rig.shown());
}

TEST (TarnexBrowserHeader, TheFavouriteButtonWritesThePatchFileAndTheLibrary)
{
    HeaderRig rig;
    auto& manager = rig.processor->getPatchManager();
    manager.setSelectedPatch ("Warm Pad");
    korvane::test::pumpMessagesUntil ([&] { return manager.getCurrentPatchName() == "Warm Pad"; });
    // The file is noted so that the saved flag can be read back from disk, independently of what
    // the manager holds in memory.
    const juce::File file (manager.getCurrentPatchFile());
    auto& favourite = rig.header().getFavouriteButton();

    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on);
        // Sets the state a real click would have left before its handler runs. Sending a
        // notification would run that handler here already, and then again below.
        favourite.setToggleState (on, juce::dontSendNotification);
        favourite.onClick();

        // One click has to agree in four places: the file on disk, the library entry, stored as 1
        // or 0, the current metadata and the button itself.
        EXPECT_EQ ((bool) KVJuce_UPB_PatchFile::read (file).getChildWithName (ids::metadata)[ids::favourite], on);
        EXPECT_EQ ((int) manager.getLibrary().findEntry ("Warm Pad")[ids::favourite], on ? 1 : 0);
        EXPECT_EQ ((bool) manager.getCurrentMetadata()[ids::favourite], on);
        EXPECT_EQ (favourite.getToggleState(), on);
    }
}

TEST (TarnexBrowserHeader, PreviousAndNextStepThroughThePatchList)
{
    HeaderRig rig;
    auto& manager = rig.processor->getPatchManager();
    auto& list = rig.browser().patchLibrary.patchList;
    korvane::test::pumpMessagesFor (30);
    // The test visits rows 0, 1 and 2, so it needs at least three.
    ASSERT_GT (list.getNumRows(), 2);

    manager.setSelectedPatch (list.items.getChild (1).getType().toString());
    korvane::test::pumpMessagesFor (30);

    rig.header().getNextButton().onClick();
    korvane::test::pumpMessagesFor (30);
    EXPECT_EQ (manager.getCurrentPatchName(), list.items.getChild (2).getType().toString());

    // Two clicks without a pump between them must still count as two steps, from row 2 by way of 1
    // to 0, even though the patch itself loads later.
    rig.header().getPreviousButton().onClick();
    rig.header().getPreviousButton().onClick();
    korvane::test::pumpMessagesFor (30);
    EXPECT_EQ (manager.getCurrentPatchName(), list.items.getChild (0).getType().toString());
}

} // namespace
