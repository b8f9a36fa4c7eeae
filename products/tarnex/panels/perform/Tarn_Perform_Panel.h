#pragma once

#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"

#include <array>

namespace Tarnex
{

/** The performance controls: keyboard mode, unison with its detune, pan mode and spread, the
    number of voices and the output level. The four mode switches are lit only from
    "KeyboardMode"; Duo has no place on the panel, so while it is chosen none of the others is
    lit. Message thread. */
class Tarn_Perform_Panel : public Tarnex_Panel_With_Modded_Params
{
public:
    enum KeyboardMode { mono, legato, duo, poly, numKeyboardModes };

    /** The panel follows none of processor_data's properties. */
    Tarn_Perform_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& processorData,
                        juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarn_Perform_Panel() override;

    void resized() override;

private:
    void initialiseKeyboardModeSwitches();
    void showKeyboardMode (float mode);

    korvane::AsyncAudioParameterListener keyboardModeListener;
    std::array<KV_IndexedImageSwitchWrapper, numKeyboardModes> modeSwitches;
    KV_ModdedKnobWrapper panSpread;
    KV_ImageSwitchWrapper unison, panMode;
    KV_ModdedKnobWrapper detune, polyphony, output;

    JUCE_DECLARE_NON_COPYABLE (Tarn_Perform_Panel)
};

} // namespace Tarnex
