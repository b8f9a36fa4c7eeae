/*
 * Turns MIDI, sequencer callbacks and parameter changes into starts and releases on a fixed set of
 * voices, then renders them in chunks. handleMidiEvent() filters by channel and routes notes to
 * handleNote(), where sequencer notes also enter; Hold, sequencer mode and keyboard mode decide
 * there how a voice is started or released. Wheel and controller messages become parameter
 * changes, and the change callbacks carry those values to the voices. The note stack holds the
 * keys that are down, the hold list the latched notes. updateParameters() has to run before a
 * block's MIDI, and renderVoices() after it.
 */
#include "dunmoor/engine/Synthesiser.h"

#include "dunmoor/parameters/KeyboardModeChoice.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dunmoor
{

namespace Ids = ParameterIds;

namespace
{
constexpr int polyphonicMode = korvane::SynthesiserBase::polyphonic;
constexpr int legatoMode = korvane::SynthesiserBase::monoLegato;
constexpr int retriggerMode = korvane::SynthesiserBase::monoRetrigger;

bool isMidiNote (int note) noexcept { return note >= 0 && note <= 127; }

// What an awake silent voice adds: +0 where SynthVoice adds its two channels.
void addZero (juce::AudioBuffer<float>& output, int start, int numSamples) noexcept
{
    // Matches the way SynthVoice::finishChunk() mixes: both channels of a stereo buffer, otherwise
    // channel 0 alone.
    const auto channels = output.getNumChannels() == 2 ? 2 : 1;

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = output.getWritePointer (ch, start);

        for (int i = 0; i < numSamples; ++i)
            data[i] += 0.0f;
    }
}

bool isAllZero (const float* data, int numSamples) noexcept
{
    std::uint32_t bits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t word;
        std::memcpy (&word, data + i, sizeof word);
        bits |= word;
    }

    // The mask drops the sign bit, so -0 (0x80000000) counts as zero too. Any other value, a NaN
    // included, leaves at least one of the remaining bits set.
    return (bits & 0x7fffffffu) == 0;
}

float velocityOf (const juce::MidiMessage& message) noexcept
{
    // A data byte above 127 is capped, so the result stays within 0 to 1; a velocity of 100 gives
    // about 0.787.
    return static_cast<float> (juce::jmin (127, static_cast<int> (message.getVelocity()))) / 127.0f;
}
} // namespace

//==============================================================================
Synthesiser::Synthesiser (Parameters& parameterList, MidiCCManager& ccManager, ScratchMemory& scratch,
                          korvane::MacroManager& macros, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
                          korvane::ohm::mppi::TimeUnit* lfoTimeUnit, Xmod::ModStreamLinker& streamLinker)
    : XModdedProcessor (&parameterList.getValueTreeState(), 44100.0f, xmodTimeUnit, &macros),
      linker (streamLinker),
      parameterSet (parameterList),
      controllerMap (ccManager),
      sequencerStage (parameterList.getValueTreeState(), macros)
{
    // Same storage rule as the note stack: exactly its capacity, never shrunk on the audio thread.
    holdList.resize (korvane::SynthesiserBase::noteStackCapacity);
    holdList.minimiseStorageOverheads();
    holdList.clearQuick();

    // The rate is set before the voices exist because the loop below reads it back for each new
    // one.
    juce::Synthesiser::setCurrentPlaybackSampleRate (44100.0);
    // Events closer together than 8 samples do not split the rendering further; as the limit is
    // not strict, the first event in a block may still split off a shorter piece.
    setMinimumRenderingSubdivisionSize (8, false);
    sequencerStage.getSequencer().addListener (this);
    addSound (new Sound());

    auto& state = parameterList.getValueTreeState();

    for (int i = 0; i < numVoices; ++i)
    {
        auto* voice = new SynthVoice (scratch, state, xmodTimeUnit, lfoTimeUnit, macros, *wavetables, linker, i);
        voice->setCurrentPlaybackSampleRate (juce::Synthesiser::getSampleRate());
        addVoice (voice);
    }

    // Fills voiceList, which the loop below and the callbacks run by initialiseParameters() go
    // through, so it has to come before both.
    connectVoicesToNoteStack();

    for (auto* voice : voiceList)
        voice->setKeyDown (false);

    initialiseParameters();
}

