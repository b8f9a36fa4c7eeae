/*
 * Checks the ValueTree listener on a small three-level tree: forwarding of live changes, replaying
 * of all current properties, and removal on destruction. SetUp builds the tree before any listener
 * is added, so its own changes are not recorded. Most tests then attach a listener to the root and
 * compare the recorded notifications with the tree's known contents.
 */
#include "core/listeners/ValueTreeListener.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// ValueTree is a handle to shared data and compares by identity, so a stored tree matches only the
// very node that was reported, not one with equal contents.
struct Notification
{
    juce::ValueTree tree;
    juce::String property;
};

class ValueTreeListenerTest : public ::testing::Test
{
protected:
    juce::ValueTree root { "ROOT" };
    juce::ValueTree childA { "A" };
    juce::ValueTree childB { "B" };
    juce::ValueTree grandchild { "A1" };
    std::vector<Notification> seen;

    void SetUp() override
    {
        root.setProperty ("one", 1, nullptr);
        root.setProperty ("two", 2, nullptr);
        root.setProperty ("three", 3, nullptr);
        childA.setProperty ("a", "x", nullptr);
        grandchild.setProperty ("deep1", 1.0, nullptr);
        grandchild.setProperty ("deep2", 2.0, nullptr);
        // The finished shape is ROOT (one, two, three) holding A (a) and B (b), with A1 (deep1,
        // deep2) inside A. That makes seven properties, three of them in A's subtree.
        childA.appendChild (grandchild, nullptr);
        childB.setProperty ("b", true, nullptr);
        root.appendChild (childA, nullptr);
        root.appendChild (childB, nullptr);
    }

    void attach (korvane::ValueTreeListener& listener)
    {
        // Two separate links are needed: the tree pointer tells the listener which tree to replay,
        // and addListener makes it hear changes. The pointer refers to the fixture's root, which
        // outlives the listeners local to a test.
        listener.tree = &root;
        root.addListener (&listener);
        listener.onPropertyChanged = [this] (juce::ValueTree& t, const juce::Identifier& id)
        {
            seen.push_back ({ t, id.toString() });
        };
    }
};

TEST_F (ValueTreeListenerTest, SendAllPropertyChangesVisitsPropertiesInOrder)
{
    korvane::ValueTreeListener listener;
    attach (listener);

    // Another listener of a child hears the child's messages too.
    korvane::ValueTreeListener childListener;
    int childMessages = 0;
    childListener.tree = &childA;
    childA.addListener (&childListener);
    childListener.onPropertyChanged = [&] (juce::ValueTree&, const juce::Identifier&) { ++childMessages; };

    // The expected order is depth first: a node's own properties, then each child's whole subtree,
    // so A1 comes before B.
    const struct { bool includeChildren; std::vector<std::pair<juce::ValueTree, const char*>> expected; } cases[] = {
        { false, { { root, "one" }, { root, "two" }, { root, "three" } } },
        { true, { { root, "one" }, { root, "two" }, { root, "three" },
                  { childA, "a" }, { grandchild, "deep1" }, { grandchild, "deep2" }, { childB, "b" } } },
    };

    for (const auto& c : cases)
    {
        seen.clear();
        childMessages = 0;
        listener.sendAllPropertyChanges (c.includeChildren);

        ASSERT_EQ (seen.size(), c.expected.size()) << "includeChildren " << c.includeChildren;
        for (size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ (seen[i].tree, c.expected[i].first) << i;
            EXPECT_EQ (seen[i].property, c.expected[i].second) << i;
        }

        // The child listener hears a, deep1 and deep2 but not b, which lies outside A. Without
        // children nothing below the root is sent, hence 0.
        EXPECT_EQ (childMessages, c.includeChildren ? 3 : 0);
    }
}

TEST_F (ValueTreeListenerTest, SubclassOverrideReceivesTheInitialisingCalls)
{
    struct Counting : korvane::ValueTreeListener
    {
        int calls = 0;
        // Takes the place of the base class's forwarding, so the count shows that the replay goes
        // through the virtual method. The total is 3 + 1 + 2 + 1 = 7.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++calls; }
    };

    Counting listener;
    listener.tree = &root;
    root.addListener (&listener);
    listener.sendAllPropertyChanges (true);
    EXPECT_EQ (listener.calls, 7);
}

TEST_F (ValueTreeListenerTest, ForwardsTreeChangesToCallbacks)
{
    korvane::ValueTreeListener listener;
    attach (listener);
    std::vector<std::pair<juce::ValueTree, juce::ValueTree>> added;
    std::vector<int> removedIndices;
    listener.onChildAdded = [&] (juce::ValueTree& p, juce::ValueTree& c) { added.push_back ({ p, c }); };
    listener.onChildRemoved = [&] (juce::ValueTree& p, juce::ValueTree& c, int index)
    {
        EXPECT_EQ (p, root);
        EXPECT_EQ (c, childA);
        removedIndices.push_back (index);
    };

    // A listener on the root also hears changes further down, and is given the node that changed,
    // not the root.
    grandchild.setProperty ("deep1", 5.0, nullptr);
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].tree, grandchild);
    EXPECT_EQ (seen[0].property, "deep1");

    juce::ValueTree extra ("EXTRA");
    childB.appendChild (extra, nullptr);
    ASSERT_EQ (added.size(), 1u);
    EXPECT_EQ (added[0].first, childB);
    EXPECT_EQ (added[0].second, extra);

    root.moveChild (0, 1, nullptr); // order changes are ignored
    root.removeChild (childA, nullptr);
    // The move put childA from index 0 to 1, so its removal reports 1.
    EXPECT_EQ (removedIndices, std::vector<int> { 1 });
}

TEST_F (ValueTreeListenerTest, UnsetCallbacksAndMissingTreeIgnoreEvents)
{
    korvane::ValueTreeListener bare;
    bare.sendAllPropertyChanges (true); // no tree

    bare.tree = &root;
    root.addListener (&bare);
    bare.sendAllPropertyChanges (true);
    root.setProperty ("one", 10, nullptr);
    root.appendChild (juce::ValueTree ("NEW"), nullptr);
    root.removeChild (0, nullptr);
    root.moveChild (0, 1, nullptr);
    // Two children plus NEW make three, and removing one leaves two; the move does not alter the
    // count.
    EXPECT_EQ (root.getNumChildren(), 2);
}

TEST_F (ValueTreeListenerTest, DestructorRemovesItselfFromTheTree)
{
    int calls = 0;
    {
        auto listener = std::make_unique<korvane::ValueTreeListener>();
        listener->tree = &root;
        root.addListener (listener.get());
        listener->onPropertyChanged = [&] (juce::ValueTree&, const juce::Identifier&) { ++calls; };
        // JUCE notifies only when a value differs, so 1 to 5 here and 5 to 6 below would each
        // count as a change.
        root.setProperty ("one", 5, nullptr);
    }

    // A listener still registered would be called after being freed here.
    root.setProperty ("one", 6, nullptr);
    EXPECT_EQ (calls, 1);
}

} // namespace
