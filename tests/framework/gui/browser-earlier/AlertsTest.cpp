/*
 * Tests the alerts of the earlier browser, from layout to removal, on an owner component supplied
 * by the base fixture. The manager creates an alert over the owner, an asynchronous update shows
 * it, and a press reports the button's index, closes the alert and leaves the deletion to a later
 * message. Layout is checked against the alert's box, a centred part of its bounds, with buttons,
 * text field and progress bar placed at fractions of it. The manager also follows the owner's size
 * and controls its visibility.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

#include "support/MessagePump.h"

#include <vector>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_Alert;

struct AlertsFixture : EarlierGuiFixture
{
    // Returns the alert just created, as the manager's newest. The reference dies once the alert
    // is closed and messages are pumped, so tests that go past that point use a safe pointer or
    // leave the reference alone.
    KVJuce_UPB_Alert& open (const juce::String& b1, const juce::String& b2 = {}, const juce::String& b3 = {},
                            std::function<void (int)> callback = {})
    {
        manager.createAndShowAlert (std::move (callback), "Title", "Message", b1, b2, b3, false, false);
        auto* alert = manager.getNewestAlert();
        EXPECT_NE (alert, nullptr);
        return *alert;
    }

    /** A child's bounds as proportions of the alert box. */
    static juce::Rectangle<float> inBox (const KVJuce_UPB_Alert& alert, const juce::Component& c)
    {
        // Box and children share the alert's coordinates. The result does not depend on the box's
        // size apart from pixel rounding, which the callers' tolerance of 0.005 allows for: 2.5
        // pixels of a 500-wide box.
        const auto box = alert.getBox().toFloat();
        const auto b = c.getBounds().toFloat();
        return { (b.getX() - box.getX()) / box.getWidth(), (b.getY() - box.getY()) / box.getHeight(),
                 b.getWidth() / box.getWidth(), b.getHeight() / box.getHeight() };
    }

    gui::KVJuce_UPB_AlertManager manager { &owner };
};

TEST_F (AlertsFixture, AnAlertCoversItsOwnerShowsOnTheNextMessageAndIsModal)
{
    auto& alert = open ("OK");
    EXPECT_EQ (alert.getBounds(), owner.getLocalBounds());
    EXPECT_FALSE (alert.isVisible()) << "shown by its asynchronous update";
    EXPECT_EQ (&alert.getLookAndFeel(), &lookAndFeel);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return alert.isVisible(); }));
    EXPECT_TRUE (alert.isCurrentlyModal (false));
    EXPECT_EQ (alert.getBox(), juce::Rectangle<int> (250, 150, 500, 300));
}

