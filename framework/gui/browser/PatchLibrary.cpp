#include "gui/browser/PatchLibrary.h"

#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{

PatchLibrary::PatchLibrary (PatchManager& patchManager, std::shared_ptr<juce::ValueTree> properties, gui::AlertManager& alerts)
    : guiProperties (std::move (properties)),
      clearButton (icons::clear, icons::size (icons::clear), "Clear search"),
      patchList (patchManager.getLibrary()),
      programChangeList (alerts, patchManager)
{
    searchBar.setTextToShowWhenEmpty ("Search", juce::Colours::grey);
    searchBar.setText (guiProperties->getProperty (ids::searchBarText).toString(), false);
    patchList.setFilterText (searchBar.getText());
    searchBar.onTextChange = [this]
    {
        guiProperties->setProperty (ids::searchBarText, searchBar.getText(), nullptr);
        patchList.setFilterText (searchBar.getText());
    };
    clearButton.onClick = [this] { searchBar.setText ({}, true); };

    addAndMakeVisible (searchBar);
    addAndMakeVisible (clearButton);
    addAndMakeVisible (patchList);
    addChildComponent (programChangeList);
    setShowProgramChange ((bool) guiProperties->getProperty (ids::showProgChange));
    guiProperties->addListener (this);
}

PatchLibrary::~PatchLibrary()
{
    guiProperties->removeListener (this);
}

void PatchLibrary::setShowProgramChange (bool show)
{
    programChangeList.setVisible (show);
    resized();
}

void PatchLibrary::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == ids::showProgChange && tree == *guiProperties)
        setShowProgramChange ((bool) tree[property]);
}

void PatchLibrary::applyLookAndFeel()
{
    if (lookAndFeel == nullptr)
        return;

    searchBar.applyFontToAllText (lookAndFeel->getRegularFont());
    searchBar.setIndents (lookAndFeel->getTextPadding(), 0);
}

void PatchLibrary::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void PatchLibrary::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    auto top = area.removeFromTop (juce::jmax (20, getHeight() / 10));
    clearButton.setBounds (top.removeFromRight (top.getHeight()).reduced (top.getHeight() / 5));
    searchBar.setBounds (top.removeFromLeft (juce::jmin (top.getWidth(), getWidth() / 3)));
    area.removeFromTop (8);

    if (programChangeList.isVisible())
    {
        programChangeList.setBounds (area.removeFromRight (area.getWidth() / 3));
        area.removeFromRight (10);
    }

    patchList.setBounds (area);
}

} // namespace korvane::upb
