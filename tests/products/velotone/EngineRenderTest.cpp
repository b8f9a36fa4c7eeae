/*
 * Renders notes through a whole engine and measures the audio to check pitch, balance, pan,
 * reverse playback, envelope times, voice stealing, instrument replacement, numeric limits and
 * ensemble. The tests that loop over cases build a new EngineFixture for each render setup, set
 * parameters, call prepare and then render, so no voice or setting carries over from one case to
 * the next. Expected values are worked out from the parameters or taken from other renders of the
 * same engine.
 */
#include "EngineFixture.h"

#include "velotone/engine/SampleRegistry.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velotone_test;
using velotone::EngineParameter;
using velotone::Layer;

namespace
{
juce::MidiMessage on (int note, float velocity = 1.0f) { return juce::MidiMessage::noteOn (1, note, velocity); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }

/** The largest magnitude in each window of the channel (one value per window). */
std::vector<float> envelopeOf (const juce::AudioBuffer<float>& audio, int channel, int window)
{
    // Only whole windows count, so a shorter rest at the end is dropped: 44100 samples in windows
    // of 101 give 436 values.
    std::vector<float> result;
    for (int start = 0; start + window <= audio.getNumSamples(); start += window)
        result.push_back (audio.getMagnitude (channel, start, window));
    return result;
}
} // namespace

TEST (LyrebankRender, PitchFollowsRootKeyAndLayerTuneWithinOneCent)
{
    struct Case
    {
        Layer layer;
        int note;
        float tune;
        double rate;
    };

    for (const auto& c : { Case { Layer::a, 69, 0.0f, 44100.0 }, Case { Layer::a, 81, 0.0f, 48000.0 },
                           Case { Layer::a, 57, 0.0f, 96000.0 }, Case { Layer::a, 69, 7.0f, 48000.0 },
                           Case { Layer::b, 60, -12.0f, 44100.0 }, Case { Layer::b, 90, 0.5f, 96000.0 } })
    {
        SCOPED_TRACE (juce::String (c.note) + " tune " + juce::String (c.tune) + " at " + juce::String (c.rate));
        EngineFixture f;

        // The fixture starts with the flute on layer A, which has to be emptied first, or both
        // layers would sound and blur the measured pitch.
        if (c.layer == Layer::b)
        {
            f.engine->loader().loadInstrument (Layer::a, {}, "Library");
            f.engine->loader().loadInstrument (Layer::b, "01 Flute", "Library");
        }

        f.engine->playback().setValue (c.layer == Layer::a ? EngineParameter::layerATune : EngineParameter::layerBTune, c.tune);
        f.prepare (c.rate);
        // One second of audio, of which the first tenth is left out of the measurement so that the
        // start of the note cannot disturb it.
        const auto total = static_cast<int> (c.rate);
        const auto audio = f.render (total, { { 0, on (c.note) } });

        // Each semitone is a factor of 2^(1/12). With a root key of 69, note 60 tuned by -12 lies
        // 21 semitones down, at about 130.8 Hz.
        const auto expected = 440.0 * std::exp2 ((c.note - sineRootKey + c.tune) / 12.0);
        const auto measured = measureFrequency (audio, 0, total / 10, total, c.rate);
        // 1200 times log2 of the ratio is the error in cents; one cent at 440 Hz is about 0.25 Hz.
        EXPECT_NEAR (1200.0 * std::log2 (measured / expected), 0.0, 1.0) << measured << " Hz";
    }
}

