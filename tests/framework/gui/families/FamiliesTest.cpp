/*
 * Asks both families about one shared parameter and expects their types and Alt-click behaviour to
 * differ, although the classes are spelled alike.
 */
#include "FamilySides.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

TEST (GuiFamiliesTest, BothFamiliesLinkIntoOneProgramAndEachAnswersForItself)
{
    GuiTestProcessor processor;
    auto& level = processor.parameter ("Level");

    const auto core = askCoreFamily (level);
    const auto tarnex = askTarnexFamily (level);

    EXPECT_EQ (core.sliderName, "Level");
    EXPECT_EQ (tarnex.sliderName, "Level");
    EXPECT_TRUE (core.altClickResets);
    EXPECT_FALSE (tarnex.altClickResets) << "the linker kept the Tarnex constructor apart from the core one";
    EXPECT_NE (core.attachmentType, tarnex.attachmentType);
    EXPECT_NE (core.mappableType, tarnex.mappableType);
    // The inline namespace is part of the typeid name, which keeps equally spelled classes
    // distinct for the linker.
    EXPECT_NE (core.attachmentType.find ("core_forms"), std::string::npos);
    EXPECT_NE (tarnex.attachmentType.find ("tarnex_forms"), std::string::npos);
}

} // namespace
} // namespace korvane::test
