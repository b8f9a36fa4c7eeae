/*
 * Checks that no browser panel lets its controls overlap, leave the panel or cut their texts. A
 * complete browser is built over two patches, its panels are given fixed sizes at two font scales,
 * and a search returns each fault as a line of text, so an empty list is a pass. The last test
 * turns that search on a hand-made panel with known faults, which shows that an empty list means
 * something.
 */
#include "BrowserPatchesFixture.h"
#include "LayoutCheck.h"

#include "gui/browser-earlier/KVJuce_UPB_AddCollectionMenu.h"
#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchInfo.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchLibrary.h"
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"
#include "gui/browser-earlier/KVJuce_UniversalPatchBrowser.h"

#include "support/MessagePump.h"

namespace korvane::test
{
namespace
{

using Browser = gui::KVJuce_UniversalPatchBrowser<gui::KVJuce_UPB_PatchLibrary, gui::KVJuce_UPB_BottomBar, gui::KVJuce_UPB_PatchInfo,
                                                  gui::KVJuce_UPB_AddCollectionMenu, gui::KVJuce_UPB_Saving>;

/** One size for each panel: the middle panels (library, save panel, directory menu share one
    area), the bottom bar, the macro section and the patch information. */
struct PanelSizes
{
    const char* name;
    int middleW, middleH, barW, barH, macroW, macroH, infoW, infoH;
};

// The rows differ in the size of the middle panels and in the widths of the bar and the patch
// information; the macro section is 760 x 210 in both.
const PanelSizes sizes[] {
    // What Tarnex's browser gives its panels inside the editor at its design size.
    { "in the editor", 2429, 991, 2429, 120, 760, 210, 1269, 210 },
    // What it gives them opened at 2000 x 1200.
    { "at 2000 x 1200", 1980, 810, 1980, 120, 760, 210, 820, 210 },
};

/** Every image the browser asks for, as one orange square: icons take their buttons' bounds. */
gui::Resource anyIcon (const char*)
{
    // Encoded once and kept in a static, because the result is handed out as a raw pointer and a
    // size. A block local to the call would be gone by the time the browser reads it.
    static const auto png = []
    {
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        image.clear (image.getBounds(), juce::Colours::orange);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }();

    return { static_cast<const char*> (png.getData()), (int) png.getSize() };
}

/** Column strips draw their titles; buttons may sit on a strip, never on its title. */
juce::Rectangle<int> titleOfHeader (const juce::Component& c)
{
    // Components of other types give an empty rectangle, meaning that they have no title to keep
    // clear.
    const auto* header = dynamic_cast<const gui::KVJuce_UPB_ListHeader*> (&c);
    return header != nullptr ? header->getTitleBounds() : juce::Rectangle<int>();
}

struct BrowserLayoutFixture : BrowserPatchesFixture
{
    BrowserLayoutFixture()
    {
        // The manager has to exist first, since the browser's constructor takes a reference to it.
        // The two patches put some content in the library.
        makeManager ({ { "Deep Sub" }, { "Glass Pad" } });
        browser = std::make_unique<Browser> (*environment.manager, anyIcon);
        owner.addAndMakeVisible (*browser);
        browser->setBounds (owner.getLocalBounds());
        // Runs what construction left on the message queue before a test starts to change sizes.
        pumpMessagesFor (20);
    }

    // The browser is built on the manager and sits in the owner, both held by the base fixture, so
    // it goes before them.
    ~BrowserLayoutFixture() override { browser.reset(); }

    void place (const PanelSizes& s)
    {
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (juce::Component* middle : { (juce::Component*) &browser->patchLibrary, (juce::Component*) &browser->savePanel,
                                         (juce::Component*) &browser->addCollectionMenu })
            middle->setSize (s.middleW, s.middleH);

        browser->bottomBar.setSize (s.barW, s.barH);
        browser->macroSection.setSize (s.macroW, s.macroH);
        browser->patchInfo.setSize (s.infoW, s.infoH);
        pumpMessagesFor (10);
    }

    /** The faults of one panel, shown even while its browser state hides it. */
    static juce::StringArray faultsOf (juce::Component& panel)
    {
        // The flag is restored afterwards, so a check leaves the browser in the state it found.
        const auto wasVisible = panel.isVisible();
        panel.setVisible (true);
        const auto faults = findLayoutFaults (panel, titleOfHeader);
        panel.setVisible (wasVisible);
        return faults;
    }

