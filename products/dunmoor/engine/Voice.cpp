/*
 * Renders one synthesiser voice to a left and a right channel and turns parameter, note and
 * controller changes into settings of its stages. Audio is made in chunks: the parameter queues
 * are drained, then the envelopes, LFO, oscillators and filters run in that order, followed by the
 * high-pass stage, amplitude envelope, level and panning. The stages hand samples to each other
 * through scratch blocks whose pointers are wired up in the constructor, not through arguments.
 * Notes, wheels, tempo and sample rate are passed on by calling the base class first and then a
 * tuple of stages. A voice whose envelopes have come to rest falls asleep and can skip its passes
 * until something needs delivering.
 */
#include "dunmoor/engine/Voice.h"

#include "core/dsp/FloatLanes.h"

#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/engine/ModStreamLinker.h"
#include "dunmoor/parameters/KeyboardModeChoice.h"
#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/sequencer/Sequencer.h"
#include "upb/PatchManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Dunmoor
{

namespace
{
namespace Ids = Dunmoor::ParameterIds;

// Rows of the variation table and what they scale.
enum VintageRow : int
{
    // These values index vintageTable directly, so moving a row there means changing its number
    // here. The two oscillator entries each open a run of four rows, 13 to 16 and 17 to 20, which
    // is why the next entry starts at 21.
    filterCutoffRow = 0,
    filterResonanceRow = 1,
    filterEnvelopeRow = 2,
    filterLfoRow = 3,
    envelopeAttackRow = 8,
    envelopeDecayRow = 9,
    envelopeSustainRow = 10,
    envelopeReleaseRow = 11,
    subFmRow = 12,
    osc1FrequencyRow = 13,   // followed by envelope depth, LFO depth, pulse width
    osc2FrequencyRow = 17,
    glideRow = 21,
    lfoRateRow = 22,
    lfoDelayRow = 23
};

// Fixed per-voice deviations, column = voice index. Each row stays within a quarter of its
// range; rows 4-7 are unused.
constexpr float vintageTable[Voice::numVintageRows][Voice::numVoices] = {
    { 0.159113f, 0.072272f, 0.168550f, 0.146858f, -0.033430f, 0.144149f, 0.226497f, -0.045248f, -0.142491f, -0.058387f, 0.172684f, 0.048985f, 0.203910f, 0.221403f, 0.048078f, 0.154895f }, // 0
    { 0.193568f, 0.098182f, -0.235517f, -0.038827f, 0.067134f, -0.189916f, 0.227281f, 0.027492f, -0.198318f, 0.167422f, 0.022996f, 0.015608f, 0.016169f, 0.222595f, 0.222715f, 0.154912f }, // 1
    { 0.043369f, -0.133394f, -0.204181f, 0.085941f, -0.134311f, -0.234327f, -0.238421f, 0.018350f, 0.106316f, 0.218076f, -0.170976f, -0.124725f, 0.079235f, 0.141200f, 0.081964f, 0.062469f }, // 2
    { 0.115578f, 0.146001f, 0.223970f, 0.001981f, -0.007334f, -0.170631f, 0.165048f, -0.008075f, 0.177175f, 0.027405f, -0.118649f, -0.104290f, 0.177050f, -0.179977f, 0.215613f, -0.090765f }, // 3
    { 0.175852f, -0.091106f, 0.131455f, -0.069958f, 0.052744f, 0.069387f, -0.234706f, -0.139031f, 0.114663f, 0.236889f, -0.000255f, 0.060898f, 0.173677f, -0.095161f, -0.017947f, 0.052044f }, // 4
    { 0.239400f, -0.010899f, -0.010572f, 0.163018f, 0.226281f, -0.229775f, -0.125696f, -0.149678f, 0.093811f, -0.056528f, -0.175287f, -0.039892f, 0.056797f, -0.093982f, -0.016581f, 0.002728f }, // 5
    { 0.211858f, 0.015769f, -0.064659f, 0.230060f, 0.012694f, -0.110057f, -0.076664f, -0.054924f, 0.032915f, -0.235010f, 0.082452f, 0.196529f, 0.031111f, 0.112039f, -0.008590f, -0.097502f }, // 6
    { 0.097263f, -0.158445f, -0.001712f, -0.221548f, 0.005479f, 0.152664f, 0.106804f, 0.083338f, 0.058463f, 0.182052f, -0.038752f, 0.215090f, 0.237141f, -0.181345f, -0.239964f, -0.224633f }, // 7
    { -0.047319f, 0.188569f, -0.082349f, -0.184767f, -0.189905f, -0.049345f, -0.114949f, -0.166961f, 0.008789f, 0.079856f, 0.139672f, 0.045835f, 0.023097f, 0.161514f, -0.015326f, -0.216132f }, // 8
    { -0.033458f, -0.146111f, -0.076946f, 0.097461f, 0.092756f, 0.152684f, -0.003854f, -0.121156f, -0.029705f, 0.044549f, 0.230722f, -0.217137f, 0.196369f, 0.102638f, 0.131049f, 0.122619f }, // 9
    { -0.157238f, -0.149411f, -0.210991f, 0.009936f, 0.091597f, -0.239590f, -0.157872f, -0.097135f, 0.175319f, -0.221130f, 0.151949f, -0.005605f, -0.103714f, 0.151926f, 0.090030f, -0.077861f }, // 10
    { -0.127258f, 0.193177f, 0.179007f, 0.134618f, 0.066369f, -0.067151f, -0.067973f, -0.235760f, 0.003317f, -0.192784f, 0.031215f, -0.033304f, 0.223915f, 0.120234f, -0.166355f, -0.030710f }, // 11
    { 0.076467f, 0.079892f, 0.066907f, -0.118353f, -0.130436f, -0.126831f, 0.201291f, -0.013320f, -0.086700f, 0.200570f, 0.058094f, -0.211846f, -0.149262f, 0.023848f, 0.000670f, 0.156120f }, // 12
    { -0.000828f, 0.000174f, 0.000254f, 0.000439f, -0.000205f, -0.000406f, -0.000743f, -0.000657f, -0.000777f, 0.000213f, 0.000984f, -0.000214f, -0.000604f, 0.000884f, 0.000062f, 0.000031f }, // 13
    { -0.062787f, -0.108823f, 0.238172f, -0.084506f, 0.192063f, -0.114230f, -0.056672f, -0.070738f, 0.150582f, 0.101144f, 0.190959f, 0.197206f, -0.078125f, 0.131567f, 0.077187f, 0.209671f }, // 14
    { 0.221530f, 0.075938f, -0.036758f, 0.112644f, -0.025187f, 0.115668f, 0.078417f, 0.056967f, 0.005642f, -0.172259f, 0.166006f, 0.147385f, 0.211580f, -0.194822f, 0.232126f, -0.019493f }, // 15
    { -0.079268f, -0.011840f, -0.014275f, -0.192369f, 0.026414f, -0.137301f, -0.062217f, -0.072716f, 0.070137f, 0.170241f, 0.039139f, -0.019579f, -0.070782f, -0.167957f, -0.085549f, -0.051035f }, // 16
    { -0.001075f, 0.000156f, 0.001106f, -0.000287f, 0.000504f, -0.000067f, 0.000380f, 0.001033f, -0.001075f, 0.001134f, 0.000454f, 0.001200f, -0.000925f, 0.001182f, 0.000886f, 0.000943f }, // 17
    { -0.117256f, -0.176686f, -0.182374f, 0.031685f, 0.084537f, -0.207270f, -0.151852f, 0.013618f, -0.075530f, 0.206202f, 0.105572f, -0.060407f, -0.126774f, 0.170104f, -0.126944f, 0.000461f }, // 18
    { -0.084892f, 0.004079f, 0.228308f, -0.188081f, 0.199714f, -0.088656f, 0.187368f, -0.212434f, 0.142729f, -0.018386f, -0.015826f, -0.082538f, -0.051761f, 0.222366f, -0.222041f, 0.170257f }, // 19
    { 0.174443f, -0.117074f, -0.010688f, -0.232440f, 0.144123f, -0.040055f, -0.096592f, 0.210605f, -0.206401f, -0.080037f, -0.196331f, -0.095939f, 0.050148f, -0.190054f, 0.238335f, 0.096779f }, // 20
    { -0.058831f, 0.116877f, -0.235116f, -0.236030f, -0.180428f, 0.203114f, -0.197202f, 0.072319f, -0.160561f, 0.148829f, 0.006548f, 0.198408f, 0.034612f, -0.175629f, -0.194426f, -0.083844f }, // 21
    { -0.000736f, -0.000505f, -0.002080f, 0.001480f, -0.002019f, -0.001284f, 0.001822f, 0.001587f, -0.001696f, -0.000184f, 0.001809f, -0.001927f, 0.000377f, -0.002390f, -0.000494f, 0.002024f }, // 22
    { -0.000193f, -0.001779f, 0.001548f, -0.001183f, -0.000543f, -0.000771f, 0.000813f, -0.002102f, -0.001902f, 0.000898f, 0.000278f, -0.001994f, -0.002111f, -0.001054f, -0.000993f, 0.001368f }, // 23
};

// reset() writes these two values into otherwise zero audio blocks. Both are ordinary floats, far
// above the smallest normal float of about 1.2e-38, and far too small to be heard.
constexpr float denormalGuardHigh = 5.0e-20f;
constexpr float denormalGuardLow = -1.0e-20f;

/** Calls fn on each stage of the tuple, in order. */
template <typename Stages, typename Fn>
void forEach (Stages stages, Fn&& fn)
{
    // The comma fold fixes the order of the calls from first to last. The tuple arrives by value,
    // so it has to hold references, as the std::tie in fadeOut() does; with plain values fn would
    // change copies and the real stages would stay as they were.
    std::apply ([&fn] (auto&... stage) { (fn (stage), ...); }, stages);
}

float stretchPitch (float pitch) noexcept
{
    // Octave shift, unison offset and bend can carry a pitch outside 0 to 127. Clamping first
    // keeps d within half a unit of zero, so the result lies between 0.5 and 127.5.
    const auto p = juce::jlimit (0.0f, 127.0f, pitch);
    const auto d = static_cast<double> (p) / 127.0 - 0.5;
    return p + static_cast<float> (2.0 * d * d);
}
} // namespace

//==============================================================================
float Voice::VintageRecord::factor (int row) const noexcept
{
    // An amount of 0 gives exactly 1, which leaves the scaled setting alone. Voice 0 with an
    // amount of 0.5 gets 1 + 0.159113 * 0.5, about 1.08, for row 0. The row is not checked here,
    // so it must be below numVintageRows; the voice index was limited in initialiseTables().
    return 1.0f + table[static_cast<size_t> (row)][static_cast<size_t> (voiceIndex)] * amount;
}

// The lambda is called on the spot, which lets a const member be filled by loops from the plain
// array above.
const Voice::VintageRecord::Table Voice::VintageRecord::table = [] () constexpr
{
    Table t {};

    for (size_t r = 0; r < static_cast<size_t> (numVintageRows); ++r)
        for (size_t c = 0; c < static_cast<size_t> (numVoices); ++c)
            t[r][c] = vintageTable[r][c];

    return t;
}();

// Widths of the rows: 1 except for the two oscillator frequency rows and the two LFO rows.
// factor() does not multiply by them because the table entries are already scaled; row 13, for
// example, stays within a quarter of 0.005, that is 0.00125 either way.
const Voice::VintageRecord::Ranges Voice::VintageRecord::range = [] () constexpr
{
    Ranges ranges {};

    for (auto& entry : ranges)
        entry = 1.0f;

    ranges[13] = ranges[17] = 0.005f;
    ranges[22] = ranges[23] = 0.01f;
    return ranges;
}();

// Limits the index so that factor() cannot read past a table row, and starts with an amount of 0,
// so each factor is 1 until setVintage() is called.
void Voice::initialiseTables (VintageRecord& record, int index) noexcept
{
    record.voiceIndex = juce::jlimit (0, numVoices - 1, index);
    record.amount = 0.0f;
}

//==============================================================================
Voice::Voice (ScratchMemory& scratchMemory, juce::AudioProcessorValueTreeState& state,
              korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::ohm::mppi::TimeUnit* lfoTimeUnit,
              korvane::MacroManager& macros, DSP::Wavetables& tables, Xmod::ModStreamLinker& streamLinker,
              int index)
    : XModdedProcessor (&state, 44100.0f, xmodTimeUnit, &macros),
      voiceIndex (juce::jlimit (0, numVoices - 1, index)),
      scratch (scratchMemory),
      linker (&streamLinker),
      envelopeStage (state, xmodTimeUnit, macros),
      filterStage (state, xmodTimeUnit, macros),
      lfoStage (state, xmodTimeUnit, lfoTimeUnit, macros, tables),
      oscillatorStage (state, xmodTimeUnit, macros, tables),
      modulationRouter (filterStage, lfoStage, oscillatorStage,
                        [this] (Stages::ModulationSource source, float amount, float value)
                        { gainContribution (source, amount, value); }),
      macroStage (state, xmodTimeUnit, macros, voiceIndex),
      modulationStage (state, macros, modulationRouter, macroStage),
      panningStage (state, macros, voiceIndex),
      hpfStage (state, 44100.0f, xmodTimeUnit, macros),
      portamento (*xmodTimeUnit, 1, korvane::additiveModulation)
{
    initialiseTables (vintage, voiceIndex);

    // The smoother runs at a nominal rate of 1, so its time is given in samples. setSampleRate()
    // leaves it out for that reason: the glide is tied to the block length and not to the host's
    // rate.
    levelSmoother.setSampleRate (1.0f);
    levelSmoother.prepare();
    levelSmoother.setTime (static_cast<float> (maxBlockSize));
    levelSmoother.prepare();
    levelSmoother.reset (0.0f);

    setBlockPointers();
    oscillatorStage.resetOscillators();

    korvane::AudioProcessorBase* const queueOwners[] = {
        this, &envelopeStage, &filterStage, &lfoStage, &oscillatorStage,
        &macroStage, &modulationStage, &panningStage, &hpfStage
    };

    // The voice and its eight stages share one flag, so a single read tells whether a queue has
    // received something since renderEnvelopes() last cleared it. A new stage with queued
    // parameters has to join this list and the one in deliverCurrentValues().
    for (auto* queueOwner : queueOwners)
        queueOwner->setQueueNotice (&queueNotice);

    // Until the first tuning arrives the voices play at concert pitch, never at 0 Hz.
    oscillatorStage.setReferenceFrequency (defaultReferenceFrequency);

    initialiseParameters();

    for (auto* queueOwner : queueOwners)
        queueOwner->trimParameterList();

    deliverCurrentValues();
    reset();

    // patchLoaded() merely arms this job. renderEnvelopes() runs it at the start of a block, so
    // the filters are never snapped halfway through one.
    patchLoadedJob.job = [this] { filterStage.snapFiltersToTarget(); };
    patchLoadedJob.pending.store (false);
    constructed = true;
}

// The manager holds this voice as a listener, so it must still be alive here, or have been
// detached earlier with setPatchManager (nullptr).
Voice::~Voice()
{
    if (patchManager != nullptr)
        patchManager->removeListener (this);
}

// Connects writers and readers. The oscillators mix into the mono block, and the filter, the
// high-pass stage and renderOutput() then work on that same block in turn. The second envelope and
// the LFO feed both oscillators and filter, while the first envelope feeds the oscillators and the
// final amplitude. The stages keep these pointers, so the scratch memory must stay in place as
// long as they render.
void Voice::setBlockPointers()
{
    auto* mono = scratch.block (ScratchMemory::monoBlock);
    auto* env1 = scratch.block (ScratchMemory::envelope1Block);
    auto* env2 = scratch.block (ScratchMemory::envelope2Block);
    auto* lfo = scratch.block (ScratchMemory::lfoBlock);

    envelopeStage.getEnvelope1().output = env1;
    envelopeStage.getEnvelope2().output = env2;
    filterStage.setBlocks (mono, env2, lfo);
    lfoStage.getLFO().setOutputBlock (lfo);

    Stages::OscillatorStage::Blocks blocks;
    blocks.mix = mono;
    blocks.osc1 = scratch.block (ScratchMemory::osc1Block);
    blocks.osc2 = scratch.block (ScratchMemory::osc2Block);
    blocks.sub = scratch.block (ScratchMemory::subBlock);
    blocks.noise = scratch.block (ScratchMemory::noiseBlock);
    blocks.env1 = env1;
    blocks.env2 = env2;
    blocks.lfo = lfo;
    oscillatorStage.setBlocks (blocks);

    hpfStage.setAudioBlock (mono);
}

void Voice::initialiseParameters()
{
    initialiseParameter (keyboardMode, [this] (float value) { keyboardModeChanged (value); }, Ids::KeyboardMode);
    initialiseXModParameter (portamento, [this] (float value) { portamentoChanged (value); }, Ids::Porta, 1);
    initialiseParameter (octave,
                         [this] (float value)
                         {
                             // Whole octaves become semitones, so a value of -1 makes note 60
                             // sound as 48. updatePitch() then moves a note that is already
                             // playing.
                             octaveOffset = 12 * static_cast<int> (value);
                             updatePitch();
                         },
                         Ids::OctaveUpDown);
    initialiseParameter (vintageParameter, [this] (float value) { setVintage (value); }, Ids::Vintage);

    if (auto* macros = getMacroManager())
        macros->registerParameter (&vintageParameter);

    initialiseParameter (sequencerMode,
                         [this] (float value)
                         {
                             // Outside sequencer mode no step may dictate the glide time. The
                             // length has to drop to 1 before portamentoChanged() is called below,
                             // because a larger value makes that method keep the sequencer's
                             // glide.
                             if (static_cast<int> (value) != 2)
                                 sequencerGlideLength = 1;

                             // legatoRelease depends on the keyboard mode and the sequencer mode
                             // together, so a change of either one has to work it out again.
                             keyboardModeChanged (keyboardMode.getTarget());
                             portamentoChanged (portamento.getOutput());
                         },
                         Ids::SequencerArpSeqMode);

    // Comes last because it walks the cross-modulation parameter lists, and portamento has to be
    // bound before it can be found there.
    registerWithLinker();
}

void Voice::deliverCurrentValues()
{
    // A voice built after the host state was set must start from that state, not from the
    // defaults: every binding of the voice and its stages hands its value over once.
    const korvane::AudioProcessorBase* owners[] = {
        this, &envelopeStage, &filterStage, &lfoStage, &oscillatorStage,
        &macroStage, &modulationStage, &panningStage, &hpfStage
    };

    for (const auto* stage : owners)
        for (auto* binding : stage->getParameters())
            binding->update (0.0f);
}

void Voice::registerWithLinker()
{
    // The modulation and panning stages are absent here although they appear in
    // deliverCurrentValues(): they are built without a cross-modulation time unit. Parameters of
    // another type than Xmod::Parameter are passed over by the cast.
    const korvane::XModdedProcessor<Processing::AudioProcessorBase>* owners[] = {
        this, &envelopeStage, &filterStage, &lfoStage, &oscillatorStage, &macroStage, &hpfStage
    };

    for (const auto* stage : owners)
        for (auto* parameter : stage->getXModParameters())
            if (auto* xmod = dynamic_cast<Xmod::Parameter*> (parameter))
                linker->addVoiceParameter (voiceIndex, xmod->getParameterId(), xmod);
}

// Derives two flags from two settings. Sequencer mode turns legatoRelease on whatever the keys are
// set to, and the arpeggiator turns it off even for legato or autoglide keys. Autoglide itself
// depends on the keyboard mode alone.
void Voice::keyboardModeChanged (float value)
{
    const auto mode = static_cast<KeyboardModeChoice> (static_cast<int> (value));
    const auto sequencer = static_cast<int> (sequencerMode.getTarget());
    const bool legatoKeys = mode == KeyboardModeChoice::legato || mode == KeyboardModeChoice::autoglide;

    autoglide = mode == KeyboardModeChoice::autoglide;
    legatoRelease = (legatoKeys || sequencer == Sequencer::sequencerMode) && sequencer != Sequencer::arpeggiatorMode;
}

void Voice::portamentoChanged (float value)
{
    // A length above 1 means the sequencer has set the glide, and the knob must not overwrite it.
    if (sequencerGlideLength <= 1)
    {
        // A value of 1 stands for half a second. At 48000 Hz a value of 0.5 gives 12000 samples,
        // stored as 12001; the extra sample turns a value of 0 into a glide of one sample instead
        // of none.
        const auto samples = static_cast<double> (value) * 0.5 * static_cast<double> (getSampleRate());
        oscillatorStage.setGlideLength (static_cast<float> (samples) + 1.0f);
    }

    // The glide step is derived from the length, so a glide under way needs a new step from its
    // present pitch.
    updatePitch();
}

//==============================================================================
void Voice::process (juce::AudioBuffer<float>&, int numSamples, float* left, float* right) noexcept
{
    // The scratch blocks bound one pass; longer blocks are rendered piece by piece.
    for (int done = 0; done < numSamples;)
    {
        const auto chunk = std::min (numSamples - done, maxBlockSize);
        processChunk (chunk, left + done, right + done);
        done += chunk;
    }
}

void Voice::processChunk (int n, float* left, float* right) noexcept
{
    // A sleeping voice with nothing to deliver only counts the block; with something to
    // deliver or a loaded patch, renderEnvelopes wakes it and the block runs as awake.
    if (asleep && sleepThrough (n))
        return;

    // The LFO has to run before the oscillators and the filter because both read its block, and
    // the oscillators before the filter because it processes their mix.
    if (renderEnvelopes (n, left, right))
    {
        lfoStage.process (n);
        oscillatorStage.process (n);
        filterStage.process (n);
        renderOutput (n, left, right);
    }
}

// Returns true when the voice has sound to render. On false the outputs already hold silence and
// the block is finished. On true the caller must go on to renderOutput(), since that is where
// wasActiveLastBlock is updated for a sounding voice; without it the modulators would be woken
// again in the next block.
bool Voice::renderEnvelopes (int n, float* left, float* right) noexcept
{
    if (asleep)
        wake();

    patchLoadedJob.runIfPending();

    // Cleared before the drain: a push from now on raises it again for the next block.
    queueNotice.store (false);
    updateParameters (n);

    // Read before the envelopes advance. A voice whose first envelope reaches idle during this
    // block therefore still renders the block to its end, and the idle branch takes over in the
    // next one.
    active = envelopeStage.getEnvelope1().state != DSP::Envelope1::idleState;

    if (! active)
    {
        // Runs once, in the first idle block after sound. Setting the note to 0 makes
        // updatePitch() return early until a new note is assigned.
        if (wasActiveLastBlock)
        {
            clearModulatorTriggers();
            note = 0;
            panningStage.park();
        }

        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        // The envelopes are processed even in silence, and before canSleep() is asked, because
        // that answer depends on both of them having come to rest.
        envelopeStage.process (n);
        lfoStage.advanceIdle (n);
        wasActiveLastBlock = active;
        asleep = canSleep();
        return false;
    }

    if (! wasActiveLastBlock)
        wakeModulators();

    // advanceBend() stands first so that the bend keeps moving in each active block; with the
    // operands swapped it would stand still whenever the note is 0.
    if (modulationStage.advanceBend (n) && note > 0)
        updatePitch();

    envelopeStage.process (n);
    return true;
}

void Voice::renderOutput (int n, float* left, float* right) noexcept
{
    if (hpfStage.isOn())
        hpfStage.process (n);

    auto* mono = scratch.block (ScratchMemory::monoBlock);
    const auto* env1 = scratch.block (ScratchMemory::envelope1Block);

    // The amplitude envelope is applied after the filters, so it also shapes whatever they are
    // still ringing with.
    for (int i = 0; i < n; ++i)
        mono[i] *= env1[i];

    panningStage.advanceSlew (n);

    // Skipped entirely while no performance control reaches the level.
    if (velocityGainAmount != 0.0f || aftertouchGainAmount != 0.0f)
    {
        // A settled level needs one read for the whole block. During a glide the level is advanced
        // for each sample, so the gain moves smoothly instead of jumping at block edges.
        if (! levelSmoother.isGliding())
        {
            const auto level = levelSmoother.getValue();

            for (int i = 0; i < n; ++i)
                mono[i] *= level;
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                levelSmoother.advance (1);
                mono[i] *= levelSmoother.getValue();
            }
        }
    }

    auto* blockLeft = scratch.block (ScratchMemory::leftBlock);
    auto* blockRight = scratch.block (ScratchMemory::rightBlock);
    panningStage.applyPanLaw (mono, blockLeft, blockRight, n);

    korvane::dsp::copySamples (left, blockLeft, n);
    korvane::dsp::copySamples (right, blockRight, n);

    wasActiveLastBlock = active;
}

