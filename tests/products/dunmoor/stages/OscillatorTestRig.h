#pragma once

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "core/macros/MacroManager.h"
#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/OscillatorStage.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace dunmoor_osc_test
{

/** Dunmoor's parameter set with the macro manager the stages are built with. */
class Rig : public dunmoor_test::ParameterSetProcessor
{
public:
    void setNormalised (const juce::String& id, float value) { state().getParameter (id)->setValueNotifyingHost (value); }

    korvane::MacroManager macros { state() };
};

/** The shared tables, built once for the whole test program as the synthesiser builds them. */
inline Dunmoor::DSP::Wavetables& tables()
{
    static Dunmoor::DSP::Wavetables set;
    return set;
}

/** The ten scratch blocks of a voice's working memory. */
struct Scratch
{
    static constexpr int size = 4096;
    std::vector<std::array<float, size>> blocks = std::vector<std::array<float, size>> (10);

    float* operator[] (int index) { return blocks[static_cast<size_t> (index)].data(); }

    Dunmoor::Stages::OscillatorStage::Blocks oscillatorBlocks()
    {
        return { (*this)[2], (*this)[3], (*this)[4], (*this)[5], (*this)[6], (*this)[7], (*this)[8], (*this)[9] };
    }
};

using Osc = Dunmoor::Stages::OscillatorStage;

/** Puts all three oscillators on one pitch at once (no glide). */
inline void setPitch (Osc& stage, float pitch)
{
    for (int i = 0; i < 3; ++i)
    {
        auto& o = stage.getOscillator (i);
        o.glideTarget = o.currentPitch = pitch;
        o.glideStep = 0.0f;
        o.glideCounter = 0;
    }
}

inline float noteFrequency (float pitch) { return 440.0f * std::pow (2.0f, (pitch - 69.0f) / 12.0f); }

/** Frequency from the upward zero crossings of a signal (linear interpolation between samples). */
inline double crossingFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int count = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto t = static_cast<double> (i - 1) + static_cast<double> (-x[i - 1]) / static_cast<double> (x[i] - x[i - 1]);

            if (first < 0.0)
                first = t;

            last = t;
            ++count;
        }
    }

    return count > 1 ? (count - 1) * sampleRate / (last - first) : 0.0;
}

} // namespace dunmoor_osc_test
