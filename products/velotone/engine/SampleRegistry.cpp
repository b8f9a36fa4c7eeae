#include "velotone/engine/SampleRegistry.h"

namespace velotone
{

SampleRegistry& SampleRegistry::instance()
{
    static SampleRegistry registry;
    return registry;
}

std::shared_ptr<const Sample> SampleRegistry::acquire (const juce::String& name, const Loader& loader)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (const auto found = samples.find (name); found != samples.end())
            if (auto shared = found->second.lock())
                return shared;
    }

    // Loaded outside the lock: decoding may take a while. Two threads loading the same name at
    // once both decode it, and the first one stored wins.
    auto loaded = loader();

    if (loaded == nullptr)
        return nullptr;

    const std::lock_guard<std::mutex> guard (lock);

    for (auto it = samples.begin(); it != samples.end();)
        it = it->second.expired() ? samples.erase (it) : std::next (it);

    auto& slot = samples[name];

    if (auto existing = slot.lock())
        return existing;

    slot = loaded;
    return loaded;
}

long SampleRegistry::useCount (const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = samples.find (name);
    return found == samples.end() ? 0 : found->second.use_count();
}

} // namespace velotone
