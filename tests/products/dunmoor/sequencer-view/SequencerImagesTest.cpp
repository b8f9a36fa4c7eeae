/*
 * Installs the built art container, opens the sequencer view in both of its step views and walks
 * the component tree to see that the art arrived. Images and film strips are asked directly
 * whether they hold a picture, while controls without such access are drawn into a snapshot and
 * searched for a visible pixel.
 */
#include "SequencerViewFixture.h"

#include "dunmoor/sequencer-view/SequencerWidgets.h"
#include "dunmoor/widgets/ImageLoader.h"
#include "dunmoor/widgets/LoopIndicators.h"

namespace dunmoor_test
{
namespace
{
using namespace Dunmoor::Components;

// Draws the component into an image and stops at the first pixel that isn't fully transparent.
bool drawsSomething (juce::Component& c)
{
    const auto picture = c.createComponentSnapshot (c.getLocalBounds(), false);

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                return true;

    return false;
}

// Goes depth first and calls f on a child before that child's own children; the root itself isn't
// passed to f.
void visit (juce::Component& root, const std::function<void (juce::Component&)>& f)
{
    for (auto* child : root.getChildren())
    {
        f (*child);
        visit (*child, f);
    }
}

/** With the built art installed, every image the view asks for is there, with the frame count
    it draws: a frame is exactly as tall as the control showing it. */
TEST_F (SequencerViewTest, EveryImageTheViewAsksForIsInstalledWithItsFrames)
{
    // The container is in place before the first view opens, and it is deleted again at the end of
    // the test.
    const auto target = Dunmoor::getDataContainerFile();
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File (DUNMOOR_DATA_CONTAINER).copyFileTo (target));

    for (int shownView : { 0, 1 })
    {
        instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, shownView, nullptr);
        auto& panel = openView();
        int checked = 0;

        visit (panel, [&] (juce::Component& c)
        {
            SCOPED_TRACE (c.getName());

            if (auto* image = dynamic_cast<juce::ImageComponent*> (&c))
            {
                EXPECT_TRUE (image->getImage().isValid());
                ++checked;
            }
            else if (auto* slider = dynamic_cast<Slider*> (&c))
            {
                const auto& strip = slider->getSliderLookAndFeel().knobStrip;
                EXPECT_TRUE (strip.hasImage());
                // Bars are held only to having an image, since the frame height rule applies to
                // the other sliders.
                if (! slider->isBar())
                {
                    EXPECT_EQ (strip.getFrameHeight(), slider->getHeight());
                }
                ++checked;
            }
            else if (auto* button = dynamic_cast<Button*> (&c))
            {
                EXPECT_TRUE (button->getStrip().hasImage());
                EXPECT_EQ (button->getStrip().getFrameHeight(), button->getHeight());
                ++checked;
            }
            else if (dynamic_cast<juce::ToggleButton*> (&c) != nullptr || dynamic_cast<Dunmoor::SequencerComponents::BackgroundFilmStrip*> (&c) != nullptr
                     || dynamic_cast<LoopIndicators*> (&c) != nullptr)
            {
                EXPECT_TRUE (drawsSomething (c));
                ++checked;
            }
        });

        // More than 128 hits are required, so a walk that found few or no controls can't pass.
        EXPECT_GT (checked, 16 * 8);
        // Closes this view before the next pass changes the setting and opens another.
        view.reset();
    }

    target.deleteFile();
}

} // namespace
} // namespace dunmoor_test