bool Voice::canSleep() const noexcept
{
    // Only the LFO phase still moves in a silent voice whose envelopes rest and whose passes
    // deliver nothing, and the LFO catches up on its own.
    return ! active && envelopeStage.getEnvelope1().isAtRest() && envelopeStage.getEnvelope2().isAtRest();
}

void Voice::wake() noexcept
{
    // The passes skipped while asleep had nothing to deliver, and the LFO phase catches up
    // by itself: waking only ends the skipping.
    asleep = false;
}

//==============================================================================
void Voice::updatePitch() noexcept
{
    // A note of 0 marks a voice that has gone idle, so there is nothing to retune.
    if (note <= 0)
        return;

    // Everything is in semitones. Note 60 with an octave offset of -12 and a unison offset of 0.1
    // gives 48.1; a bend of 2 with a factor of 1 then makes 50.1. Stretching comes after the bend,
    // so a bent pitch lies on the same curve as a played one.
    const auto base = static_cast<float> (note + octaveOffset) + unisonOffset;
    const auto bend = modulationStage.getBendOutput();
    const auto t1 = stretchPitch (base + bend * modulationStage.getOsc1BendFactor());
    const auto t2 = stretchPitch (base + bend * modulationStage.getOsc2BendFactor());

    // A glide length of 0 jumps to the target; the step is then never applied.
    const auto span = oscillatorStage.getGlideLength() * oscillatorStage.getGlideFactor();
    const auto k = span > 0.0f ? 1.0f / span : 0.0f;

    const auto retarget = [k] (Stages::OscillatorStage::Oscillator& osc, float target)
    {
        // The step starts from the pitch the oscillator has now, so a new target in the middle of
        // a glide continues without a jump. Going from 60 to 72 over a span of 12001 samples takes
        // steps of about 0.001 semitone.
        osc.glideTarget = target;
        osc.glideCounter = 0;
        osc.glideStep = (target - osc.currentPitch) * k;
    };

    retarget (oscillatorStage.getOscillator (Stages::OscillatorStage::osc1), t1);
    retarget (oscillatorStage.getOscillator (Stages::OscillatorStage::osc2), t2);
    // The sub oscillator has no target of its own and follows the first oscillator, including its
    // bend factor.
    retarget (oscillatorStage.getOscillator (Stages::OscillatorStage::subOsc), t1);
}

