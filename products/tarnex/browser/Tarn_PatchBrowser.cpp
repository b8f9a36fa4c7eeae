/*
 * Paints a framed panel and lays out its parts in three bands: the top one, the list and the
 * bottom bar. The 10-pixel margin in resized matches the frame that paint draws, so the two must
 * change together.
 */
#include "tarnex/browser/Tarn_PatchBrowser.h"

#include "tarnex/editor/TarnexResources.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{

Tarn_PatchBrowser::Tarn_PatchBrowser (TarnexAudioProcessor& processor)
    : Tarn_PatchBrowserBase (processor.getPatchManager(), embeddedResources())
{
}

void Tarn_PatchBrowser::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.setColour (juce::Colour (0xffb23f23));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 3.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (5.0f, 5.0f, (float) juce::jmax (0, w - 10), (float) juce::jmax (0, h - 10), 3.0f);
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (10, 10, juce::jmax (0, w - 20), juce::jmax (0, h - 20));
}

void Tarn_PatchBrowser::paintOverChildren (juce::Graphics& g)
{
    g.setColour (findColour (juce::ListBox::outlineColourId));

    // Drawn after the children, which would otherwise cover these two-pixel lines along their own
    // top edges.
    for (const auto* part : { (const juce::Component*) &patchLibrary, (const juce::Component*) &bottomBar })
        g.fillRect (part->getX(), part->getY(), part->getWidth(), 2);
}

void Tarn_PatchBrowser::resized()
{
    const auto w = juce::jmax (0, getWidth() - 20), h = juce::jmax (0, getHeight() - 20);
    // The top band is served first, then the bar, and the list takes the rest, so the heights add
    // up to h and none is negative. With h 600 they are 250, 120 and 230; with h 300 they are 250,
    // 50 and 0.
    const auto top = juce::jmin (h, 250);
    const auto bar = juce::jmin (h - top, 120);
    const auto list = h - top - bar;
    const auto left = juce::jmin (w, 320);
    const auto middle = juce::jmin (w - left, 800);
    const juce::Rectangle<int> middleArea (10, top + 10, w, list);

    // These three share one rectangle and overlap completely.
    patchLibrary.setBounds (middleArea);
    savePanel.setBounds (middleArea);
    addCollectionMenu.setBounds (middleArea);
    bottomBar.setBounds (10, top + 10 + list, w, bar);
    logo.setBounds (70, 70, juce::jmax (0, left - 120), juce::jmax (0, top - 120));
    macroSection.setBounds (left + 40, 30, juce::jmax (0, middle - 60), juce::jmax (0, top - 40));
    patchInfo.setBounds (left + 30 + middle, 30, juce::jmax (0, w - left - middle - 40), juce::jmax (0, top - 40));
}

} // namespace Tarnex
