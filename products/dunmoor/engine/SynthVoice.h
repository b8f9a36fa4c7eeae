#pragma once

#include "core/synth/SynthesiserVoiceBase.h"
#include "dunmoor/engine/Voice.h"

#include <atomic>

/** Dunmoor's JUCE voice: translates the synthesiser's voice calls into calls on its
    Dunmoor::Voice and adds the voice's stereo output into the synthesiser's buffer.
    Called under the synthesiser's lock on the audio thread; rendering allocates nothing.
*/
class SynthVoice : public korvane::SynthesiserVoiceBase
{
public:
    static constexpr int bufferSize = Dunmoor::ScratchMemory::blockSize;

    /** Arguments as Dunmoor::Voice's; they must outlive the voice. */
    SynthVoice (Dunmoor::ScratchMemory& scratch, juce::AudioProcessorValueTreeState& state,
                korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::ohm::mppi::TimeUnit* lfoTimeUnit,
                korvane::MacroManager& macros, Dunmoor::DSP::Wavetables& tables,
                Dunmoor::Xmod::ModStreamLinker& linker, int voiceIndex);
    ~SynthVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override { return sound != nullptr; }

    /** Notes outside 0-127 are clamped; the sound and wheel position are not read. */
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void aftertouchChanged (int newAftertouchValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;

    using juce::SynthesiserVoice::renderNextBlock;
    /** Adds the voice into output[startSample, startSample + numSamples): left and right to a
        stereo buffer, left + right into channel 0 of any other. Any length is accepted; the
        4096-sample output blocks are filled in chunks. */
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void setCurrentPlaybackSampleRate (double newRate) override;

    /** Where a chunk of at most bufferSize samples is rendered before it is added
        (renderNextBlock() and the batch renderer): the scratch memory's voice output blocks,
        which all voices share, so each voice's chunk is added before the next voice renders. */
    struct ChunkBuffers
    {
        float* left;
        float* right;
    };

    ChunkBuffers chunkBuffers() noexcept;

    /** Ends a chunk rendered into chunkBuffers(): a voice gone idle gives up its note, and
        left and right are added into output (a buffer with at least one channel). */
    void finishChunk (juce::AudioBuffer<float>& output, int position, int numSamples, ChunkBuffers buffers) noexcept;

    void setNoteStack (korvane::NoteStack* stack) override;
    void setSubBlockSize (int numSamples) override   { subBlockSize.store (numSamples); }
    void setReused (bool reused) override            { setRetrigger (reused); }
    void setRetrigger (bool retrigger) override      { voice.setRetrigger (retrigger); }

    int getSubBlockSize() const noexcept             { return subBlockSize.load(); }
    korvane::NoteStack* getNoteStack() const noexcept { return noteStack; }
    Dunmoor::Voice& getVoice() noexcept              { return voice; }
    const Dunmoor::Voice& getVoice() const noexcept  { return voice; }

private:
    void releaseJuceNote();

    korvane::NoteStack* noteStack = nullptr;
    std::atomic<int> subBlockSize { 32 };
    Dunmoor::Voice voice;

    JUCE_DECLARE_NON_COPYABLE (SynthVoice)
};
