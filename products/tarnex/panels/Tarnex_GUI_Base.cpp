/*
 * Gives panels a common way to bind controls to parameters and to place them. The slider
 * initialisers choose a look and feel and pass through bindSlider, while the switch initialisers
 * build on initialiseImageSwitch. Both routes connect the control to the controller manager, if
 * there is one, before attaching it to its parameter. The bounds methods take positions in the
 * layout reference's coordinates and convert them to the panel's own through fromReference.
 */
#include "tarnex/panels/Tarnex_GUI_Base.h"

#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{
namespace
{
// Gives null for a processor of another type; controls are then bound without a controller
// manager.
korvane::MidiCCManager* controllerManagerOf (juce::AudioProcessor& processor)
{
    auto* tarnex = dynamic_cast<TarnexAudioProcessor*> (&processor);
    return tarnex != nullptr ? &tarnex->getControllerManager() : nullptr;
}
} // namespace

Tarnex_GUI_Base::Tarnex_GUI_Base (juce::AudioProcessorValueTreeState& parameterState, juce::Component& reference)
    : state (parameterState), ccManager (controllerManagerOf (parameterState.processor)), layoutReference (reference)
{
    invertedRockerLookAndFeel.inverted = true;
    invertedRockerLookAndFeel.loadImages();
}

Tarnex_GUI_Base::~Tarnex_GUI_Base() = default;

// Detaches the sliders from their look and feel, which JUCE requires before a look and feel is
// destroyed. The list holds plain pointers, so call this while the sliders still exist.
void Tarnex_GUI_Base::releaseStyledComponents()
{
    for (auto* component : styledComponents)
        component->setLookAndFeel (nullptr);

    styledComponents.clear();
}

void Tarnex_GUI_Base::bindSlider (KV_ModdedSliderWrapper& wrapper, const juce::String& parameterId, bool showValueTooltip,
                                  juce::LookAndFeel& drawing)
{
    auto& slider = *wrapper.slider;
    addAndMakeVisible (slider);
    wrapper.parameterId = parameterId;
    slider.setName (parameterId);

    // getLookAndFeel also finds one inherited from a parent, so a slider already drawn this way is
    // left as it is.
    if (&slider.getLookAndFeel() != &drawing)
        slider.setLookAndFeel (&drawing);

    slider.setValueTreeState (&state);

    if (ccManager != nullptr)
        slider.setMidiCCManager (*ccManager);

    auto* parameter = state.getParameter (parameterId);
    // The ID must name an existing parameter, because the attachment below dereferences the
    // pointer and the assertion only acts in debug builds.
    jassert (parameter != nullptr);

    if (showValueTooltip)
    {
        slider.propertyName = {};
        slider.setParameter (parameter);
    }

    // The old attachment goes first. Assigning alone would build the new one while the old one was
    // still connected to the slider.
    wrapper.attachment.reset();
    wrapper.attachment = std::make_unique<korvane::gui::SliderAttachment> (*parameter, slider, state.undoManager);
    styledComponents.push_back (&slider);
}

void Tarnex_GUI_Base::initialiseFilmstrip (KV_ModdedKnobWrapper& knob, const juce::String& parameterId, bool showValueTooltip)
{
    bindSlider (knob, parameterId, showValueTooltip, filmstripLookAndFeel);
}

void Tarnex_GUI_Base::initialiseSlider (KV_ModdedComponentWrapper& fader, const juce::String& parameterId, bool showValueTooltip)
{
    fader.slider->setSliderStyle (juce::Slider::LinearVertical);
    bindSlider (fader, parameterId, showValueTooltip, sliderLookAndFeel);
}

