#pragma once

#include "core/synth/SynthesiserVoiceBase.h"
#include "dunmoor/engine/Voice.h"

#include <array>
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
        voice's 4096-sample buffers are filled in chunks. */
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void setCurrentPlaybackSampleRate (double newRate) override;

    void setNoteStack (korvane::NoteStack* stack) override;
    void setSubBlockSize (int numSamples) override   { subBlockSize.store (numSamples); }
    void setReused (bool reused) override            { setRetrigger (reused); }
    void setRetrigger (bool retrigger) override      { voice.setRetrigger (retrigger); }

    int getSubBlockSize() const noexcept             { return subBlockSize.load(); }
    korvane::NoteStack* getNoteStack() const noexcept { return noteStack; }
    Dunmoor::Voice& getVoice() noexcept              { return voice; }
    const Dunmoor::Voice& getVoice() const noexcept  { return voice; }
    const float* getLeftBuffer() const noexcept      { return leftBuffer.data(); }
    const float* getRightBuffer() const noexcept     { return rightBuffer.data(); }
    /** The last renderNextBlock call found the voice asleep and added nothing to the output. */
    bool addedNothing() const noexcept               { return skippedLastRender; }
    /** Zeroes both output buffers (done by the synthesiser after construction). */
    void clearBuffers() noexcept;

private:
    void releaseJuceNote();

    korvane::NoteStack* noteStack = nullptr;
    std::atomic<int> subBlockSize { 32 };
    bool skippedLastRender = false;
    Dunmoor::Voice voice;
    std::array<float, static_cast<size_t> (bufferSize)> leftBuffer {};
    std::array<float, static_cast<size_t> (bufferSize)> rightBuffer {};

    JUCE_DECLARE_NON_COPYABLE (SynthVoice)
};
