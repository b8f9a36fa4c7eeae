/*
 * Checks that the modulation stage's contributions arrive at the real filter, LFO and oscillator
 * stages, and that gain goes to a callback instead. RoutedVoice wires these stages together
 * through the router. A test sets an amount, sends a control value and reads the contribution back
 * from the receiving stage. Either change makes the modulation stage send again, so the order of
 * the two does not matter for the result.
 */
#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/MacroStage.h"
#include "dunmoor/stages/ModulationRouter.h"
#include "dunmoor/stages/ModulationStage.h"
#include "dunmoor/stages/OscillatorStage.h"
#include "dunmoor/stages/VCFStage.h"

#include "core/macros/MacroManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace
{

using Osc = Dunmoor::Stages::OscillatorStage;
using S = Dunmoor::Stages::ModulationSource;

// Built on first use and then shared, so the voices created for each case do not build their own
// set. The stages get it by reference, and it outlives them.
Dunmoor::DSP::Wavetables& tables()
{
    static Dunmoor::DSP::Wavetables set;
    return set;
}

/** The receiving stages of one voice with the modulation stage routed into them. */
struct RoutedVoice
{
    // Members are initialised in the order they are declared, not in the order of this list. The
    // processor comes first because the others use its state, and the router follows the stages it
    // refers to. The callback captures this, so a RoutedVoice must stay where it was built and not
    // be copied or moved.
    RoutedVoice()
        : macros (processor.state()),
          filter (processor.state(), &xmodUnit, macros),
          lfo (processor.state(), &xmodUnit, &lfoUnit, macros, tables()),
          oscillators (processor.state(), &xmodUnit, macros, tables()),
          macro (processor.state(), &xmodUnit, macros, 0),
          router (filter, lfo, oscillators,
                  [this] (S source, float amount, float value) { gainSource = source; gainAmount = amount; gainValue = value; }),
          modulation (processor.state(), macros, router, macro)
    {
    }

    // Runs only the modulation stage's queue, four rounds of 32 samples, so that the new amount is
    // in force on return. The receiving stages' own queues are not run here.
    void setAmount (const char* id, float amount)
    {
        processor.set (id, amount);

        for (int i = 0; i < 4; ++i)
            modulation.processQueuedParameters (32);
    }

    void sendControl (S source, float value)
    {
        // The voice hands every value to the receiving stages before the modulation stage.
        switch (source)
        {
            case S::velocity:
                for (auto* stage : receivers()) stage->setVelocity (value);
                modulation.setVelocity (value);
                break;
            case S::aftertouch:
                for (auto* stage : receivers()) stage->setAftertouch (value);
                modulation.setAftertouch (value);
                break;
            case S::controlWheel:
                for (auto* stage : receivers()) stage->setControlWheel (value);
                modulation.setControlWheel (value);
                break;
        }
    }

    std::array<Dunmoor::Processing::AudioProcessorBase*, 4> receivers() { return { &filter, &lfo, &oscillators, &macro }; }

    dunmoor_test::ParameterSetProcessor processor;
    korvane::ohm::mppi::TimeUnit xmodUnit;
    korvane::ohm::mppi::TimeUnit lfoUnit;
    korvane::MacroManager macros;
    Dunmoor::Stages::VCFStage filter;
    Dunmoor::Stages::LFOStage lfo;
    Dunmoor::Stages::OscillatorStage oscillators;
    Dunmoor::Stages::MacroStage macro;
    // The gain fields are declared before the router and the modulation stage, so their initial
    // values cannot overwrite something the callback stored during construction. The tests never
    // send the wheel or -1 for gain, so a callback that did not run shows up.
    S gainSource = S::controlWheel;
    float gainAmount = 0.0f, gainValue = -1.0f;
    Dunmoor::Stages::ModulationRouter router;
    Dunmoor::Stages::ModulationStage modulation;
};

TEST (ModulationRouter, EachControlReachesTheStageThatUsesIt)
{
    struct Case
    {
        const char* amountId;
        S source;
        bool squared;
        std::function<float (RoutedVoice&)> received;
    };

    // Makes a reader for one oscillator destination and control. The inner lambda captures both by
    // value, because it is called long after this one has returned.
    const auto osc = [] (int destination, S source)
    {
        return [destination, source] (RoutedVoice& v)
        {
            switch (source)
            {
                case S::velocity:     return v.oscillators.getVelocityContribution (destination);
                case S::aftertouch:   return v.oscillators.getAftertouchContribution (destination);
                case S::controlWheel: return v.oscillators.getControlWheelContribution (destination);
            }
            return 0.0f;
        };
    };

    // The third column tells whether the control value is squared before it is scaled. With amount
    // 0.6 and control 0.5, a squared row expects 0.6 * 0.25 = 0.15 and a linear one 0.3.
    const Case cases[] = {
        { "VelDestAmountFilterFreq",      S::velocity,     true,  [] (RoutedVoice& v) { return v.filter.getModulationContribution (S::velocity); } },
        { "AftDestAmountFilterFreq",      S::aftertouch,   true,  [] (RoutedVoice& v) { return v.filter.getModulationContribution (S::aftertouch); } },
        { "CtrlDestAmountFilterFreq",     S::controlWheel, true,  [] (RoutedVoice& v) { return v.filter.getModulationContribution (S::controlWheel); } },
        { "VelDestAmountLfoRate",         S::velocity,     false, [] (RoutedVoice& v) { return v.lfo.getVelocityRateContribution(); } },
        { "AftDestAmountLfoRate",         S::aftertouch,   false, [] (RoutedVoice& v) { return v.lfo.getAftertouchRateContribution(); } },
        { "VelDestAmountOscsMixerLevel",  S::velocity,     true,  osc (Osc::mixDestination, S::velocity) },
        { "AftDestAmountOsc2FineTune",    S::aftertouch,   false, osc (Osc::osc2FineTuneDestination, S::aftertouch) },
        { "CtrlDestAmountSubFm",          S::controlWheel, false, osc (Osc::subFmDestination, S::controlWheel) },
        { "VelDestAmountNoise",           S::velocity,     true,  osc (Osc::noiseDestination, S::velocity) },
        { "AftDestAmountOsc1ModLfo",      S::aftertouch,   false, osc (Osc::osc1LfoDepthDestination, S::aftertouch) },
        { "CtrlDestAmountOsc1ModPwm",     S::controlWheel, false, osc (Osc::osc1PulseWidthDestination, S::controlWheel) },
        { "VelDestAmountOsc2ModLfo",      S::velocity,     true,  osc (Osc::osc2LfoDepthDestination, S::velocity) },
        { "CtrlDestAmountOsc2ModPwm",     S::controlWheel, false, osc (Osc::osc2PulseWidthDestination, S::controlWheel) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amountId);
        RoutedVoice voice;
        voice.setAmount (c.amountId, 0.6f);
        voice.sendControl (c.source, 0.5f);
        EXPECT_FLOAT_EQ (c.received (voice), 0.6f * (c.squared ? 0.25f : 0.5f));

        // No control is sent again here, so the amount change alone has to clear the contribution
        // in the receiving stage.
        voice.setAmount (c.amountId, 0.0f);
        EXPECT_EQ (c.received (voice), 0.0f);
    }
}

TEST (ModulationRouter, GainReachesTheVoiceWithAmountAndValue)
{
    RoutedVoice voice;
    voice.setAmount ("AftDestAmountGain", -0.5f);
    voice.sendControl (S::aftertouch, 0.75f);
    EXPECT_EQ (voice.gainSource, S::aftertouch);
    EXPECT_FLOAT_EQ (voice.gainAmount, -0.5f);
    EXPECT_FLOAT_EQ (voice.gainValue, 0.75f);

    // No velocity has been sent, yet the amount change calls back with the value the stage already
    // holds. Amount and value arrive separately, before any curve is applied.
    voice.setAmount ("VelDestAmountGain", 1.0f);
    EXPECT_EQ (voice.gainSource, S::velocity);
    EXPECT_FLOAT_EQ (voice.gainAmount, 1.0f);
    EXPECT_FLOAT_EQ (voice.gainValue, 1.0f);   // the velocity a voice holds before its first note
}

} // namespace
