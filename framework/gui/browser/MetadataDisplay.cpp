#include "gui/browser/MetadataDisplay.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{

MetadataDisplay::MetadataDisplay (MDL_Manager& lib)
    : library (lib)
{
    library.addListener (this);
}

MetadataDisplay::~MetadataDisplay()
{
    library.removeListener (this);
}

void MetadataDisplay::patchSelected (juce::ValueTree& entry)
{
    name = entry[ids::name].toString();
    author = entry[ids::author].toString();
    details = juce::StringArray { entry[ids::collection].toString(), entry[ids::category].toString() }.joinIntoString ("  |  ");
    notes = entry[ids::notes].toString();
    // Notes too long for their lines show whole on hover.
    setTooltip (notes);
    repaint();
}

void MetadataDisplay::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));

    if (lookAndFeel == nullptr)
        return;

    auto area = getLocalBounds().reduced (getHeight() / 12);
    const auto line = area.getHeight() / 5;

    g.setColour (lookAndFeel->getTextColour());
    g.setFont (lookAndFeel->getHeadingFont().withHeight ((float) line * 1.4f));
    g.drawText (name, area.removeFromTop (line * 3 / 2), juce::Justification::centredLeft, true);

    g.setFont (lookAndFeel->getRegularFont().withHeight ((float) line * 0.8f));
    g.setColour (lookAndFeel->getAccentColour());
    g.drawText (author.isEmpty() ? juce::String() : "by " + author, area.removeFromTop (line), juce::Justification::centredLeft, true);
    g.setColour (lookAndFeel->getPaleColour());
    g.drawText (details, area.removeFromTop (line), juce::Justification::centredLeft, true);
    g.setColour (lookAndFeel->getTextColour());
    g.drawFittedText (notes, area, juce::Justification::topLeft, juce::jmax (1, area.getHeight() / juce::jmax (1, line * 4 / 5)), 1.0f);
}

} // namespace korvane::upb
