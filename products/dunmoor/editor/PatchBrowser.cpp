/*
 * Divides the browser's area into bands and paints its frame and logo. A resize recomputes the
 * layout and caches it, and the logo is later drawn from that cached rectangle. The frame is
 * painted beneath the children and the logo above them, so a child that fills the top band cannot
 * cover it.
 */
#include "dunmoor/editor/PatchBrowser.h"

#include "dunmoor/resources/ResourceLookup.h"

namespace Dunmoor::Components
{
namespace
{
    constexpr int frame = 10;
    constexpr int maximumTop = 250;
    constexpr int maximumBottom = 120;
    constexpr int macroWidth = 800;
    constexpr int logoSide = 140;
} // namespace

PatchBrowser::Layout PatchBrowser::computeLayout (int width, int height) noexcept
{
    Layout l;
    const auto w = juce::jmax (0, width - 2 * frame);
    const auto h = juce::jmax (0, height - 2 * frame);
    // The top band takes its height first, then the bottom, and the middle gets the rest, so no
    // band goes negative. At 1000 x 600 they are 250, 120 and 210 high; at a height of 320 they
    // are 250, 50 and 0.
    l.top = juce::jmin (maximumTop, h);
    l.bottom = juce::jmin (maximumBottom, h - l.top);
    l.middle = h - l.top - l.bottom;

    const auto left = juce::jmin (w, macroWidth);
    l.library = { frame, l.top + frame, w, l.middle };
    l.bottomBar = { frame, l.top + frame + l.middle, w, l.bottom };
    l.macroSection = { 40, 30, juce::jmax (0, left - 60), juce::jmax (0, l.top - 40) };
    // The metadata gets the width the macro section leaves: at 1000 wide, 980 - 800 - 40 = 140.
    // When the inner width is 800 or less, it is 0.
    l.metadata = { left + 30, 30, juce::jmax (0, w - left - 40), juce::jmax (0, l.top - 40) };
    l.logo = { 155, (l.top - logoSide) / 2 + frame, logoSide, logoSide };
    return l;
}

PatchBrowser::PatchBrowser()
{
    logo = korvane::gui::loadDrawable (Dunmoor::getResourceLookup(), "brellinlogo_svg");

    // The drawing may fail to load and leave a null pointer, which paintOverChildren checks as
    // well.
    if (logo != nullptr)
        logo->replaceColour (juce::Colours::black, juce::Colour (accentColour));
}

PatchBrowser::~PatchBrowser() = default;

void PatchBrowser::showSaveMenu()
{
    saveMenuVisible = true;
    repaint();
}

void PatchBrowser::hideSaveMenu()
{
    saveMenuVisible = false;
    repaint();
}

void PatchBrowser::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.fillAll (juce::Colour (0x66000000));
    g.setColour (juce::Colour (accentColour));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (juce::Colours::black);
    // Each fill covers the middle of the one before, leaving a 5-unit accent ring, a 5-unit black
    // ring and the background inside the 10-unit frame.
    g.fillRoundedRectangle (bounds.reduced (5.0f), 3.0f);
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (bounds.reduced (static_cast<float> (frame)));
}

void PatchBrowser::paintOverChildren (juce::Graphics& g)
{
    if (logo != nullptr)
        logo->drawWithin (g, layout.logo.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void PatchBrowser::resized()
{
    layout = computeLayout (getWidth(), getHeight());
}

} // namespace Dunmoor::Components
