/*
 * Draws the current patch name on a plain panel and steps through the patch manager's list by
 * name; no position is kept, so each step looks the current patch up again.
 */
#include "tarnex/editor/Tarn_PatchBrowser.h"

#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace Tarnex
{

Tarn_PatchBrowser::Tarn_PatchBrowser (KVJuce_UniversalPatchManager& patchManager) : manager (patchManager) {}

void Tarn_PatchBrowser::setEditorTransform (const juce::AffineTransform& transform)
{
    editorTransform = transform;
}

void Tarn_PatchBrowser::setFontScale (float scale)
{
    fontScale = scale;
    resized();
    repaint();
}

void Tarn_PatchBrowser::selectNeighbour (int direction)
{
    const auto& list = manager.patchListItems;
    const auto current = manager.getCurrentPatchName();
    auto index = -1;

    for (int i = 0; i < list.getNumChildren(); ++i)
        if (list.getChild (i)["name"].toString() == current)
            index = i;

    const auto target = index + direction;

    // The index test matters for a patch that is not in the list: -1 plus a step of +1 gives 0, a
    // valid row, and would load the first patch.
    if (index >= 0 && juce::isPositiveAndBelow (target, list.getNumChildren()))
        manager.setSelectedPatch (list.getChild (target)["name"].toString());
}

void Tarn_PatchBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2b2b2b));
    g.setColour (juce::Colour (0xffe3e3e3));
    g.setFont (juce::Font (40.0f * fontScale));
    g.drawText (manager.getCurrentPatchName(), getLocalBounds().reduced (40).removeFromTop (80),
                juce::Justification::centredLeft, true);
}

} // namespace Tarnex