Synthesiser::~Synthesiser()
{
    sequencerStage.getSequencer().removeListener (this);
}

void Synthesiser::setRandomSeed (juce::int64 seed) noexcept
{
    // Adding the voice index gives each voice its own random sequence, while the same seed still
    // reproduces the whole set.
    for (auto* voice : voiceList)
        voice->getVoice().getOscillatorStage().setRandomSeed (seed + voice->getVoice().getVoiceIndex());
}

void Synthesiser::initialiseParameters()
{
    initialiseParameter (hold, [this] (float x) { holdChanged (x); }, Ids::Hold);
    initialiseParameter (sequencerModeParameter, [this] (float x) { sequencerModeChanged (x); }, Ids::SequencerArpSeqMode);
    initialiseParameter (unisonDetune, [this] (float x) { unisonDetuneChanged (x); }, Ids::UnisonDetune);
    initialiseParameter (polyphony, [this] (float x) { polyphonyChanged (x); }, Ids::Polyphony);
    initialiseParameter (keyboardModeParameter, [this] (float x) { keyboardModeChanged (x); }, Ids::KeyboardMode);
    initialiseParameter (pitchBendWheel, [this] (float x) { pitchBendChanged (x); }, Ids::PitchBendWheel);
    // A new destination sends the wheel's current position to the voices again; the destination's
    // own value is not used here.
    initialiseParameter (pitchBendDestination,
                         [this] (float) { pitchBendChanged (pitchBendWheel.getRamp().current); },
                         Ids::PitchBendDestination);
    initialiseParameter (controlWheel, [this] (float x) { controlWheelChanged (x); }, Ids::ControlWheel);

    // Start from the state's current values: the voice limit, keyboard mode and unison of a
    // restored state must hold before the first change arrives.
    korvane::AudioProcessorBase::updateParameters (0);
}

//==============================================================================
void Synthesiser::setSampleRate (float newSampleRate)
{
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;

    XModdedProcessor::setSampleRate (newSampleRate);
    juce::Synthesiser::setCurrentPlaybackSampleRate (newSampleRate);

    // JUCE's setter does nothing when the rate is unchanged, so the voices are given the rate here
    // in every case.
    for (auto* voice : voiceList)
        voice->setCurrentPlaybackSampleRate (newSampleRate);

    sequencerStage.setSampleRate (newSampleRate);
}

void Synthesiser::updateParameters (int numSamples)
{
    processQueuedParameters (numSamples);
    sequencerStage.processQueuedParameters (numSamples);

    // The voices read their own mode bindings while notes start: those must be current
    // before the block's MIDI, not only once the voices render.
    for (auto* voice : voiceList)
        voice->getVoice().applyNoteSettings();
}

void Synthesiser::addGlobalStage (GlobalStage* stage)
{
    // Null and repeated stages are ignored. The order of adding matters: updateSilenceState()
    // leaves the first two stages alone when the output falls silent.
    if (stage != nullptr && std::find (globalStages.begin(), globalStages.end(), stage) == globalStages.end())
        globalStages.push_back (stage);
}

SynthVoice* Synthesiser::getLastAllocatedVoice() const noexcept
{
    return dynamic_cast<SynthVoice*> (lastAllocatedVoice.load());
}

//==============================================================================
void Synthesiser::connectVoicesToNoteStack()
{
    SynthesiserBase::connectVoicesToNoteStack();

    // voiceList keeps the order of JUCE's voices, and its indices serve the voice limit, the
    // unison offsets and the modulation linker. The capacity reserved for awakeVoices lets
    // renderVoices() refill it without allocating.
    voiceList.clear();
    voiceList.reserve (static_cast<size_t> (voices.size()));
    awakeVoices.clear();
    awakeVoices.reserve (static_cast<size_t> (voices.size()));

    for (auto* voice : voices)
        if (auto* synthVoice = dynamic_cast<SynthVoice*> (voice))
            voiceList.push_back (synthVoice);
}

void Synthesiser::setLastAllocatedVoice (korvane::SynthesiserVoiceBase* voice)
{
    SynthesiserBase::setLastAllocatedVoice (voice);

    // A voice that is not in the list, or null, leaves the linker on its previous voice.
    for (size_t i = 0; i < voiceList.size(); ++i)
        if (voiceList[i] == voice)
            linker.setCurrentVoice (static_cast<int> (i));
}

