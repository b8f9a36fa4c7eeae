#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"
#include "tarnex/stages/ControlStage.h"

#include <functional>

namespace Tarnex
{

/** The voice's control module: the ControlStage bound to "ADSRAttack", "ADSRDecay",
    "ADSRSustain", "ADSRRelease", "ADSRRepeat", "LFOFreq", "LFORetrigger", "LFOSync", "SineLfo"
    and "SquareLfo". Built on the message thread; every handler runs on the audio thread inside
    the module's parameter update. The tempo unit must outlive it.
*/
class KV_ControlStage final : public Tarnex_XModdedProcessor
{
public:
    KV_ControlStage (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit);

    void setSampleRate (float rate) override;
    void setScratchBuffer (float* scratch) override;
    void tempoChanged (float bpm) override;

    /** Called after every "ADSRRepeat" change; optional (nothing is called while none is set). */
    void setRepeatCallback (std::function<void()> callback) { repeatCallback = std::move (callback); }

    ControlStage& getStage() noexcept { return stage; }

private:
    ControlStage stage;

    Tarn_XModParameter attack { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter decay { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter sustain { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter release { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    korvane::StaticParameter repeat;
    Tarn_XModParameter lfoFrequency { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    korvane::StaticParameter lfoRetrigger;
    korvane::StaticParameter lfoSync;
    Tarn_XModParameter sineLfo { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter squareLfo { &getTimeUnit(), 1, 1, korvane::additiveModulation };

    std::function<void()> repeatCallback;
};

} // namespace Tarnex
