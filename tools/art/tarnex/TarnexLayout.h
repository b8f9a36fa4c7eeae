#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where Tarnex's controls sit on its instrument panel (the background's own coordinates, 2579 x
// 1495: the effects strip above y 375, the main section below), and the boxes the editor draws
// each image into. The backgrounds print labels and scales around these points; the panel
// preview puts each control's image in its box.

namespace korvane::art::tarnex
{

enum class Box
{
    knob,          // 160 x 160
    fader,         // 71 x 394, voice panels
    stepFader,     // 71 x 347
    xmodFader,     // 71 x 337
    button,        // 100 x 100
    imageSwitch,   // 70 x 70
    selector,      // 79 x 62
    display,       // 53 x 45
    led,           // 20 x 20
    verticalSwitch,// 29 x 64
    sized          // w x h centred on the point
};

/** The box of that kind around (x, y), as the editor computes it. */
juce::Rectangle<int> boxAt (Box box, int x, int y, int w = 0, int h = 0);

enum class Sequencer
{
    either,   // drawn on both backgrounds
    hidden,   // only where the keyboard shows
    shown     // only where the sequencer shows
};

struct Control
{
    juce::String image;  // the entry the control draws (a fader: its cap)
    Box box;
    int x, y;
    juce::String label;  // printed by the background (empty for none)
    float frame = 0.5f;  // the preview's position along the strip
    int w = 0, h = 0;    // for Box::sized
    Sequencer where = Sequencer::either;
};

/** Every control, panel by panel. */
const std::vector<Control>& controls();

/** A section of the panel artwork: a plate with a title. */
struct Section
{
    const char* title;
    juce::Rectangle<int> bounds;
    bool effects;         // in the strip above the main section
};

const std::vector<Section>& sections();

/** The x of each sequencer step column. */
int stepX (int step);

inline constexpr int backgroundWidth = 2579;
inline constexpr int backgroundHeight = 1495;
inline constexpr int effectsHeight = 375;

} // namespace korvane::art::tarnex