// The modulators receive twice the velocity, so 0.5 arrives as 1 and 1 as 2, while setVelocity()
// gets it unscaled. Aftertouch destinations are reset so that pressure from an earlier note does
// not carry over.
void Voice::startNote (int newNote, float noteVelocity)
{
    const auto doubled = 2.0f * noteVelocity;

    setVelocity (noteVelocity);
    XModdedProcessor::startNote (newNote, doubled);
    envelopeStage.startNote (newNote, doubled);
    filterStage.startNote (newNote, doubled);
    lfoStage.startNote (newNote, doubled);
    oscillatorStage.startNote (newNote, doubled);
    macroStage.startNote (newNote, doubled);
    modulationStage.resetAftertouchDestinations();
    hpfStage.startNote (newNote, doubled);
}

void Voice::releaseNote()
{
    XModdedProcessor::releaseNote();
    forEach (modulatedStages(), [] (auto& stage) { stage.releaseNote(); });
}

void Voice::fadeOut()
{
    XModdedProcessor::releaseNote();

    // The envelopes cut instead of releasing; the other stages release as usual.
    envelopeStage.getEnvelope1().state = DSP::Envelope1::fadeState;
    envelopeStage.getEnvelope2().state = DSP::Envelope2::fadeState;
    // The envelope stage is left out of this tuple: its own releaseNote() is the normal release,
    // which would compete with the fade states just set.
    forEach (std::tie (filterStage, lfoStage, oscillatorStage, macroStage, hpfStage),
             [] (auto& stage) { stage.releaseNote(); });
}