TEST_F (AlertsFixture, ButtonsAreLaidOutByHowManyThereAre)
{
    {
        SCOPED_TRACE ("one button");
        auto& alert = open ("OK");
        const auto b = inBox (alert, alert.button1);
        EXPECT_NEAR (b.getX(), 0.4375f, 0.005f);
        EXPECT_NEAR (b.getY(), 0.7875f, 0.005f);
        EXPECT_NEAR (b.getWidth(), 0.125f, 0.005f);
        EXPECT_FALSE (alert.button2.isVisible());
    }
    {
        SCOPED_TRACE ("two short buttons: their x kept, widths fitted to the texts");
        auto& alert = open ("OK", "No");
        EXPECT_NEAR (inBox (alert, alert.button1).getX(), 0.3375f, 0.005f);
        EXPECT_NEAR (inBox (alert, alert.button2).getX(), 0.5375f, 0.005f);
        EXPECT_EQ (alert.button1.getWidth(), alert.button1.getBestWidthForHeight (alert.button1.getHeight()));
        EXPECT_EQ (alert.button2.getWidth(), alert.button2.getBestWidthForHeight (alert.button2.getHeight()));
    }
    {
        SCOPED_TRACE ("two long buttons: centred as a pair, never overlapping");
        auto& alert = open ("Confirm", "Cancel");
        const auto box = alert.getBox();
        // The gap is that of the standard places: the first button would end at 0.3375 + 0.125 =
        // 0.4625 and the second begins at 0.5375. In a box 500 wide that is 268 - 231 = 37 pixels,
        // each edge cut to whole pixels first.
        const auto gap = (int) (box.getWidth() * 0.5375f) - (int) (box.getWidth() * 0.4625f);
        EXPECT_EQ (alert.button1.getWidth(), alert.button1.getBestWidthForHeight (alert.button1.getHeight()));
        EXPECT_NEAR (alert.button2.getX() - alert.button1.getRight(), gap, 1);
        EXPECT_NEAR (alert.button1.getRight() + gap / 2, box.getCentreX(), 1);
        EXPECT_TRUE (box.contains (alert.button1.getBounds().getUnion (alert.button2.getBounds())));
    }
    {
        SCOPED_TRACE ("three buttons: each fitted and centred in its third");
        auto& alert = open ("OK", "OK & Hide", "Cancel");
        const auto box = alert.getBox();
        // In a 500-wide box a third is 166 pixels, which puts the centres 83, 249 and 415 from its
        // left edge. A button gets its best width up to 146, which leaves about 20 pixels or more
        // between neighbours.
        const auto third = (int) (box.getWidth() * 0.33333f);
        int slot = 0;

        for (auto* button : { &alert.button1, &alert.button2, &alert.button3 })
        {
            EXPECT_NEAR (button->getBounds().getCentreX(), box.getX() + slot * third + third / 2, 1);
            EXPECT_EQ (button->getWidth(), juce::jmin (third - 20, button->getBestWidthForHeight (button->getHeight())));
            EXPECT_EQ (button->getY(), box.getY() + (int) (box.getHeight() * 0.7875f));
            ++slot;
        }

        EXPECT_LT (alert.button1.getRight(), alert.button2.getX());
        EXPECT_LT (alert.button2.getRight(), alert.button3.getX());
    }
}

TEST_F (AlertsFixture, TheBoxAndItsControlsFollowTheFontScale)
{
    struct Case { float scale; juce::Rectangle<int> box; };

    // The scale changes the box around its centre: against the 500 x 300 of the unscaled tests,
    // 0.5 gives 250 x 150 and 1.5 gives 750 x 450, and both stay centred on (500, 300).
    for (auto c : { Case { 0.5f, { 375, 225, 250, 150 } }, Case { 1.5f, { 125, 75, 750, 450 } } })
    {
        SCOPED_TRACE (c.scale);
        gui::fontScale = c.scale;
        auto& alert = open ("OK");
        EXPECT_EQ (alert.getBox(), c.box);
        EXPECT_EQ (gui::KVJuce_UPB_LookAndFeel::getAlertBox (owner.getLocalBounds()), c.box) << "the look-and-feel draws the same box";
        EXPECT_EQ (alert.button1.getBounds(), juce::Rectangle<int> (c.box.getX() + (int) (c.box.getWidth() * 0.4375f),
                                                                    c.box.getY() + (int) (c.box.getHeight() * 0.7875f),
                                                                    (int) (c.box.getWidth() * 0.125f), (int) (c.box.getHeight() * 0.125f)));
        EXPECT_TRUE (c.box.contains (alert.button1.getBounds()));
    }
}

TEST_F (AlertsFixture, APressReportsItsButtonAndTheAlertIsDeletedOnlyAfterThePressReturned)
{
    for (auto [name, expected] : { std::pair<const char*, int> { "b1", 0 }, { "b2", 1 }, { "b3", 2 } })
    {
        SCOPED_TRACE (name);
        std::vector<int> results;
        bool aliveInCallback = false;
        // The callback captures this variable by reference, so it sees the alert although the
        // pointer is assigned after the callback was handed over.
        juce::Component::SafePointer<KVJuce_UPB_Alert> alert;
        alert = &open ("OK", "OK & Hide", "Cancel", [&] (int r) { results.push_back (r); aliveInCallback = alert != nullptr; });
        ASSERT_TRUE (pumpMessagesUntil ([&] { return alert->isVisible(); }));

        juce::TextButton* button = nullptr;
        for (auto* b : { &alert->button1, &alert->button2, &alert->button3 })
            if (b->getName() == name)
                button = b;
        ASSERT_NE (button, nullptr);

        button->onClick(); // the press itself, as the button runs it
        EXPECT_EQ (results, std::vector<int> { expected });
        EXPECT_TRUE (aliveInCallback);
        // Deletion during the press would destroy the button whose handler is still running, so it
        // has to wait for a later message.
        ASSERT_NE (alert, nullptr) << "still alive when its own click handler returns";
        EXPECT_TRUE (alert->isClosed);
        EXPECT_FALSE (alert->isCurrentlyModal (false));

        button->onClick(); // a second press of a closed alert does nothing
        EXPECT_EQ (results.size(), 1u);

        EXPECT_TRUE (pumpMessagesUntil ([&] { return alert == nullptr; })) << "deleted afterwards";
        EXPECT_EQ (manager.getNumAlerts(), 0);
    }
}

