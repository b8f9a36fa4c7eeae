/*
 * Checks the XLfo modulator: which oscillator a shape index selects, how phase, period and fade
 * move with samples and tempo, and when the destination is snapped or asked to ramp. Cases run on
 * a fresh LfoRig whose settings go through the host parameters and the queue drains, while notes
 * and advances are called on the LFO directly. Phase is read from the oscillator inside the LFO's
 * bank and serves as the main evidence of a restart. Raising the depth above its threshold
 * restarts the phase, so tests that measure phase set the depth before they advance.
 */
#include "ModulatorTestRig.h"

#include "support/AllocationCounter.h"

#include "core/xmod/XLfo.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

using Shape = ohm::dsp::Lfo;

// Choices that have to be made before the parameters and the LFO are built.
struct LfoRigOptions
{
    // Adds the retrigger switch as an eighth parameter. Without it, the resync value alone decides
    // whether a note restarts the phase.
    bool withRetrigger = false;
    // Lower end of the depth range; -1 makes negative amounts reachable.
    float depthStart = 0.0f;
    // Shapes that the index selects from, in order. Left empty, every shape is allowed.
    juce::Array<Shape::WfType> shapes;
};

std::vector<std::unique_ptr<juce::RangedAudioParameter>> lfoParameters (const LfoRigOptions& options)
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    const auto id = [] (const char* suffix) { return ModulatorRigBase::prefix + suffix; };
    list.push_back (makeLinear (id ("LfoRate"), 0.0f, 256.0f, 2.0f));   // 1 s at 120 bpm
    list.push_back (makeLinear (id ("LfoDepth"), options.depthStart, 1.0f, 0.0f));
    list.push_back (makeInt (id ("LfoShape"), 0, 11, 0));
    list.push_back (makeLinear (id ("LfoSnH"), 0.0f, 1.0f, 0.0f));
    list.push_back (makeLinear (id ("LfoSmooth"), 0.0f, 1.0f, 0.0f));
    list.push_back (makeLinear (id ("LfoResync"), 0.0f, 1.0f, 0.0f));
    list.push_back (makeLinear (id ("LfoFadeIn"), 0.0f, 256.0f, 0.0f));

    // The switch is left out entirely rather than set to 0, because an LFO without it behaves
    // differently from one whose switch is off: at resync 0.3 the former restarts on a note and
    // the latter runs free.
    if (options.withRetrigger)
        list.push_back (makeInt (id ("LfoRetrigger"), 0, 1, 0));

    return list;
}

struct LfoRig : ModulatorRigBase
{
    explicit LfoRig (LfoRigOptions options = {})
        : ModulatorRigBase (lfoParameters (options)), lfo (owner, unit, options.shapes)
    {
        // Same order as in the envelope's rig: queue owner and rate first, then the parameters,
        // then a drain that delivers their host values.
        lfo.setQueueOwner (&queues);
        lfo.setSampleRate (rate);
        lfo.attachParameters (processor.state, prefix);
        settle();
    }

    // Position within the cycle as a fraction, so 0.25 is a quarter period.
    double phase() const { return lfo.getBank().getOscillator().getPhase(); }

    XLfo lfo;
};

// A shorter list in an order of its own, so that an index means something else than in the full
// list: 2 is rampUp here, but a triangle's neighbour with oscillator type 2 there.
const juce::Array<Shape::WfType> productShapes { Shape::sine, Shape::triangle, Shape::rampUp, Shape::rampDown,
                                                 Shape::square, Shape::unipolarSquare, Shape::brownNoise, Shape::random };

TEST (XLfoTest, FirstParameterPassDeliversTheHostValues)
{
    LfoRig rig;
    EXPECT_FLOAT_EQ (rig.lfo.getBank().getPeriod(), 1.0f);
    EXPECT_FALSE (rig.lfo.isEnabled());
    EXPECT_FALSE (rig.lfo.isFreeRunning());   // resync 0 without a retrigger switch: restart at 0
    EXPECT_EQ (rig.lfo.getNumSubParameters(), 7);
    EXPECT_EQ (rig.lfo.getAllowedShapes().size(), Shape::numShapes);

    LfoRig withRetrigger ({ true, 0.0f, {} });
    EXPECT_EQ (withRetrigger.lfo.getNumSubParameters(), 8);
}

