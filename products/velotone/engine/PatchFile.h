#pragma once

#include "velotone/engine/EngineParameters.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace velotone
{

enum class Layer
{
    a,
    b
};

inline constexpr std::array<Layer, 2> layers { Layer::a, Layer::b };

constexpr std::size_t indexOf (Layer layer) noexcept { return static_cast<std::size_t> (layer); }

/** The contents of a ".velotone" patch: the rows it sets, each optional, so that loading a
    patch changes only what it names. */
struct Patch
{
    static constexpr const char* version = "0.1";
    static constexpr const char* extension = ".velotone";
    static constexpr std::size_t maximumSize = 64 * 1024;

    std::array<std::optional<float>, engineParameterCount> values {};
    std::array<std::optional<juce::String>, 2> instruments {};

    void set (EngineParameter p, float value) { values[static_cast<std::size_t> (p)] = value; }
    const std::optional<float>& get (EngineParameter p) const { return values[static_cast<std::size_t> (p)]; }
};

/** Reads a patch: the line "0.1", then one "decimalID:value" line per row. Lines with an
    unknown ID, a value that is not a finite number, or a value outside the row's range
    (clamped) are skipped or mended; a missing or other version line, or a text larger than
    maximumSize, throws kvl::Exception. Message thread. */
Patch parsePatch (const void* data, std::size_t size);

/** The text of a patch, rows in table order; rows the patch does not set are left out. */
juce::String writePatch (const Patch& patch);

} // namespace velotone
