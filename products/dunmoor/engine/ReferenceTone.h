#pragma once

#include "core/bindings/PendingCallback.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

namespace Dunmoor
{

class Synthesiser;

/** The tuning reference: keeps the frequency of MIDI note 69 ("referenceToneTuning", Hz),
    hands it to every voice of the synthesiser, and while "referenceToneState" is on replaces
    the whole output with a steady triangle at that frequency.

    The settings arrive on the thread that changed the tree; a tuning set on the message
    thread reaches the audio thread at the end of the next processed block.
*/
class ReferenceTone : public juce::ValueTree::Listener
{
public:
    static constexpr int tableLength = 65536;
    static constexpr float amplitude = 0.7f;
    static constexpr float defaultTuning = 440.0f;

    /** Listens to the per-instance settings tree and starts from its current values. */
    explicit ReferenceTone (juce::ValueTree settings);
    ~ReferenceTone() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** While no block runs: the host's sample rate. Rates that are not positive are ignored. */
    void prepare (double newSampleRate);

    /** Audio thread, once per block after everything else: delivers a pending tuning, then,
        when enabled, writes the tone into every channel from start for numSamples. */
    void process (float* const* channels, int numChannels, int start, int numSamples) noexcept;

    /** The synthesiser whose voices receive the tuning; the current tuning is delivered with
        the next block. */
    void setSynthesiser (Synthesiser* newSynthesiser) noexcept;

    bool isEnabled() const noexcept           { return enabled.load(); }
    float getTuning() const noexcept          { return tuning.load(); }
    float getFrequency() const noexcept       { return frequency; }
    float getIncrement() const noexcept       { return increment; }
    float getPhase() const noexcept           { return phase; }
    bool isTuningPending() const noexcept     { return tuningUpdate.pending.load(); }
    const std::vector<float>& getTable() const noexcept { return table; }

private:
    void applyTuning() noexcept;

    juce::ValueTree settings;
    korvane::PendingCallback tuningUpdate;
    std::atomic<float> tuning { defaultTuning };
    std::atomic<bool> enabled { false };
    float sampleRate = 44100.0f;
    float frequency = defaultTuning;
    float increment = static_cast<float> (tableLength) / 44100.0f * defaultTuning;
    float phase = 0.0f;
    const std::vector<float>& table;   // shared by every instance
    std::atomic<Synthesiser*> synthesiser { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ReferenceTone)
};

} // namespace Dunmoor