TEST (XLfoTest, ShapeIndexPicksOscillatorAndPolarity)
{
    struct Case
    {
        bool productList;
        int index;
        int oscillatorType;
        float polarity;
    };

    // Falling ramps have no oscillator of their own: index 5 of the full list, like index 3 of the
    // product list, uses type 3 with polarity -1. The product rows look up the shape first, so
    // index 4 is square and gives type 2, the same as index 2 of the full list.
    const Case cases[] = {
        { false, 0, 0, 1.0f },  { false, 1, 1, 1.0f },  { false, 2, 2, 1.0f },   { false, 3, 3, 1.0f },
        { false, 4, 4, 1.0f },  { false, 5, 3, -1.0f }, { false, 6, 4, -1.0f },  { false, 7, 10, 1.0f },
        { false, 8, 6, 1.0f },  { false, 9, 7, 1.0f },  { false, 10, 7, 1.0f },  { false, 11, 8, 1.0f },
        { true, 2, 3, 1.0f },   { true, 3, 3, -1.0f },  { true, 4, 2, 1.0f },    { true, 5, 8, 1.0f },
        { true, 6, 6, 1.0f },   { true, 7, 10, 1.0f },
        { true, 8, 0, 1.0f },   { true, 9, 0, 1.0f },   { true, 11, 0, 1.0f },   // past the list: sine
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.productList ? "product list" : "every shape") << ", index " << c.index);
        LfoRig rig ({ false, 0.0f, c.productList ? productShapes : juce::Array<Shape::WfType>() });

        // Start from a shape whose oscillator differs from every expectation's fallback.
        rig.set ("LfoShape", 7.0f);
        ASSERT_EQ (rig.lfo.getBank().getOscillatorType(), 10);

        rig.set ("LfoShape", static_cast<float> (c.index));
        EXPECT_EQ (rig.lfo.getBank().getOscillatorType(), c.oscillatorType);
        EXPECT_EQ (rig.lfo.getPolarity(), c.polarity);
    }
}

TEST (XLfoTest, ShapeChangesKeepThePhaseAndRampDownMirrorsRampUp)
{
    LfoRig rig;
    rig.set ("LfoShape", static_cast<float> (Shape::rampUp));
    // From here on the LFO is enabled, and its phase starts at 0.
    rig.set ("LfoDepth", 1.0f);
    rig.lfo.advance (14400.0f);   // phase 0.3 of a 1 s period
    ASSERT_NEAR (rig.phase(), 0.3, 1e-9);
    // The rising ramp is 2 * phase - 1, so 0.3 gives -0.4. Turning it into a falling ramp flips
    // the sign to 0.4 at the same phase.
    EXPECT_NEAR (rig.lfo.getNextValue(), -0.4f, 1e-5f);

    rig.set ("LfoShape", static_cast<float> (Shape::rampDown));
    EXPECT_NEAR (rig.phase(), 0.3, 1e-9);
    EXPECT_NEAR (rig.lfo.getNextValue(), 0.4f, 1e-5f);

    // Passing through sine changes the oscillator twice without an advance between, and the phase
    // has to survive both. The triangle at 0.3 is |1.2 - 2| - 1 = -0.2.
    rig.set ("LfoShape", static_cast<float> (Shape::sine));
    rig.set ("LfoShape", static_cast<float> (Shape::triangle));
    EXPECT_EQ (rig.lfo.getBank().getOscillatorType(), 1);
    EXPECT_NEAR (rig.phase(), 0.3, 1e-9);
    EXPECT_NEAR (rig.lfo.getNextValue(), std::abs (4.0f * 0.3f - 2.0f) - 1.0f, 1e-5f);
}

