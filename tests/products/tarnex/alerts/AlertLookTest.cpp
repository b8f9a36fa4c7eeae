/*
 * Draws an alert into an image and reads pixels back to check the box, outline, logo and title.
 * Each test creates the look with or without embedded images, renders through the fixture's draw
 * and compares colours with those the look itself reports. The font scale is global, so the
 * fixture restores it after every test.
 */
#include "tarnex/alerts/KV_Alert_LF.h"

#include <TarnexBinaryData.h>

#include <gtest/gtest.h>

namespace Tarnex
{
namespace
{

korvane::gui::Resource embedded (const char* name)
{
    int size = 0;
    const auto* data = TarnexBinaryData::getNamedResource (name, size);
    return { data, size };
}

struct AlertLook : ::testing::Test
{
    // One test sets the scale to 2; left in place, it would enlarge the box in whichever test runs
    // next.
    ~AlertLook() override { korvane::gui::fontScale = 1.0f; }

    // The image reaches from the origin to the far corner of the area, so an offset area leaves a
    // transparent margin where stray drawing shows up.
    juce::Image draw (KV_Alert_LF& look, juce::Rectangle<int> area = { 1000, 600 })
    {
        juce::Image image (juce::Image::ARGB, area.getRight(), area.getBottom(), true);
        juce::Graphics g (image);
        look.drawAlert (g, area, "Patch not found", "The file was moved or deleted.");
        return image;
    }

    static int countDiffering (const juce::Image& image, juce::Rectangle<int> area, juce::Colour from)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) != from ? 1 : 0;
        return n;
    }
};

TEST_F (AlertLook, TheBoxTakesHalfTheAreaWithTheLogoInItsCorner)
{
    KV_Alert_LF look (embedded);
    const auto image = draw (look);
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    const auto highlight = look.styleSheet->getHighlightColour();

    EXPECT_EQ (image.getPixelAt (249, 300).getAlpha(), 0) << "nothing outside the box";
    EXPECT_EQ (image.getPixelAt (250, 300), highlight) << "the outline";
    EXPECT_EQ (image.getPixelAt (749, 300), highlight);
    EXPECT_EQ (image.getPixelAt (500, 420), background);

    // Half of 1000 by 600, centred, is a 500 by 300 box at (250, 150), so its outline columns are
    // 250 and 749.
    const auto logo = KV_Alert_LF::getLogoArea ({ 250, 150, 500, 300 });
    EXPECT_EQ (logo, juce::Rectangle<float> (262.0f, 157.0f, 112.0f, 60.0f));
    EXPECT_GT (countDiffering (image, logo.toNearestInt(), background), 100) << "the embedded logo is drawn";
    EXPECT_GT (countDiffering (image, { 375, 165, 250, 45 }, background), 50) << "the title";
}

TEST_F (AlertLook, WithoutImagesTheBoxIsStillDrawnAndShowsNoLogo)
{
    KV_Alert_LF look;
    const auto image = draw (look);
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    // The very area that held the logo must be pure background, without even a placeholder.
    EXPECT_EQ (countDiffering (image, KV_Alert_LF::getLogoArea ({ 250, 150, 500, 300 }).toNearestInt(), background), 0);
    EXPECT_EQ (image.getPixelAt (500, 420), background);
}

TEST_F (AlertLook, AtScaleTwoTheBoxFillsTheArea)
{
    korvane::gui::fontScale = 2.0f;
    KV_Alert_LF look (embedded);
    const auto image = draw (look, { 20, 10, 1000, 600 });
    EXPECT_EQ (image.getPixelAt (20, 300), look.styleSheet->getHighlightColour());
    EXPECT_EQ (image.getPixelAt (19, 300).getAlpha(), 0);
    // Half the area times a scale of 2 is the whole area, offset included.
    EXPECT_EQ (KV_Alert_LF::getAlertBox ({ 20, 10, 1000, 600 }), juce::Rectangle<int> (20, 10, 1000, 600));
}

} // namespace
} // namespace Tarnex
