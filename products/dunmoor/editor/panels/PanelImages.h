#pragma once

#include <array>

namespace Dunmoor::Panels
{

/** An image a section panel names itself, with the frame count it draws it with. */
struct PanelImage
{
    const char* name;
    int frames;
};

/** The images the section panels ask the data container for, beyond those the widgets name
    themselves. The art manifest must hold each with these frames. */
inline constexpr std::array<PanelImage, 24> panelImages { {
    { "Misc/led-lfo.png", 64 },
    { "Misc/led.png", 2 },
    { "Misc/led-small.png", 2 },
    { "Misc/lock-white.png", 2 },
    { "Misc/lock-black.png", 2 },
    { "Misc/macro.png", 1 },
    { "Displays/display-macro.png", 33 },
    { "Backgrounds/background-filter.png", 1 },
    { "Backgrounds/scope.png", 1 },
    { "Backgrounds/scope-inner.png", 1 },
    { "Buttons/button-square.png", 2 },
    { "Buttons/button-sync.png", 2 },
    { "Buttons/button-retrig.png", 2 },
    { "Buttons/button-sync-small.png", 2 },
    { "Buttons/button-link.png", 2 },
    { "Buttons/button-crossfeed.png", 2 },
    { "Buttons/button-waveform-1.png", 2 },
    { "Buttons/button-waveform-2.png", 2 },
    { "Buttons/button-waveform-3.png", 2 },
    { "Buttons/button-waveform-4.png", 2 },
    { "Buttons/button-waveform-5.png", 2 },
    { "Buttons/button-waveform-6.png", 2 },
    { "Buttons/button-waveform-7.png", 2 },
    { "Buttons/button-waveform-8.png", 2 },
} };

} // namespace Dunmoor::Panels