//==============================================================================
int Synthesiser::holdValue() const noexcept
{
    return static_cast<int> (std::lround (hold.getTarget()));
}

int Synthesiser::sequencerModeValue() const noexcept
{
    return static_cast<int> (std::lround (sequencerModeParameter.getTarget()));
}

void Synthesiser::setPlainValue (const char* id, float plainValue)
{
    // The plain value is clamped to the parameter's range, snapped to a legal step and normalised
    // before the host is told. An unknown id changes nothing.
    if (auto* parameter = parameterSet.getValueTreeState().getParameter (id))
    {
        const auto& range = parameter->getNormalisableRange();
        const auto snapped = range.snapToLegalValue (juce::jlimit (range.start, range.end, plainValue));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (snapped));
    }
}

void Synthesiser::releaseVoice (SynthVoice& voice)
{
    // A voice without a note is idle or already cut; a release would only disturb its fade.
    voice.setKeyDown (false);

    if (voice.isVoiceActive())
        voice.stopNote (0.0f, true);
}

void Synthesiser::releaseAllVoices()
{
    for (auto* voice : voiceList)
        releaseVoice (*voice);
}

void Synthesiser::appendToHoldList (const juce::MidiMessage& message)
{
    // A full list drops its oldest note to make room for the new one.
    if (holdList.size() >= korvane::SynthesiserBase::noteStackCapacity)
        holdList.remove (0);

    holdList.add (message);
}

//==============================================================================
void Synthesiser::holdChanged (float value)
{
    // The latch never engages in arpeggiator mode. The list is emptied either way; when the latch
    // engages, the keys that are down at that moment are copied in from the note stack.
    holdActive = std::lround (value) != 0 && sequencerModeValue() != arpeggiatorMode;
    holdList.clearQuick();

    if (holdActive)
    {
        for (const auto& message : noteStack)
            appendToHoldList (message);

        return;
    }

    // Releasing the latch releases the notes whose keys are no longer down.
    for (auto* voice : voiceList)
        if (! voice->isKeyDown() && voice->isVoiceActive())
            voice->stopNote (0.0f, true);
}

void Synthesiser::sequencerModeChanged (float)
{
    // handleNote() treats a note-off by the mode in force when it arrives, so notes begun under
    // the old mode are ended and forgotten here.
    clearNoteStack();
    holdList.clearQuick();
    releaseAllVoices();
}

void Synthesiser::polyphonyChanged (float value)
{
    const auto newCount = juce::jlimit (1, numVoices, static_cast<int> (std::lround (value)));

    if (newCount == numActiveVoices)
        return;

    // Voices from the smaller of the two counts upwards are released, whichever way the limit
    // moves. Going from 8 to 4 or from 4 to 8 both release index 4 and above, while the lower
    // voices play on.
    const auto first = std::min (numActiveVoices, newCount);
    numActiveVoices = newCount;

    for (size_t i = static_cast<size_t> (std::max (0, first)); i < voiceList.size(); ++i)
        releaseVoice (*voiceList[i]);
}

void Synthesiser::keyboardModeChanged (float value)
{
    const auto requested = juce::jlimit (0, 3, static_cast<int> (std::lround (value)));
    // Autoglide differs from legato only inside the voices, which check for it themselves when a
    // note starts.
    const auto mapped = requested == static_cast<int> (KeyboardModeChoice::autoglide) ? legatoMode : requested;   // allocates like legato
    const auto previous = keyboardMode;

    setKeyboardMode (mapped);
    reuseLastVoice = mapped != polyphonicMode;

    // Entering a mono mode with keys down lets the sounding voices tail off and forgets the keys,
    // so the new mode starts with an empty stack. The previous mode is read before
    // setKeyboardMode() for this comparison.
    if (mapped != previous && (mapped == legatoMode || mapped == retriggerMode) && ! noteStack.isEmpty())
    {
        stopAllVoices (true);
        clearNoteStack();
    }

    // Poly and unison exclude each other.
    if (mapped == polyphonicMode && unisonEnabled)
        setPlainValue (Ids::UnisonDetune, 0.0f);
}

