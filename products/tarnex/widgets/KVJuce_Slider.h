#pragma once

#include "gui/shared/StepSnapping.h"
#include "gui/shared/TooltipClient.h"
#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"
#include "tarnex/framework/listeners/AsyncAudioParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Tarnex
{

/** Tarnex's knob and fader, drawn by the film-strip and slider look-and-feels from the images
    it holds: a knob strip, or a fader's cap, glow channel and inner light. It glows while its
    cross-modulation is active, can snap to tempo steps while its sync parameter is on (Shift
    gives the raw value) or to a list of steps while Ctrl is held, and tells its own listeners
    of presses and wheel moves. Message thread. */
class KVJuce_Slider : public juce::Slider,
                      public juce::ValueTree::Listener,
                      public korvane::gui::MidiMappable_GUI_Base,
                      public korvane::gui::TooltipClient
{
public:
    static constexpr int defaultKnobFrames = 127;
    static constexpr int glowFrames = 100;

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void sliderMouseDown (KVJuce_Slider&) = 0;
        virtual void sliderWheelMoved (KVJuce_Slider&) = 0;
    };

    /** A knob of 127 frames with a glow strip. */
    KVJuce_Slider (juce::Image knobStrip, juce::Image glowStrip);
    /** A knob of frameCount frames without glow; the strip is its thumb image too. */
    KVJuce_Slider (juce::Image knobStrip, int frameCount);
    /** A fader: cap, glow channel (100 frames) and the light above the cap. */
    KVJuce_Slider (juce::Image thumbImage, juce::Image glowStrip, juce::Image innerLightImage);
    ~KVJuce_Slider() override;

    using juce::Slider::addListener;
    using juce::Slider::removeListener;
    void addListener (Listener* listener)    { ownListeners.add (listener); }
    void removeListener (Listener* listener) { ownListeners.remove (listener); }

    virtual void setValueTreeState (juce::AudioProcessorValueTreeState* state) { valueTreeState = state; }

    /** Snaps to the nearest of `values` (ascending, not empty) while the sync parameter is on;
        wheel control goes off. Without a sync parameter the steps stay disengaged. */
    void setIsTimebaseSlider (bool isTimebase, std::vector<float> values, juce::RangedAudioParameter* syncParameter);

    /** While Ctrl is held the value snaps to the nearest of `steps` (ascending, not empty);
        wheel control goes off. */
    void setIsSteppedSlider (std::vector<float> steps);

    void setThumbImage (juce::Image image);

    /** The cross-modulation feeding the glow: glow = LFO depth + |envelope amount|, in 0..1. */
    void setLfoDepth (float depth);
    void setEnvAmount (float amount);
    float getGlow() const noexcept { return glow; }

    void setHasModulation (bool has) noexcept { hasModulation = has; }
    bool getHasModulation() const noexcept { return hasModulation; }

    /** This control is the selected cross-modulation destination / the extended view is open. */
    void setXModSelected (bool selected);
    void setXModView (bool open);
    bool isXModSelected() const noexcept { return xmodSelected; }
    bool isXModView() const noexcept { return xmodView; }

    /** The focus corners show on a modulatable control that is the selected destination while
        the extended view is open. */
    bool showsFocusCorners() const noexcept { return hasModulation && xmodView && xmodSelected; }

    const juce::Image& getKnobImage() const noexcept       { return knobImage; }
    int getKnobFrameCount() const noexcept                 { return knobFrameCount; }
    const juce::Image& getThumbImage() const noexcept      { return thumbImage; }
    const juce::Image& getGlowStrip() const noexcept       { return glowStrip; }
    const juce::Image& getInnerLightImage() const noexcept { return innerLightImage; }

    /** Where the fader's cap was drawn last (the slider look-and-feel keeps it here). */
    void setThumbBounds (juce::Rectangle<float> bounds) noexcept { thumbBounds = bounds; }
    juce::Rectangle<float> getThumbBounds() const noexcept       { return thumbBounds; }

    double snapValue (double attemptedValue, DragMode) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}

    juce::Point<int> getTipPosition() const override;

private:
    KVJuce_Slider (juce::Image knob, int frames, juce::Image thumb, juce::Image glow, juce::Image light);
    void updateGlow();
    void syncChanged (float syncValue);

    juce::Image knobImage;
    int knobFrameCount = defaultKnobFrames;
    juce::ListenerList<Listener> ownListeners;
    bool hasModulation = false;
    float lfoDepth = 0.0f, envAmount = 0.0f, glow = 0.0f;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::Image thumbImage;
    juce::Image glowStrip;
    juce::Image innerLightImage;
    juce::Rectangle<float> thumbBounds;
    korvane::gui::StepSnapping timebase;  // engaged while the sync parameter is on
    korvane::AsyncAudioParameterListener syncListener;
    korvane::gui::StepSnapping ctrlSteps; // engaged by Ctrl at the moment of the snap
    bool xmodSelected = false;
    bool xmodView = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_Slider)
};

} // namespace Tarnex
