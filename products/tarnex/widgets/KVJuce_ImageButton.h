#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** A push button drawn from two pictures (normal, pressed). Once drag-enabled, dragging it
    sends the action message "midi drag" to its action listeners, once per gesture; the
    button's own drag handling never runs. */
class KVJuce_ImageButton : public juce::ImageButton,
                           public juce::ActionBroadcaster
{
public:
    static constexpr const char* dragMessage = "midi drag";

    /** Normal = the top half of the strip, pressed = the bottom half. */
    explicit KVJuce_ImageButton (const juce::Image& twoFrameStrip);
    KVJuce_ImageButton (juce::Image downImage, juce::Image normalImage);

    void setDragEnabled() noexcept { dragEnabled = true; }

    const juce::Image& normalPicture() const noexcept { return normalImage; }
    const juce::Image& downPicture() const noexcept   { return downImage; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

protected:
    juce::Image downImage, normalImage;

private:
    bool dragEnabled = false;
    bool dragSentThisGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_ImageButton)
};

/** A lamp: the pressed picture while lit, the normal one otherwise. */
class KVJuce_Tarn_LED : public KVJuce_ImageButton
{
public:
    explicit KVJuce_Tarn_LED (const juce::Image& twoFrameStrip);

    /** Repaints only when the lit state changes. */
    void setLit (bool shouldBeLit);
    bool isLit() const noexcept { return lit; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_Tarn_LED)
};

} // namespace Tarnex
