#pragma once

#include "gui/shared/TranslucentOverlay.h"
#include "tarnex/framework/bindings/Value.h"
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/widgets/ImageButton.h"
#include "tarnex/widgets/Switches.h"
#include "tarnex/widgets/Tarnex_PPC_Slider.h"

#include <memory>

namespace Tarnex
{

/** The performance controls: two bend pads and the modulation pad with their bars, the bend
    range with its padlock, "Vintage", the keyboard hold, the keyboard/sequencer view switch
    and the arpeggiator LED. The pads and the hold go to the processor's three values; the
    padlock and the view live in "processor_data". Message thread. */
class Tarnex_Global_Effect_Panel final : public Tarnex_Panel_With_Modded_Params,
                                         public juce::ValueTree::Listener,
                                         public korvane::Value<int>::Listener,
                                         public juce::Button::Listener,
                                         public KV_CustomComponent::Listener
{
public:
    /** The processor's values the panel plays ("Pitch Bend Value", "Mod Wheel Value",
        "Keyboard Hold Value"). */
    struct PerformanceValues
    {
        korvane::Value<int>& pitchBend;
        korvane::Value<int>& modWheel;
        korvane::Value<int>& keyboardHold;
    };

    static constexpr int bendCentre = 8192;
    static constexpr int bendMaximum = 16383;

    /** The 14-bit bend of a pad position in -1..1: 0 at -1, the centre at rest, 16383 at +1. */
    static int bendFromPad (float position) noexcept;

    Tarnex_Global_Effect_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree processorData,
                                std::shared_ptr<juce::ValueTree> userSettings, PerformanceValues values,
                                juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarnex_Global_Effect_Panel() override;

    void resized() override;
    /** The modulation and bend bars, drawn over the pads. */
    void paintOverChildren (juce::Graphics&) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueChanged (korvane::Value<int>&) override;
    void buttonClicked (juce::Button*) override;
    void valueChanged (KV_CustomComponent&) override;

    FXLockSwitchLookAndFeel lockLookAndFeel;
    Tarnex_PPC_Slider bendDownPad, modulationPad, bendUpPad;
    KV_ModdedKnobWrapper bendRange;
    korvane::gui::TranslucentOverlay bendRangeOverlay { 0.4f };
    Tarn_HorizontalSwitch viewSwitch;
    korvane::gui::ImageButton led;
    KV_ImageSwitchWrapper bendRangeLock;
    KV_ImageSwitchWrapper keyboardHold;
    KV_ModdedKnobWrapper vintage;

private:
    void showBendRangeLock();

    juce::ValueTree processorData;
    std::shared_ptr<juce::ValueTree> userSettings;
    PerformanceValues values;
    korvane::AsyncAudioParameterListener arpModeListener;
};

} // namespace Tarnex
