#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small synthetic film strips for the widget tests: every frame is one flat colour whose
    green channel names the strip (its tag) and whose red channel is twice the frame index,
    so a pixel of a painted widget tells which strip and frame it shows. */
namespace tarnex::test
{

enum Tag : int
{
    horizontalSwitchTag = 1, vertical2Tag, vertical3Tag, ppcTag, ledTag, orangeTag, syncTag, retriggerTag,
    squarePushTag, lockClosedTag, lockOpenTag, faderScaleTag, whiteUpTag, whiteDownTag, blackUpTag, blackDownTag,
    corner1Tag, corner2Tag, corner3Tag, corner4Tag, waveform0Tag, waveformFolderOnTag, waveformFolderOffTag,
    knobTag = 40, glowTag, capTag, lightTag, channelTag
};

/** A strip of `frames` frames of w x h. With `border`, only the middle half of each frame is
    painted and the rest is transparent, so what lies below shows round it. */
juce::Image makeStrip (int tag, int frames, int w, int h, bool border = false);

/** Which strip and frame a pixel shows; tag 0 for a transparent pixel. */
struct Shown
{
    int tag = 0;
    int frame = -1;
    bool operator== (const Shown& other) const { return tag == other.tag && frame == other.frame; }
};

Shown shownAt (const juce::Image& image, int x, int y);

/** The component painted, children and all, into an image of its size. */
juce::Image render (juce::Component& component);

/** Counts the non-transparent pixels of an image. */
int paintedPixels (const juce::Image& image);

/** Installs a data container holding the strips of every image name the widgets load, and the
    folder images, into the test run's data root (once, before the first test). */
void installSyntheticArt();

} // namespace tarnex::test

namespace juce
{
inline std::ostream& operator<< (std::ostream& out, const tarnex::test::Shown& shown)
{
    return out << "tag " << shown.tag << " frame " << shown.frame;
}
} // namespace juce
