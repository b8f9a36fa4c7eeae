/*
 * Paints list headers into images and finds the title by scanning for pixels of its text colour,
 * so the checks rest on what is really drawn as well as on the bounds the header reports. The
 * first test compares a plain header with one that has a search bar. The second lays sibling
 * components over one header and expects the title to move into the widest free gap. Yellow is set
 * as the text colour because the scan needs an ink that nothing else in the picture uses.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"

namespace korvane::test
{
namespace
{

/** The columns of the image that hold text-coloured pixels. */
juce::Range<int> inkColumns (const juce::Image& image, juce::Colour ink)
{
    // Columns are scanned from left to right, so first is set once and last ends on the rightmost
    // hit. The colour match is exact, so edge pixels blended with the background do not count.
    int first = -1, last = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getPixelARGB().getNativeARGB() == ink.getARGB())
            {
                if (first < 0)
                    first = x;
                last = x;
            }

    // The end of a juce::Range is exclusive, hence the + 1: ink in columns 180 to 219 gives
    // 180..220.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

TEST_F (EarlierGuiFixture, AHeaderCentresItsTitleOnADarkerBackgroundAndASearchingOneMovesItLeft)
{
    gui::KVJuce_UPB_ListHeader plain ("Types"), searching ("Patch");
    searching.showSearchBar = true;

    for (auto* header : { &plain, &searching })
    {
        owner.addAndMakeVisible (*header);
        header->setBounds (0, 0, 400, 60);
        header->setColour (juce::ListBox::textColourId, juce::Colours::yellow);
    }

    EXPECT_TRUE (plain.searchBar.getBounds().isEmpty());
    EXPECT_EQ (searching.searchBar.getBounds(), juce::Rectangle<int> (100, 12, 200, 36));
    EXPECT_EQ (searching.searchBar.placeholder, " Search...");

    const auto background = lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId);
    const auto plainImage = plain.createComponentSnapshot (plain.getLocalBounds(), false);
    const auto corner = plainImage.getPixelAt (0, 0);
    // The cast cuts the fraction off, so a background channel of 43 gives 34.4 and then 34.
    EXPECT_EQ (corner.getRed(), (juce::uint8) (background.getRed() * 0.8f));
    EXPECT_EQ (corner.getBlue(), (juce::uint8) (background.getBlue() * 0.8f));

    const auto centred = inkColumns (plainImage, juce::Colours::yellow);
    ASSERT_FALSE (centred.isEmpty());
    EXPECT_NEAR (centred.getStart() + centred.getLength() / 2, 200, 4);

    // A snapshot paints visible children too, so the bar is hidden to leave only the header's own
    // drawing.
    searching.searchBar.setVisible (false);
    const auto left = inkColumns (searching.createComponentSnapshot (searching.getLocalBounds(), false), juce::Colours::yellow);
    // An empty range starts at 0 and would pass the check below, so ink must be found first.
    ASSERT_FALSE (left.isEmpty());
    EXPECT_LT (left.getStart(), 40);
}

TEST_F (EarlierGuiFixture, AHeaderTitleMovesClearOfAButtonPlacedOverItAndShrinksToTheRoomLeft)
{
    juce::Component strip;
    owner.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 400, 60);
    gui::KVJuce_UPB_ListHeader header ("Collection");
    juce::ImageButton onTitle, beside;
    juce::Component clickThrough;
    clickThrough.setInterceptsMouseClicks (false, false);

    // Later children lie in front, so the other three cover the header. The click-through one
    // spans all of it and must still not push the title away.
    for (auto* c : std::initializer_list<juce::Component*> { &header, &beside, &onTitle, &clickThrough })
        strip.addAndMakeVisible (c);

    header.setBounds (0, 0, 400, 60);
    header.setColour (juce::ListBox::textColourId, juce::Colours::yellow);
    beside.setBounds (10, 10, 40, 40);
    clickThrough.setBounds (0, 0, 400, 60);
    const auto ink = [&] { return inkColumns (header.createComponentSnapshot (header.getLocalBounds(), false), juce::Colours::yellow); };

    onTitle.setVisible (false);
    const auto centred = header.getTitleBounds();
    EXPECT_NEAR (centred.getCentreX(), 200, 2) << "nothing covers it: centred as ever";
    EXPECT_TRUE (centred.contains (ink().getStart(), 30));

    struct Case
    {
        juce::Rectangle<int> button;
        juce::Range<int> room;
    };

    // The room is the wider gap beside the button. A button over 190..230 leaves 50..190 and
    // 230..400, so the right side wins with 170 against 140. One over 110..350 leaves 60 on the
    // left, starting where the other button ends at 50, against 50 on the right.
    for (const auto& [button, room] : { Case { { 190, 10, 40, 40 }, { 230, 400 } }, Case { { 120, 10, 40, 40 }, { 160, 400 } },
                                        Case { { 110, 10, 240, 40 }, { 50, 110 } } })
    {
        SCOPED_TRACE (button.toString());
        onTitle.setBounds (button);
        onTitle.setVisible (true);
        const auto title = header.getTitleBounds();
        EXPECT_GE (title.getX(), room.getStart());
        EXPECT_LE (title.getRight(), room.getEnd());
        EXPECT_NEAR (title.getCentreX(), room.getStart() + room.getLength() / 2, 1);

        const auto drawn = ink();
        ASSERT_FALSE (drawn.isEmpty());
        EXPECT_TRUE (room.contains (drawn.getStart()) && drawn.getEnd() <= room.getEnd()) << drawn.getStart() << "-" << drawn.getEnd();
    }
}

} // namespace
} // namespace korvane::test
