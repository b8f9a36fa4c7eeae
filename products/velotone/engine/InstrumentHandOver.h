#pragma once

#include "velotone/engine/Instrument.h"
#include "velotone/engine/PatchFile.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velotone
{

/** How each layer's instrument passes from the loader (message thread) to the engine (audio
    thread) without a lock: the loader publishes a pointer and stamps it with the next
    generation; the engine reads the pointers at the start of each block and, once none of its
    voices plays an older instrument, acknowledges the generation it read. An instrument
    replaced at a generation the engine has acknowledged is no longer played and may be freed.

    Each thread holds its own end, so a call from the wrong side does not compile. */
class InstrumentHandOver final
{
public:
    using Instruments = std::array<const Instrument*, 2>;

    /** The message thread's end. */
    class LoaderEnd
    {
    public:
        explicit LoaderEnd (InstrumentHandOver& owner) noexcept : handOver (owner) {}

        /** Hands the layer its instrument (null: silent); returns the generation stamped on it. */
        std::uint32_t publish (Layer layer, const Instrument* instrument) noexcept
        {
            handOver.published[indexOf (layer)].store (instrument, std::memory_order_release);
            return handOver.generation.fetch_add (1, std::memory_order_acq_rel) + 1;
        }

        /** The newest generation the engine no longer plays anything older than. */
        std::uint32_t acknowledged() const noexcept { return handOver.acknowledgedGeneration.load (std::memory_order_acquire); }

    private:
        InstrumentHandOver& handOver;
    };

    /** The audio thread's end (and prepare's, while no audio runs). */
    class EngineEnd
    {
    public:
        explicit EngineEnd (InstrumentHandOver& owner) noexcept : handOver (owner) {}

        /** The layers' present instruments; returns the generation they belong to. */
        std::uint32_t read (Instruments& instruments) const noexcept
        {
            const auto stamp = handOver.generation.load (std::memory_order_acquire);

            for (const auto layer : layers)
                instruments[indexOf (layer)] = handOver.published[indexOf (layer)].load (std::memory_order_acquire);

            return stamp;
        }

        /** The generation of the newest instruments published. */
        std::uint32_t latest() const noexcept { return handOver.generation.load (std::memory_order_acquire); }

        /** Nothing older than the instruments of this generation plays any more. */
        void acknowledge (std::uint32_t stamp) noexcept { handOver.acknowledgedGeneration.store (stamp, std::memory_order_release); }

    private:
        InstrumentHandOver& handOver;
    };

private:
    std::array<std::atomic<const Instrument*>, 2> published {};
    std::atomic<std::uint32_t> generation { 0 };
    std::atomic<std::uint32_t> acknowledgedGeneration { 0 };
};

} // namespace velotone
