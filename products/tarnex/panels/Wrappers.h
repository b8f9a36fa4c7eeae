#pragma once

#include "tarnex/framework/gui/ButtonAttachment.h"
#include "tarnex/framework/gui/SliderAttachment.h"
#include "tarnex/framework/listeners/AsyncAudioParameterListener.h"
#include "tarnex/widgets/KVJuce_ImageButton.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/widgets/KV_FilmStripComponentWrapper.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** What a panel declares for each control: the widget with the objects binding it to the
    parameter state. Construction builds the widget and its images; binding comes later, once,
    from the panel's constructor. Message thread. */
namespace Tarnex
{

/** The knob and fader wrappers' shared part: the widget, its attachment, and the two listeners
    that make the control glow while its cross-modulation is active. */
struct KV_ModdedSliderWrapper
{
    explicit KV_ModdedSliderWrapper (std::unique_ptr<KVJuce_Slider> widget);
    virtual ~KV_ModdedSliderWrapper();

    /** Binds the slider to the parameter of that ID (no undo manager), replacing the previous
        binding; the slider takes the ID as its name. The stored parameter ID stays. */
    virtual void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** Follows the control's cross-modulation depths (its name followed by "LfoDepth" and
        "EnvAmp") into its glow. The control must be a cross-modulated destination. */
    void setXModParamListeners (juce::AudioProcessorValueTreeState& state);

    juce::String parameterId;
    std::unique_ptr<KVJuce_Slider> slider;
    std::unique_ptr<korvane::gui::SliderAttachment> attachment;
    korvane::AsyncAudioParameterListener lfoDepthListener, envelopeListener;

    JUCE_DECLARE_NON_COPYABLE (KV_ModdedSliderWrapper)
};

/** A knob. */
struct KV_ModdedKnobWrapper : KV_ModdedSliderWrapper
{
    /** The small knob, 127 frames, with its dark glow. */
    KV_ModdedKnobWrapper();
    KV_ModdedKnobWrapper (juce::Image knob, juce::Image glow);
    /** A knob of frameCount frames without glow. */
    KV_ModdedKnobWrapper (juce::Image knob, int frameCount);
};

/** A fader, or a plain slider with no images. */
struct KV_ModdedComponentWrapper : KV_ModdedSliderWrapper
{
    /** A slider with no images. */
    KV_ModdedComponentWrapper();
    /** A fader with this cap over the long glow channel and its inner light. */
    explicit KV_ModdedComponentWrapper (juce::Image cap);

    /** Makes the fader a gain fader (see FaderSetups::makeDecibelFader). */
    void setIsDecibelSlider (bool isDecibel);

protected:
    explicit KV_ModdedComponentWrapper (std::unique_ptr<KVJuce_Slider> widget);
};

/** A control of the cross-modulation panels, bound to its destination's ID followed by a
    suffix that its panel sets. */
struct KV_XModComponentWrapper : KV_ModdedComponentWrapper
{
    enum class Knob { kind };

    /** A fader with this cap. */
    explicit KV_XModComponentWrapper (juce::Image cap);
    /** A knob of 127 frames. */
    KV_XModComponentWrapper (Knob, juce::Image knob);

    /** Binds to the ID followed by the suffix, keeping a skew the panel set. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId) override;

    juce::String suffix;
};

/** An image switch with its attachment (set by the panel base). */
struct KV_ImageSwitchWrapper
{
    /** The grey switch from the product image folder. */
    KV_ImageSwitchWrapper();
    KV_ImageSwitchWrapper (juce::Image on, juce::Image off);
    /** On is the top half of the strip, off the bottom half. */
    explicit KV_ImageSwitchWrapper (const juce::Image& twoFrameStrip);
    virtual ~KV_ImageSwitchWrapper();

    KVJuce_ImageSwitch imageSwitch;
    std::unique_ptr<korvane::gui::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (KV_ImageSwitchWrapper)
};

/** An image switch that knows its place among its panel's switches. */
struct KV_IndexedImageSwitchWrapper : KV_ImageSwitchWrapper
{
    /** The small grey switch from the product image folder. */
    KV_IndexedImageSwitchWrapper();

    int index = 0;
};

/** A square push button: normally the first quarter of its strip, pressed the second. */
struct KV_PushButtonWrapper
{
    explicit KV_PushButtonWrapper (const juce::Image& fourFrameStrip);
    ~KV_PushButtonWrapper();

    juce::Image strip, secondQuarter, firstQuarter;
    std::unique_ptr<KVJuce_ImageButton> button;
    std::unique_ptr<korvane::gui::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (KV_PushButtonWrapper)
};

/** Makes a film-strip switch a visible child of the panel under the parameter's ID, bound with
    the state's undo manager; the previous binding goes. */
void initialiseFilmStripSwitch (KV_FilmStripComponentWrapper& control, juce::Component& panel,
                                juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

} // namespace Tarnex