TEST (LyrebankRender, BalanceScalesEachLayer)
{
    // Each render starts from a new engine, so the results line up sample for sample and can be
    // subtracted from one another.
    const auto renderWith = [] (float balance, bool layerA, bool layerB) {
        EngineFixture f;
        f.engine->loader().loadInstrument (Layer::a, layerA ? "01 Flute" : "", "Library");
        f.engine->loader().loadInstrument (Layer::b, layerB ? "Stereo" : "", "Library");
        f.engine->playback().setValue (EngineParameter::layerBalance, balance);
        f.prepare (44100.0);
        return f.render (22050, { { 0, on (69) } });
    };

    const auto onlyA = renderWith (0.0f, true, false);
    const auto onlyB = renderWith (0.0f, false, true);

    struct Case
    {
        float balance, gainA, gainB;
    };

    // Balance only turns down the layer it moves away from: gain A is min(1, 1 - balance) and gain
    // B is min(1, 1 + balance). At 0.5 layer A falls to 0.5 while B stays at 1; at -0.25 B falls
    // to 0.75.
    for (const auto& c : { Case { -1.0f, 1.0f, 0.0f }, Case { 1.0f, 0.0f, 1.0f }, Case { 0.0f, 1.0f, 1.0f },
                           Case { 0.5f, 0.5f, 1.0f }, Case { -0.25f, 1.0f, 0.75f } })
    {
        SCOPED_TRACE (c.balance);
        const auto both = renderWith (c.balance, true, true);
        // The mix must equal the weighted sum of the two solo renders, which were made at balance
        // 0, where both gains are 1. The worst single sample decides.
        double worst = 0.0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < both.getNumSamples(); ++i)
                worst = std::max (worst, (double) std::abs (both.getSample (ch, i) - c.gainA * onlyA.getSample (ch, i)
                                                             - c.gainB * onlyB.getSample (ch, i)));

        EXPECT_LT (worst, 1.0e-4);
        // Silence in all three renders would also satisfy the comparison above, so the mix has to
        // be audible.
        EXPECT_GT (rms (both, 0, 0, both.getNumSamples()), 0.01);
    }
}

TEST (LyrebankRender, PanPlacesMonoAndStereoSamples)
{
    struct Case
    {
        const char* instrument;
        float pan;
        double rightOverLeft; // < 0: left silent
    };

    // The mono sample follows an equal-power law: pan 0.5 maps to the angle (0.5 + 1) / 2 * pi / 2
    // = 0.375 pi, and right over left is its tangent, about 2.41. In the stereo sample the right
    // channel has half the level of the left, and panning left scales it down further: at -0.5 the
    // ratio is 0.5 * 0.5 = 0.25.
    for (const auto& c : { Case { "01 Flute", 0.0f, 1.0 }, Case { "01 Flute", -1.0f, 0.0 }, Case { "01 Flute", 1.0f, -1.0 },
                           Case { "01 Flute", 0.5f, std::tan (0.375 * juce::MathConstants<double>::pi) },
                           Case { "Stereo", 0.0f, 0.5 }, Case { "Stereo", -1.0f, 0.0 }, Case { "Stereo", -0.5f, 0.25 } })
    {
        SCOPED_TRACE (juce::String (c.instrument) + " pan " + juce::String (c.pan));
        EngineFixture f;
        f.engine->loader().loadInstrument (Layer::a, c.instrument, "Library");
        f.engine->playback().setValue (EngineParameter::layerAPan, c.pan);
        f.prepare (44100.0);
        const auto audio = f.render (22050, { { 0, on (69) } });
        // The first 2000 samples, about 45 ms, are left out so that the start of the note does not
        // weigh in.
        const auto left = rms (audio, 0, 2000, 22050);
        const auto right = rms (audio, 1, 2000, 22050);

        // At hard right the ratio would divide by a left level near zero, so the two levels are
        // judged separately.
        if (c.rightOverLeft < 0.0)
        {
            EXPECT_LT (left, 1.0e-5);
            EXPECT_GT (right, 0.01);
        }
        else
        {
            EXPECT_GT (left, 0.01);
            EXPECT_NEAR (right / left, c.rightOverLeft, 0.01);
        }
    }
}

TEST (LyrebankRender, ReverseSwitchPlaysTheSampleBackwards)
{
    for (const bool reversed : { false, true })
    {
        SCOPED_TRACE (reversed ? "reversed" : "forward");
        EngineFixture f;
        f.engine->loader().loadInstrument (Layer::a, "Ramp", "Library");
        f.engine->playback().setValue (EngineParameter::layerASampleReverse, reversed ? 1.0f : 0.0f);
        f.prepare (44100.0);
        // Note 60 plays the ramp at its own speed, and 10000 samples outlast its 8820 frames,
        // which leaves room to check the silence after it.
        const auto audio = f.render (10000, { { 0, on (60) } });

        // The ramp lasts 8820 frames at its own pitch.
        const auto early = rms (audio, 0, 300, 1300);
        const auto late = rms (audio, 0, 7500, 8500);
        EXPECT_GT (std::max (early, late), 0.05);
        // The ramp grows louder when played forwards, so the early window is quieter than the late
        // one; reversed, the order flips.
        EXPECT_EQ (early < late, ! reversed) << early << " " << late;
        EXPECT_LT (audio.getMagnitude (0, 8900, 1100), 1.0e-6f) << "a one-shot sample ends";
    }
}

