/*
 * Builds the widgets the panels declare and ties them to parameters of the state. Constructors
 * only load images and create the widget; attach and initialiseFilmStripSwitch look the parameter
 * up by ID and create the attachment, and setXModParamListeners comes after attach because it
 * reads the slider's name. In each wrapper the widget is declared before whatever refers to it, so
 * that attachments and listeners are destroyed first.
 */
#include "tarnex/panels/Wrappers.h"

#include "tarnex/panels/FaderSetups.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

#include <cmath>

namespace Tarnex
{
namespace
{
namespace Images
{
constexpr const char* smallKnob = "3D/tarnex-small-knob.png";
constexpr const char* smallKnobGlow = "3D/tarnex-smallknob-glow-dark.png";
constexpr const char* faderGlow = "3D/tarnex-faders/fader-internal-long-glow.png";
constexpr const char* faderLight = "3D/tarnex-faders/fader-internal-single.png";
constexpr const char* greySwitchOn = "Grey switch BLACK-DWN.png";        // folder images
constexpr const char* greySwitchOff = "Grey switch BLACK-UP.png";
constexpr const char* smallGreySwitchOn = "Grey switch-on-41x61.png";
constexpr const char* smallGreySwitchOff = "Grey switch-off-41x61.png";
} // namespace Images

// The three images go in the order cap, glow, inner light. Only the cap differs between faders.
std::unique_ptr<KVJuce_Slider> makeFader (juce::Image cap)
{
    return std::make_unique<KVJuce_Slider> (std::move (cap), loadWidgetImage (Images::faderGlow), loadWidgetImage (Images::faderLight));
}
} // namespace

KV_ModdedSliderWrapper::KV_ModdedSliderWrapper (std::unique_ptr<KVJuce_Slider> widget) : slider (std::move (widget)) {}

// Members go in reverse order of declaration: the two listeners, then the attachment, then the
// slider they use. Moving slider below them in the struct would leave them with a dead widget.
KV_ModdedSliderWrapper::~KV_ModdedSliderWrapper() = default;

void KV_ModdedSliderWrapper::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    slider->setName (id);
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);

    // Assigning alone would build the new attachment while the old one was still bound to the
    // slider; the reset makes sure that only one exists at a time.
    attachment.reset();
    attachment = std::make_unique<korvane::gui::SliderAttachment> (*parameter, *slider, nullptr);
}

void KV_ModdedSliderWrapper::setXModParamListeners (juce::AudioProcessorValueTreeState& state)
{
    // The name is the ID given to attach, so attach must have run: a slider named "Pitch" follows
    // "PitchLfoDepth" and "PitchEnvAmp". The callbacks capture the bare widget pointer, so the
    // slider must not be replaced while the listeners are attached.
    const auto name = slider->getName();
    auto* widget = slider.get();

    lfoDepthListener.attachToParameter (state.getParameter (name + "LfoDepth"), [widget] (float depth) { widget->setLfoDepth (depth); });
    envelopeListener.attachToParameter (state.getParameter (name + "EnvAmp"), [widget] (float amount) { widget->setEnvAmount (amount); });
    slider->setHasModulation (true);
}

KV_ModdedKnobWrapper::KV_ModdedKnobWrapper()
    : KV_ModdedKnobWrapper (loadWidgetImage (Images::smallKnob), loadWidgetImage (Images::smallKnobGlow))
{
}

KV_ModdedKnobWrapper::KV_ModdedKnobWrapper (juce::Image knob, juce::Image glow)
    : KV_ModdedSliderWrapper (std::make_unique<KVJuce_Slider> (std::move (knob), std::move (glow)))
{
}

KV_ModdedKnobWrapper::KV_ModdedKnobWrapper (juce::Image knob, int frameCount)
    : KV_ModdedSliderWrapper (std::make_unique<KVJuce_Slider> (std::move (knob), frameCount))
{
}

KV_ModdedComponentWrapper::KV_ModdedComponentWrapper()
    : KV_ModdedComponentWrapper (std::make_unique<KVJuce_Slider> (juce::Image(), juce::Image(), juce::Image()))
{
}

