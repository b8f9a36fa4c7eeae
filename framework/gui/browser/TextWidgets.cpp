/*
 * Edits in a bar pass through textChangedHandler(), which restyles the text, records whether it is
 * empty and cuts it to the limit before the owner's callback runs. Painting then reads that empty
 * flag and getShownCount(). The search bar reuses this path for its clear button, so clearing
 * counts as an edit, and adds a menu whose result goes through optionChosen(). The list header
 * reads hasSearchBar in both painting and layout, so changing the flag later takes a new resized()
 * and a repaint.
 */
#include "gui/browser/TextWidgets.h"

#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"

namespace korvane::upb
{
namespace
{
    int part (int length, float fraction) { return static_cast<int> (fraction * (float) length); }

    juce::Colour darkerGround (juce::Component& c)
    {
        const auto ground = c.findColour (juce::ResizableWindow::backgroundColourId);
        // The cast drops the fraction, so a channel of 51 becomes 40.
        const auto scale = [] (juce::uint8 v) { return static_cast<juce::uint8> (static_cast<float> (v) * 0.8f); };
        return juce::Colour (scale (ground.getRed()), scale (ground.getGreen()), scale (ground.getBlue()), ground.getAlpha());
    }
} // namespace

TextBar::TextBar()
{
    // Long text wraps, but return does not start a new line by default, so it still reaches
    // onReturnKey.
    setMultiLine (true, true);
    setIndents (10, 4);
    onReturnKey = [this] { giveAwayKeyboardFocus(); };
    onEscapeKey = [this] { giveAwayKeyboardFocus(); };
    onTextChange = [this] { textChangedHandler(); };
}

void TextBar::textChangedHandler()
{
    applyFontToAllText (getFont());
    const auto text = getText();
    isEmpty = text.isEmpty();
    repaint();

    if (characterLimit > 0 && text.length() > characterLimit)
    {
        // The notification brings the handler back with the cut text, hence the return. With a
        // limit of 15, a paste of 20 characters is cut here; the next run sees 15, which is not
        // above the limit, and calls onTextChanged once.
        setText (text.substring (0, characterLimit), true);
        return;
    }

    if (onTextChanged != nullptr)
        onTextChanged();
}

void TextBar::applyLookAndFeel()
{
    if (lookAndFeel != nullptr)
    {
        setFont (lookAndFeel->getRegularFont());
        // setFont() covers only text added afterwards; what is already in the field needs this
        // call.
        applyFontToAllText (lookAndFeel->getRegularFont());
    }
}

void TextBar::paint (juce::Graphics& g)
{
    if (lookAndFeel != nullptr)
        lookAndFeel->drawCounterField (g, *this, getLocalBounds(), isEmpty, placeholder, getShownCount());
    else
        juce::TextEditor::paint (g);
}

SearchBar::SearchBar()
    : clearButton (icons::clear, icons::size (icons::clear), "Clear Text"),
      optionsButton (icons::options, icons::size (icons::options), "Search Options")
{
    characterLimit = limit;
    addAndMakeVisible (clearButton);
    addAndMakeVisible (optionsButton);
    clearButton.onClick = [this] { setText ({}, true); };
    optionsButton.onClick = [this]
    {
        // The menu answers later, when the bar may already be gone.
        juce::Component::SafePointer<SearchBar> safe (this);
        buildOptionsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                          [safe] (int id) { if (safe != nullptr) safe->optionChosen (id); });
    };
}

juce::PopupMenu SearchBar::buildOptionsMenu() const
{
    juce::PopupMenu menu;
    int id = 0;
    for (const auto* name : { "Name", "Author", "Notes" })
    {
        // Ids start at 1 because 0 is the dismissed menu; "Author" is 2.
        ++id;
        menu.addItem (id, name, true, id == tickedItemId);
    }
    return menu;
}

void SearchBar::optionChosen (int id)
{
    // A dismissed menu (0) keeps the option that was ticked.
    if (id > 0)
        tickedItemId = id;

    if (onOptionChosen != nullptr)
        onOptionChosen (id);
}

void SearchBar::resized()
{
    TextBar::resized();
    const auto w = getWidth();
    const auto h = getHeight();
    // At 225 by 42, c is 8 and inner 26. The clear button gets x 157 and width 33, the options
    // cell starts at 190, and its insets of 6 and 1 leave a button of 21 by 24 at (196, 9).
    const auto c = part (h, 0.2f);
    const auto inner = juce::jmax (h - 2 * c, 0);

    const auto clearX = juce::jmin (w, part (w, 0.7f));
    const auto clearW = juce::jmin (w - clearX, part (w, 0.15f));
    clearButton.setBounds (clearX, c, clearW, inner);

    const auto cellX = clearX + clearW;
    const auto cellW = juce::jmin (w - cellX, part (w, 0.15f));
    const auto i = part (w, 0.03f);
    const auto j = part (h, 0.03f);
    optionsButton.setBounds (cellX + i, c + j, juce::jmax (cellW - 2 * i, 0), juce::jmax (inner - 2 * j, 0));
}

ListHeader::ListHeader (const juce::String& titleText)
    : title (titleText)
{
    setOpaque (true);
    addAndMakeVisible (searchBar);
    searchBar.setPlaceholder ("Search...");
    searchBar.setJustification (juce::Justification::centredLeft);
}

void ListHeader::paint (juce::Graphics& g)
{
    g.setColour (darkerGround (*this));
    // An opaque component must cover its whole area, so this comes before the early return.
    g.fillRect (getLocalBounds().expanded (1));

    if (lookAndFeel == nullptr)
        return;

    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (lookAndFeel->getHeadingFont());

    if (hasSearchBar)
        g.drawText ("   " + title, getLocalBounds(), juce::Justification::centredLeft, true);
    else
        g.drawText (title, getLocalBounds(), juce::Justification::centred, true);
}

void ListHeader::resized()
{
    if (! hasSearchBar)
        return;

    // A quarter is left free on both sides: 400 wide gives x 100 and width 200.
    const auto x = part (getWidth(), 0.25f);
    const auto y = part (getHeight(), 0.2f);
    searchBar.setBounds (x, y, juce::jmax (getWidth() - 2 * x, 0), juce::jmax (getHeight() - 2 * y, 0));
}

} // namespace korvane::upb
