#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"

namespace korvane::test
{
namespace
{

/** The columns of the image that hold text-coloured pixels. */
juce::Range<int> inkColumns (const juce::Image& image, juce::Colour ink)
{
    int first = -1, last = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getPixelARGB().getNativeARGB() == ink.getARGB())
            {
                if (first < 0)
                    first = x;
                last = x;
            }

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
    EXPECT_EQ (corner.getRed(), (juce::uint8) (background.getRed() * 0.8f));
    EXPECT_EQ (corner.getBlue(), (juce::uint8) (background.getBlue() * 0.8f));

    const auto centred = inkColumns (plainImage, juce::Colours::yellow);
    ASSERT_FALSE (centred.isEmpty());
    EXPECT_NEAR (centred.getStart() + centred.getLength() / 2, 200, 4);

    searching.searchBar.setVisible (false);
    const auto left = inkColumns (searching.createComponentSnapshot (searching.getLocalBounds(), false), juce::Colours::yellow);
    ASSERT_FALSE (left.isEmpty());
    EXPECT_LT (left.getStart(), 40);
}

} // namespace
} // namespace korvane::test