void Synthesiser::unisonDetuneChanged (float value)
{
    const bool on = value > 0.0f;

    if (on != unisonEnabled)
    {
        unisonEnabled = on;
        updateUnisonSpread();

        // Unison needs a mono mode, so poly is switched to mono here. The opposite correction in
        // keyboardModeChanged() sets the detune to 0, which takes the "off" path and leaves the
        // mode alone, so the two do not chase each other.
        if (keyboardMode == polyphonicMode && on)
            setPlainValue (Ids::KeyboardMode, static_cast<float> (KeyboardModeChoice::mono));

        revoice();
    }

    // The spread is half the detune, because the offsets reach that far to either side of the
    // centre.
    unisonSpread = on ? value * 0.5f : 0.0f;
    updateUnisonSpread();
}

void Synthesiser::pitchBendChanged (float value)
{
    // Maps -1 to 0 and 0 to the centre 8192; +1 would give 16384 and is held at 16383, the highest
    // 14-bit value.
    const auto wheel = juce::jlimit (0, 16383, static_cast<int> ((value + 1.0f) * 8192.0f));

    for (auto* voice : voiceList)
        voice->pitchWheelMoved (wheel);
}

void Synthesiser::controlWheelChanged (float value)
{
    // The fraction is cut off, so a value of 0.5 gives 63.
    const auto position = juce::jlimit (0, 127, static_cast<int> (value * 127.0f));

    for (auto* voice : voiceList)
        voice->controllerMoved (1, position);
}

void Synthesiser::updateUnisonSpread() noexcept
{
    const auto count = numActiveVoices;
    // Spaces the active voices evenly from -spread to +spread. Four voices with a spread of 0.3
    // get a step of 0.2 and offsets of -0.3, -0.1, 0.1 and 0.3. A single voice stays in the
    // centre, which also avoids a division by zero.
    const auto step = count > 1 ? 2.0f * unisonSpread / static_cast<float> (count - 1) : 0.0f;

    for (size_t i = 0; i < voiceList.size(); ++i)
    {
        auto& voice = voiceList[i]->getVoice();
        voice.setUnisonOffset (count > 1 ? static_cast<float> (i) * step - unisonSpread : 0.0f);
        voice.updatePitch();
    }
}

void Synthesiser::revoice()
{
    // No key is down, so only a latched note can need the new voicing. With an empty hold list,
    // Hold off or a sequencer mode running, nothing is restarted.
    if (noteStack.isEmpty())
    {
        if (holdValue() != 0 && sequencerModeValue() == sequencerOff && ! holdList.isEmpty()
            && holdList.getLast().isNoteOn())
        {
            // The latched note sounds again in the new voicing and stays latched.
            const auto latched = holdList.getLast();
            // The note was copied first because this call empties the hold list. It also releases
            // the voices whose keys are up; the note-on and note-off that follow start the note
            // again and leave it sounding with its key up.
            holdChanged (0.0f);
            handleHeldNote (latched);
            handleHeldNote (juce::MidiMessage::noteOff (latched.getChannel(), latched.getNoteNumber(),
                                                        latched.getVelocity()));
        }

        return;
    }

    if (unisonEnabled)
    {
        for (auto* voice : voiceList)
        {
            if (voice->getVoice().isActive())
                voice->getVoice().fadeOut();

            voice->setKeyDown (false);
        }

        const auto savedMode = keyboardMode;

        // Legato would start the newest note without a retrigger whenever other keys are held.
        // Retrigger mode stands in while the note is replayed, and the saved mode is put back
        // afterwards.
        if (keyboardMode == legatoMode)
            keyboardMode = retriggerMode;

        const auto newest = noteStack.getLast();
        handleMidiEvent (newest);
        handleMidiEvent (juce::MidiMessage::noteOff (newest.getChannel(), newest.getNoteNumber(), newest.getVelocity()));
        keyboardMode = savedMode;
        return;
    }

    // With unison off, one voice is enough: the last allocated one plays on and the others fade.
    // If there is none, all active voices fade.
    auto* keep = lastAllocatedVoice.load();

    for (auto* voice : voiceList)
    {
        if (voice == keep)
            continue;

        if (voice->getVoice().isActive())
            voice->getVoice().fadeOut();

        voice->setKeyDown (false);
    }
}