KV_ModdedComponentWrapper::KV_ModdedComponentWrapper (juce::Image cap) : KV_ModdedComponentWrapper (makeFader (std::move (cap))) {}

KV_ModdedComponentWrapper::KV_ModdedComponentWrapper (std::unique_ptr<KVJuce_Slider> widget)
    : KV_ModdedSliderWrapper (std::move (widget))
{
}

void KV_ModdedComponentWrapper::setIsDecibelSlider (bool isDecibel)
{
    // False changes nothing: it does not turn a gain fader back into a plain one.
    if (isDecibel)
        FaderSetups::makeDecibelFader (*slider);
}

KV_XModComponentWrapper::KV_XModComponentWrapper (juce::Image cap) : KV_ModdedComponentWrapper (std::move (cap)) {}

// The tag's value is ignored; it only selects this overload over the fader constructor, which also
// takes one image.
KV_XModComponentWrapper::KV_XModComponentWrapper (Knob, juce::Image knob)
    : KV_ModdedComponentWrapper (std::make_unique<KVJuce_Slider> (std::move (knob), KVJuce_Slider::defaultKnobFrames))
{
}

void KV_XModComponentWrapper::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The attachment takes the parameter's skew; a skew the panel set is put back.
    const auto skew = slider->getSkewFactor();
    // The suffix is read here, so the panel must set it before attaching; a later change has no
    // effect until the next attach. The base also names the slider with the full ID, suffix
    // included.
    KV_ModdedSliderWrapper::attach (state, id + suffix);
    slider->setSkewFactor (skew, false);
}

KV_ImageSwitchWrapper::KV_ImageSwitchWrapper()
    : KV_ImageSwitchWrapper (loadFolderImage (Images::greySwitchOn), loadFolderImage (Images::greySwitchOff))
{
}

KV_ImageSwitchWrapper::KV_ImageSwitchWrapper (juce::Image on, juce::Image off) : imageSwitch (std::move (on), std::move (off)) {}

KV_ImageSwitchWrapper::KV_ImageSwitchWrapper (const juce::Image& strip)
    : KV_ImageSwitchWrapper (stripFrame (strip, 0, 2), stripFrame (strip, 1, 2))
{
}

KV_ImageSwitchWrapper::~KV_ImageSwitchWrapper()
{
    // The attachment is bound to imageSwitch, so it is released while the switch still exists.
    attachment.reset();
}

KV_IndexedImageSwitchWrapper::KV_IndexedImageSwitchWrapper()
    : KV_ImageSwitchWrapper (loadFolderImage (Images::smallGreySwitchOn), loadFolderImage (Images::smallGreySwitchOff))
{
}

// The members are initialised in the order they are declared, so strip is loaded before the two
// quarters are cut from it. The button's own frames come from the buttonStrip argument instead,
// with frame 1 (pressed) passed before frame 0 (normal).
KV_PushButtonWrapper::KV_PushButtonWrapper (const juce::Image& buttonStrip)
    : strip (loadWidgetImage (ImageNames::squarePushButton)),
      secondQuarter (stripFrame (strip, 1, 4)),
      firstQuarter (stripFrame (strip, 0, 4)),
      button (std::make_unique<KVJuce_ImageButton> (stripFrame (buttonStrip, 1, 4), stripFrame (buttonStrip, 0, 4)))
{
}

KV_PushButtonWrapper::~KV_PushButtonWrapper()
{
    // The attachment goes before the button it is bound to.
    attachment.reset();
    button.reset();
}

// Unlike the sliders' attach, which passes no undo manager, this makes the control's changes
// undoable when the state has one. The panel does not own the control, and the ID must exist in
// the state because the parameter is dereferenced.
void initialiseFilmStripSwitch (KV_FilmStripComponentWrapper& control, juce::Component& panel,
                                juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    panel.addAndMakeVisible (control);
    control.setName (id);
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);

    control.attachment.reset();
    control.attachment = std::make_unique<korvane::gui::SliderAttachment> (*parameter, control, state.undoManager);
}

} // namespace Tarnex
