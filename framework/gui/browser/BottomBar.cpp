#include "gui/browser/BottomBar.h"

namespace korvane::upb
{

BottomBar::BottomBar()
{
    for (auto* button : { &prevButton, &nextButton, &initButton, &randomButton, &closeButton })
    {
        button->setName (button->getButtonText());
        addAndMakeVisible (*button);
    }
}

void BottomBar::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void BottomBar::resized()
{
    // Browsing buttons from the left, Close alone at the right.
    auto area = getLocalBounds().reduced (getHeight() / 8);
    const auto buttonWidth = area.getHeight() * 4;
    const auto gap = area.getHeight() / 3;

    for (auto* button : { &prevButton, &nextButton, &initButton, &randomButton })
    {
        button->setBounds (area.removeFromLeft (buttonWidth));
        area.removeFromLeft (gap);
    }

    closeButton.setBounds (area.removeFromRight (buttonWidth));
}

} // namespace korvane::upb