TEST (XLfoTest, SampleAndHoldTakesTheValueAtTheLastBoundaryOfAPass)
{
    struct Case
    {
        int passLength;
        float held;
    };

    // A saw of 32768 samples holding for a quarter: boundaries every 8192 samples.
    const Case cases[] = {
        { 4096, -1.0f },
        { 8192, -0.5f },
        { 20480, 0.0f },   // two boundaries: the value at the second, not at the end of the pass
        { 27000, 0.5f },   // three boundaries
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pass of " << c.passLength);
        LfoRig rig;
        // With a period of 1 s the cycle is 32768 samples. A power of two keeps the phase step
        // exact in binary, so boundaries fall precisely on multiples of 8192.
        rig.lfo.setSampleRate (32768.0f);
        rig.set ("LfoShape", static_cast<float> (Shape::rampUp));
        rig.set ("LfoSnH", 0.25f);
        rig.set ("LfoDepth", 1.0f);
        ASSERT_NEAR (rig.lfo.getNextValue(), -1.0f, 1e-6f);

        // The held value comes from the boundary while the phase covers the whole pass. In 20480
        // samples the last boundary is at 16384, phase 0.5, where the saw is 0; at the end of the
        // pass, phase 0.625, it would be 0.25.
        rig.lfo.advance (static_cast<float> (c.passLength));
        EXPECT_NEAR (rig.lfo.getNextValue(), c.held, 1e-5f);
        EXPECT_NEAR (rig.phase(), c.passLength / 32768.0, 1e-9);
    }
}

TEST (XLfoTest, RateInBeatsFollowsTheTempo)
{
    struct Case
    {
        double bpm;
        float beats;
        float period;
    };

    // The period is beats * 60 / bpm seconds, so 3 beats at 90 bpm last 2 s.
    const Case cases[] = {
        { 120.0, 2.0f, 1.0f },
        { 120.0, 1.0f, 0.5f },
        { 60.0, 1.0f, 1.0f },
        { 90.0, 3.0f, 2.0f },
        { 120.0, 1.0f / 64.0f, 1.0f / 128.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.beats << " beats at " << c.bpm << " bpm");
        LfoRig rig;
        // Set before the rate, so that the rate's beats are converted with this tempo.
        rig.unit.tempo = c.bpm;
        rig.set ("LfoRate", c.beats);
        rig.set ("LfoDepth", 1.0f);
        EXPECT_FLOAT_EQ (rig.lfo.getBank().getPeriod(), c.period);

        // About a quarter period moves the oscillator about a quarter cycle.
        const double cycle = static_cast<double> (c.period) * ModulatorRigBase::rate;
        // Cutting to whole samples can miss the exact quarter: a cycle of 375 samples gives 93
        // instead of 93.75. The expected phase is therefore taken from the samples actually
        // advanced.
        const int samples = static_cast<int> (cycle / 4.0);
        rig.lfo.advance (static_cast<float> (samples));
        EXPECT_NEAR (rig.phase(), samples / cycle, 1e-6);
    }
}

TEST (XLfoTest, TempoChangeRescalesPeriodAndFadeTime)
{
    LfoRig rig;
    rig.set ("LfoRate", 1.0f);
    rig.set ("LfoFadeIn", 1.0f);
    ASSERT_FLOAT_EQ (rig.lfo.getBank().getPeriod(), 0.5f);
    ASSERT_FLOAT_EQ (rig.lfo.getFadeTime(), 0.5f);

    rig.unit.tempo = 60.0;
    // Both times are kept in seconds and have to be recomputed from their beats; at 60 bpm one
    // beat grows from 0.5 s to 1 s.
    rig.lfo.updateTimebasedParameters();
    EXPECT_FLOAT_EQ (rig.lfo.getBank().getPeriod(), 1.0f);
    EXPECT_FLOAT_EQ (rig.lfo.getFadeTime(), 1.0f);
}

