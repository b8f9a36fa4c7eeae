#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::upb
{

/** The browser's text field: a placeholder while empty, an optional character limit (text
    beyond it is cut, pasted text too) and a callback that only ever sees accepted text.
    Return and escape give the focus away. Message thread. */
class TextBar : public GUI_Base,
                public juce::TextEditor
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    TextBar();

    /** Drawn while the bar is empty, after a leading space. */
    void setPlaceholder (const juce::String& text) { placeholder = " " + text; repaint(); }

    void applyLookAndFeel() override;
    void paint (juce::Graphics&) override;

    std::function<void()> onTextChanged;
    bool isEmpty = true;
    juce::String placeholder;
    int characterLimit = 0;

protected:
    /** The count the field shows beside its text; the search bar shows none. */
    virtual int getShownCount() const { return characterLimit; }

private:
    void textChangedHandler();
};

/** The patch list's search field: 15 characters, a clear button and a menu of the field
    searched ("Name", "Author", "Notes"). */
class SearchBar : public TextBar
{
public:
    static constexpr int limit = 15;

    SearchBar();

    void resized() override;

    /** The menu's answer (0 when dismissed) after it ticked the chosen item. */
    void optionChosen (int id);
    juce::PopupMenu buildOptionsMenu() const;

    std::function<void (int)> onOptionChosen;
    IconButton clearButton, optionsButton;
    int tickedItemId = 0;

protected:
    int getShownCount() const override { return 0; }
};

/** The title strip above a list; the patch list's holds the search bar in its middle. */
class ListHeader : public GUI_Base,
                   public juce::Component
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    explicit ListHeader (const juce::String& title);

    void paint (juce::Graphics&) override;
    void resized() override;

    bool hasSearchBar = false;
    SearchBar searchBar;
    juce::String title;
};

} // namespace korvane::upb
