/*
 * Watches a settings tree and checks that a refresh reports its properties in the order they were
 * set, that later writes are reported by themselves, and that a newly watched tree takes the place
 * of the old one.
 */
#include "tarnex/framework/listeners/KV_ValueTreeListener.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{

TEST (TarnexValueTreeListener, RefreshAnnouncesEveryPropertyInOrderAndFollowsTheWatchedTree)
{
    auto settings = std::make_shared<juce::ValueTree> ("userStateNode");
    settings->setProperty ("width", 900, nullptr);
    settings->setProperty ("height", 700, nullptr);
    settings->setProperty ("subBlockProcessingSize", 1, nullptr);

    juce::StringArray seen;
    KV_ValueTreeListener listener;
    // Joining key and value into one string lets a single comparison cover order, names and
    // values.
    listener.onPropertyChanged = [&seen] (juce::ValueTree& tree, const juce::Identifier& key)
    {
        seen.add (key.toString() + "=" + tree[key].toString());
    };

    listener.refreshAllProperties();
    EXPECT_TRUE (seen.isEmpty()) << "no tree watched";

    listener.watch (settings);
    listener.refreshAllProperties();
    EXPECT_EQ (seen, (juce::StringArray { "width=900", "height=700", "subBlockProcessingSize=1" }));

    seen.clear();
    settings->setProperty ("width", 1000, nullptr);
    EXPECT_EQ (seen, juce::StringArray { "width=1000" });

    // Another tree replaces the first.
    auto other = std::make_shared<juce::ValueTree> ("userStateNode");
    listener.watch (other);
    seen.clear();
    // The first tree is still alive here, so its silence comes from the swap.
    settings->setProperty ("width", 1100, nullptr);
    other->setProperty ("height", 10, nullptr);
    EXPECT_EQ (seen, juce::StringArray { "height=10" });
}

} // namespace
