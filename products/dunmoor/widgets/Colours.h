#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours the editor's drawing code shares (ARGB). */
namespace Dunmoor::Colours
{

inline constexpr juce::uint32 background = 0xff1f201f;
inline constexpr juce::uint32 outline = 0xff696a69;     // background.brighter (0.5f)
inline constexpr juce::uint32 accent = 0xff02aaf7;      // "#02AAF7"
inline constexpr juce::uint32 shade = 0x80000000;       // black at 50 %
inline constexpr juce::uint32 grey = 0xff808080;
inline constexpr juce::uint32 darkGrey = 0xff555555;
inline constexpr juce::uint32 white = 0xffffffff;
inline constexpr juce::uint32 black = 0xff000000;
inline constexpr juce::uint32 stepGrey = 0xff6f7982;    // "#6F7982"
inline constexpr juce::uint32 stepDark = 0xff4c555c;    // "#4C555C"
inline constexpr juce::uint32 stepLight = 0xffd1dfea;   // "#D1DFEA"

inline constexpr juce::uint32 windowBorder = 0xff181918;    // background x 0.8
inline constexpr juce::uint32 menuHighlight = 0xff7f7f7f;   // background.brighter (0.75f)
inline constexpr juce::uint32 tooltipBackground = 0xff363333;
inline constexpr juce::uint32 macroCue = 0xff48f0ef;        // macro ticks, arcs and pointers

} // namespace Dunmoor::Colours
