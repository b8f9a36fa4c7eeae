#include "products/tarnex/parameters/LayoutFixture.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/NumberTexts.h"
#include "tarnex/parameters/ValueTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace Tarnex;

struct TarnexTexts : ::testing::Test, tarnex::test::LayoutFixture
{
    void setPlain (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
};

TEST (TarnexNumberTexts, PercentAndDecibelTextsAndTheirReadings)
{
    struct PercentCase
    {
        float value;
        const char* text;
    };

    for (const auto& c : { PercentCase { 0.33333f, "33.33 %" }, PercentCase { 1.0f, "100 %" }, PercentCase { 2.0f, "200 %" },
                           PercentCase { 0.5f, "50 %" }, PercentCase { 0.12345f, "12.35 %" }, PercentCase { 0.0f, "0 %" } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (Texts::percentText (c.value), c.text);
    }

    EXPECT_FLOAT_EQ (Texts::percentValue ("50"), 0.5f);
    EXPECT_FLOAT_EQ (Texts::percentValue ("12.5 %"), 0.125f);
    EXPECT_FLOAT_EQ (Texts::percentValue ("no digits"), 0.0f);

    struct DecibelCase
    {
        float value;
        const char* text;
    };

    for (const auto& c : { DecibelCase { 1.0f, "+0.00 dB" }, DecibelCase { 0.5f, "-6.02 dB" }, DecibelCase { 0.0f, "-INF dB" },
                           DecibelCase { 1.0e-5f, "-INF dB" }, DecibelCase { 2.0f, "+6.02 dB" }, DecibelCase { -1.0f, "-INF dB" } })
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (Texts::decibelText (c.value), c.text);
    }

    EXPECT_EQ (Texts::decibelValue ("-INF dB"), 0.0f);
    EXPECT_NEAR (Texts::decibelValue ("-6 dB"), 0.501187f, 1e-5f);
    EXPECT_NEAR (Texts::decibelValue ("+6.02 dB"), 2.0f, 1e-3f);
    EXPECT_EQ (Texts::glideText (0.4f), "0.4S");
    EXPECT_EQ (Texts::predelayText (0.12549f), "0.125 S");
}

TEST (TarnexBeatTables, FractionNamesAndSnapping)
{
    EXPECT_EQ (BeatTables::fractionNames.size(), 23u);
    EXPECT_EQ (BeatTables::fractionNames.count (1.0f / 6.0f), 1u);
    EXPECT_EQ (BeatTables::fractionNames.at (1.5f), "1 1/2");
    EXPECT_EQ (BeatTables::fractionNames.count (0.2f), 0u);
    EXPECT_EQ (BeatTables::snappedFractionName (BeatTables::delaySyncRates, 0.4f), "3/8");
    EXPECT_EQ (BeatTables::snappedFractionName (BeatTables::sampleHoldRates, 0.2f), "0.2");
    EXPECT_FLOAT_EQ (BeatTables::envelopeTimesFromZero[4], 1.0f / 92.0f);

    for (const float rate : BeatTables::delaySyncRates)
        EXPECT_EQ (BeatTables::fractionNames.count (rate), 1u) << rate;

    const std::vector<const std::vector<float>*> tables { &BeatTables::delaySyncRates, &BeatTables::sampleHoldRates, &BeatTables::lfoRates,
                                                          &BeatTables::lfoTimesFromZero, &BeatTables::envelopeTimesFromZero };

    for (const auto* table : tables)
        EXPECT_TRUE (std::is_sorted (table->begin(), table->end()));
}

TEST_F (TarnexTexts, ListAndWordTexts)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    const Case cases[] = {
        { "KeyboardMode", 0, "Mono" }, { "KeyboardMode", 2, "Duo" }, { "KeyboardMode", 3, "Poly" },
        { "ADSRRepeat", 0, "Auto" }, { "ADSRRepeat", 1, "Off" }, { "ADSRRepeat", 2, "Keyboard Repeat" },
        { "SequencerRate", 2, "1/4." }, { "SequencerRate", 13, "1/64" }, { "BaseNote", 10, "A#" },
        { "Scale", 3, "Melodic Minor" }, { "SeqArpMode", 1, "Off" }, { "OctaveRange", 3, "C2 - C6" },
        { "NoiseType", 1, "White" }, { "NoiseType", 0, "Pink" }, { "VCFModSrc", 0, "Keyboard" },
        { "VCFLfoModSource", 0, "LFO Sine" }, { "VCFEnvModSource", 1, "ADSR" }, { "DelayPPMode", 1, "Crossover" },
        { "PanMode", 0, "Spread" }, { "PPCSync", 1, "On" }, { "Unison", 0, "Off" },
        { "SequencerRandomiseKey", 0, "Off" }, { "SequencerRandomiseKey", 1, "C Major" }, { "SequencerRandomiseKey", 12, "B Major" },
        { "SequencerRandomiseKey", 13, "C Major" }, { "SequencerRandomiseKey", 14, "C# Harmonic Minor" },
        { "SequencerRandomiseKey", 25, "C Harmonic Minor" }, { "SequencerRandomiseKey", 37, "C Melodic Minor" },
        { "SequencerRandomiseKey", 38, "C# Natural Minor" }, { "SequencerRandomiseKey", 48, "B Natural Minor" },
        { "Portamento", 0.4f, "0.4S" }, { "ReverbPredelay", 0.25f, "0.25 S" }, { "LFOFreq", 0.2f, "0.2Hz" },
        { "ReverbSize", 2.0f, "200 %" }, { "SawAmp", 0.0f, "-INF dB" }, { "OutputAmp", 1.0f, "+0.00 dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.value);
        EXPECT_EQ (textAt (c.id, c.value), c.text);
    }

    for (int v = 1; v <= 48; ++v)
        EXPECT_NE (Texts::scaleName (v), "C Natural Minor");
}

TEST_F (TarnexTexts, TextsFollowTheStateTheyRead)
{
    // The note order names switch with the sequencer's mode, the parameter unchanged.
    EXPECT_EQ (textAt ("SequencerNoteOrder", 0), "Forwards");
    textState.sequencerMode = 2;
    EXPECT_EQ (textAt ("SequencerNoteOrder", 0), "Up");
    EXPECT_EQ (textAt ("SequencerNoteOrder", 2), "Up/Down");
    textState.sequencerMode = 0;
    EXPECT_EQ (textAt ("SequencerNoteOrder", 2), "Forwards/Backwards");

    // "LFOFreq" with "LFO Sync" on: the period in beats at 120.
    setPlain ("LFOSync", 1.0f);
    EXPECT_EQ (textAt ("LFOFreq", 4.0f), "1/2 Beats");

    // Delay times: seconds at the fixed 120 while free, fractions while synced.
    EXPECT_EQ (textAt ("DelayTimeL", 0.25f), "0.125 S");
    delayUnit.setSync (true);
    EXPECT_EQ (textAt ("DelayTimeL", 0.25f), "1/4 Beats");
    EXPECT_EQ (textAt ("DelayTimeL", 0.4f), "3/8 Beats");
    EXPECT_EQ (textAt ("DelayTimeR", 1.5f), "1 1/2 Beats");

    // The PPC LFO period: seconds, then the beat text of the value itself.
    ppcLfoUnit.setSync (false);
    EXPECT_EQ (textAt ("PPCLfoRate", 2.0f), "1 S");
    ppcLfoUnit.setSync (true);
    ppcLfoUnit.setTempo (90.0);
    EXPECT_EQ (textAt ("PPCLfoRate", 2.0f), "2 Beats");
    EXPECT_NEAR (valueFor ("PPCLfoRate", "1/4 Beats"), 0.25f, 1e-3f);
}

TEST_F (TarnexTexts, EveryParsedTextReadsBack)
{
    const float positions[] = { 0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f };

    // The units in each of their display modes: seconds (never synced), milliseconds, beats.
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);

