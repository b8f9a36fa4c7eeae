/*
 * Loads each image the browser uses by name from the embedded resources and checks that it decodes
 * and, where a size is given, that its pixel dimensions match.
 */
#include "gui/shared/Resources.h"
#include "tarnex/editor/TarnexResources.h"

#include <gtest/gtest.h>

namespace
{

TEST (TarnexBrowserResources, EveryImageTheBrowserNamesIsEmbeddedAtItsSize)
{
    struct Case
    {
        const char* name;
        int width, height;  // 0: any size
    };

    const Case cases[] = {
        { "plus_icon_PNG", 50, 50 }, { "refresh_icon_PNG", 50, 50 }, { "folder_icon_png", 50, 40 }, { "exit_icon_png", 50, 50 },
        { "minus_icon_png", 0, 0 },  { "heart_icon_png", 0, 0 },     { "heart_outline_icon_png", 0, 0 }, { "alpha_icon_png", 0, 0 },
        { "KVlogowhiteorangedot_png", 0, 0 }, { "sort_icon_png", 50, 50 }, { "delete_icon_png", 50, 50 },
    };

    const auto resources = Tarnex::embeddedResources();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = korvane::gui::loadImage (resources, c.name);
        ASSERT_TRUE (image.isValid());

        // A width of 0 skips both size checks. Of the sized icons the folder alone is not square,
        // at 50 by 40.
        if (c.width > 0)
        {
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }
    }
}

} // namespace
