#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UniversalPatchManager;

namespace Tarnex
{

/** The patch browser's place in the editor until the browser itself is built: a panel of the
    browser's size that offers the calls the header and the commands make. Stepping walks the
    patch manager's list ("patchListItems"); the favourite state is written into the current
    patch only. Message thread. */
class Tarn_PatchBrowser : public juce::Component
{
public:
    explicit Tarn_PatchBrowser (KVJuce_UniversalPatchManager& manager);

    void setEditorTransform (const juce::AffineTransform& transform);
    const juce::AffineTransform& getEditorTransform() const noexcept { return editorTransform; }

    /** 1 for 100 %. */
    void setFontScale (float scale);
    float getFontScale() const noexcept { return fontScale; }

    bool isSaveMenuVisible() const noexcept { return saveMenuVisible; }
    void showSaveMenu()  { saveMenuVisible = true; repaint(); }
    void hideSaveMenu()  { saveMenuVisible = false; repaint(); }

    /** Selects and loads the entry before (-1) or after (+1) the current patch in the list;
        nothing at either end or without a current patch in the list. */
    void selectNeighbour (int direction);
    void previousPatch() { selectNeighbour (-1); }
    void nextPatch()     { selectNeighbour (+1); }

    void paint (juce::Graphics&) override;

private:
    KVJuce_UniversalPatchManager& manager;
    juce::AffineTransform editorTransform;
    float fontScale = 1.0f;
    bool saveMenuVisible = false;

    JUCE_DECLARE_NON_COPYABLE (Tarn_PatchBrowser)
};

} // namespace Tarnex
