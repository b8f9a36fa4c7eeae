/*
 * Checks the bar below the patch browser: which buttons it shows under a given plug-in wrapper,
 * how audition mode and its stored property follow each other, and how the note selector names,
 * sets and lists notes. Two tests build a bar directly on an AuditionProcessor. The audition test
 * opens a whole browser, because the stored state has to survive closing one and opening the next.
 */
#include "BrowserFixture.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::upb
{
namespace
{

using test::BrowserFixture;

// The wrapper type is a static in JUCE, shared by the whole process, so the destructor puts the
// old value back for later tests.
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }

    ~ScopedWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

    // This initialiser runs before the constructor's body, so it catches the old type before it is
    // overwritten.
    juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};

TEST (BottomBar, ProgChangeNeverShowsInAVst3)
{
    struct Case { juce::AudioProcessor::WrapperType type; bool shown; };
    const Case cases[] { { juce::AudioProcessor::wrapperType_VST3, false }, { juce::AudioProcessor::wrapperType_AudioUnit, true },
                         { juce::AudioProcessor::wrapperType_Standalone, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.type));
        // Set before the bar is built and restored after it is gone, so the bar sees one type
        // throughout.
        const ScopedWrapperType wrapper (c.type);
        AuditionProcessor audition;
        BottomBar bar (audition);
        const auto shown = [&bar] (juce::Component& c) { return c.getParentComponent() == &bar && c.isVisible(); };

        // Switching to save and back would expose a button that returns without regard to the
        // wrapper type.
        bar.showSaveControls();
        bar.showBrowseControls();
        EXPECT_EQ (shown (bar.progChangeButton), c.shown);
        EXPECT_TRUE (shown (bar.randomButton));
        EXPECT_FALSE (shown (bar.saveButton));
    }
}

TEST_F (BrowserFixture, AuditionFollowsTheGuiPropertyBothWays)
{
    makeLibrary ({ "Init" });
    auto browser = openBrowser();
    auto& audition = env.manager->getAudition();
    auto& toggle = browser->getBottomBar().audition.auditionToggle;
    EXPECT_FALSE (audition.isAuditionActive());

    // The processor and the toggle follow at once, with no messages pumped.
    browser->getGuiProperties().setProperty (ids::auditionModeActive, true, nullptr);
    EXPECT_TRUE (audition.isAuditionActive());
    EXPECT_TRUE (toggle.getToggleState());

    // triggerClick() works through a posted message, hence the pumping before the checks.
    toggle.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_FALSE ((bool) browser->getGuiProperties()[ids::auditionModeActive]);
    EXPECT_FALSE (audition.isAuditionActive());

    // A new browser starts with the stored state; closing the browser switches audition off.
    browser->getGuiProperties().setProperty (ids::auditionModeActive, true, nullptr);
    browser.reset();
    EXPECT_FALSE (audition.isAuditionActive());
    browser = openBrowser();
    EXPECT_TRUE (audition.isAuditionActive());
}

TEST (BottomBar, TheNoteSelectorNamesAndSetsTheAuditionNote)
{
    struct Case { int note; const char* name; };
    // The names fit an octave of note / 12 - 1: 60 / 12 - 1 = 4 gives C4, and 127 is 10 octaves
    // and 7 semitones, so G9.
    for (const auto& c : { Case { 0, "C-1" }, Case { 60, "C4" }, Case { 127, "G9" }, Case { 61, "C#4" } })
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (NoteSelector::noteName (c.note), c.name);
    }

    AuditionProcessor audition;
    // Set before the bar is built, as the selector takes its starting value from it.
    audition.note = 48;
    BottomBar bar (audition);
    auto& selector = bar.audition.noteButton;
    EXPECT_EQ (selector.getValue(), 48.0);

    // Item ids are one above the note, so 128 means 127. A dismissed menu returns 0, which leaves
    // id 1 for note 0.
    selector.itemChosen (128);
    EXPECT_EQ (audition.note, 127);
    EXPECT_EQ (selector.getTextFromValue (selector.getValue()), "G9");

    selector.itemChosen (0); // dismissed
    EXPECT_EQ (audition.note, 127);

    EXPECT_TRUE (selector.isDoubleClickReturnEnabled());
    EXPECT_EQ (selector.getDoubleClickReturnValue(), 60.0);

    const auto menu = selector.buildMenu();
    juce::PopupMenu::MenuItemIterator octaves (menu);
    juce::StringArray names;
    const juce::PopupMenu* last = nullptr;
    while (octaves.next())
    {
        names.add (octaves.getItem().text);
        last = octaves.getItem().subMenu.get();
    }
    // 128 notes make 10 full octaves and 8 notes over, so there are 11 submenus and the last one
    // ends at G.
    EXPECT_EQ (names.size(), 11);
    EXPECT_EQ (names[0], "Octave -1");
    ASSERT_NE (last, nullptr);
    juce::PopupMenu::MenuItemIterator notes (*last);
    juce::String lastName;
    bool lastTicked = false;
    // The variables keep the values of the final item, which is note 127, the one chosen above.
    while (notes.next())
    {
        lastName = notes.getItem().text;
        lastTicked = notes.getItem().isTicked;
    }
    EXPECT_EQ (lastName, "G");
    EXPECT_TRUE (lastTicked);
}

} // namespace
} // namespace korvane::upb