TEST_F (AlertsFixture, ARealClickClosesTheAlertAndACallbackMayOpenAnother)
{
    int second = -1;
    auto& first = open ("Delete", "Cancel", {}, [&] (int)
    {
        manager.createAndShowAlert ([&] (int r) { second = r; }, "Deleted", "The patch is in the trash.", "OK", {}, {}, false, false);
    });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return first.isVisible(); }));

    first.button1.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        auto* newest = manager.getNewestAlert();
        // The title and not just the count, since a single open alert could still be the first
        // one, its click not yet handled.
        return manager.getNumAlerts() == 1 && newest->getTitle() == "Deleted" && newest->isVisible();
    }));
    auto* next = manager.getNewestAlert();
    EXPECT_TRUE (next->isCurrentlyModal (false));

    next->button1.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; }));
    EXPECT_EQ (second, 0);
}

TEST_F (AlertsFixture, TheTextFieldsTextArrivesBeforeTheResultForEveryButton)
{
    // The text is handed over whichever button is pressed; a handler that wants to ignore it on
    // Cancel has to go by the result that follows.
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        SCOPED_TRACE (pressed);
        std::vector<juce::String> events;
        auto& alert = open ("Confirm", "Cancel", {}, [&] (int r) { events.push_back ("result " + juce::String (r)); });
        alert.addTextField ("Bass");
        alert.textCallback = [&] (const juce::String& text) { events.push_back ("text " + text); };
        ASSERT_NE (alert.textField, nullptr);
        EXPECT_NEAR (inBox (alert, *alert.textField).getY(), 0.5875f, 0.005f);
        alert.textField->setText ("Deep Bass", true);

        (pressed == 0 ? alert.button1 : alert.button2).onClick();
        EXPECT_EQ (events, (std::vector<juce::String> { "text Deep Bass", "result " + juce::String (pressed) }));
        // Lets the closed alert go before the next round, while the events its callbacks refer to
        // still exist.
        pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; });
    }
}

TEST_F (AlertsFixture, AProgressAlertShowsItsBarInPlaceOfTheButtons)
{
    manager.createAndShowAlert ({}, "Rescanning", {}, {}, {}, {}, true, false);
    auto& alert = *manager.getNewestAlert();
    // A plain component stands for the bar, since placement alone is tested. Its x and half its
    // width, 0.2375 + 0.2625, put it at the middle of the box.
    alert.setProgressBar (std::make_unique<juce::Component>());
    const auto bar = inBox (alert, *alert.progressBar);
    EXPECT_NEAR (bar.getX(), 0.2375f, 0.005f);
    EXPECT_NEAR (bar.getY(), 0.4375f, 0.005f);
    EXPECT_NEAR (bar.getWidth(), 0.525f, 0.005f);
    EXPECT_FALSE (alert.button1.isVisible());
    EXPECT_TRUE (alert.button1.getBounds().isEmpty()) << "the buttons get no bounds";
    EXPECT_EQ (alert.getNumChildComponents(), 1) << "the bar alone";
}

