#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::Components
{

/** A control image: equal frames stacked top to bottom. The frame shown follows the owner's
    state: a slider's value, a toggle's on state, a button held down, or (without an owner) the
    strip's own value.

    Its size is one frame. Controls keep their strip as a member and draw it in their paint;
    the image is held by reference count and never reloaded by paint. Message thread. */
class FilmStrip : public juce::Component
{
public:
    FilmStrip (juce::Component* owner, juce::Image image, int numFrames, bool reversed);
    FilmStrip (juce::Component* owner, const juce::String& imageName, int numFrames, bool reversed);
    FilmStrip (juce::Image image, int numFrames);
    FilmStrip (const juce::String& imageName, int numFrames);

    /** Loads another image (from the data container) with 128 frames. */
    void setImage (const juce::String& imageName);
    void setImage (juce::Image newImage, int frames);

    /** 0..1: selects the frame when the owner is neither a slider nor a button. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }

    int getNumFrames() const noexcept { return numFrames; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }
    bool hasImage() const noexcept { return image.isValid(); }

    /** The frame the owner's state selects (ties round to even). */
    int getFrameIndex() const;

    /** Draws the current frame stretched into the area. */
    void drawFrame (juce::Graphics& g, juce::Rectangle<float> area) const;

    void paint (juce::Graphics& g) override;

private:
    void updateFrameSize();

    juce::Component* owner = nullptr;
    juce::Image image;
    int numFrames = 1;
    int frameWidth = 0, frameHeight = 0;
    bool reversed = false;
    float value = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStrip)
};

} // namespace Dunmoor::Components