// Clears the audio blocks and ends a running level glide. The envelope, LFO and single oscillator
// blocks are not touched, nor are the note and the envelope states, so this does not stop a
// sounding voice.
void Voice::reset()
{
    for (const auto index : { ScratchMemory::leftBlock, ScratchMemory::rightBlock, ScratchMemory::monoBlock })
    {
        auto& block = scratch.blocks[static_cast<size_t> (index)];
        block.fill (0.0f);
        block[0] = denormalGuardHigh;
        block[static_cast<size_t> (maxBlockSize / 2)] = denormalGuardLow;
    }

    levelSmoother.snapToTarget();
    hpfStage.resetFilters();
}

//==============================================================================
void Voice::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);
    forEach (allStages(), [newSampleRate] (auto& stage) { stage.setSampleRate (newSampleRate); });
}

void Voice::setVelocity (float newVelocity)
{
    XModdedProcessor::setVelocity (newVelocity);
    forEach (performanceStages(), [newVelocity] (auto& stage) { stage.setVelocity (newVelocity); });
}

// Expects the MIDI range of 0 to 127 and hands on 0 to 1, so 64 becomes about 0.504.
// setControlWheel() scales in the same way, but setVelocity() does not and has to be given a value
// that is already scaled.
void Voice::setAftertouch (float newAftertouch)
{
    const auto v = newAftertouch / 127.0f;
    XModdedProcessor::setAftertouch (v);
    forEach (performanceStages(), [v] (auto& stage) { stage.setAftertouch (v); });
}

