/*
 * Checks four macro knobs and their labels against the section's size and the library's selected
 * patch. Each test first calls makeManager with the patches it needs, because the section is built
 * on library(). From then on setSelectedPatch drives the label texts through the library, while
 * one direct call to patchSelected covers an entry that is not selected. The last test destroys
 * the section before it selects a patch.
 */
#include "BrowserPatchesFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_MacroSection.h"

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_MacroSection;

juce::StringArray labelTexts (const KVJuce_UPB_MacroSection& section)
{
    return textsOf (section.macros, [] (const auto& macro) -> const juce::Label& { return macro.label; });
}

TEST_F (BrowserPatchesFixture, FourKnobsShareTheSectionWidthWithTheirNamesBelow)
{
    makeManager ({});
    KVJuce_UPB_MacroSection section (library());
    section.setBounds (0, 0, 400, 100);

    for (int i = 0; i < KVJuce_UPB_MacroSection::numMacros; ++i)
    {
        SCOPED_TRACE (i);
        const auto& [knob, label] = section.macros[(size_t) i];
        // Each knob gets a quarter of the 400 pixels, so the centres are 50, 150, 250 and 350.
        const auto centreX = 50 + 100 * i;

        EXPECT_EQ (knob.getBounds().getCentre(), juce::Point<int> (centreX, 40));
        EXPECT_EQ (knob.getBounds().getWidth(), 80);
        EXPECT_EQ (knob.getBounds().getHeight(), 80);
        EXPECT_EQ (label.getBounds().getCentre(), juce::Point<int> (centreX, 90)) << "just under the knob";
        EXPECT_EQ (label.getWidth(), 80);
        EXPECT_EQ (label.getHeight(), 20);

        EXPECT_EQ (knob.getName(), "Macro" + juce::String (i + 1));
        EXPECT_EQ (knob.getComponentID(), juce::String (i + 1));
        EXPECT_EQ (knob.getRange(), juce::Range<double> (0.0, 1.0));
        EXPECT_EQ (knob.getInterval(), 0.0);
        EXPECT_TRUE (knob.isVisible());
        EXPECT_TRUE (label.isVisible());
    }

    section.setBounds (0, 0, 1000, 50);
    // A quarter is now 250 wide, so the fourth centre is 750 + 125 = 875. The knob takes 0.8 of
    // the height, 40 of 50, which puts its centre at y 20.
    EXPECT_EQ (section.macros[3].knob.getBounds().getCentre(), juce::Point<int> (875, 20)) << "the layout follows the size";
    EXPECT_EQ (section.macros[3].knob.getWidth(), 40);
}

TEST_F (BrowserPatchesFixture, MacroNamesFollowTheSelectedPatch)
{
    makeManager ({ { "Named", {}, { { "macro_label2", "Cutoff Sweep" } } },
                   { "AllNamed", {}, { { "macro_label1", "A" }, { "macro_label2", "B" }, { "macro_label3", "C" }, { "macro_label4", "D" } } },
                   { "Plain" } });
    KVJuce_UPB_MacroSection section (library());

    // These capitals differ from the "Macro 1" that a selected patch without labels gives, so the
    // two defaults must not be merged.
    EXPECT_EQ (labelTexts (section), juce::StringArray ({ "MACRO 1", "MACRO 2", "MACRO 3", "MACRO 4" })) << "before any selection";

    library().setSelectedPatch ("Named", true);
    EXPECT_EQ (labelTexts (section), juce::StringArray ({ "Macro 1", "Cutoff Sweep", "Macro 3", "Macro 4" }));

    library().setSelectedPatch ("AllNamed", true);
    EXPECT_EQ (labelTexts (section), juce::StringArray ({ "A", "B", "C", "D" }));

    library().setSelectedPatch ("Plain", true);
    EXPECT_EQ (labelTexts (section), juce::StringArray ({ "Macro 1", "Macro 2", "Macro 3", "Macro 4" })) << "no names left over";

    auto named = library().findEntry ("Named").createCopy();
    // Changed on a detached copy, so the library's own entry stays as it is. If the section took
    // this entry, label 2 would read "Cutoff Sweep" again.
    named.setProperty (KVJuce_UPB_IDs::selected, false, nullptr);
    section.patchSelected (named);
    EXPECT_EQ (labelTexts (section), juce::StringArray ({ "Macro 1", "Macro 2", "Macro 3", "Macro 4" })) << "a deselection changes nothing";
}

TEST_F (BrowserPatchesFixture, MacroSectionStopsListeningWhenGone)
{
    makeManager ({ { "Named", {}, { { "macro_label1", "Wobble" } } } });
    auto section = std::make_unique<KVJuce_UPB_MacroSection> (library());
    section.reset();

    library().setSelectedPatch ("Named", true);  // must not reach the destroyed section
    EXPECT_EQ (library().selectedEntry[KVJuce_UPB_IDs::name].toString(), "Named");
}

} // namespace
} // namespace korvane::test
