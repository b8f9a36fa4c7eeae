#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Dunmoor::Components
{

/** The patch browser's holder: its frame, its bands and the logo. It stands in for the browser
    proper, offering the calls the header makes, until the browser's parts take the bands.
    Message thread. */
class PatchBrowser : public juce::Component
{
public:
    static constexpr juce::uint32 accentColour = 0xff02aaf7;

    /** Where the browser's parts go, for a browser of this size: inside a 10-unit frame a top
        band (at most 250) holds the macro section, the metadata and the logo, a bottom band
        (at most 120) the bottom bar, and the patch library takes the middle. */
    struct Layout
    {
        int top = 0, middle = 0, bottom = 0;
        juce::Rectangle<int> library, bottomBar, macroSection, metadata, logo;
    };

    static Layout computeLayout (int width, int height) noexcept;

    PatchBrowser();
    ~PatchBrowser() override;

    // What the header asks of a browser.
    bool isSaveMenuVisible() const noexcept { return saveMenuVisible; }
    void showSaveMenu();
    void hideSaveMenu();
    void doQuickSave() {}
    void setFontScale (float scale) { fontScale = scale; }
    float getFontScale() const noexcept { return fontScale; }
    bool loadInitPatch() { return false; }
    void selectPrevious() {}
    void selectNext() {}
    std::function<void()> onClose, onInitPatch;

    void setEditorTransform (const juce::AffineTransform& transform) { editorTransform = transform; }

    const Layout& getLayout() const noexcept { return layout; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    Layout layout;
    std::unique_ptr<juce::Drawable> logo;
    juce::AffineTransform editorTransform;
    float fontScale = 1.0f;
    bool saveMenuVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBrowser)
};

} // namespace Dunmoor::Components
