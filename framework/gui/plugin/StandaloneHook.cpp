/*
 * Keeps one process-wide callback that finds the standalone holder, and asks it afresh on each
 * lookup.
 */
#include "gui/plugin/StandaloneHook.h"

namespace korvane::gui
{
namespace
{
StandaloneHook::Finder& finder()
{
    static StandaloneHook::Finder installed;
    return installed;
}
} // namespace

void StandaloneHook::install (Finder newFinder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    finder() = std::move (newFinder);
}

void StandaloneHook::remove()
{
    JUCE_ASSERT_MESSAGE_THREAD
    finder() = nullptr;
}

StandaloneHolder* StandaloneHook::findHolder (const juce::AudioProcessor& processor)
{
    // The empty check matters: calling an empty std::function throws. The finder itself may still
    // return null.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone || ! finder())
        return nullptr;

    return finder()();
}

} // namespace korvane::gui