    /** Runs check with the panels at each size, with the smallest and the largest font scale. */
    void forEachLayout (const std::function<void()>& check)
    {
        for (const auto& s : sizes)
            for (const float scale : { 1.0f, 1.5f })
            {
                SCOPED_TRACE (juce::String (s.name) + ", fonts at " + juce::String (scale));
                // The scale comes before the sizes, so that the sizes under test are the last ones
                // applied. Two sizes at two scales make four runs of each check.
                browser->setFontScale (scale);
                place (s);
                check();
            }
    }

    std::unique_ptr<Browser> browser;
};

TEST_F (BrowserLayoutFixture, EveryPanelKeepsItsControlsInsideApartAndReadable)
{
    forEachLayout ([this]
    {
        for (const bool programChanges : { false, true })
        {
            SCOPED_TRACE (programChanges ? "with program changes" : "without program changes");
            browser->patchLibrary.setProgramChangeVisible (programChanges);
            EXPECT_EQ (faultsOf (browser->patchLibrary), juce::StringArray()) << "library";
        }

        // The loop ends with program changes visible; switching them off gives the remaining
        // panels and the next layout the same starting state.
        browser->patchLibrary.setProgramChangeVisible (false);
        EXPECT_EQ (faultsOf (browser->savePanel), juce::StringArray()) << "save panel";
        EXPECT_EQ (faultsOf (browser->addCollectionMenu), juce::StringArray()) << "directory menu";
        EXPECT_EQ (faultsOf (browser->macroSection), juce::StringArray()) << "macro section";
        EXPECT_EQ (faultsOf (browser->patchInfo), juce::StringArray()) << "patch information";
    });
}

TEST_F (BrowserLayoutFixture, TheBottomBarKeepsItsControlsInsideApartAndReadableInEveryMode)
{
    forEachLayout ([this]
    {
        // Some controls share a place in different modes, such as Random and Clear Boxes, so the
        // bar is judged once per mode with just that mode's controls showing.
        for (auto mode : { &gui::KVJuce_UPB_BottomBar::setBrowseMode, &gui::KVJuce_UPB_BottomBar::setSaveMode,
                           &gui::KVJuce_UPB_BottomBar::setAddCollectionMode })
        {
            (browser->bottomBar.*mode)();
            EXPECT_EQ (faultsOf (browser->bottomBar), juce::StringArray());
        }
    });
}

TEST_F (BrowserLayoutFixture, TheCheckFindsCoveredControlsTitlesAndCutTexts)
{
    juce::Component panel;
    panel.setBounds (0, 0, 400, 100);
    gui::KVJuce_UPB_ListHeader strip ("Collection");
    juce::TextButton wide ("OK"), narrow ("A long button text");
    juce::ImageButton icon;

    for (auto* c : std::initializer_list<juce::Component*> { &strip, &wide, &narrow, &icon })
        panel.addAndMakeVisible (c);

    // Two faults are planted: narrow is 40 pixels wide for a long text, and icon covers wide from
    // x 100 to 110. The icon starts at y 60, exactly where the strip ends, so the two touch
    // without overlapping.
    strip.setBounds (0, 0, 400, 60);
    wide.setBounds (10, 70, 100, 30);
    narrow.setBounds (300, 70, 40, 30);
    icon.setBounds (100, 60, 30, 30);

    const auto faults = findLayoutFaults (panel, titleOfHeader);
    ASSERT_EQ (faults.size(), 2) << faults.joinIntoString ("\n");
    EXPECT_TRUE (faults[0].contains ("cuts its text")) << faults[0];
    EXPECT_TRUE (faults[1].contains ("overlaps")) << faults[1];

    // With a width of 0, narrow no longer counts as cutting its text. Wide now runs from 370 to
    // 470 in a panel of 400. The icon lies on the strip, which is allowed, but also inside the
    // title area given here, x 150 to 250 and y 0 to 60, which is not.
    narrow.setSize (0, 30);
    icon.setBounds (180, 10, 40, 40);
    wide.setBounds (370, 70, 100, 30);
    const auto moved = findLayoutFaults (panel, [] (const juce::Component&) { return juce::Rectangle<int> (150, 0, 100, 60); });
    ASSERT_EQ (moved.size(), 2) << moved.joinIntoString ("\n");
    EXPECT_TRUE (moved[0].contains ("reaches past its parent")) << moved[0];
    EXPECT_TRUE (moved[1].contains ("covers the text")) << moved[1];
}

} // namespace
} // namespace korvane::test
