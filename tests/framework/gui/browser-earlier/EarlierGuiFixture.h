#pragma once

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <gtest/gtest.h>

namespace korvane::test
{

/** An owner component drawn through the earlier browser's look-and-feel, installed as the
    default too so that fonts resolve to the embedded faces by name, as in the editor; the font
    scale is put back after each test. */
struct EarlierGuiFixture : ::testing::Test
{
    EarlierGuiFixture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        owner.setLookAndFeel (&lookAndFeel);
        owner.setBounds (0, 0, 1000, 600);
    }

    ~EarlierGuiFixture() override
    {
        owner.setLookAndFeel (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        gui::fontScale = 1.0f;
    }

    gui::KVJuce_UPB_LookAndFeel lookAndFeel;
    juce::Component owner;
};

} // namespace korvane::test
