#pragma once

#include "velotone/engine/LibraryLoader.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace velotone
{

/** Loads patches on a thread of its own, so the message thread never waits for samples: the
    thread prepares the patch (reads it and builds its instruments) while the present sound
    plays on, and the message thread then applies it in one step. A request made while another
    is loading replaces it: only the newest one is applied.

    request(), isLoading() and getProgress() belong to the message thread (getProgress() may be
    read from any); apply runs on the message thread. Destroying the loader stops the thread
    and drops what was not applied. */
class BackgroundPatchLoader final : private juce::Thread, private juce::AsyncUpdater
{
public:
    /** Gets what was prepared, or nothing when the patch could not be loaded. */
    using Apply = std::function<void (const juce::String& patchName, const juce::String& libraryName, std::optional<PreparedPatch>)>;

    BackgroundPatchLoader (LibraryLoader& loader, Apply apply);
    ~BackgroundPatchLoader() override;

    void request (const juce::String& patchName, const juce::String& libraryName);

    /** From a request until its patch is applied (or found missing). */
    bool isLoading() const noexcept { return loading.load(); }

    /** How far the present preparation has come, 0 to 1. */
    float getProgress() const noexcept { return progress.load(); }

private:
    struct Request
    {
        juce::String patchName;
        juce::String libraryName;
    };

    void run() override;
    void handleAsyncUpdate() override;

    LibraryLoader& loader;
    Apply apply;

    std::mutex lock; // guards next and ready
    std::optional<Request> next;
    std::optional<std::pair<Request, std::optional<PreparedPatch>>> ready;
    juce::WaitableEvent wake;
    std::atomic<bool> loading { false };
    std::atomic<float> progress { 0.0f };
};

} // namespace velotone