        for (auto* unit : { &ppcLfoUnit, &xmodUnit, &delayUnit })
        {
            if (mode > 0)
                unit->setSync (mode == 2);

            unit->setTempo (100.0);
        }

        for (auto* p : processor.getParameters())
        {
            auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto& id = ranged.getParameterID();

            for (const float position : positions)
            {
                const auto text = ranged.getText (position, 100);
                const float read = ranged.getValueForText (text);
                const float value = ranged.convertFrom0to1 (position);

                // Not read back by design: the synced LFO frequency text has no reading, and
                // typed modulation times start at 1/64 beat.
                if (id == "LFOFreq" && text.endsWith ("Beats"))
                    continue;

                const bool modulationTime = id.endsWith ("LfoFadeIn") || id.endsWith ("EnvAttack") || id.endsWith ("EnvDecay")
                                         || id.endsWith ("EnvSusTime") || id.endsWith ("EnvRelease");

                if (modulationTime && value < 1.0f / 64.0f)
                    continue;

                // The same text, or (where six digits cannot hold the value exactly) the same
                // value to the text's precision.
                if (ranged.getText (read, 100) != text)
                {
                    EXPECT_NEAR (ranged.convertFrom0to1 (read), value, 5e-5f * std::max (std::abs (value), 1e-3f))
                        << id << " at " << position << ": " << text << " reads back as " << ranged.getText (read, 100);
                }
            }
        }
    }
}

} // namespace