void Voice::setControlWheel (float newControlWheel)
{
    const auto v = newControlWheel / 127.0f;
    XModdedProcessor::setControlWheel (v);
    forEach (performanceStages(), [v] (auto& stage) { stage.setControlWheel (v); });
}

// Brings these three settings up to date without waiting for the next block to drain the queues.
// The order of the first two does not matter for legatoRelease, because the sequencer callback
// works out the keyboard flags again.
void Voice::applyNoteSettings()
{
    // Static bindings deliver only while a change is pending, so this costs two flag reads
    // each when nothing changed; the queue entries they leave deliver nothing later.
    keyboardMode.update (0.0f);
    sequencerMode.update (0.0f);
    octave.update (0.0f);
}

void Voice::updateParameters (int numSamples)
{
    processQueuedParameters (numSamples);
}

void Voice::processQueuedParameters (int numSamples)
{
    XModdedProcessor::processQueuedParameters (numSamples);
    forEach (allStages(), [numSamples] (auto& stage) { stage.processQueuedParameters (numSamples); });
}

void Voice::snapParameters()
{
    XModdedProcessor::snapParameters();
    forEach (allStages(), [] (auto& stage) { stage.snapParameters(); });
}

void Voice::clearModulatorTriggers()
{
    XModdedProcessor::clearModulatorTriggers();
    forEach (modulatedStages(), [] (auto& stage) { stage.clearModulatorTriggers(); });
}

