/*
 * Paints a column's title so that controls lying on the strip don't hide it. paint and
 * getTitleBounds both rely on layOutTitle, so the reported place is the drawn one. layOutTitle
 * gets the occupied ranges from coveredStretches, keeps the normal place if it is free, and
 * otherwise searches the gaps between them. showSearchBar affects the text, its alignment and the
 * size of the search field.
 */
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <algorithm>

namespace korvane::gui
{
inline namespace tarnex_forms
{

KVJuce_UPB_ListHeader::KVJuce_UPB_ListHeader (const juce::String& titleText) : title (titleText)
{
    // Opaque tells JUCE not to paint what lies behind the strip, so paint has to fill all of it.
    setOpaque (true);
    searchBar.setPlaceholder ("Search...");
    searchBar.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (searchBar);
}

void KVJuce_UPB_ListHeader::paint (juce::Graphics& g)
{
    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    // Takes each channel to 80 percent, 50 becoming 40, while the alpha stays as it is.
    const auto darker = [] (juce::uint8 channel) { return (juce::uint8) ((float) channel * 0.8f); };
    g.setColour (juce::Colour (darker (background.getRed()), darker (background.getGreen()),
                               darker (background.getBlue()), background.getAlpha()));
    g.fillRect (getLocalBounds().expanded (1));

    g.setColour (findColour (juce::ListBox::textColourId));
    const auto layout = layOutTitle();
    g.setFont (layout.font);
    g.drawText (shownTitle(), layout.bounds, justification(), true);
}

juce::String KVJuce_UPB_ListHeader::shownTitle() const
{
    // The leading spaces indent a left-aligned title and are measured as part of its width.
    return showSearchBar ? "   " + title : title;
}

juce::Justification KVJuce_UPB_ListHeader::justification() const
{
    return showSearchBar ? juce::Justification::left : juce::Justification::centred;
}

juce::Rectangle<int> KVJuce_UPB_ListHeader::getTitleBounds() const
{
    return layOutTitle().bounds;
}

juce::Array<juce::Range<int>> KVJuce_UPB_ListHeader::coveredStretches() const
{
    juce::Array<juce::Range<int>> covered;
    const auto add = [&] (juce::Rectangle<int> area)
    {
        // Clipping drops areas beside the header and empty ones, such as a search field that
        // resized() has given no size.
        if (const auto inside = area.getIntersection (getLocalBounds()); ! inside.isEmpty())
            covered.add (inside.getHorizontalRange());
    };

    if (searchBar.isVisible())
        add (searchBar.getBounds());

    // Controls placed over part of the header by its owner: visible siblings in front that take clicks.
    if (auto* parent = getParentComponent())
        for (int i = parent->getIndexOfChildComponent (this) + 1; i < parent->getNumChildComponents(); ++i)
        {
            // Children with a higher index lie in front. Their bounds are in the parent's
            // coordinates, so the header's position is subtracted below.
            auto* sibling = parent->getChildComponent (i);
            bool takesClicks = false, childrenTakeClicks = false;
            sibling->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);

            // One that hides the whole strip leaves no title to move.
            if (sibling->isVisible() && takesClicks && ! sibling->getBounds().contains (getBounds()))
                add (sibling->getBounds() - getPosition());
        }

    // The gap search in layOutTitle relies on ranges sorted by their start.
    std::sort (covered.begin(), covered.end(), [] (auto a, auto b) { return a.getStart() < b.getStart(); });
    return covered;
}

KVJuce_UPB_ListHeader::TitleLayout KVJuce_UPB_ListHeader::layOutTitle() const
{
    auto font = hasCustomFont ? customFont : KVJuce_UPB_getOswaldFont();
    const auto text = shownTitle();
    const auto place = [&] (juce::Range<int> stretch)
    {
        // Rounded up so the last glyph keeps its room, but never wider than the stretch.
        const auto width = juce::jmin (stretch.getLength(), (int) std::ceil (font.getStringWidthFloat (text)));
        return justification().appliedToRectangle (juce::Rectangle<int> (width, getHeight()),
                                                   juce::Rectangle<int> (stretch.getStart(), 0, stretch.getLength(), getHeight()));
    };

    const auto covered = coveredStretches();
    // In a centred header 200 wide, a title of 60 wants 70 to 130. A button at 100 to 120 covers
    // it, the widest gap is 0 to 100, and the title moves to 20 to 80.
    const auto wanted = place ({ 0, getWidth() });
    const auto isCovered = [&] (juce::Range<int> span)
    {
        return std::any_of (covered.begin(), covered.end(), [span] (auto c) { return c.intersects (span); });
    };

    if (! isCovered (wanted.getHorizontalRange()))
        return { font, wanted };

    juce::Range<int> widest;

    // The extra last round measures the gap between the final control and the right edge.
    for (int from = 0, i = 0; i <= covered.size(); ++i)
    {
        const auto to = i < covered.size() ? covered[i].getStart() : getWidth();

        if (to - from > widest.getLength())
            widest = { from, to };

        // Moving only forwards keeps a short range inside a longer one from reopening covered
        // space.
        if (i < covered.size())
            from = juce::jmax (from, covered[i].getEnd());
    }

    // Shrinks in proportion, with one pixel to spare: a text of 120 in a stretch of 81 gets 80/120
    // of its height.
    if (const auto textWidth = font.getStringWidthFloat (text); textWidth > (float) widest.getLength() && textWidth > 0.0f)
        font.setHeight (font.getHeight() * (float) juce::jmax (0, widest.getLength() - 1) / textWidth);

    return { font, place (widest) };
}

void KVJuce_UPB_ListHeader::resized()
{
    // In a strip of 400 by 50 the field gets x 100, y 10, width 200 and height 30.
    if (showSearchBar)
        searchBar.setBoundsRelative (0.25f, 0.2f, 0.5f, 0.6f);
    else
        searchBar.setBounds ({});
}

} // namespace tarnex_forms
} // namespace korvane::gui
