#pragma once

#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/PopupHandler.h"

#include "gui/forms/Slider.h"

#include <functional>
#include <memory>

namespace Dunmoor::Components
{

/** A stepped choice shown on a lit segment panel, one frame per value. It is not dragged: a
    click steps to the neighbouring value (wrapping at the ends) and a right-click or Ctrl-click
    opens a menu of all values; in click mode 0 so does a press in the 20 x 20 top-right corner,
    in click mode 1 a click in the upper half steps down. Message thread. */
class SegmentDisplay : public korvane::gui::Slider,
                       public PopupHandler
{
public:
    enum ClickMode { cornerMenu = 0, halves = 1 };

    struct TypeInfo
    {
        const char* imageName;
        int frames;
    };

    /** The image and frame count of a display type; an empty name and no frames above 9. */
    static TypeInfo getTypeInfo (int type);
    static constexpr int numTypes = 10;

    SegmentDisplay (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type, int clickMode);
    ~SegmentDisplay() override;

    /** The menu text of value i; the parameter's value text when empty. */
    std::function<juce::String (int)> itemText;

    void showPopupMenu() override;

    /** The menu showPopupMenu opens, and what choosing an id does. */
    juce::PopupMenu createMenu();
    void menuItemChosen (int id);

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void setMidiCCManager (korvane::MidiCCManager& manager) override;

    juce::Rectangle<int> getMenuCorner() const noexcept { return menuCorner; }
    const FilmStrip& getStrip() const noexcept { return strip; }

private:
    void stepUp();
    void stepDown();

    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    FilmStrip strip;
    int clickMode = cornerMenu;
    juce::Rectangle<int> menuCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentDisplay)
};

} // namespace Dunmoor::Components