void Voice::wakeModulators()
{
    XModdedProcessor::wakeModulators();
    forEach (modulatedStages(), [] (auto& stage) { stage.wakeModulators(); });
}

void Voice::tempoChanged (float bpm)
{
    XModdedProcessor::tempoChanged (bpm);
    forEach (modulatedStages(), [bpm] (auto& stage) { stage.tempoChanged (bpm); });
}

//==============================================================================
void Voice::gainContribution (Stages::ModulationSource source, float amount, float value)
{
    // The router receives its callback in the initialiser list, so a contribution can arrive while
    // the constructor is still at work; it is dropped.
    if (! constructed)
        return;

    if (source == Stages::ModulationSource::velocity)
    {
        // The amount has to be stored first because setVelocityGain() multiplies by it.
        // renderOutput() also tests it to decide whether the level is applied at all.
        velocityGainAmount = amount;
        setVelocityGain (value);
    }
    else if (source == Stages::ModulationSource::aftertouch)
    {
        aftertouchGainAmount = amount;
        setAftertouchGain (value);
    }
}

void Voice::setVelocityGain (float noteVelocity)
{
    // Velocity counts squared, so soft notes change the level less than in proportion: 0.5 with an
    // amount of 1 adds 0.25. Aftertouch is linear, and the same figures add 0.5.
    velocityGainTerm = noteVelocity * noteVelocity * velocityGainAmount;
    retargetLevel();
}

