#pragma once

#include "dunmoor/widgets/FilmStrip.h"

namespace Dunmoor::Components
{

/** A momentary two-frame image button (frame 1 while held down); clicks reach the owner
    through onClick. Message thread. */
class Button : public juce::Button
{
public:
    enum Type { square = 0, scopeMod = 1 };

    Button (const juce::String& name, const juce::String& imageName);
    Button (const juce::String& name, int type);

    static juce::String getImageName (int type);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override;

    const FilmStrip& getStrip() const noexcept { return strip; }

private:
    FilmStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Button)
};

} // namespace Dunmoor::Components
