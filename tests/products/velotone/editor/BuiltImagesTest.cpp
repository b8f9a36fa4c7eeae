/*
 * Checks the image container that the build produces, first on its own and then inside an editor.
 * One test decodes the listed pictures straight from the container and compares frame counts,
 * halves and proportions with the page layout. The other copies the same container to the path the
 * editor loads from, inside the fixture's data root, and samples a snapshot of the page, so it
 * also covers the way from file to screen.
 */
#include "EditorFixture.h"

#include "velotone/editor/PageLayout.h"

namespace
{
using namespace velotone_test;

// Gives an invalid image both when the entry cannot be read and when its bytes are in no format
// that JUCE decodes, so callers test isValid().
juce::Image entryImage (const kvl::CPTFile& container, const juce::String& name)
{
    juce::MemoryBlock bytes;

    if (! container.readEntry (name, bytes))
        return {};

    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

TEST (BuiltImages, HoldEveryPictureTheEditorLoadsInItsWidgetsProportions)
{
    const kvl::CPTFile container (VELOTONE_BUILT_IMAGES);
    EXPECT_FLOAT_EQ (container.getVersion(), 3.0f) << "the earlier form, which the editor reads";

    const auto page = velotone::layOutPage (1152, 360);
    const auto aspect = [] (juce::Rectangle<int> r) { return static_cast<float> (r.getWidth()) / static_cast<float> (r.getHeight()); };

    struct Picture
    {
        const char* name;
        int frames;
        bool twoHalves;
        float widgetAspect; // width over height of what it fills; 0: not checked
    };

    const Picture pictures[] {
        { "Images/background.png", 1, false, 1619.0f / 506.0f },
        { "Images/green-button.png", 1, true, aspect (page.layerAReverseButton) },
        { "Images/green-button-small.png", 1, true, aspect (page.layerAReverseButton) },
        { "Images/upgrade-settings.png", 1, true, aspect (page.upgradeButton) },
        { "Images/upgrade-settings-small.png", 1, true, aspect (page.upgradeButton) },
        { "Images/previous-btn.png", 1, true, 1.0f },
        { "Images/next_btn.png", 1, true, 1.0f },
        { "Images/pan-knob.png", 99, false, 0.8f },
        { "Images/silver-knob.png", 128, false, 1.0f },
        { "Images/balance-knob.png", 99, false, 1.0f },
        { "Images/white-key.png", 1, true, 0.0f },
        { "Images/black-key.png", 1, true, 0.0f },
    };

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto image = entryImage (container, p.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getHeight() % p.frames, 0);

        // One state or frame is what fills the widget: a 40 x 20 picture of two halves counts as
        // 20 x 20, and an 8 x 990 strip of 99 frames as 8 x 10, a ratio of 0.8.
        const auto width = static_cast<float> (p.twoHalves ? image.getWidth() / 2 : image.getWidth());
        const auto height = static_cast<float> (image.getHeight() / p.frames);

        // The layout works in whole pixels, so the ratio may be off by 3 %: 0.776 to 0.824 is
        // accepted for 0.8.
        if (p.widgetAspect > 0.0f)
            EXPECT_NEAR (width / height, p.widgetAspect, 0.03f * p.widgetAspect) << "scaled without distortion";

        if (p.twoHalves)
        {
            EXPECT_EQ (image.getWidth() % 2, 0);
            const auto left = image.getClippedImage ({ 0, 0, image.getWidth() / 2, image.getHeight() });
            const auto right = image.getClippedImage ({ image.getWidth() / 2, 0, image.getWidth() / 2, image.getHeight() });
            int differing = 0;
            for (int y = 0; y < left.getHeight(); y += 2)
                for (int x = 0; x < left.getWidth(); x += 2)
                    differing += left.getPixelAt (x, y) != right.getPixelAt (x, y) ? 1 : 0;
            EXPECT_GT (differing, 10) << "the two states can be told apart";
        }
    }
}

TEST_F (EditorFixture, TheBuiltImagesMakeAFullPage)
{
    const auto target = VelotoneProLEAudioProcessorEditor::getImagesContainerPath();
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File (VELOTONE_BUILT_IMAGES).copyFileTo (target));

    auto& processor = makeProcessor();
    auto editor = openEditor (processor);
    ASSERT_TRUE (editor->hasImages());

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto cream = juce::Colour (0xffdfdecd);
    int blank = 0, samples = 0;

    // At 1152 x 360 the grid takes 165 x 52 = 8580 points, so fewer than 85 of them may show the
    // bare colour.
    for (int y = 2; y < image.getHeight(); y += 7)
        for (int x = 2; x < image.getWidth(); x += 7, ++samples)
            blank += image.getPixelAt (x, y) == cream ? 1 : 0;

    EXPECT_LT (blank, samples / 100) << "the page is drawn everywhere, not the bare window colour";
}

} // namespace
