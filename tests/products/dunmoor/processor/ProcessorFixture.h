/*
 * Shared helpers for driving a complete processor from a test without a host. makeProcessor builds
 * the instance, setPlain moves its parameters, FakePlayHead stands in for the transport, and
 * Renderer feeds MIDI and audio block by block while measure accumulates levels. Tests keep a
 * ScopedDataRoot alive around these calls, since the patch folder is looked up through the shell
 * folders.
 */
#pragma once

#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/ProcessorEngine.h"   // the stages behind the processor's getters
#include "core/platform/ShellFolders.h"
#include "support/ScopedDataRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <optional>


namespace dunmoor_test
{

inline juce::File factorySourceFolder()
{
    return juce::File (DUNMOOR_FACTORY_SOURCE);
}

/** Copies the factory patches into the (temporary) factory folder. */
inline void installFactoryPatches()
{
    const auto target = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData,
                                                                 "Dunmoor", true).getChildFile ("Patches");
    // The folder is created before the copy, and the search does not descend into subfolders.
    target.createDirectory();
    for (const auto& entry : juce::RangedDirectoryIterator (factorySourceFolder(), false, "*.xml"))
        entry.getFile().copyFileTo (target.getChildFile (entry.getFile().getFileName()));
}

/** A processor made the way a wrapper makes one. */
inline std::unique_ptr<DunmoorAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
{
    // JUCE processors pick up their wrapper type during construction, so it is set just before and
    // reset straight after; otherwise a processor made later would inherit it. The caller owns the
    // result.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    std::unique_ptr<DunmoorAudioProcessor> processor (dynamic_cast<DunmoorAudioProcessor*> (createPluginFilter()));
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Takes the value in the parameter's own units and converts it to the 0 to 1 range the host
// interface expects. The id must name an existing parameter, as the pointer is used unchecked.
inline void setPlain (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto& state = dynamic_cast<DunmoorAudioProcessor&> (processor).getValueTreeStateRef();
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float plainValue (DunmoorAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeStateRef().getRawParameterValue (id)->load();
}

/** A host transport that the test moves by hand. */
struct FakePlayHead : juce::AudioPlayHead
{
    // Resetting this makes a host that reports a position but no tempo.
    std::optional<double> bpm { 120.0 };
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        return info;
    }
};

// While blocks are being accumulated, rms holds a plain sum of squares; it becomes a true RMS only
// after the caller divides by the sample count and takes the root.
struct Levels
{
    double rms = 0.0;
    float peak = 0.0f;
    bool finite = true;
};

// Pass the previous result back in to extend it over another block. count grows by channels times
// samples, so a stereo block of 256 adds 512.
inline Levels measure (const juce::AudioBuffer<float>& buffer, Levels previous = {}, juce::int64* count = nullptr)
{
    double sum = previous.rms;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (c, i);
            // Once false this stays false. A NaN leaves the peak unchanged in the next line, so
            // this flag is what reports it.
            previous.finite = previous.finite && std::isfinite (x);
            previous.peak = std::max (previous.peak, std::abs (x));
            sum += static_cast<double> (x) * x;
        }
    previous.rms = sum;
    if (count != nullptr)
        *count += buffer.getNumChannels() * buffer.getNumSamples();
    return previous;
}

/** Renders numBlocks blocks; the events are given in absolute samples from the first block.
    A capture buffer, sized to hold numSamples from its start, receives the output. */
struct Renderer
{
    DunmoorAudioProcessor& processor;
    int blockSize;
    int channels = 2;
    // Carries on across render calls, which is why later events must be offset by it.
    juce::int64 position = 0;

    Levels render (int numSamples, const std::vector<std::pair<juce::int64, juce::MidiMessage>>& events = {},
                   juce::AudioBuffer<float>* capture = nullptr)
    {
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        Levels levels;
        juce::int64 count = 0;

        for (int done = 0; done < numSamples; done += blockSize)
        {
            // The last block may be short: 600 samples at 256 give 256, 256 and 88.
            const auto n = std::min (blockSize, numSamples - done);
            buffer.setSize (channels, n, false, false, true);
            midi.clear();
            // An event at sample 300 is sent in the second block at offset 44. Events outside the
            // rendered range are skipped silently.
            for (const auto& [when, message] : events)
                if (when >= position && when < position + n)
                    midi.addEvent (message, static_cast<int> (when - position));
            processor.processBlock (buffer, midi);
            levels = measure (buffer, levels, &count);
            // The copy goes to done, not position, so a capture starts at 0 in each call. It needs
            // at least as many channels as the renderer.
            if (capture != nullptr)
                for (int c = 0; c < channels; ++c)
                    capture->copyFrom (c, done, buffer, c, 0, n);
            position += n;
        }

        // Rendering no samples gives an RMS of 0 instead of dividing zero by zero.
        levels.rms = count > 0 ? std::sqrt (levels.rms / static_cast<double> (count)) : 0.0;
        return levels;
    }
};

} // namespace dunmoor_test
