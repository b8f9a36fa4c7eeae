#include "gui/browser/PatchLibrary.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{

PatchLibrary::PatchLibrary (PatchManager& patchManager, std::shared_ptr<juce::ValueTree> properties, gui::AlertManager& alerts)
    : guiProperties (std::move (properties)),
      patchList (patchManager.getLibrary()),
      programChangeList (alerts, patchManager)
{
    auto& searchBar = header.searchBar;
    header.hasSearchBar = true;
    searchBar.setName ("textbar");
    searchBar.setText (guiProperties->getProperty (ids::searchBarText).toString(), false);
    searchBar.isEmpty = searchBar.getText().isEmpty();
    patchList.setFilterText (searchBar.getText());
    searchBar.onTextChanged = [this]
    {
        const auto text = header.searchBar.getText();
        guiProperties->setProperty (ids::searchBarText, text, nullptr);
        patchList.setFilterText (text);
    };

    addAndMakeVisible (header);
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
    patchList.setProgramChangeMode (show);
    resized();
}

void PatchLibrary::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == ids::showProgChange && tree == *guiProperties)
        setShowProgramChange ((bool) tree[property]);
}

void PatchLibrary::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void PatchLibrary::resized()
{
    auto area = getLocalBounds().reduced (10, 8);
    header.setBounds (area.removeFromTop (juce::jmax (20, getHeight() / 8)));
    area.removeFromTop (8);

    if (programChangeList.isVisible())
    {
        programChangeList.setBounds (area.removeFromRight (area.getWidth() / 3));
        area.removeFromRight (10);
    }

    patchList.setBounds (area);
}

} // namespace korvane::upb