TEST (LyrebankRender, EnvelopeTakesItsAttackAndReleaseTimes)
{
    struct Case
    {
        float attack, release;
    };

    constexpr double rate = 44100.0;
    constexpr int window = 101; // a little over one period of 440 Hz

    for (const auto& c : { Case { 0.05f, 0.1f }, Case { 0.3f, 0.8f }, Case { 0.001f, 2.0f } })
    {
        SCOPED_TRACE (juce::String (c.attack) + " / " + juce::String (c.release));
        EngineFixture f;
        f.engine->playback().setValue (EngineParameter::ampEnvAttack, c.attack);
        f.engine->playback().setValue (EngineParameter::ampEnvRelease, c.release);
        f.prepare (rate);

        // The note is held 0.3 s past its attack, so the level has settled before the release
        // begins, and the render runs 0.3 s past the end of the release.
        const int noteOff = static_cast<int> ((c.attack + 0.3) * rate);
        const int total = noteOff + static_cast<int> ((c.release + 0.3) * rate);
        const auto audio = f.render (total, { { 0, on (69) }, { noteOff, off (69) } });
        const auto envelope = envelopeOf (audio, 0, window);
        // Two windows before the one with the note-off, so the release cannot touch it. With an
        // attack of 0.05 s the note-off comes near sample 15435, in window 152, and window 150
        // gives the held level.
        const auto held = envelope[static_cast<std::size_t> (noteOff / window) - 2];
        ASSERT_GT (held, 0.05f);

        // Gives the start time in seconds of the first window that matches, or -1 if none does.
        // That value lies outside the tolerances below, so a missing match fails the check.
        const auto firstAt = [&] (std::size_t from, auto condition) {
            for (auto i = from; i < envelope.size(); ++i)
                if (condition (envelope[i]))
                    return static_cast<double> (i * window) / rate;
            return -1.0;
        };

        // Times are only known to the nearest window, about 2.3 ms, so 2.5 windows or 5.7 ms are
        // allowed, besides a share of the time under test.
        const auto tolerance = 2.5 * window / rate;
        // The attack rises in a straight line, so 90 percent of the held level is due at 90
        // percent of the attack time: 0.27 s for an attack of 0.3 s.
        EXPECT_NEAR (firstAt (0, [&] (float v) { return v >= 0.9f * held; }), 0.9 * c.attack, tolerance + 0.01 * c.attack);
        // The release time is the time taken to fall to a thousandth of the held level, which is
        // -60 dB.
        const auto silentAt = firstAt (static_cast<std::size_t> (noteOff / window), [&] (float v) { return v <= 0.001f * held; });
        EXPECT_NEAR (silentAt - noteOff / rate, c.release, tolerance + 0.02 * c.release);
    }
}