//==============================================================================
void Synthesiser::startGlobalModulators (int note, float noteVelocity)
{
    // The stages receive twice the velocity, so 0.5 arrives as 1 and full velocity as 2.
    for (auto* stage : globalStages)
        stage->startNote (note, 2.0f * noteVelocity);
}

void Synthesiser::releaseGlobalModulators()
{
    for (auto* stage : globalStages)
        stage->releaseNote();
}

void Synthesiser::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto filter = activeMidiChannel.load();
    const auto channel = message.getChannel();
    const auto* raw = message.getRawData();

    // A filter of 0 lets every channel through. Otherwise empty messages, system messages (status
    // 0xf0 and up) and other channels are dropped; the size is tested first so that raw[0] is only
    // read when it exists.
    if (filter != 0 && (message.getRawDataSize() < 1 || raw[0] >= 0xf0 || channel != filter))
        return;

    // polyphonyChanged() does not recompute the offsets, so they are brought up to date with the
    // current voice count before the message can start a note.
    updateUnisonSpread();

    if (message.isNoteOnOrOff())
    {
        handleNote (message);
    }
    else if (message.isAllNotesOff())
    {
        // "All notes off" is itself a controller message, so it has to be tested before
        // isController(). Voices are released only on the message's channel, but the note stack is
        // emptied for all of them.
        releaseGlobalModulators();

        for (auto* voice : voiceList)
        {
            if (voice->isPlayingChannel (channel))
                releaseVoice (*voice);
        }

        clearNoteStack();
    }
    else if (message.isPitchWheel())
    {
        if (channel >= 1 && channel <= 16)
            lastPitchWheelValues[channel - 1] = message.getPitchWheelValue();

        handlePitchWheel (channel, message.getPitchWheelValue());
    }
    else if (message.isAftertouch())
    {
        handleAftertouch (channel, message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isChannelPressure())
    {
        handleChannelPressure (channel, message.getChannelPressureValue());
    }
    else if (message.isController())
    {
        handleController (channel, message.getControllerNumber(), message.getControllerValue());
    }
}

void Synthesiser::handleNote (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();
    const auto note = message.getNoteNumber();

    // A malformed message can carry a data byte above 127: drop it rather than fold it.
    if (! isMidiNote (note) || channel < 1 || channel > 16)
        return;

    const auto sequencer = sequencerModeValue();

    // The latch path applies only without a sequencer mode; in the other modes Hold does not
    // change how notes are handled here.
    if (holdValue() != 0 && sequencer == sequencerOff)
    {
        handleHeldNote (message);
        return;
    }

    const auto noteVelocity = velocityOf (message);

    // JUCE reports a note-on with velocity 0 as a note-off, so such a message takes the release
    // path below.
    if (message.isNoteOn())
    {
        startGlobalModulators (note, noteVelocity);
        // The key goes on the stack before the voice starts: the size tests below and the
        // autoglide test in SynthVoice::startNote() both count it, so a size of 1 means the first
        // key.
        appendToNoteStack (message);

        if (sequencer == sequencerOff)
        {
            // Mono modes reuse the last voice. The final argument is false only for a legato note
            // played while another key is on the stack, so the first legato key and every note in
            // the other modes pass true.
            reuseLastVoice = keyboardMode != polyphonicMode;
            SynthesiserBase::startNote (channel, note, noteVelocity,
                                        keyboardMode != legatoMode || noteStack.size() == 1);
            return;
        }

        if (noteStack.size() > 127)
            clearNoteStack();

        if (sequencer == sequencerMode)
        {
            // The sequencer plays one voice with the legato rule, whatever the keyboard mode says;
            // the arpeggiator below takes a fresh voice and passes true for every note.
            reuseLastVoice = true;
            SynthesiserBase::startNote (channel, note, noteVelocity, noteStack.size() == 1);
        }
        else if (sequencer == arpeggiatorMode)
        {
            reuseLastVoice = false;
            SynthesiserBase::startNote (channel, note, noteVelocity, true);
        }

        return;
    }

    // Every note-off that gets here releases the global modulators, even while other keys are
    // still down.
    releaseGlobalModulators();

    if (sequencer == sequencerOff)
    {
        reuseLastVoice = keyboardMode != polyphonicMode;

        if (keyboardMode == polyphonicMode)
            SynthesiserBase::stopNote (channel, note);
        else if (keyboardMode == legatoMode || keyboardMode == retriggerMode)
            SynthesiserBase::releaseNote (channel, note);
    }
    else if (sequencer == sequencerMode)
    {
        reuseLastVoice = true;
        stopVoicesPlayingNote (channel, note);
        removeFromNoteStack (note);
        clearNoteStack();
    }
    else if (sequencer == arpeggiatorMode)
    {
        reuseLastVoice = false;
        SynthesiserBase::stopNote (channel, note);
        clearNoteStack();
    }
    else
    {
        clearNoteStack();
    }
}

