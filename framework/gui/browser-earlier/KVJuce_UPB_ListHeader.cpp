#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

KVJuce_UPB_ListHeader::KVJuce_UPB_ListHeader (const juce::String& titleText) : title (titleText)
{
    setOpaque (true);
    searchBar.setPlaceholder ("Search...");
    searchBar.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (searchBar);
}

void KVJuce_UPB_ListHeader::paint (juce::Graphics& g)
{
    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    const auto darker = [] (juce::uint8 channel) { return (juce::uint8) ((float) channel * 0.8f); };
    g.setColour (juce::Colour (darker (background.getRed()), darker (background.getGreen()),
                               darker (background.getBlue()), background.getAlpha()));
    g.fillRect (getLocalBounds().expanded (1));

    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (hasCustomFont ? customFont : KVJuce_UPB_getOswaldFont());

    if (showSearchBar)
        g.drawText ("   " + title, getLocalBounds(), juce::Justification::left, true);
    else
        g.drawText (title, getLocalBounds(), juce::Justification::centred, true);
}

void KVJuce_UPB_ListHeader::resized()
{
    if (showSearchBar)
        searchBar.setBoundsRelative (0.25f, 0.2f, 0.5f, 0.6f);
    else
        searchBar.setBounds ({});
}

} // namespace tarnex_forms
} // namespace korvane::gui
