#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/TextWidgets.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

struct TextListener : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor& editor) override { seen.add (editor.getText()); }
    juce::StringArray seen;
};

TEST (TextWidgets, ASearchBarKeepsFifteenCharactersAndReportsOnlyThem)
{
    struct Case { const char* description; juce::String typed; };
    const Case cases[] { { "a 16th character", "abcdefghijklmnop" },
                         { "a 40-character paste", juce::String::repeatedString ("0123456789", 4) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        SearchBar bar;
        TextListener listener;
        bar.addListener (&listener);
        juce::StringArray reported;
        bar.onTextChanged = [&] { reported.add (bar.getText()); };

        bar.setText (c.typed, true);
        test::pumpMessagesFor (20);

        EXPECT_EQ (bar.getText(), c.typed.substring (0, 15));
        EXPECT_EQ (reported, juce::StringArray { c.typed.substring (0, 15) });
        EXPECT_EQ (listener.seen.size(), 2);
        EXPECT_EQ (listener.seen[0], c.typed);
        bar.removeListener (&listener);
    }

    TextBar unlimited;
    unlimited.setText (juce::String::repeatedString ("x", 300), true);
    test::pumpMessagesFor (20);
    EXPECT_EQ (unlimited.getText().length(), 300);
    EXPECT_FALSE (unlimited.isEmpty);
}

TEST (TextWidgets, SearchBarAndHeaderPlaceTheirParts)
{
    SearchBar bar;
    bar.setSize (200, 30);
    EXPECT_EQ (bar.clearButton.getBounds(), juce::Rectangle<int> (140, 6, 30, 18));
    EXPECT_EQ (bar.optionsButton.getBounds(), juce::Rectangle<int> (176, 6, 18, 18));

    ListHeader header ("Patch");
    header.hasSearchBar = true;
    header.setSize (260, 35);
    EXPECT_EQ (header.searchBar.getBounds(), juce::Rectangle<int> (65, 7, 130, 21));
    EXPECT_EQ (header.searchBar.placeholder, " Search...");
}

TEST (TextWidgets, TheSearchOptionsTickTheChosenFieldAndADismissalClearsIt)
{
    SearchBar bar;
    int chosen = -1;
    bar.onOptionChosen = [&chosen] (int id) { chosen = id; };

    const auto ticked = [&bar]
    {
        juce::StringArray names;
        const auto menu = bar.buildOptionsMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (it.getItem().isTicked)
                names.add (it.getItem().text);
        return names;
    };

    bar.optionChosen (2);
    EXPECT_EQ (chosen, 2);
    EXPECT_EQ (ticked(), juce::StringArray { "Author" });
    bar.optionChosen (0);
    EXPECT_EQ (chosen, 0);
    EXPECT_TRUE (ticked().isEmpty());
}

} // namespace
} // namespace korvane::upb