void Synthesiser::handleHeldNote (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();
    const auto note = message.getNoteNumber();

    if (! isMidiNote (note) || channel < 1 || channel > 16)
        return;

    if (! message.isNoteOn())
    {
        // The key goes up but the latch keeps the note sounding.
        for (auto* voice : voiceList)
            if (voice->getCurrentlyPlayingNote() == note && voice->isPlayingChannel (channel))
                voice->setKeyDown (false);

        // Only the key leaves the stack. The hold list keeps the note, and neither its voice nor
        // the global modulators are released.
        removeFromNoteStack (note);
        return;
    }

    const auto noteVelocity = velocityOf (message);
    appendToHoldList (message);

    if (! noteStack.isEmpty() && (keyboardMode == legatoMode || keyboardMode == retriggerMode))
    {
        // The previous key is released from the latch.
        const auto& newest = noteStack.getLast();
        // Channel and note are copied first, because the reference points into the note stack,
        // which the release may alter.
        const auto newestChannel = newest.getChannel();
        const auto newestNote = newest.getNoteNumber();
        releaseGlobalModulators();
        SynthesiserBase::releaseNote (newestChannel, newestNote);
    }
    else if (keyboardMode == polyphonicMode)
    {
        for (auto* voice : voiceList)
        {
            // The match is by note number alone, whatever the channel. A match returns before the
            // global modulators and the note stack are touched; the new strike has already joined
            // the hold list.
            if (voice->getCurrentlyPlayingNote() == note)
            {
                // Striking a latched note again restarts its voice in place.
                voice->setRetrigger (true);
                startVoice (voice, voice->getCurrentlyPlayingSound().get(), channel, note, noteVelocity);
                voice->setKeyDown (true);
                return;
            }
        }
    }

    startGlobalModulators (note, noteVelocity);
    appendToNoteStack (message);

    if (keyboardMode == polyphonicMode || keyboardMode == legatoMode || keyboardMode == retriggerMode)
        SynthesiserBase::startNote (channel, note, noteVelocity, true);
}

//==============================================================================
void Synthesiser::handlePitchWheel (int, int wheelValue)
{
    const juce::ScopedLock sl (lock);

    // While this flag is set, incoming wheel messages are ignored and the parameter keeps its
    // value.
    if (pitchWheelHeld.load())
        return;

    // The centre 8192 becomes 0, 0 becomes -1, and 16383 ends just below +1. The channel plays no
    // part.
    setPlainValue (Ids::PitchBendWheel, static_cast<float> (wheelValue) / 8192.0f - 1.0f);
}

void Synthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    // Values from 64 up switch Hold on and lower ones off. The early return keeps the pedal away
    // from the controller map.
    if (controllerNumber == 64)
    {
        // The sustain pedal is the Hold latch and nothing else.
        if (auto* parameter = parameterSet.getValueTreeState().getParameter (Ids::Hold))
            parameter->setValueNotifyingHost (controllerValue >= 64 ? 1.0f : 0.0f);

        return;
    }

    if (! controllerMap.isLearning())
        controllerMap.handleControllerMessage (midiChannel, controllerNumber, controllerValue);

    // The mod wheel drives its own parameter as well as anything the controller map does with the
    // message.
    if (controllerNumber == 1)
        setPlainValue (Ids::ControlWheel, static_cast<float> (controllerValue) / 127.0f);
}

