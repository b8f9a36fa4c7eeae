#pragma once

#include "velotone/dsp/LowPassFilter.h"
#include "velotone/dsp/StereoDelay.h"
#include "velotone/engine/EngineParameters.h"
#include "velotone/engine/Instrument.h"
#include "velotone/engine/LibraryProblems.h"
#include "velotone/engine/PatchFile.h"
#include "velotone/engine/Voice.h"
#include "velotone/kvl/CPTFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

/** Velotone's sample-playback engine: two layers, A and B, each playing one instrument of a
    library container through a shared pool of voices, mixed by the layers' balance and pan,
    then filtered, delayed and scaled by the master gain.

    Threads: loading (patches, instruments) and prepare() run on the message thread; a loaded
    instrument is built there whole and published to the audio thread through an atomic
    pointer, the layer being silent while it loads. A replaced instrument is kept until the
    audio thread reports that no voice plays it any more, then freed by releaseRetired() on the
    message thread. process() and setValue() run on the audio thread: no allocation, no lock,
    no file work. */
class Lyrebank final
{
public:
    static constexpr int voiceCount = 64;
    static constexpr int stealReserve = 8; ///< voices kept free for the fade of stolen notes

    using Layer = velotone::Layer;
    using EngineParameter = velotone::EngineParameter;

    explicit Lyrebank (std::vector<kvl::CPTFile> libraries);
    ~Lyrebank();

    Lyrebank (const Lyrebank&) = delete;
    Lyrebank& operator= (const Lyrebank&) = delete;

    // Message thread ---------------------------------------------------------------------

    /** Loads the patch "Patches/<patchName>.velotone" of the library: its layers' instruments
        (an unknown instrument leaves that layer as it was) and returns its values for the
        caller to set. Nothing happens and nothing is returned when the library or the patch
        is unknown or the patch is damaged. */
    std::optional<velotone::Patch> loadPatch (const juce::String& patchName, const juce::String& libraryName);

    /** Loads an instrument into a layer; an empty name empties the layer. False, leaving the
        layer as it was, when the library or the instrument is unknown. */
    bool loadInstrument (Layer layer, const juce::String& instrumentName, const juce::String& libraryName);

    /** The current patch's name (the last component of its path); also printed. */
    juce::String getPatchName() const;

    juce::String getLayerInstrumentName (Layer layer) const;
    juce::String getLayerLibraryName (Layer layer) const;
    juce::StringArray getInstrumentNames (const juce::String& libraryName) const;
    juce::StringArray getPatchNames (const juce::String& libraryName) const;
    const std::vector<kvl::CPTFile>& getLibraries() const noexcept { return libraries; }

    /** Frees the instruments the audio thread no longer plays. */
    void releaseRetired();

    /** Message thread, audio stopped: allocates the buses and the delay, silences every voice
        and frees every retired instrument. */
    void prepare (double sampleRate, int maximumBlockSize);

    // Audio thread -----------------------------------------------------------------------

    void setValue (EngineParameter parameter, float value) noexcept;

    /** Renders the block into the buffer's first two channels (others are cleared), playing
        the MIDI at its sample positions. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    int getActiveVoiceCount() const noexcept;

private:
    struct LayerSlot
    {
        std::shared_ptr<const velotone::Instrument> owned;
        juce::String instrumentName;
        juce::String libraryName;
    };

    struct Retired
    {
        std::uint32_t generation;
        std::shared_ptr<const velotone::Instrument> instrument;
    };

    struct LayerMix
    {
        juce::SmoothedValue<float> monoLeft, monoRight, stereoLeft, stereoRight;
    };

    const kvl::CPTFile* findLibrary (const juce::String& name) const;
    std::shared_ptr<const velotone::Instrument> buildInstrument (const kvl::CPTFile& library, const juce::String& name);
    void publish (Layer layer, std::shared_ptr<const velotone::Instrument> instrument);

    float value (EngineParameter p) const noexcept { return values[static_cast<std::size_t> (p)]; }
    void beginBlock() noexcept;
    void renderVoices (int from, int to) noexcept;
    void handleMidi (const juce::uint8* data, int size) noexcept;
    void noteOn (int note, int velocity) noexcept;
    void noteOff (int note) noexcept;
    void setSustain (bool down) noexcept;
    velotone::Voice& allocateVoice() noexcept;
    void mixLayers (float* left, float* right, int n) noexcept;
    void finishChunk (float* left, float* right, int n, bool voicesWereActive) noexcept;
    double tailSeconds() const noexcept;

    std::vector<kvl::CPTFile> libraries;

    // message thread
    velotone::LibraryProblems problems;
    std::array<LayerSlot, 2> slots;
    std::vector<Retired> retired;
    juce::String currentPatchPath;

    // hand-over
    std::array<std::atomic<const velotone::Instrument*>, 2> published {};
    std::atomic<std::uint32_t> generation { 0 };
    std::atomic<std::uint32_t> acknowledged { 0 };

    // audio thread
    velotone::EngineValues values = velotone::defaultEngineValues();
    std::array<const velotone::Instrument*, 2> current {};
    std::uint32_t generationInUse = 0;
    std::array<velotone::Voice, voiceCount> voices;
    std::array<juce::AudioBuffer<float>, 2> buses;
    std::array<LayerMix, 2> mixes;
    std::array<float, 2> tuneFactors { 1.0f, 1.0f };
    juce::SmoothedValue<float> masterGain;
    velotone::LowPassFilter filter;
    velotone::StereoDelay delay;
    std::uint64_t noteCounter = 0;
    bool sustainDown = false;
    double sampleRate = 44100.0;
    double idleSeconds = 1.0e9;
};
