/*
 * Checks that the product's lookup finds embedded icons and images by resource name, and that the
 * shared drawable and image loaders can use what it returns.
 */
#include "dunmoor/resources/ResourceLookup.h"

#include <gtest/gtest.h>

namespace
{

TEST (DunmoorResourceLookupTest, FindsIconsAndLogosByResourceNameOnly)
{
    const auto lookup = Dunmoor::getResourceLookup();

    const auto tempo = lookup ("tempo_svg");
    EXPECT_GT (tempo.size, 0);
    EXPECT_NE (korvane::gui::loadDrawable (lookup, "tempo_svg"), nullptr);
    EXPECT_TRUE (korvane::gui::loadImage (lookup, "KVgrey_png").isValid());

    // A file name with its dot is refused like an unknown name: the lookup gives an empty result
    // and the loader a null pointer.
    for (const char* wrong : { "tempo.svg", "", "no_such_svg" })
    {
        SCOPED_TRACE (wrong);
        EXPECT_TRUE (lookup (wrong).isEmpty());
        EXPECT_EQ (korvane::gui::loadDrawable (lookup, wrong), nullptr);
    }

    for (const char* icon : { "browse_svg", "save_svg", "settings_svg", "undo_svg", "redo_svg", "tuneon_svg", "tuneoffwide_svg",
                              "upfilled_svg", "downfilled_svg", "heartoutline_svg", "heartfilled_svg" })
    {
        SCOPED_TRACE (icon);
        EXPECT_NE (korvane::gui::loadDrawable (lookup, icon), nullptr);
    }
}

} // namespace
