#pragma once

#include "velotone/engine/AmpEnvelope.h"
#include "velotone/engine/Instrument.h"
#include "velotone/engine/PatchFile.h"

#include <array>
#include <cstdint>

namespace velotone
{

/** The three channels a layer's voices render into: mono samples into `mono`, stereo
    samples into `left` and `right`; the layer's pan places them afterwards. */
enum class BusChannel
{
    mono,
    left,
    right,
    count
};

inline constexpr int busChannelCount = static_cast<int> (BusChannel::count);

/** One sounding zone of one layer: up to three play heads over the zone's sample (the
    ensemble's detuned copies), each interpolated linearly, all shaped by one amplitude
    envelope. A looped sample wraps at its loop; a one-shot or reversed one ends with its data.

    Audio thread; rendering allocates nothing. The instrument it plays must outlive it. */
class Voice final
{
public:
    static constexpr int maxHeads = 3;

    struct StartInfo
    {
        const Instrument* instrument = nullptr;
        const Zone* zone = nullptr;
        Layer layer = Layer::a;
        int note = 60;
        float velocity = 1.0f;      ///< 0 ... 1
        bool reverse = false;
        float ensembleAmount = 0.0f;
        float attackSeconds = 0.001f;
        double outputRate = 44100.0;
        std::uint64_t age = 0;
    };

    void start (const StartInfo& info) noexcept;
    void release (float releaseSeconds) noexcept { envelope.release (releaseSeconds); }
    void fade() noexcept                         { envelope.fade(); }
    void stop() noexcept                         { envelope.stop(); }

    /** Sets the play-head speeds for the next block: the layer's tune as a factor and the
        ensemble's detune. */
    void setPitch (float tuneFactor, float ensembleAmount) noexcept;

    /** Adds n samples to the bus channels, from offset on. */
    void render (float* const* bus, int offset, int n) noexcept;

    bool isActive() const noexcept     { return envelope.isActive(); }
    bool isFading() const noexcept     { return envelope.getStage() == AmpEnvelope::Stage::fade; }
    bool isReleasing() const noexcept  { return envelope.getStage() == AmpEnvelope::Stage::release; }
    float getGain() const noexcept     { return envelope.getGain(); }
    int getNote() const noexcept       { return note; }
    Layer getLayer() const noexcept    { return layer; }
    std::uint64_t getAge() const noexcept { return age; }
    const Instrument* getInstrument() const noexcept { return instrument; }

    bool sustained = false; ///< released while the sustain pedal was down

private:
    struct Head
    {
        double position = 0.0;
        double increment = 1.0;
        float gain = 1.0f;
        bool ended = false;
    };

    /** Renders one head for one envelope segment; returns false once its data has ended. */
    bool renderHead (Head& head, float* const* bus, int offset, const AmpEnvelope::Segment& segment) noexcept;

    AmpEnvelope envelope;
    std::array<Head, maxHeads> heads {};
    int headCount = 1;
    const Instrument* instrument = nullptr;
    const Sample* sample = nullptr;
    double baseIncrement = 1.0;
    float velocityGain = 1.0f;
    int note = 0;
    Layer layer = Layer::a;
    bool reverse = false;
    std::uint64_t age = 0;
};

} // namespace velotone
