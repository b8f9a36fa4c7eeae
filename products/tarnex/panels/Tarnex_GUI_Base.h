#pragma once

#include "tarnex/panels/Wrappers.h"
#include "tarnex/widgets/SwitchLookAndFeels.h"
#include "tarnex/widgets/Tarnex_Filmstrip_LookAndFeel.h"
#include "tarnex/widgets/Tarnex_Slider_LookAndFeel.h"
#include "tarnex/midi/MidiCCManagerDeclaration.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Tarnex
{

/** The base of every panel of the editor. It owns one of each look-and-feel its controls
    share (they outlive the controls, which derived panels hold), binds a control to its
    parameter in one call, and turns layout numbers into child bounds: every number is a
    point in the coordinates of one layout reference component, and a child is the box of
    its kind centred there, converted into the panel's coordinates. Message thread. */
class Tarnex_GUI_Base : public juce::Component
{
public:
    Tarnex_GUI_Base (juce::AudioProcessorValueTreeState& state, juce::Component& layoutReference);
    ~Tarnex_GUI_Base() override;

    /** Binds a knob: a visible child named after the parameter, drawn as a film strip, MIDI-
        mappable, its value tip on the parameter when asked, attached with undo. */
    virtual void initialiseFilmstrip (KV_ModdedKnobWrapper& knob, const juce::String& parameterId, bool showValueTooltip);

    /** The same for a vertical fader. */
    virtual void initialiseSlider (KV_ModdedComponentWrapper& fader, const juce::String& parameterId, bool showValueTooltip);

    /** Binds an image switch; with tooltipFromName its tooltip is the parameter's name. */
    void initialiseImageSwitch (KV_ImageSwitchWrapper& imageSwitch, const juce::String& parameterId, bool tooltipFromName);
    void initialiseSyncSwitch (KV_ImageSwitchWrapper& imageSwitch, const juce::String& parameterId);
    void initialiseRockerSwitch (KV_ImageSwitchWrapper& imageSwitch, const juce::String& parameterId);

    // Boxes of each kind of control centred on a point of the layout reference, in this
    // panel's coordinates.
    juce::Rectangle<int> getFaderBounds (int x, int y) const;
    juce::Rectangle<int> getStepFaderBounds (int x, int y) const;
    juce::Rectangle<int> getXModFaderBounds (int x, int y) const;
    juce::Rectangle<int> getKnobBounds (int x, int y) const;
    juce::Rectangle<int> getButtonBounds (int x, int y) const;
    juce::Rectangle<int> getImageSwitchBounds (int x, int y) const;
    juce::Rectangle<int> getSelectorBounds (int x, int y) const;
    juce::Rectangle<int> getDisplayBounds (int x, int y) const;
    juce::Rectangle<int> getLedBounds (int x, int y) const;
    juce::Rectangle<int> getVerticalSwitchBounds (int x, int y) const;
    /** A box of any size centred on the point; an even size puts the extra unit right and below. */
    juce::Rectangle<int> getCentredBounds (int x, int y, int width, int height) const;
    /** A box given by its top-left corner. */
    juce::Rectangle<int> getReferenceArea (int x, int y, int width, int height) const;

    korvane::MidiCCManager* getMidiCCManager() const noexcept { return ccManager; }
    const std::vector<juce::Component*>& getStyledComponents() const noexcept { return styledComponents; }

protected:
    /** Detaches the styled controls from the look-and-feels; derived panels call it from their
        destructors, before their controls go. */
    void releaseStyledComponents();

    juce::AudioProcessorValueTreeState& state;
    korvane::MidiCCManager* const ccManager;
    juce::Component& layoutReference;
    std::vector<juce::Component*> styledComponents;

    SwitchLookAndFeelBase switchLookAndFeel;
    Tarnex_Filmstrip_LookAndFeel filmstripLookAndFeel;
    Tarnex_Slider_LookAndFeel sliderLookAndFeel;
    Tarnex_RockerSwitchLookAndFeel rockerLookAndFeel;
    Tarnex_RockerSwitchLookAndFeel invertedRockerLookAndFeel;
    Tarnex_OnOffRockerSwitchLookAndFeel onOffRockerLookAndFeel;
    Tarnex_SyncSwitchLookAndFeel syncLookAndFeel;
    Tarnex_RetriggerSwitchLookAndFeel retriggerLookAndFeel;
    Tarnex_SquarePushSwitchLookAndFeel squarePushLookAndFeel;

private:
    void bindSlider (KV_ModdedSliderWrapper& wrapper, const juce::String& parameterId, bool showValueTooltip,
                     juce::LookAndFeel& drawing);
    juce::Rectangle<int> fromReference (juce::Rectangle<int> box) const;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_GUI_Base)
};

} // namespace Tarnex
