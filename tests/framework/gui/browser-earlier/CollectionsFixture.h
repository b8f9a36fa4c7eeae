#pragma once

#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

namespace korvane::test
{

/** A patch manager over fixture folders (factory: "Old Lead" and "Old Bass" of "Factory",
    user: "Key One" and "Key Two" of "Keys") and the alerts of an owner drawn in the browser's
    look-and-feel. HOME points into the data root, so the trash is a temporary one. */
struct CollectionsFixture : EarlierGuiFixture
{
    CollectionsFixture()
    {
        writeFixturePatch (env.factory, { "Old Lead" });
        writeFixturePatch (env.factory, { "Old Bass" });
        writeFixturePatch (env.user, { "Key One", { { "Cutoff", "0.5" } }, { { "collection", "Keys" } } });
        writeFixturePatch (env.user, { "Key Two", {}, { { "collection", "Keys" }, { "category", "Keys" } } });
        env.makeManager();
    }

    KVJuce_UPB_MDL_Manager& library() { return env.library(); }

    void rebuild()
    {
        juce::Array<juce::File> found;
        library().rebuildFromFolders (nullptr, env.manager->getPatchFolders(), found, {});
    }

    /** The newest alert's title and message, "" when none is open. */
    juce::String lastAlert() const
    {
        auto* alert = alerts.getNewestAlert();
        return alert == nullptr ? juce::String() : alert->getTitle() + ": " + alert->getMessage();
    }

    /** Presses the newest alert's button (0, 1, 2) and lets the press run. */
    void answer (int button)
    {
        auto* alert = alerts.getNewestAlert();
        ASSERT_NE (alert, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return alert->isVisible(); }));
        auto& b = button == 0 ? alert->button1 : button == 1 ? alert->button2 : alert->button3;
        const auto before = alerts.getNumAlerts();
        b.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() < before; }));
    }

    /** Closes every open alert without an answer. */
    int dismissAlerts()
    {
        int closed = 0;

        while (alerts.getNumAlerts() > 0)
        {
            answer (0);
            ++closed;
        }

        return closed;
    }

    EarlierPatchEnvironment<> env;
    ScopedTrash trash { env.root.root() };
    gui::KVJuce_UPB_AlertManager alerts { &owner };
};

} // namespace korvane::test