TEST_F (AlertsFixture, AlertsFollowTheOwnersBounds)
{
    auto& alert = open ("OK");
    // The resize reaches the alert with no call to the manager; the explicit update after the
    // second resize must also leave the alert on the owner's bounds.
    owner.setSize (1600, 900);
    EXPECT_EQ (alert.getBounds(), owner.getLocalBounds());
    // The box is half the owner each way and centred: 1600 / 2 = 800 wide, starting at (1600 -
    // 800) / 2 = 400.
    EXPECT_EQ (alert.getBox(), juce::Rectangle<int> (400, 225, 800, 450));

    owner.setSize (800, 500);
    manager.updateAlertBounds();
    EXPECT_EQ (alert.getBounds(), owner.getLocalBounds());
}

TEST_F (AlertsFixture, ASetAreaGoesToOpenAlertsOnTheNextUpdateAndToLaterOnesAtOnce)
{
    auto& first = open ("OK");
    const juce::Rectangle<int> area (0, 180, 1000, 420);
    // Setting the area moves nothing by itself: an open alert keeps its bounds until the update.
    // An empty area, set at the end, brings back the owner's bounds.
    manager.setAlertArea (area);
    EXPECT_EQ (first.getBounds(), owner.getLocalBounds()) << "applied by the next update";
    manager.updateAlertBounds();
    EXPECT_EQ (first.getBounds(), area);

    owner.setSize (1600, 900);
    EXPECT_EQ (first.getBounds(), area) << "the area stays until it is set again";
    EXPECT_EQ (open ("OK").getBounds(), area);

    manager.setAlertArea ({});
    manager.updateAlertBounds();
    EXPECT_EQ (first.getBounds(), owner.getLocalBounds()) << "no area: the owner's bounds";
}

TEST_F (AlertsFixture, AHiddenOwnerIsShownWhileAlertsAreOpenAndHiddenAgainAfterTheLast)
{
    owner.setVisible (false);
    auto& first = open ("OK");
    // The alert is a child of the owner and could not be seen while the owner is hidden, so
    // opening one shows the owner and closing the last hides it again.
    EXPECT_TRUE (owner.isVisible());
    auto& second = open ("OK");

    first.button1.onClick();
    pumpMessagesUntil ([&] { return manager.getNumAlerts() == 1; });
    EXPECT_TRUE (owner.isVisible()) << "another alert is still open over it";

    second.button1.onClick();
    // Checked before messages are pumped: the owner is hidden by the press that closes the last
    // alert, not by its later deletion.
    EXPECT_FALSE (owner.isVisible());
    pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; });

    owner.setVisible (true);
    open ("OK").button1.onClick();
    EXPECT_TRUE (owner.isVisible()) << "a visible owner stays visible";
}

TEST_F (AlertsFixture, AlertsOpenWhenTheManagerGoesAreDeletedWithoutCallbacks)
{
    int calls = 0;
    juce::Component::SafePointer<KVJuce_UPB_Alert> alert;
    const auto childrenBefore = owner.getNumChildComponents();

    {
        gui::KVJuce_UPB_AlertManager local (&owner);
        local.createAndShowAlert ([&] (int) { ++calls; }, "Title", {}, "OK", {}, {}, false, false);
        alert = local.getNewestAlert();
        pumpMessagesUntil ([&] { return alert->isVisible(); });
    }

    // Nothing has been pumped since the block ended, so the manager's destructor must delete its
    // alerts itself.
    EXPECT_EQ (alert, nullptr);
    EXPECT_EQ (owner.getNumChildComponents(), childrenBefore);
    pumpMessagesFor (20);
    EXPECT_EQ (calls, 0);
}

TEST_F (AlertsFixture, AnAlertPaintsItsBoxOnlyAndEveryPixelOutsideStaysClear)
{
    auto& alert = open ("OK");
    pumpMessagesUntil ([&] { return alert.isVisible(); });
    const auto image = alert.createComponentSnapshot (alert.getLocalBounds(), false);
    // (100, 100) lies outside the box, which spans 250 to 750 across and 150 to 450 down; (500,
    // 250) is inside it and (250, 300) on its left edge.
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (500, 250).getARGB(), lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId).getARGB());
    EXPECT_EQ (image.getPixelAt (250, 300).getARGB(), lookAndFeel.styleSheet->getHighlightColour().getARGB()) << "the outline";
}

} // namespace
} // namespace korvane::test
