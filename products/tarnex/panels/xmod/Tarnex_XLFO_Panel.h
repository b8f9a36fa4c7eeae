#pragma once

#include "tarnex/panels/xmod/Tarnex_XMod_Panel_Base.h"

#include <array>

namespace Tarnex
{

/** The cross-modulation LFO of the selected destination: depth, rate, fade-in and
    sample-and-hold faders, six waveform switches and the retrigger switch. Message thread. */
class Tarnex_XLFO_Panel final : public Tarnex_XMod_Panel_Base
{
public:
    static constexpr int numWaveforms = 6;

    Tarnex_XLFO_Panel (juce::AudioProcessorValueTreeState& state, const juce::String* selectedParameterId,
                       juce::Component& layoutReference);
    ~Tarnex_XLFO_Panel() override;

    void refresh() override;
    void resized() override;

    KV_XModComponentWrapper depth, rate, fadeIn, sampleAndHold;
    KV_ImageSwitchWrapper resyncSwitch;

    KV_IndexedImageSwitchWrapper& waveSwitch (int index) { return waveSwitches[(size_t) index]; }

private:
    void initialiseLfoWaveSwitches();
    void initialiseResyncSwitch();
    void showShape (float shape);

    korvane::AsyncAudioParameterListener shapeListener, resyncListener;
    std::array<WaveformToggleButtonLookAndFeel, numWaveforms> waveLookAndFeels;
    std::array<KV_IndexedImageSwitchWrapper, numWaveforms> waveSwitches;
};

} // namespace Tarnex