TEST (LyrebankRender, StolenVoicesFadeWithoutClicks)
{
    EngineFixture f;
    f.engine->playback().setValue (EngineParameter::layerATune, -24.0f); // low notes: any step stands out
    f.engine->playback().setValue (EngineParameter::ampEnvAttack, 0.005f);
    f.prepare (44100.0);

    Events events;
    const int spacing = 300;
    // No note is released, so voices pile up until the engine has to steal. Ninety notes over 48
    // keys play the first 42 keys twice.
    for (int i = 0; i < 90; ++i)
        events.push_back ({ i * spacing, on (i % 48, 1.0f) });

    const int total = 90 * spacing + 4410;
    juce::AudioBuffer<float> audio (2, total);
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    int mostVoices = 0;

    // The blocks are driven here and not through render() because the voice count has to be read
    // after each one.
    for (int position = 0; position < total; position += 64)
    {
        midi.clear();
        for (const auto& [when, message] : events)
            if (when >= position && when < position + 64)
                midi.addEvent (message, when - position);
        f.engine->playback().process (block, midi);
        mostVoices = std::max (mostVoices, f.engine->playback().getActiveVoiceCount());
        // The last block is still rendered at its full 64 samples, but only what fits is copied: a
        // total of 31410 leaves 50.
        audio.copyFrom (0, position, block, 0, 0, std::min (64, total - position));
    }

    // The count passes voiceCount - stealReserve by exactly one, so a change in when stealing
    // starts shows up here.
    EXPECT_EQ (mostVoices, Lyrebank::voiceCount - Lyrebank::stealReserve + 1) << "stealing began at the limit";

    // The second difference of low sines is tiny; a voice cut off leaves a step in it.
    const float* x = audio.getReadPointer (0);
    // For a sine the second difference is at most its amplitude times (2 pi f / rate)^2. Key 47
    // tuned two octaves down is about 31 Hz, which gives 0.00002 at full level, so even dozens of
    // voices stay far below 0.01.
    float worst = 0.0f;
    for (int i = 2; i < total; ++i)
        worst = std::max (worst, std::abs (x[i] - 2.0f * x[i - 1] + x[i - 2]));

    EXPECT_LT (worst, 0.01f);
    EXPECT_GT (audio.getMagnitude (0, total - 8000, 4000), 0.1f) << "the latest notes still sound";
}

TEST (LyrebankRender, ReplacedInstrumentFadesAndIsFreedOnlyAfterTheAudioThreadLetsGo)
{
    EngineFixture f;
    const juce::String sineKey ("Library/Samples/sine.aif");
    auto first = f.render (4410, { { 0, on (69) } });
    ASSERT_GT (f.engine->playback().getActiveVoiceCount(), 0);
    ASSERT_GT (velotone::SampleRegistry::instance().useCount (sineKey), 0);

    // Loading a new instrument must not pull the samples away from the note that is still
    // sounding, so the old ones stay registered for now.
    ASSERT_TRUE (f.engine->loader().loadInstrument (Layer::a, "Stereo", "Library"));
    EXPECT_GT (velotone::SampleRegistry::instance().useCount (sineKey), 0) << "a voice may still play it";

    const auto after = f.render (4410, { { 2205, on (69) } });
    // The order matters: the render above lets the playback side fade the old voice and let go of
    // it, and only then can releaseRetired() drop the samples.
    f.engine->loader().releaseRetired();
    EXPECT_EQ (velotone::SampleRegistry::instance().useCount (sineKey), 0);
    // Samples 400 to 2199 lie after the fade and before the new note at 2205.
    EXPECT_LT (after.getMagnitude (0, 400, 1800), 1.0e-6f) << "the old note faded out within a few milliseconds";

    const auto left = rms (after, 0, 3000, 4410);
    EXPECT_NEAR (rms (after, 1, 3000, 4410) / left, 0.5, 0.01) << "the new note plays the stereo instrument";
    // A failed load returns false and leaves the layer as it was, whether the instrument or the
    // library is unknown.
    EXPECT_FALSE (f.engine->loader().loadInstrument (Layer::a, "No Such Instrument", "Library"));
    EXPECT_FALSE (f.engine->loader().loadInstrument (Layer::a, "01 Flute", "No Such Library"));
    EXPECT_EQ (f.engine->loader().getLayerInstrumentName (Layer::a), "Stereo");
}

TEST (LyrebankRender, InstrumentWithADamagedSamplePlaysTheRest)
{
    EngineFixture f;
    ASSERT_TRUE (f.engine->loader().loadInstrument (Layer::a, "Broken", "Library"));
    // Key 50 falls on the damaged sample and key 70 on a good one. The load as a whole still
    // succeeds, and only the keys of the damaged sample stay silent.
    const auto low = f.render (4410, { { 0, on (50) } });
    const auto high = f.render (4410, { { 0, on (70) } });
    EXPECT_LT (low.getMagnitude (0, 0, 4410), 1.0e-6f);
    EXPECT_GT (high.getMagnitude (0, 0, 4410), 0.05f);
}

