#pragma once

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <gtest/gtest.h>

namespace korvane::test
{

/** An owner component drawn through the earlier browser's look-and-feel; the font scale is
    put back after each test. */
struct EarlierGuiFixture : ::testing::Test
{
    EarlierGuiFixture()
    {
        owner.setLookAndFeel (&lookAndFeel);
        owner.setBounds (0, 0, 1000, 600);
    }

    ~EarlierGuiFixture() override
    {
        owner.setLookAndFeel (nullptr);
        gui::fontScale = 1.0f;
    }

    gui::KVJuce_UPB_LookAndFeel lookAndFeel;
    juce::Component owner;
};

} // namespace korvane::test
