#pragma once

#include "velotone/engine/Sample.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace velotone
{

/** The process-wide registry of loaded samples, keyed by sample name: instances and layers
    that play the same sample share one copy, which lives while anything uses it.

    Message thread or loader threads (it takes a lock); never the audio thread. */
class SampleRegistry final
{
public:
    using Loader = std::function<std::shared_ptr<const Sample>()>;

    static SampleRegistry& instance();

    /** The sample of this name, loaded with loader when nothing holds it; null when the
        loader gives nothing. */
    std::shared_ptr<const Sample> acquire (const juce::String& name, const Loader& loader);

    /** How many holders share the sample of this name (0 when it is not loaded). */
    long useCount (const juce::String& name) const;

private:
    mutable std::mutex lock;
    std::map<juce::String, std::weak_ptr<const Sample>> samples;
};

} // namespace velotone