TEST (LyrebankRender, StaysFiniteAndBoundedAcrossSettingsAndRates)
{
    struct Setting
    {
        const char* what;
        std::function<float (const velotone::EngineParameterRow&)> value;
    };

    // Each setting works out a value from a parameter's table row, so a parameter added to the
    // table is covered here without further change.
    const std::vector<Setting> settings {
        { "defaults", [] (const auto& s) { return s.defaultValue; } },
        { "minimum", [] (const auto& s) { return s.minimum; } },
        { "maximum", [] (const auto& s) { return s.maximum; } },
        { "resonant sweep", [] (const auto& s) {
              return s.parameter == EngineParameter::filterResonance ? 1.0f
                   : s.parameter == EngineParameter::filterCutoff    ? 2000.0f
                   : s.parameter == EngineParameter::delayMix        ? 1.0f
                   : s.parameter == EngineParameter::delayFeedback   ? s.maximum
                                                                     : s.defaultValue; } },
    };

    for (const double rate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (setting.what) + " at " + juce::String (rate));
            EngineFixture f;
            f.engine->loader().loadInstrument (Layer::b, "Stereo", "Library");

            for (const auto& row : velotone::engineParameters)
                f.engine->playback().setValue (row.parameter, setting.value (row));

            // The loop below passes blocks of 512, so prepare is told that size and not the
            // default of 256.
            f.prepare (rate, 512);
            Events events;
            // The 22 notes start 102 samples apart, the last at sample 2142. Even at 22050 Hz that
            // is well before the all-notes-off near sample 6615, so the first half of the run has
            // the full chord and the second half its release.
            for (int n = 0; n < 128; n += 6)
                events.push_back ({ n * 17, on (n, 1.0f) });
            events.push_back ({ static_cast<int> (rate * 0.3), juce::MidiMessage::allNotesOff (1) });

            juce::AudioBuffer<float> block (2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            float peak = 0.0f;
            bool finite = true, denormal = false;
            std::size_t allocations = 0;

            for (int position = 0; position < static_cast<int> (rate * 0.6); position += 512)
            {
                midi.clear();
                for (const auto& [when, message] : events)
                    if (when >= position && when < position + 512)
                        midi.addEvent (message, when - position);

                {
                    // Only process is counted; filling the MIDI buffer stays outside this scope.
                    korvane::test::AllocationCounter counter;
                    f.engine->playback().process (block, midi);
                    allocations += counter.allocations();
                }

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                    {
                        const auto v = block.getSample (c, i);
                        finite = finite && std::isfinite (v);
                        denormal = denormal || (v != 0.0f && std::abs (v) < 1.0e-30f);
                        peak = std::max (peak, std::abs (v));
                    }
            }

            EXPECT_TRUE (finite);
            EXPECT_FALSE (denormal);
            EXPECT_LT (peak, 16.0f);
            EXPECT_EQ (allocations, 0u);
        }
    }
}

TEST (LyrebankRender, EnsembleAddsDetunedCopiesThatBeat)
{
    struct Case
    {
        float amount;
        bool beats;
    };

    for (const auto& c : { Case { 0.0f, false }, Case { 0.5f, true }, Case { 1.0f, true } })
    {
        SCOPED_TRACE (c.amount);
        EngineFixture f;
        f.engine->playback().setValue (EngineParameter::ensembleAmount, c.amount);
        f.prepare (44100.0);
        const auto audio = f.render (44100, { { 0, on (69) } });
        // A window of 101 samples holds a full period of 440 Hz, which is 100.2 samples, so a
        // steady tone gives an even envelope and only real changes of level show.
        auto envelope = envelopeOf (audio, 0, 101);
        // Drops 40 windows, about 92 ms, so that the attack is not taken for a dip.
        envelope.erase (envelope.begin(), envelope.begin() + 40);
        const auto [low, high] = std::minmax_element (envelope.begin(), envelope.end());
        // Copies slightly apart in pitch drift in and out of phase, which makes the level swell
        // and dip. With an amount of 0 the quietest window must keep at least 80 percent of the
        // loudest.
        EXPECT_EQ (*low / *high < 0.8f, c.beats) << *low << " / " << *high;
        // The detuned copies must not shift the pitch as a whole: averaged over the span, it stays
        // within 2 cents of 440 Hz.
        EXPECT_NEAR (1200.0 * std::log2 (measureFrequency (audio, 0, 4410, 44100, 44100.0) / 440.0), 0.0, 2.0);
    }
}