void Tarnex_GUI_Base::initialiseImageSwitch (KV_ImageSwitchWrapper& wrapper, const juce::String& parameterId, bool tooltipFromName)
{
    auto& imageSwitch = wrapper.imageSwitch;
    addAndMakeVisible (imageSwitch);
    imageSwitch.setName (parameterId);

    if (ccManager != nullptr)
        imageSwitch.setMidiCCManager (*ccManager);

    auto* parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr);

    // Released before the replacement is built, as in bindSlider, so that two attachments never
    // share the switch.
    wrapper.attachment.reset();
    wrapper.attachment = std::make_unique<korvane::gui::ButtonAttachment> (parameter, imageSwitch, state.undoManager);

    // The argument limits the tooltip to 20 characters of the parameter's name.
    if (tooltipFromName)
        imageSwitch.setTooltip (parameter->getName (20));
}

void Tarnex_GUI_Base::initialiseSyncSwitch (KV_ImageSwitchWrapper& wrapper, const juce::String& parameterId)
{
    initialiseImageSwitch (wrapper, parameterId, true);

    if (&wrapper.imageSwitch.getLookAndFeel() != &syncLookAndFeel)
        wrapper.imageSwitch.setLookAndFeel (&syncLookAndFeel);
}

void Tarnex_GUI_Base::initialiseRockerSwitch (KV_ImageSwitchWrapper& wrapper, const juce::String& parameterId)
{
    initialiseImageSwitch (wrapper, parameterId, false);

    if (&wrapper.imageSwitch.getLookAndFeel() != &rockerLookAndFeel)
        wrapper.imageSwitch.setLookAndFeel (&rockerLookAndFeel);
}

// The result depends on where the panel lies at the time of the call, so position the panel before
// its children. With the panel at (100, 50) in the reference and no scaling, a box at (120, 80)
// lands at (20, 30).
juce::Rectangle<int> Tarnex_GUI_Base::fromReference (juce::Rectangle<int> box) const
{
    return getLocalArea (&layoutReference, box);
}

// x and y mark the centre, not the corner: (100, 300) gives a box from (65, 104), 71 wide and 394
// high.
juce::Rectangle<int> Tarnex_GUI_Base::getFaderBounds (int x, int y) const          { return fromReference ({ x - 35, y - 196, 71, 394 }); }
// Centring a width of 71 would subtract 35; the 37 here puts the box two pixels further left, so
// getCentredBounds would not give the same result. The same holds for getXModFaderBounds.
juce::Rectangle<int> Tarnex_GUI_Base::getStepFaderBounds (int x, int y) const      { return fromReference ({ x - 37, y - 173, 71, 347 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getXModFaderBounds (int x, int y) const      { return fromReference ({ x - 37, y - 168, 71, 337 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getKnobBounds (int x, int y) const           { return fromReference ({ x - 79, y - 79, 160, 160 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getButtonBounds (int x, int y) const         { return fromReference ({ x - 49, y - 49, 100, 100 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getImageSwitchBounds (int x, int y) const    { return fromReference ({ x - 34, y - 34, 70, 70 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getSelectorBounds (int x, int y) const       { return fromReference ({ x - 39, y - 30, 79, 62 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getDisplayBounds (int x, int y) const        { return fromReference ({ x - 26, y - 22, 53, 45 }); }
// This box also lies two pixels left of centre: a width of 20 would centre with an offset of 9.
juce::Rectangle<int> Tarnex_GUI_Base::getLedBounds (int x, int y) const            { return fromReference ({ x - 11, y - 9, 20, 20 }); }
juce::Rectangle<int> Tarnex_GUI_Base::getVerticalSwitchBounds (int x, int y) const { return fromReference ({ x - 14, y - 31, 29, 64 }); }

// The centre pixel itself counts towards the size. A width of 71 leaves 35 pixels on either side
// of x; an even width of 70 leaves 34 on the left and 35 on the right.
juce::Rectangle<int> Tarnex_GUI_Base::getCentredBounds (int x, int y, int width, int height) const
{
    return fromReference ({ x - (width - 1) / 2, y - (height - 1) / 2, width, height });
}

// Here x and y are the top left corner, unlike in the other bounds methods.
juce::Rectangle<int> Tarnex_GUI_Base::getReferenceArea (int x, int y, int width, int height) const
{
    return fromReference ({ x, y, width, height });
}

} // namespace Tarnex