//==============================================================================
void Synthesiser::noteOn (int channel, int note, float noteVelocity, int sampleOffset, int glideSamples)
{
    if (! isMidiNote (note))
        return;

    // Set on every voice before the note starts, since the voice that will play it has not been
    // chosen yet.
    for (auto* voice : voiceList)
        voice->getVoice().setSequencerGlideLength (glideSamples);

    const auto safeVelocity = std::isfinite (noteVelocity) ? noteVelocity : 0.0f;
    // A velocity of 0.8 becomes 102. Anything that rounds to 0, such as 0.003, makes a note-on
    // with velocity 0, which handleNote() treats as a note-off.
    const auto velocityByte = static_cast<int> (juce::jlimit (0.0f, 127.0f, std::nearbyint (safeVelocity * 127.0f)));
    // Channels 1 to 16 map to the low nibble 0 to 15, and a channel of 0 is held at the first. The
    // message goes straight to handleNote(), past the channel filter.
    const auto status = 0x90 | juce::jlimit (0, 15, channel - 1);
    handleNote (juce::MidiMessage (status, note, velocityByte, static_cast<double> (sampleOffset)));
}

void Synthesiser::noteOff (int channel, int note, float noteVelocity, int sampleOffset)
{
    if (! isMidiNote (note))
        return;

    // Once the sequencer holds no more notes, every voice is marked to restart on its next note
    // instead of continuing in legato.
    if (sequencerStage.getSequencer().getNumHeldNotes() == 0)
        for (auto* voice : voiceList)
            voice->setRetrigger (true);

    const auto safeVelocity = std::isfinite (noteVelocity) ? noteVelocity : 0.0f;
    const auto velocityByte = static_cast<int> (juce::jlimit (0.0f, 127.0f, std::nearbyint (safeVelocity * 127.0f)));
    const auto status = 0x80 | juce::jlimit (0, 15, channel - 1);
    handleNote (juce::MidiMessage (status, note, velocityByte, static_cast<double> (sampleOffset)));
}

void Synthesiser::polyPressure (int channel, int note, float pressure)
{
    // NaN and infinite pressures are dropped before the conversion to int. The pressure is already
    // on the 0 to 127 scale, and its fraction is cut off.
    if (isMidiNote (note) && std::isfinite (pressure))
        handleAftertouch (channel, note, static_cast<int> (juce::jlimit (0.0f, 127.0f, pressure)));
}

void Synthesiser::channelPressure (int channel, float pressure)
{
    if (std::isfinite (pressure))
        handleChannelPressure (channel, static_cast<int> (juce::jlimit (0.0f, 127.0f, pressure)));
}

void Synthesiser::macroValueChanged (float value, int macroIndex, int rampSamples)
{
    for (auto* voice : voiceList)
        voice->getVoice().getMacroStage().setSequencerMacroValue (value, macroIndex, rampSamples);
}

//==============================================================================
void Synthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // The exchange consumes the flag, so one channel change releases the voices once, here in the
    // render call and not on the thread that changed the setting.
    if (midiChannelChanged.exchange (false))
        releaseAllVoices();

    if (startSample < 0 || numSamples <= 0 || startSample + numSamples > output.getNumSamples())
        return;

    const auto tapLength = scopeTap.getNumChannels() > 0 ? scopeTap.getNumSamples() : 0;

    // The voices' mono blocks hold at most one scratch block, so the tap is built chunk by chunk.
    for (int done = 0; done < numSamples;)
    {
        const auto chunk = std::min (numSamples - done, maxChunkSize);
        const auto position = startSample + done;
        // The tap may be shorter than the output. With 512 tap samples, a position of 500 and a
        // chunk of 64, only 12 are written; past the end the count is 0 and the tap is skipped.
        const auto tapCount = juce::jlimit (0, chunk, tapLength - position);
        auto* tap = tapCount > 0 ? scopeTap.getWritePointer (0, position) : nullptr;

        if (tap != nullptr)
            juce::FloatVectorOperations::clear (tap, tapCount);

        int soundingVoices = 0;

        // A sleeping voice only counts the chunk; the call into it would be most of the cost
        // of an idle instance.
        const bool hasChannels = output.getNumChannels() > 0;
        bool anyAsleep = false;
        awakeVoices.clear();

        for (auto* voice : voiceList)
        {
            // Without output channels no voice is asked to sleep through the chunk, and all of
            // them go to the renderer.
            if (hasChannels && voice->getVoice().sleepThrough (chunk))
                anyAsleep = true;
            else
                awakeVoices.push_back (voice);   // within the capacity reserved for every voice
        }

        batchRenderer->render (awakeVoices, output, position, chunk, [&] (SynthVoice& voice)
        {
            anyAsleep = anyAsleep || voice.getVoice().isAsleep();   // may have added nothing

            // Activity is checked after the voice has rendered. Its mono block is added within
            // this callback because the voices share their scratch memory and the next one may
            // overwrite it.
            if (voice.getVoice().isActive())
            {
                ++soundingVoices;

                if (tap != nullptr)
                    juce::FloatVectorOperations::add (tap, voice.getVoice().getMonoBlock(), tapCount);
            }
        });

        // A sleeping voice adds nothing where an awake one adds its silence, and x + 0 turns
        // -0 into +0 wherever in the sum it comes: one +0 added after the others gives the
        // same bits. The write also clears the buffer's "cleared" flag, as a voice's would.
        if (anyAsleep && hasChannels)
            addZero (output, position, chunk);

        // The tap shows the average of the sounding voices, so four voices are scaled by 0.25 and
        // the display level does not grow with the chord.
        if (tap != nullptr && soundingVoices > 0)
            juce::FloatVectorOperations::multiply (tap, 1.0f / static_cast<float> (soundingVoices), tapCount);

        done += chunk;
    }

    controllerMap.renderedOnce.store (true);
}

