/*
 * Stress-runs the envelopes, low-pass and high-pass together over every combination of four sample
 * rates, four parameter presets and three kinds of input. Each combination gets a fresh rig, has
 * its parameters delivered, then plays one note for about a second with the release halfway.
 * Statistics are gathered over all samples and judged after the loop, so the checks concern
 * numerical health and real-time behaviour, not the exact sound.
 */
#include "FilterStagesRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using dunmoor_test::FilterStagesRig;
using Dunmoor::Stages::ModulationContribution;
using Dunmoor::Stages::ModulationDestination;
using Dunmoor::Stages::ModulationSource;

namespace
{

struct Setting { const char* id; float value; };

// Settings are applied on top of the parameter defaults, so a preset names only what it changes.
// The extremes are combined on purpose: cutoff, key tracking and offset push in the same
// direction.
struct Preset
{
    const char* name;
    std::vector<Setting> settings;
    int note;
    float offset;   // performance-control offset of the cutoff
};

const std::vector<Preset>& presets()
{
    // Built once, on the first call. That call is made by the loop header, before an allocation
    // counter exists, so these vectors never count against the audio path.
    static const std::vector<Preset> all {
        { "defaults", {}, 60, 0.0f },
        { "open, full resonance, 24 dB, top note",
          { { "FilterSlope", 1 }, { "FilterFrequency", 1 }, { "FilterResonance", 1 }, { "FilterEnv", 1 }, { "FilterLfo", 1 },
            { "FilterKeyboardTracking", 1 }, { "HpfState", 1 }, { "HpfMode", 1 }, { "HpfFrequency", 1 }, { "HpfResonance", 1 },
            { "HpfKeyboardTracking", 1 }, { "Env1Velocity", 1 }, { "Env2Velocity", 1 } },
          127, 3.0f },
        { "closed, full resonance, 12 dB, bottom note",
          { { "FilterSlope", 0 }, { "FilterFrequency", 0 }, { "FilterResonance", 1 }, { "FilterEnv", 0 }, { "FilterLfo", 0 },
            { "FilterKeyboardTracking", 1 }, { "HpfState", 1 }, { "HpfMode", 0 }, { "HpfFrequency", 0 }, { "HpfResonance", 1 },
            { "Env1Attack", 1 }, { "Env2Attack", 0 }, { "Env2Decay", 1 } },
          0, -3.0f },
        { "24 dB resonant mid, envelope down, slow envelopes",
          { { "FilterSlope", 1 }, { "FilterFrequency", 0.6f }, { "FilterResonance", 1 }, { "FilterEnv", 0 },
            { "Env1Attack", 1 }, { "Env1Decay", 1 }, { "Env1Release", 1 }, { "Env2Release", 1 }, { "HpfState", 1 },
            { "HpfFrequency", 0.3f }, { "HpfResonance", 1 }, { "HpfMode", 1 } },
          36, 0.5f },
    };
    return all;
}

enum class Input { silence, noise, noiseThenSilence };

} // namespace

TEST (FilterStagesBounds, FiniteBoundedNoDenormalsAndNoAllocationAtEveryRate)
{
    const float rates[] = { 22050.0f, 44100.0f, 48000.0f, 96000.0f };
    // The third kind matters for denormals: once the noise stops, filter states decay towards
    // zero, where subnormal values could appear.
    const Input inputs[] = { Input::silence, Input::noise, Input::noiseThenSilence };

    for (const float rate : rates)
    {
        for (const auto& preset : presets())
        {
            for (const auto input : inputs)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << preset.name << ", input " << static_cast<int> (input));
                FilterStagesRig rig;
                rig.setSampleRate (rate);

                for (const auto& s : preset.settings)
                    rig.set (s.id, s.value);

                rig.deliver();

                // A fixed seed, restarted for each combination, makes a failure repeatable and
                // independent of the order of the loops.
                std::minstd_rand random (11);
                std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
                const int blockSize = 64;
                // At 48 kHz this is 750 blocks: noise in the third input ends after block 186 and
                // the note is released at block 375, which leaves a long silent tail.
                const int blocks = static_cast<int> (rate) / blockSize;   // one second
                float peak = 0.0f;
                bool finite = true, denormal = false;

                // Starts after rig construction and parameter delivery, which may allocate.
                // Starting and releasing the note and rendering are all inside the counted span.
                korvane::test::AllocationCounter counter;

                rig.filter.setFrequencyModulation ({ ModulationDestination::filterFreq, ModulationSource::velocity, 1.0f, 1.0f, preset.offset });
                rig.startNote (preset.note, 1.0f);

                for (int b = 0; b < blocks; ++b)
                {
                    const bool noisy = input == Input::noise || (input == Input::noiseThenSilence && b < blocks / 4);

                    for (size_t i = 0; i < static_cast<size_t> (blockSize); ++i)
                    {
                        // The filters work in place, so the buffer holds the previous output and
                        // has to be refilled before every block.
                        rig.audio[i] = noisy ? noise (random) : 0.0f;
                        // The sign flips every 8 blocks, or 512 samples, so the cutoff modulation
                        // jumps abruptly about 94 times a second at 48 kHz.
                        rig.lfo[i] = (b / 8) % 2 == 0 ? 1.0f : -1.0f;   // a full-depth square LFO
                    }

                    if (b == blocks / 2)
                        rig.releaseNote();

                    rig.renderBlock (blockSize);

                    for (size_t i = 0; i < static_cast<size_t> (blockSize); ++i)
                    {
                        for (const float v : { rig.audio[i], rig.env1[i], rig.env2[i] })
                        {
                            // The flags are sticky, so one bad sample anywhere fails the run.
                            // Finiteness needs its own flag because std::max keeps the old peak
                            // when compared with a NaN.
                            finite = finite && std::isfinite (v);
                            denormal = denormal || std::fpclassify (v) == FP_SUBNORMAL;
                            peak = std::max (peak, std::abs (v));
                        }
                    }
                }

                EXPECT_EQ (counter.allocations(), 0u);
                EXPECT_TRUE (finite);
                EXPECT_FALSE (denormal);
                EXPECT_LT (peak, 64.0f);   // two Q = 10 high-pass passes can lift noise near 40 dB at their cutoff

                if (input == Input::silence)
                {
                    EXPECT_EQ (*std::max_element (rig.audio.begin(), rig.audio.begin() + blockSize), 0.0f);
                }

                // Sections of both slopes are checked whichever one the preset selects, so the
                // unused slope must hold a positive value too.
                for (int i = 0; i < 2; ++i)
                    EXPECT_GT (rig.filter.getSection24 (i).getG(), 0.0f);
                EXPECT_GT (rig.filter.getSection12().getG(), 0.0f);
            }
        }
    }
}