TEST (XLfoTest, AmountThresholdEnablesAndRestartsFromSilence)
{
    struct Case
    {
        const char* name;
        float depthStart;
        bool throughZero;   // switched off before the new amount
        float amount;
        bool enabled;
        bool silent;
        double phase;       // 0: restarted; 0.25: ran on
    };

    // The amount has to exceed 0.001 to switch the LFO on from 0, and only that restarts the
    // phase. A negative amount counts as enabled but gives an output of 0 and leaves the phase at
    // 0.25. Changing an amount that is already on does not restart anything.
    const Case cases[] = {
        { "exactly the threshold",    0.0f,  true,  0.001f,  false, true,  0.25 },
        { "just above the threshold", 0.0f,  true,  0.0011f, true,  false, 0.0 },
        { "negative amount",          -1.0f, true,  -0.5f,   true,  true,  0.25 },
        { "raised while on",          0.0f,  false, 0.8f,    true,  false, 0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LfoRig rig ({ false, c.depthStart, {} });
        // The ramp is -1 at phase 0 and -0.5 at phase 0.25, so an output of 0 can only come from
        // the amount. A sine would be 0 at a restart anyway.
        rig.set ("LfoShape", static_cast<float> (Shape::rampUp));
        rig.set ("LfoDepth", 0.5f);
        rig.lfo.advance (12000.0f);
        ASSERT_NEAR (rig.phase(), 0.25, 1e-9);

        if (c.throughZero)
            rig.set ("LfoDepth", 0.0f);

        rig.set ("LfoDepth", c.amount);
        EXPECT_EQ (rig.lfo.isEnabled(), c.enabled);
        EXPECT_EQ (rig.lfo.getNextValue() == 0.0f, c.silent);
        EXPECT_NEAR (rig.phase(), c.phase, 1e-9);
    }
}

TEST (XLfoTest, EnabledChangesSnapOrQueueTheOwner)
{
    // A note start and a wake-up both leave the LFO triggered; none leaves it untriggered.
    enum Trigger { none, note, wake };

    struct Case
    {
        const char* name;
        Trigger trigger;
        float from;
        float to;
        int snaps;
        int rampRequests;
    };

    // In the wake rows the depth does not change, so the one request comes from activate itself,
    // and a disabled LFO makes none. The first row also shows that starting a note on an enabled
    // LFO does not ask the owner for a ramp.
    const Case cases[] = {
        { "switched off",                  note, 0.5f, 0.0f, 1, 0 },
        { "switched on while triggered",   note, 0.0f, 0.5f, 0, 1 },
        { "switched on while untriggered", none, 0.0f, 0.5f, 0, 0 },
        { "woken while enabled",           wake, 0.5f, 0.5f, 0, 1 },
        { "woken while disabled",          wake, 0.0f, 0.0f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LfoRig rig;
        rig.set ("LfoDepth", c.from);
        // Cleared before the trigger, not after it, so the counts include what activate and
        // startNote ask for.
        rig.owner.snaps = 0;
        rig.owner.rampRequests = 0;
        rig.owner.clearQueued();

        if (c.trigger == note)
            rig.lfo.startNote();
        else if (c.trigger == wake)
            rig.lfo.activate();

        EXPECT_EQ (rig.lfo.isTriggered(), c.trigger != none);

        rig.set ("LfoDepth", c.to);
        EXPECT_EQ (rig.owner.snaps, c.snaps);
        EXPECT_EQ (rig.owner.rampRequests, c.rampRequests);
    }
}

TEST (XLfoTest, FadeInGrowsFromMinus60DecibelsOverItsTime)
{
    struct Case
    {
        float fadeBeats;
        int samples;
        double gain;
    };

    // 1/64 beat at 120 bpm and 48000 Hz: 375 samples.
    const Case cases[] = {
        { 0.0f, 0, 1.0 },
        { 1.0f / 65536.0f, 0, 1.0 },   // shorter than a sample: no fade
        { 1.0f / 64.0f, 0, 0.001 },
        { 1.0f / 64.0f, 125, 0.01 },
        { 1.0f / 64.0f, 250, 0.1 },
        { 1.0f / 64.0f, 375, 1.0 },
        { 1.0f / 64.0f, 1000, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fadeBeats << " beats, " << c.samples << " samples in");
        LfoRig rig;
        rig.set ("LfoFadeIn", c.fadeBeats);
        rig.set ("LfoDepth", 0.5f);
        rig.lfo.startNote();

        // Without an advance, the zero rows read the gain exactly as startNote left it.
        if (c.samples > 0)
            rig.lfo.advance (static_cast<float> (c.samples));

        // The tolerance scales with the gain, since a fixed one would be too loose at 0.001.
        EXPECT_NEAR (rig.lfo.getFadeGain(), c.gain, c.gain * 1e-5);
        EXPECT_NEAR (rig.lfo.getNextValue(), 0.5 * rig.lfo.getBank().getOutput() * c.gain, 1e-6);
    }
}

TEST (XLfoTest, NoteStartJumpsToTheRestartPhaseUnlessFreeRunning)
{
    struct Case
    {
        const char* name;
        bool withRetrigger;
        float retrigger;
        float resync;
        bool freeRunning;
        double phaseAfterNote;
    };

    // With the switch present, it alone decides: on restarts even at resync 1, where the phase is
    // limited to 0.99, and off runs free at 0.3. Without it, a resync of 0.99 or more means free
    // running, and lower values are the restart phase.
    const Case cases[] = {
        { "resync at the limit runs free",  false, 0.0f, 0.99f, true,  0.25 },
        { "resync below the limit",         false, 0.0f, 0.5f,  false, 0.5 },
        { "resync 0",                       false, 0.0f, 0.0f,  false, 0.0 },
        { "retrigger on, phase 1 limited",  true,  1.0f, 1.0f,  false, 0.99 },
        { "retrigger on, phase 0.3",        true,  1.0f, 0.3f,  false, 0.3 },
        { "retrigger off runs free",        true,  0.0f, 0.3f,  true,  0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LfoRig rig ({ c.withRetrigger, 0.0f, {} });

        if (c.withRetrigger)
            rig.set ("LfoRetrigger", c.retrigger);

        rig.set ("LfoResync", c.resync);
        // The fade lasts 375 samples and is long over after the 12000 below, so its restart shows
        // as a drop from 1 to 0.001.
        rig.set ("LfoFadeIn", 1.0f / 64.0f);
        rig.set ("LfoDepth", 0.5f);
        rig.lfo.advance (12000.0f);
        ASSERT_NEAR (rig.phase(), 0.25, 1e-9);
        ASSERT_DOUBLE_EQ (rig.lfo.getFadeGain(), 1.0);

        rig.lfo.startNote();
        EXPECT_EQ (rig.lfo.isFreeRunning(), c.freeRunning);
        EXPECT_NEAR (rig.phase(), c.phaseAfterNote, 1e-6);
        EXPECT_TRUE (rig.lfo.isTriggered());
        EXPECT_NEAR (rig.lfo.getFadeGain(), 0.001, 1e-9);   // the fade restarts in any case
    }
}

TEST (XLfoTest, ResetRestartsPhaseAndFade)
{
    LfoRig rig;
    rig.set ("LfoFadeIn", 1.0f / 64.0f);
    rig.set ("LfoDepth", 0.5f);
    rig.lfo.advance (12000.0f);

    // With resync at its default of 0 the phase returns to exactly 0, and the fade starts over as
    // it does for a note.
    rig.lfo.reset();
    EXPECT_EQ (rig.phase(), 0.0);
    EXPECT_NEAR (rig.lfo.getFadeGain(), 0.001, 1e-9);
}

TEST (XLfoTest, AudioThreadOperationsDoNotAllocate)
{
    LfoRig rig;
    // Smoothing, hold and fade are all switched on so that their code runs under the counter as
    // well.
    rig.set ("LfoDepth", 0.7f);
    rig.set ("LfoSnH", 0.1f);
    rig.set ("LfoSmooth", 0.2f);
    rig.set ("LfoFadeIn", 0.5f);
    float sum = 0.0f;

    AllocationCounter counter;

    for (int shape = 0; shape < Shape::numShapes; ++shape)
    {
        // Called directly, because setting it through the rig would build a parameter id string
        // and allocate. The 3200 samples per shape stay within the fade of 12000, so each shape
        // runs with a gain that is still rising.
        rig.lfo.setShape (static_cast<float> (shape));
        rig.lfo.startNote();

        for (int pass = 0; pass < 100; ++pass)
        {
            rig.lfo.advance (32.0f);
            // Absolute values keep the positive and negative halves of a shape from cancelling in
            // the sum.
            sum += std::abs (rig.lfo.getNextValue());
        }
    }

    rig.lfo.reset();
    rig.lfo.updateTimebasedParameters();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_GT (sum, 0.0f);
}

} // namespace
} // namespace korvane::test