void Voice::setAftertouchGain (float pressure)
{
    aftertouchGainTerm = pressure * aftertouchGainAmount;
    retargetLevel();
}

void Voice::retargetLevel() noexcept
{
    // The two terms are added to unity and not multiplied, so 0.25 from velocity and 0.5 from
    // aftertouch give 1.75. A negative amount lowers the level.
    levelSmoother.setTarget (1.0f + velocityGainTerm + aftertouchGainTerm);
}

// Spreads one amount over the filters, envelopes, oscillators and LFO. Each factor is computed
// afresh from the table, so repeated calls do not build up, and an amount of 0 brings every scale
// back to 1.
void Voice::setVintage (float amount)
{
    vintage.amount = amount;
    const auto f = [this] (int row) { return vintage.factor (row); };

    const auto scaleSection = [&f] (auto& section)
    {
        section.cutoffScale = f (filterCutoffRow);
        section.resonanceScale = f (filterResonanceRow);
        section.envelopeScale = f (filterEnvelopeRow);
        section.lfoScale = f (filterLfoRow);
    };

    scaleSection (filterStage.getSection12());
    scaleSection (filterStage.getSection24 (0));
    scaleSection (filterStage.getSection24 (1));

    // The stored segment values are set again so that the new scales take effect.
    const auto scaleEnvelope = [&f] (auto& envelope)
    {
        envelope.attackScale = f (envelopeAttackRow);
        envelope.decayScale = f (envelopeDecayRow);
        envelope.sustainScale = f (envelopeSustainRow);
        envelope.releaseScale = f (envelopeReleaseRow);
        // Setting a value back to itself only works without drift if the getter returns the
        // unscaled value; a scaled one would be multiplied again on each call.
        envelope.setAttack (envelope.getAttack());
        envelope.setDecay (envelope.getDecay());
        envelope.setSustain (envelope.getSustain());
        envelope.setRelease (envelope.getRelease());
    };

    scaleEnvelope (envelopeStage.getEnvelope1());
    scaleEnvelope (envelopeStage.getEnvelope2());

    auto& bank = oscillatorStage.getBank();
    bank.fmScale = f (subFmRow);
    // updatePitch() multiplies the glide length by this factor, so a glide already running keeps
    // its step until the pitch is next worked out.
    bank.glideFactor = f (glideRow);

    const auto scaleOscillator = [&f] (Stages::OscillatorStage::Oscillator& osc, int firstRow)
    {
        osc.frequencyFactor = f (firstRow);
        osc.envelopeDepthScale = f (firstRow + 1);
        osc.lfoDepthScale = f (firstRow + 2);
        osc.pulseWidthScale = f (firstRow + 3);
    };

    scaleOscillator (oscillatorStage.getOscillator (Stages::OscillatorStage::osc1), osc1FrequencyRow);
    scaleOscillator (oscillatorStage.getOscillator (Stages::OscillatorStage::osc2), osc2FrequencyRow);
    // The sub oscillator takes the first oscillator's rows, so the two deviate by the same factors
    // and stay in tune with each other.
    scaleOscillator (oscillatorStage.getOscillator (Stages::OscillatorStage::subOsc), osc1FrequencyRow);

    auto& lfo = lfoStage.getLFO();
    lfo.setScales (f (lfoRateRow), f (lfoDelayRow));
    // The rate is set again after the scales for the same reason as the envelope segments above.
    lfo.setRate (lfo.getRate());
}

void Voice::setReferenceFrequency (float hz) noexcept
{
    // Zero, negative, infinite and NaN values are ignored and the previous tuning stays; NaN
    // already fails the first comparison.
    if (hz > 0.0f && std::isfinite (hz))
        oscillatorStage.setReferenceFrequency (hz);
}

void Voice::setPatchManager (korvane::upb::PatchManager* manager)
{
    // Returning early for the same manager avoids registering this voice twice. Null is accepted
    // and simply detaches the voice from the old manager.
    if (patchManager == manager)
        return;

    if (patchManager != nullptr)
        patchManager->removeListener (this);

    patchManager = manager;

    if (patchManager != nullptr)
        patchManager->addListener (this);
}

void Voice::patchLoaded()
{
    patchLoadedJob.arm();
}

} // namespace Dunmoor
