#include "velotone/processor/BackgroundPatchLoader.h"

namespace velotone
{
namespace
{
constexpr int stopTimeoutMs = 10000;
} // namespace

BackgroundPatchLoader::BackgroundPatchLoader (LibraryLoader& libraryLoader, Apply applyPatch)
    : juce::Thread ("Velotone patch loader"), loader (libraryLoader), apply (std::move (applyPatch))
{
}

BackgroundPatchLoader::~BackgroundPatchLoader()
{
    cancelPendingUpdate();
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopTimeoutMs);
}

void BackgroundPatchLoader::request (const juce::String& patchName, const juce::String& libraryName)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        next = Request { patchName, libraryName };
    }

    loading = true;
    progress = 0.0f;

    if (! isThreadRunning())
        startThread();

    wake.signal();
}

void BackgroundPatchLoader::run()
{
    while (! threadShouldExit())
    {
        std::optional<Request> job;

        {
            const std::lock_guard<std::mutex> guard (lock);
            std::swap (job, next);
        }

        if (! job.has_value())
        {
            wake.wait (-1);
            continue;
        }

        // A newer request, or the loader going away, ends this preparation early.
        const auto keepGoing = [this] (float done)
        {
            progress = done;
            const std::lock_guard<std::mutex> guard (lock);
            return ! threadShouldExit() && ! next.has_value();
        };

        auto prepared = loader.preparePatch (job->patchName, job->libraryName, keepGoing);

        const std::lock_guard<std::mutex> guard (lock);

        if (next.has_value() || threadShouldExit())
            continue;

        ready.emplace (std::move (*job), std::move (prepared));
        triggerAsyncUpdate();
    }
}

void BackgroundPatchLoader::handleAsyncUpdate()
{
    std::optional<std::pair<Request, std::optional<PreparedPatch>>> done;

    {
        const std::lock_guard<std::mutex> guard (lock);
        std::swap (done, ready);

        if (next.has_value())
            return; // a newer request is on its way; this one is stale
    }

    if (! done.has_value())
        return;

    progress = 1.0f;
    loading = false;
    apply (done->first.patchName, done->first.libraryName, std::move (done->second));
}

} // namespace velotone