void Synthesiser::updateSilenceState (const juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    float level = 0.0f;
    const auto start = juce::jlimit (0, output.getNumSamples(), startSample);
    const auto count = juce::jlimit (0, output.getNumSamples() - start, numSamples);

    if (! output.hasBeenCleared() && count > 0)
    {
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
        {
            const auto* data = output.getReadPointer (ch, start);

            // Exact zeros (either sign) sum to a level of exactly 0: no need for the sum.
            if (isAllZero (data, count))
                continue;

            double sum = 0.0;

            for (int i = 0; i < count; ++i)
                sum += static_cast<double> (data[i]) * static_cast<double> (data[i]);

            // The level is the sum of the channels' RMS values, not their mean: 0.1 on both sides
            // of a stereo buffer gives 0.2. A cleared buffer or an empty range keeps it at 0.
            level += static_cast<float> (std::sqrt (sum / static_cast<double> (count)));
        }
    }

    // The two flags make each branch act only on a change of state, not on every block. A NaN
    // level fails both comparisons and leaves the state as it was.
    if (level >= silenceThreshold && silent)
    {
        for (auto* stage : globalStages)
            stage->wakeModulators();

        silent = false;
        sounding = true;
    }
    else if (level < silenceThreshold && sounding)
    {
        // Delay and reverb keep their modulators running through their tails.
        for (size_t i = 2; i < globalStages.size(); ++i)
            globalStages[i]->clearModulatorTriggers();

        silent = true;
        sounding = false;
    }
}

//==============================================================================
void Synthesiser::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == juce::Identifier ("subBlockProcessingSize"))
    {
        // The property is a power of two on top of 8: 0 gives 8 samples, 2 gives 32, and the limit
        // of 9 gives 4096, the size of one scratch block.
        const auto shift = juce::jlimit (0, 9, static_cast<int> (tree.getProperty (property)));

        for (int i = 0; i < numVoices; ++i)
        {
            SynthVoice* voice = nullptr;
            {
                // The lock covers only the lookup; the size itself is stored in an atomic.
                const juce::ScopedLock sl (lock);
                voice = dynamic_cast<SynthVoice*> (getVoice (i));
            }

            if (voice != nullptr)
                voice->setSubBlockSize (8 << shift);
        }
    }
    else if (property == juce::Identifier ("activeMidiChannel"))
    {
        const auto channel = juce::jlimit (0, 16, static_cast<int> (tree.getProperty (property)));

        // Setting the same channel again does nothing, so sounding notes are not released. The new
        // channel is stored before the flag, so renderVoices() finds the new filter in place when
        // it sees the change.
        if (channel != activeMidiChannel.load())
        {
            activeMidiChannel.store (channel);
            midiChannelChanged.store (true);
            sequencerStage.getSequencer().setMidiChannel (channel);
        }
    }
}

} // namespace Dunmoor
